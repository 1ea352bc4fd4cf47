// The property pane's commands: its toolbar and menus, the attachments, taking goods and
// rows into a page, the page rows' add, edit and delete, copying and scrapping.
#include "PropertyPane.h"
#include "PropertyPanePrivate.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "FlexGridView.h"
#include "Launcher.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "PropPageData.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsMtl.h"
#include "clsOrder.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "dlgPropSet.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlDraw.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridLoad.h"
#include "mdlGridRow.h"
#include "mdlGridTotal.h"
#include "mdlJXC.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlOrderStore.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlRecordText.h"
#include "mdlReg.h"
#include "mdlRelTables.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSqlConvert.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

using namespace PropertyPaneDetail;

// ---- commands ----

bool PropertyPane::WinCmdMsg(int iMsgID, const QVariant &, const QVariant &)
{
    // True tells the window that the pane owns the command, even when a right was refused or
    // nothing was selected, so callers must not read it as success. Only an id without a case here
    // returns false. The toolbar's add, edit, delete and export keys come through the same switch,
    // so a change here changes the buttons too.
    switch (iMsgID) {
    case 1124:
        ProcProp(2);
        return true;
    case 1125:
        ProcProp(3);
        return true;
    case 1126:
        // Deleting needs two rights: the list window's, asked here, and the page's own, which
        // ProcProp asks for operation 4. Adding and editing answer to the page's right alone.
        if (!DeleteRefused(mHost.HostMsgID()))
            ProcProp(4);
        return true;
    case 14:
        PropPropCopy();
        return true;
    case 1131:
        viewAttachment();
        return true;
    case 1151:
        ProcEquipScrap();
        return true;
    case 1150:
        // The property-tab settings of the module, shown without blocking (modally over a
        // record picker, where they could take no input otherwise); applying them builds
        // this pane's tabs again.
        if (QWidget *blocking = QApplication::activeModalWidget()) {
            dlgPropSet dlg(blocking);
            dlg.Init(this, 112, mHost.HostSoftID());
            dlg.exec();
        } else {
            dlgPropSet::ShowFor(MainWindow::DialogParent(), this, 112, mHost.HostSoftID());
        }
        return true;
    case 1127:
        // With no current page the fallback type is 0, and showGridSet then depends on the grid's
        // tag alone.
        showGridSet(*mGrdProp, CurrentPage() ? CurrentPage()->GridType : 0, true);
        return true;
    case -3:
        showGridSet(*mGrdPropEx, CurrentPage() ? CurrentPage()->GridChild : 0, true);
        return true;
    case 7:
        // The file list has one fixed layout type for every page. Passing false lets the settings
        // stay open beside the window, unless a modal window is active.
        showGridSet(*mGrdPropPic, kPicGridType, false);
        return true;
    case 1129:
    case 1052:
        // 导出 takes the page's rows, or on an attachment page its file list; 导出联系记录
        // always the page grid.
        // The list window's right, then the page's own.
        if (ExportRefused(mHost.HostMsgID()))
            return true;
        if (const clsProp *p = CurrentPage()) {
            if (ExportRefused(GetPropPermKey(p->ID, p->ControlType, p->GridType)))
                return true;
            ExportGrid(owner(), iMsgID == 1129 && p->ControlType != 5 ? *mGrdPropPic : *mGrdProp, p->TabCaption);
        } else {
            MsgBox(QStringLiteral("当前列表没有属性页，没有可导出的记录。"), MsgService::OKOnly, MsgService::Information);
        }
        return true;
    case 1044:
        ExecPlan();
        return true;
    default:
        return false;
    }
}

// Opens one attachment. The view mode decides where the file name comes from: the file list's
// current row, or the page grid's current row under a folder built from the page definition and
// the record's code. Without a page, a usable mode or a definition it returns without a message.
void PropertyPane::viewAttachment()
{
    const clsProp *p = CurrentPage();
    if (!p)
        return;
    const int mode = gRun().ImgBrowMode;
    // Attachments kept on the web server are listed in the file list whatever the view shows.
    if (mode == 2 || (gParmSet().ImgSaveMode != 0 && p->ControlType == 6)) {
        // The file list: the file of its current row.
        OpenAttachFile(*mGrdPropPic, QString(), p->TableName, paneDb());
        return;
    }
    // The definition is read through gDbSys, not through the pane's own connection, so this route
    // needs both: one for the folder, the other for OpenAttachFile.
    if ((mode != 0 && mode != 1) || !gDbSys)
        return;
    // The page's own rows name files kept in the folder of the page's definition, under the
    // record's code; a page without a definition has no files.
    RecordsetPtr def = gDbSys->OpenRecordsetParams(QStringLiteral("Select ParentPath From DBTblList Where ID=?"), {p->GridType});
    if (!def || def->Eof())
        return;
    // A code is one folder name: separators in it do not lead elsewhere.
    QString code = currentText("Code");
    // A code such as A/01\B becomes A_01_B, one folder name below the definition's path.
    code.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // The replacement leaves these two names as they are, and as a folder they would mean the
    // parent or the same folder. With the code emptied, the base is the definition's path followed
    // by a slash.
    if (code == QLatin1String("..") || code == QLatin1String("."))
        code.clear();
    // For a ParentPath of D:\Files and a code of A/1 the base is D:/Files/A_1.
    const QString base = Vb::CStr(def->Value(0)).replace(QLatin1Char('\\'), QLatin1Char('/')) + QLatin1Char('/') + code;
    OpenAttachFile(*mGrdProp, base, p->TableName, paneDb());
}

// Opens the column settings for one of the pane's grids. The grid is handed over itself, so it has
// to outlive the settings window; the list window's command id goes along in both branches.
void PropertyPane::showGridSet(FlexGrid &grid, int pageGridType, bool modal)
{
    // The grid's own layout first (its tag), else the page's definition.
    int gridType = int(Vb::Val(grid.Tag()));
    if (gridType == 0)
        gridType = pageGridType;
    // Neither the grid nor the page names a layout, so there is nothing to edit.
    if (gridType == 0)
        return;
    // Over a modal window (a record picker) the settings are modal too, or they could take
    // no input.
    QWidget *blocking = QApplication::activeModalWidget();
    // A false modal argument is only a wish: an active modal window overrides it and leads to the
    // blocking dialog below.
    if (!modal && !blocking) {
        dlgGridSet::ShowFor(MainWindow::DialogParent(), &grid, gridType, 0, nullptr, mHost.HostMsgID());
        return;
    }
    dlgGridSet dlg(blocking ? blocking : MainWindow::DialogParent());
    dlg.SetMsgID(mHost.HostMsgID());
    dlg.Init(&grid, gridType, 0);
    dlg.exec();
}

// Adds a goods line to a plain row page in a fixed order: check the page and the record, look for
// the same goods, store, then show. A duplicate returns false silently, while a missing record or
// a failed store also tells the user.
bool PropertyPane::InsertMtl(const std::shared_ptr<clsMtl> &cMtl)
{
    const clsProp *page = CurrentPage();
    if (!cMtl || !page || page->ControlType != 5 || page->OrderType != 0 || page->TableName.isEmpty() || !paneDb())
        return false;
    const int owner = mHost.HostCurrentID();
    if (owner < 1) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    // The price is set on a clone, so the line held by the caller keeps its own values.
    const clsMtlPtr line = cMtl->Clone();
    line->SetOriginPrice(line->SalePrice);
    // Duplicates are looked for in the rows shown, by goods code and without regard to case, so
    // ab1 and AB1 count as the same goods. A page whose grid has no CLCode column is not checked
    // at all.
    const int codeCol = mGrdProp->ColIndex(QStringLiteral("CLCode"));
    if (codeCol >= 0)
        for (int r = mGrdProp->FixedRows(); r < mGrdProp->Rows(); ++r)
            if (mGrdProp->TextMatrix(r, codeCol).compare(line->Code, Qt::CaseInsensitive) == 0)
                return false;
    // Stored first: a line that cannot be stored leaves no row behind.
    QString error;
    const int id = AddPropMtl(*paneDb(), page->TableName, owner, *line, &error);
    if (id == 0) {
        WriteErrLog(kSource, QStringLiteral("InsertMtl"), page->TableName, error);
        MsgBox(QStringLiteral("商品没有保存：") + line->Code, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    const int row = GridAddRow(mGrdProp, true);
    if (row < mGrdProp->FixedRows())
        return false;
    UpdateMtlToGrid(*mGrdProp, line, row, false);
    // The new row needs its stored ID at once: PropPropCopy finds rows by this column and skips
    // those whose ID is not above 0.
    if (const int idCol = mGrdProp->ColIndex(QStringLiteral("ID")); idCol >= 0)
        mGrdProp->SetTextMatrix(row, idCol, QString::number(id));
    SetGridTotalRow(*mGrdProp, *mGrdPropSum);
    mViewProp->Refresh();
    return true;
}

// Carries out the selected plan row. The checks go from page to record to row, so the user is told
// about the first thing that is missing; a page that is not a row page is ignored without a
// message.
void PropertyPane::ExecPlan()
{
    const clsProp *page = CurrentPage();
    if (!page || page->ControlType != 5)
        return;
    if (mHost.HostCurrentID() < 1) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The current row must be a data row: with 1 fixed row and 3 rows in all, rows 1 and 2 pass,
    // while 0 and 3 are refused.
    if (mGrdProp->Row() < mGrdProp->FixedRows() || mGrdProp->Row() >= mGrdProp->Rows()) {
        MsgBox(QStringLiteral("请选定要执行的计划！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const QString table = page->TableName;
    // Only a result of 1 updates the tables that depend on the plan and makes the window read its
    // list row again. Any other result leaves the record alone.
    if (ObjectAddExec(mGrdProp, table, mHost.HostCurrentID(), GetDetailInfo()) == 1)
        RefreshCurrentRecord(table);
}

// Turns a toolbar key into work. Keys are compared in lower case, and most lead back to WinCmdMsg;
// those that need a table or definition do nothing while no page is current.
void PropertyPane::toolButton(const QString &key)
{
    const QString k = key.toLower();
    // Delete and export answer to the list window's right whatever the page shows.
    if ((k == QLatin1String("delete") && DeleteRefused(mHost.HostMsgID()))
        || (k == QLatin1String("export") && ExportRefused(mHost.HostMsgID())))
        return;
    if (!paneDb())
        return;
    const clsProp *page = CurrentPage();
    if (k == QLatin1String("add"))
        WinCmdMsg(1124);
    else if (k == QLatin1String("edit"))
        WinCmdMsg(1125);
    else if (k == QLatin1String("delete"))
        WinCmdMsg(1126);
    else if (k == QLatin1String("rename") && page)
        ListViewRenamePic(mLstProp, *paneDb(), page->TableName);
    else if (k == QLatin1String("find")) {
        // In the file list view the current row of that list is opened; in the other views the
        // selection is in the thumbnail list, which needs the page's table to fetch the picture.
        if (gRun().ImgBrowMode == 2)
            WinCmdMsg(1131);
        else if (page)
            ListViewOpenPic(mLstProp, *paneDb(), page->TableName);
    } else if (k == QLatin1String("export"))
        WinCmdMsg(1129);
    else if (k == QLatin1String("import"))
        importRows();
    else if (k == QLatin1String("design") && page) {
        // The input form of the page's rows, in the designer of document types.
        FormDesignerRequest r;
        r.id = page->GridType;
        r.softId = mHost.HostSoftID();
        r.dftRptTable = QStringLiteral("DBTblDftRpt");
        ReportOpenResult(OpenWith(gOpeners().config.FormDesigner, r), 0, QStringLiteral("设计输入框形式"), kSource);
    }
}

bool PropertyPane::importsRows(const clsProp &page) const
{
    // Pages of rows of their own (grid types 3034 and 3004), and a member's payments and
    // consumption bills; other pages list bills or records with parts of their own.
    if (importsMemberPayments(page))
        return true;
    // All four conditions must hold. A page of grid type 3034 with a bill type set, for instance,
    // takes no import unless the member test above has already accepted it.
    return page.ControlType == 5 && page.OrderType == 0 && !page.TableName.isEmpty()
           && (page.GridType == 3034 || page.GridType == 3004);
}

bool PropertyPane::importsMemberPayments(const clsProp &page) const
{
    // A member's payments and consumption bills are taken from files for the members they
    // name; other member pages' rows are bills or records with parts of their own.
    if (page.ControlType != 5 || page.TableName.isEmpty())
        return false;
    // The window's main table counts as much as the page's own: a JXC_IOCK page under Member is
    // accepted, the same page under another main table is not. Case does not matter in either
    // name.
    return (page.TableName.compare(QLatin1String("Mem_Pay"), Qt::CaseInsensitive) == 0
            || page.TableName.compare(QLatin1String("JXC_IOCK"), Qt::CaseInsensitive) == 0)
           && mHost.HostTableName().compare(QLatin1String("Member"), Qt::CaseInsensitive) == 0;
}

// Prepares the import request for the current page and passes it on. The pane itself writes no
// rows; it only reloads when the import reports back.
void PropertyPane::importRows()
{
    const clsProp *cur = CurrentPage();
    if (!cur || !importsRows(*cur))
        return;
    const clsProp page = *cur;
    // Importing adds rows, so it asks for the page's add right (operation 2).
    if (CheckPermDenied(GetPropPermKey(page.ID, page.ControlType, page.GridType), 2))
        return;
    // A member payments file names its own members, so it may be imported with no current record.
    // Any other import needs one, because its rows are stored under it.
    if (mHost.HostCurrentID() < 1 && !importsMemberPayments(page)) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    TableImportRequest r;
    r.window = owner();
    r.memberPayments = importsMemberPayments(page);
    r.parentId = mHost.HostCurrentID();
    // The rows of a page belong to the current record: it is their owner (ObjID), and no
    // group table is offered.
    r.groupId = r.parentId;
    r.gridType = page.GridType;
    if (r.memberPayments)
        r.tableGroup = mHost.HostTableName();
    r.table = page.TableName;
    r.caption = page.TabCaption;
    // The pane may be gone when the import reports back. The callback therefore holds a QPointer,
    // which turns null with the pane, and its own copy of the table name, since the local page
    // ends with this method.
    QPointer<PropertyPane> self(this);
    r.imported = [self, table = page.TableName] {
        if (self) {
            // The page is reloaded first, then the dependent tables are updated and the window
            // reads its list row again.
            self->LoadPropData();
            self->RefreshCurrentRecord(table);
        }
    };
    ImportTableRows(r);
}

void PropertyPane::SetImgBrowMode(int mode)
{
    // The mode is a value of the whole running program, not of this pane, so other panes read the
    // new one too. It is set before the reload, which must already run under it.
    gRun().ImgBrowMode = mode;
    WriteSetting(QStringLiteral("ImgBrowMode"), mode);
    LoadPropData();
}

void PropertyPane::findMenu(const QString &key)
{
    if (key == QLatin1String("FindHttp"))
        SetImgBrowMode(1);
    else if (key == QLatin1String("FindGrid"))
        SetImgBrowMode(2);  // the file grid, the view the server-mode edit and delete work in
}

void PropertyPane::photoButton(const QString &key)
{
    // The picture is stored under the record's ID, so without a current record neither button does
    // anything.
    const int id = mHost.HostCurrentID();
    if (id < 1 || !paneDb())
        return;
    const clsProp *page = CurrentPage();
    if (key == QLatin1String("Open")) {
        // The record's one picture lives in the page's picture table, apart from its
        // attachments.
        if (page && !page->ChildTableName.isEmpty())
            SetObjPicture(mPicPhoto, *paneDb(), page->ChildTableName, QStringLiteral("ContB"), QStringLiteral("ObjID"), id);
    } else if (key == QLatin1String("Preview")) {
        // The preview follows the view mode: the file list's current file in mode 2, otherwise
        // whatever path the photo box carries in its tag property. An empty tag opens nothing.
        if (gRun().ImgBrowMode == 2)
            OpenAttachFile(*mGrdPropPic, QString(), page ? page->TableName : QString(), paneDb());
        else if (!mPicPhoto->property("tag").toString().isEmpty())
            Launcher::ShellOpen(mPicPhoto->property("tag").toString());
    }
}

// Runs add (2), edit (3) or delete (4) on the current page after checking the page's right and the
// current record. The page's ControlType then picks the branch: 5 for rows and bills, 6 for
// attachments, 7 for the remark. Other types do nothing.
void PropertyPane::ProcProp(int operation)
{
    const clsProp *cur = CurrentPage();
    if (!cur || !paneDb())
        return;
    // The page is copied because dialogs below run their own event loop, and tabs rebuilt
    // meanwhile could leave the pointer stale.
    const clsProp page = *cur;
    const int rightId = GetPropPermKey(page.ID, page.ControlType, page.GridType);
    if (CheckPermDenied(rightId, operation))
        return;
    const int id = mHost.HostCurrentID();
    // Both are tested because an ID in the list does not prove that its record can still be read.
    RecordsetPtr rec = currentRecord();
    if (id < 1 || !rec) {
        MsgBox(QStringLiteral("没有选择主表内容！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    DbAdo &db = *paneDb();
    try {
        switch (page.ControlType) {
        // OrderType 0 means plain rows of the page's table, any other value means bills. A bill
        // page can be changed here only if its type's table is the page's own; 3651 is looked up
        // as 51, so it passes when type 51 is kept in that table.
        case 5: {
            // Bills of another store (the front desk's payments) are only listed here.
            if (page.OrderType != 0 && GetOrderTable(page.OrderType == 3651 ? 51 : page.OrderType).compare(page.TableName, Qt::CaseInsensitive) != 0) {
                MsgBox(QStringLiteral("该页的记录不能在此增加、修改或删除。"), MsgService::OKOnly, MsgService::Exclamation);
                break;
            }
            if (operation == 4) {
                if (page.OrderType != 0) {
                    QStringList codes, failed;
                    QList<int> types;
                    // Codes and types are filled together, so entry i of one belongs to entry i of
                    // the other. A row without a code is left out of both. The type is worked out
                    // for each row, as one page can list bills of several types.
                    auto take = [&](int r) {
                        if (const QString c = cellText(*mGrdProp, r, "Code"); !c.isEmpty()) {
                            codes << c;
                            types << PropRowOrderType(page, cellText(*mGrdProp, r, "OrderType"));
                        }
                    };
                    for (int i = 0; i < mGrdProp->SelectedRows(); ++i)
                        take(mGrdProp->SelectedRow(i));
                    // The current row counts only when the selection gave no code at all.
                    if (codes.isEmpty() && mGrdProp->Row() >= mGrdProp->FixedRows())
                        take(mGrdProp->Row());
                    if (codes.isEmpty()) {
                        MsgBox(QStringLiteral("请选定要删除的单据！"), MsgService::OKOnly, MsgService::Exclamation);
                        break;
                    }
                    if (MsgBox(QStringLiteral("确实要删除选定的单据吗？\r\r") + codes.join(QLatin1Char('\r')), MsgService::YesNo,
                               MsgService::Question)
                        != MsgService::Yes)
                        break;
                    // Bills that could not be removed come back in failed. The page is reloaded
                    // either way, so it shows what is really left.
                    RemovePropBills(db, types, codes, failed);
                    if (!failed.isEmpty())
                        MsgBox(QStringLiteral("下列单据没有删除：\n") + failed.join(QLatin1Char('\n')), MsgService::OKOnly,
                               MsgService::Exclamation);
                    LoadPropData();
                } else {
                    ObjectDel(page.GridType, *mGrdProp, page.TableName, true, {}, page.ChildTableName);
                }
                RefreshCurrentRecord(page.TableName);
            } else if (page.OrderType != 0) {
                clsOrder order;
                const int row = mGrdProp->Row();
                const bool hasRow = row >= mGrdProp->FixedRows() && row < mGrdProp->Rows();
                if (operation == 3) {
                    if (!hasRow) {
                        MsgBox(QStringLiteral("请选定要修改的单据！"), MsgService::OKOnly, MsgService::Exclamation);
                        break;
                    }
                    // Only the code is taken from the grid; the bill itself is read from the
                    // database. If it is gone, the page is reloaded so that the outdated row
                    // disappears.
                    order.Code = cellText(*mGrdProp, row, "Code");
                    if (!GetOrderInfo(order, PropRowOrderType(page, cellText(*mGrdProp, row, "OrderType")), db)) {
                        MsgBox(QStringLiteral("单据不存在或已被删除！"), MsgService::OKOnly, MsgService::Exclamation);
                        LoadPropData();
                        break;
                    }
                }
                // These assignments come after GetOrderInfo on purpose of order: for an edited
                // bill the current record's ID and code replace those just read.
                const QString code = Vb::CStr(rec->Value(QStringLiteral("Code")));
                const QString name = rec->HasField(QStringLiteral("Name")) ? Vb::CStr(rec->Value(QStringLiteral("Name"))) : QString();
                order.ObjID = id;
                order.CustomerCode = code;
                // The record's name goes to the field its bill type uses: type 4 fills Vender,
                // type 48 fills Customer. Types 51 and 3651 take no name and get the record's code
                // in OldCode instead.
                const int ot = page.OrderType;
                if (ot == 1 || ot == 4 || ot == 5 || ot == 31 || ot == 33)
                    order.Vender = name;
                else if (ot == 51 || ot == 3651)
                    order.OldCode = code;
                else
                    order.Customer = name;
                order.SetOrderType(ot);
                // On these pages the row's own type overrules the page's. Editing a row of type 12
                // on a page of type 46 opens a bill of type 12; a row with type 0 stays 46. On a
                // page of type 48 the current row decides for a new bill as well.
                if (((ot == 48 && row > 0) || (ot == 46 && operation == 3)) && hasRow) {
                    const int rowType = int(Vb::Val(cellText(*mGrdProp, row, "OrderType")));
                    if (rowType != 0)
                        order.SetOrderType(rowType);
                }
                // The right of the final bill type is checked in there, besides the page's right
                // above. Saved bills return through LoadOrderToGridByRow while the window is open,
                // which is why the page is not reloaded here.
                ShowOrderModal(order, operation);
            } else {
                RecordFormRequest r;
                r.operType = operation;
                r.groupId = id;
                r.grid = mGrdProp;
                r.gridType = page.GridType;
                r.table = page.TableName;
                r.objDetail = GetDetailInfo();
                r.parent = rec;
                r.rightId = rightId;
                ObjectAddEdit(r);
                RefreshCurrentRecord(page.TableName);
            }
            // Reached after a delete, a bill or a form. The early breaks above leave the switch
            // and skip it, so the totals stay as they were.
            SetGridTotalRow(*mGrdProp, *mGrdPropSum);
            mViewProp->Refresh();
            break;
        }
        case 6: {
            // In this mode the files are handled through the file list. Adding works in any view,
            // but edit and delete need a row of that list and so insist on view mode 2.
            if (gParmSet().ImgSaveMode == 1) {
                if (operation == 2)
                    FtpAddFile(*mGrdPropPic);
                else if (gRun().ImgBrowMode != 2)
                    MsgBox(QStringLiteral("请切换预览模式为列表模式执行此操作！"), MsgService::OKOnly, MsgService::Exclamation);
                else if (operation == 3)
                    FtpEditFile(*mGrdPropPic);
                else
                    FtpDelFile(*mGrdPropPic);
            } else if (operation == 2) {
                // Otherwise the thumbnails are the working list: pictures are kept in the page's
                // table, in ContB, with the record's ID in ObjID.
                ListViewAddPics(mLstProp, db, page.TableName, QStringLiteral("ContB"), QStringLiteral("ObjID"), id);
            } else if (operation == 3) {
                ListViewOpenPic(mLstProp, db, page.TableName);
            } else {
                ListViewDelPic(mLstProp, db, page.TableName);
            }
            break;
        }
        case 7:
            // On the remark page every operation, delete included, means saving the text. When
            // SavePending fails it has already told the user why, so no message follows here.
            if (SavePending())
                MsgBox(QStringLiteral("备注已保存。"), MsgService::OKOnly, MsgService::Information);
            break;
        default:
            break;
        }
    } catch (...) {
        // Whatever is thrown in the branches, the bill window's run included, ends here in the log
        // and does not travel on into the event loop.
        WriteErrLog(kSource, QStringLiteral("ProcProp"), QString(), QStringLiteral("error"));
    }
}

// ---- copy and scrapping ----

void PropertyPane::PropPropCopy()
{
    const clsProp *page = CurrentPage();
    FlexGrid *list = mHost.HostRecordGrid();
    if (!paneDb())
        return;
    if (!page || page->ControlType != 5 || page->OrderType != 0 || !list) {
        MsgBox(QStringLiteral("当前属性页不能拷贝。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QList<int> sources;
    // Rows without a positive ID are not stored records and are skipped, and an ID that appears
    // twice is copied once.
    for (int i = 0; i < mGrdProp->SelectedRows(); ++i) {
        const int id = int(Vb::Val(cellText(*mGrdProp, mGrdProp->SelectedRow(i), "ID")));
        if (id > 0 && !sources.contains(id))
            sources << id;
    }
    if (sources.isEmpty()) {
        MsgBox(QStringLiteral("请先选择要拷贝的属性记录！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QList<int> targets;
    // The selection is taken as it stands; the current record's ID goes to CopyPropRows
    // separately, because that record is not meant to receive copies.
    for (int i = 0; i < list->SelectedRows(); ++i)
        targets << int(Vb::Val(cellText(*list, list->SelectedRow(i), "ID")));
    Progress::On(QStringLiteral("开始拷贝属性内容"));
    QString error;
    // Progress is given in percent: step 3 of 4 shows 75. The lower bound of 1 avoids a division
    // by zero when there is nothing to count.
    const int written = CopyPropRows(*paneDb(), page->TableName, sources, targets, mHost.HostCurrentID(),
                                     [](int i, int n) { Progress::Value(i * 100 / qMax(1, n)); }, &error);
    Progress::Off();
    // A negative result means failure. The progress display is already off here, so it does not
    // stay behind the message box.
    if (written < 0) {
        WriteErrLog(kSource, QStringLiteral("PropPropCopy"), QString(), error);
        MsgBox(QStringLiteral("拷贝没有完成，没有写入任何记录。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    MsgBox(QStringLiteral("拷贝成功!"), MsgService::OKOnly, MsgService::Information);
}

// Works on the record list's current row, not on a property page. The equipment form is run first,
// and the scrapping row is written only after it returns 1.
void PropertyPane::ProcEquipScrap()
{
    // The main bar offers the command over every record list; only equipment is scrapped.
    if (mHost.HostTableName().compare(QLatin1String("EquipMent"), Qt::CaseInsensitive) != 0) {
        MsgBox(QStringLiteral("资产清除只用于资产设备的列表，请先打开资产资料或设备列表。"), MsgService::OKOnly,
               MsgService::Information);
        return;
    }
    // The list's current row, not a record it showed before a search emptied it.
    const FlexGrid *list = mHost.HostRecordGrid();
    const bool listed = list && list->Row() >= list->FixedRows() && list->Row() < list->Rows();
    // A null record stands for three cases that share one message: no connection, no current row
    // in the list, or a record that could not be read.
    RecordsetPtr rec = paneDb() && listed ? currentRecord() : nullptr;
    if (!rec) {
        MsgBox(QStringLiteral("请选定要报废的资产设备！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The form below runs as an edit (3), but scrapping asks for the list's delete right (4).
    if (CheckPermDenied(mHost.HostMsgID(), 4))
        return;
    RecordFormRequest r;
    r.operType = 3;
    // A negative group ID, such as -1, is passed on as 0.
    r.groupId = qMax(0, mHost.HostGroupID());
    r.grid = mHost.HostRecordGrid();
    r.gridType = 5010;
    r.table = mHost.HostTableName();
    r.objDetail = GetDetailInfo();
    r.tableGroup = mHost.HostTableGroup();
    // Only a confirmed scrapping writes the scrapped-equipment row.
    if (!r.grid || ObjectAddEdit(r) != 1)
        return;
    QString error;
    if (!ScrapEquipment(*paneDb(), mHost.HostCurrentID(), &error)) {
        WriteErrLog(kSource, QStringLiteral("ProcEquipScrap"), QString(), error);
        MsgBox(QStringLiteral("报废记录没有保存。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The form changed the record's own row, so the window is told directly, without the update of
    // dependent tables that RefreshCurrentRecord makes for page rows.
    mHost.HostRecordChanged();
}
