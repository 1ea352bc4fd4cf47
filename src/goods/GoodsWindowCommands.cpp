// The goods window's commands: the command ids and toolbar, adding, editing and deleting
// goods, picking goods into the opener, and the goods library files.
#include "GoodsWindow.h"
#include "GoodsWindowPrivate.h"

#include "DbErrors.h"
#include "FileDialogService.h"
#include "GoodsLibrary.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlName.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlCmbList.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridCombo.h"
#include "mdlGridNav.h"
#include "mdlGridOrder.h"
#include "mdlGridRow.h"
#include "mdlIndex.h"
#include "mdlMtl.h"
#include "mdlMtlBOM.h"
#include "mdlMtlGrid.h"
#include "mdlMtlStock.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlString.h"

#include <QDir>
#include <QPointer>
#include <QMimeData>
#include <QFile>
#include <QFileInfo>

using namespace GoodsWindowDetail;

// ---- commands -----------------------------------------------------------------------------

void GoodsWindow::ProcCommand(int id)
{
    switch (id) {
    case 1060:
        // ProcAddMtl does not check rights itself, so each caller has to do so first, as here and
        // in TopToolbar. ProcEditMtl and ProcDelMtlInfo make their own checks.
        if (!CheckPermDenied(rightForChange(), 2))
            ProcAddMtl(2);
        break;
    case 1061:
        ProcEditMtl();
        break;
    case 1062:
        ProcDelMtlInfo();
        break;
    case -2:
        // The batch edit writes into the account set by ID: not into an opened library.
        if (m_library) {
            warn(QStringLiteral("打开商品库时不能批量修改，请重新打开商品管理后再操作！"));
            break;
        }
        // The batch edit may have changed the current goods, so the open property page is read
        // again, but only when GridBatchEdit returns true.
        if (GridBatchEdit(grdPage, mTableName, mGroupTable))
            LoadProp(mCurTab, CurrentLine());
        break;
    case 8:
        if (IsPermDenied(1245, 5)) {
            warn(QStringLiteral("必须有商品审核权限才能设置显示隐藏列等操作,请联系管理员开通此权限!"));
            break;
        }
        if (m_ui)
            m_ui->ShowGridSet(&grdPage, mGridType, 0);
        break;
    case 1155:
        if (m_ui)
            m_ui->ShowGridSet(&grdPage, mGridType, 1);
        break;
    case 1127: {
        // Turns the open page into an index used for both grdProp and kPropTypes: prices give 1,
        // the bill of materials 2 and every other page 0. The two arrays must therefore keep the
        // same order.
        const int page = mCurTab == PagePrice ? 1 : mCurTab == PageBom ? 2 : 0;
        if (m_ui)
            m_ui->ShowGridSet(&grdProp[page], kPropTypes[page], 0);
        break;
    }
    case 1092:
        BuildPinyinCodes(grdPage, SqlName::Known("Pub_CJB"), Db());
        break;
    case 9:
        ProcFindSameMtl(QStringLiteral("Code"));
        break;
    case 10:
        ProcFindSameMtl(QStringLiteral("Name"));
        break;
    case 12:
        // False carries names and specifications into the stock lines; true, in the next case,
        // carries the unit.
        UpdateMtlIO(false);
        break;
    case 13:
        UpdateMtlIO(true);
        break;
    case 1:
        ProcInsertMtl();
        break;
    case 2:
        ProcReplaceMtl();
        break;
    case 1035:
        IndexAdd(treeGroup, Db(), 0);
        break;
    case 1036:
        IndexAddEx(treeGroup, Db(), 1);
        break;
    case 1038:
        IndexReNameEx(treeGroup, Db(), QString());
        break;
    case 1041:
        IndexMove(treeGroup, Db(), 0);
        break;
    case 1042:
        IndexMove(treeGroup, Db(), 1);
        break;
    case 1034:
        // Group rights are open to administrators only. Others get a message with their operator
        // name and the dialog is not shown.
        if (!IsAdministrator()) {
            warn(QStringLiteral("用户") + gRun().OperatorName +
                 QStringLiteral("没有对该操作的权限，请联系管理员为您开通权限！\n\n您也可以 单击 【文件】再选择【用户设置】或者【操作员管理】进行操作授权！"));
            break;
        }
        if (m_ui)
            m_ui->ShowGroupRights();
        break;
    case 1124:
        ProcAddPrice();
        break;
    case 1126:
        ProcDelPrice();
        break;
    case 1125:
        ProcSetDftPrice();
        break;
    case 11:
        ProcRefreshMtlCK();
        break;
    case 14:
        // Switches between 1 and 0, where any value other than 1 becomes 1. Only the flag changes
        // here; the list is not loaded again.
        mShowCode = mShowCode == 1 ? 0 : 1;
        break;
    case 15:
        mExpandAll = mExpandAll == 1 ? 0 : 1;
        break;
    default:
        break;
    }
}

void GoodsWindow::TopToolbar(const QString &key)
{
    // The key is lowered once, so the names it is compared with below must be written in lower
    // case; one with a capital letter would never match.
    const QString k = key.toLower();
    if (k == QStringLiteral("add")) {
        if (!CheckPermDenied(rightForChange(), 2))
            ProcAddMtl(2);
    } else if (k == QStringLiteral("addsame")) {
        // Operation 8 makes ProcAddMtl send the current line's ID along, and it works without a
        // chosen group.
        if (!CheckPermDenied(rightForChange(), 2))
            ProcAddMtl(8);
    } else if (k == QStringLiteral("delete")) {
        ProcDelMtlInfo();
    } else if (k == QStringLiteral("top") || k == QStringLiteral("up") || k == QStringLiteral("down") ||
               k == QStringLiteral("bottom")) {
        GridGotoPos(grdPage, k, Db(), mTableName);
    } else if (k == QStringLiteral("recode")) {
        // Stock, bill lines, prices and bills of materials point to goods by code: a
        // renumbering would cut them off from their goods, so the goods list offers none.
        if (!CheckPermDenied(rightForChange(), 6))
            MsgBox(QStringLiteral("商品资料不能重新编码：库存、单据明细、价格和物料清单都按编码指向商品，"
                                  "重新编码会使这些记录找不到原来的商品。尚未使用的商品可以在列表中逐个修改编码。"),
                   MsgService::OKOnly, MsgService::Exclamation);
    } else if (k == QStringLiteral("find")) {
        ProcFind();
    } else if (k == QStringLiteral("exit")) {
        if (m_ui)
            m_ui->CloseWindow();
    } else if (k == QStringLiteral("export")) {
        // ExportRefused is asked only when there is a UI to export with.
        if (m_ui && !ExportRefused(rightForChange()))
            m_ui->ExportWorkbook(grdPage);
    } else if (k == QStringLiteral("set")) {
        // The dictionaries behind the goods' lists, on the goods' own connection.
        DictionaryRequest r;
        r.showNav = true;
        r.db = &Db();
        ReportOpenResult(OpenWith(gOpeners().records.Dictionary, r), 0, QStringLiteral("设置"), kWin);
    } else if (k == QStringLiteral("import")) {
        if (CheckPermDenied(rightForChange(), 2))
            return;
        TableImportRequest r;
        // The target group, grid type and tables are copied into the request now, so a later
        // change of group in the window does not alter where this import goes.
        r.groupId = mCurGroupIndex;
        r.gridType = mGridType;
        r.tableGroup = mGroupTable;
        r.table = mTableName;
        r.caption = QStringLiteral("商品资料");
        // The window may be closed before the import runs.
        QPointer<GoodsWindow> self(this);
        r.imported = [self] {
            if (self)
                self->LoadMainRSToGrid();
        };
        ImportTableRows(r);
    } else if (k == QStringLiteral("advsql")) {
        ProcAdvSearch();
    }
}

// In a picker, hands the clicked goods to the opener; in an ordinary window, opens it for editing.
// A click outside the data rows does nothing.
void GoodsWindow::DblClick()
{
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    if (mWinType == 1 && mParentForm) {
        // A picker whose opener is gone hands nothing over (and edits nothing either).
        GoodsPickReceiver *opener = Opener();
        const clsMtlPtr line = grdPage.RowObject<clsMtl>(row);
        if (!opener || !line)
            return;
        // The sale price becomes the origin price on the list's own object, before the opener
        // receives that object.
        line->SetOriginPrice(line->SalePrice);
        // Mode 1 sets a single goods. Otherwise the opener's name decides: in a goods window
        // InsertMtl stores a new goods and refuses a code that exists, so an existing goods has to
        // go in through InsertMtlBom as a component.
        if (mSetMtlMode == 1)
            opener->SetMtl(line);
        else if (opener->ReceiverName() == QStringLiteral("frmGoods"))
            opener->InsertMtlBom(line);
        else
            opener->InsertMtl(line);
        return;
    }
    ProcEditMtl();
}

// ---- maintenance ------------------------------------------------------------------------

void GoodsWindow::ProcAddMtl(int operation)
{
    // New goods belong to a group: the one chosen in the tree.
    if (mCurGroupIndex <= 0 && operation != 8) {
        warn(QStringLiteral("请选定分组！"));
        return;
    }
    GoodsRecordRequest req;
    req.operation = operation;
    // Only operation 8 can get here without a chosen group, and the request then carries group 0:
    // an index of -1 becomes 0, while 7 stays 7.
    req.groupId = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
    req.table = mTableName;
    req.gridType = mGridType;
    req.db = &Db();
    if (operation == 8) {
        const clsMtlPtr cur = CurrentLine();
        // Operation 8 needs a stored goods to start from. With no current line, or one whose ID is
        // not positive, it ends without a message.
        if (!cur || cur->ID <= 0)
            return;
        req.recordId = cur->ID;
    }
    // Only a result of 1 leads to a reload; any other result leaves the list as it is.
    if (!m_ui || m_ui->EditRecord(req) != 1)
        return;
    LoadMainRSToGrid();
}

// Opens the record of the current line for editing. A goods that already has stock or bill lines
// needs a confirmation first and then a further right.
void GoodsWindow::ProcEditMtl()
{
    // A window whose mMsgID is 0 has no right attached to it, so this check and the one further
    // down are skipped.
    if (mMsgID != 0 && CheckPermDenied(mMsgID, 3))
        return;
    const clsMtlPtr cur = CurrentLine();
    if (!cur || cur->ID <= 0)
        return;
    bool ok = true;
    if (GoodsHasStockOrLines(Db(), cur->Code, &ok) && ok) {
        if (MsgBox(QStringLiteral("该商品已经有出入库记录，不能再修改商品信息,修改后库存汇总将会产生问题！\n"
                                  "如果一定要修改该商品信息系统建议删除出入库资料中有关该商品资料信息再出库！\n"
                                  "管理员权限将可以对此修改，一定要修改该商品资料吗？"),
                   MsgService::OKCancel, MsgService::Question) != MsgService::OK)
            return;
        // Confirming the question is not enough by itself: the operator also needs right 5 on this
        // window. The test comes after the question, so someone without it learns this only after
        // choosing OK.
        if (mMsgID != 0 && IsPermDenied(mMsgID, 5)) {
            warn(QStringLiteral("您需要商品资料审核权限，才能执行此操作！") + RightsMenuHint());
            return;
        }
    }
    GoodsRecordRequest req;
    req.operation = 3;
    req.groupId = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
    req.recordId = cur->ID;
    req.table = mTableName;
    req.gridType = mGridType;
    req.db = &Db();
    if (!m_ui || m_ui->EditRecord(req) != 1)
        return;
    // The row number is kept because reloading rebuilds the list. The edited goods is then looked
    // up by ID; if it is no longer listed, for example after moving to another group, the old row
    // is used when it still exists. Row 12 in a list that now has 10 rows is left alone.
    const int row = grdPage.Row();
    LoadMainRSToGrid();
    if (!GridFindRow(grdPage, QStringLiteral("ID"), QString::number(req.recordId)) && row < grdPage.Rows())
        grdPage.SetRow(row);
}

// Deletes the goods in the database first and takes their rows out of the grid afterwards, so that
// the list never loses a row whose goods is still stored.
void GoodsWindow::ProcDelMtlInfo()
{
    if (DeleteRefused(rightForChange()))
        return;
    QString title;
    QList<int> rows;
    if (!ShowDelMsg(grdPage, title, 0, rows))
        return;
    QList<int> ids;
    const int idCol = grdPage.ColIndex(QStringLiteral("ID"));
    for (int row : rows) {
        const clsMtlPtr m = grdPage.RowObject<clsMtl>(row);
        // The ID comes from the row's object, or from the ID column when the row has none. If
        // neither is there, 0 is passed on, so ids keeps one entry for each row.
        ids << (m ? m->ID : (idCol >= 0 ? Vb::CInt(grdPage.TextMatrix(row, idCol)) : 0));
    }
    const GoodsDeleteResult r = DeleteGoods(Db(), mTableName, ids);
    // A refusal text ends the whole deletion here, with all rows still in the grid.
    if (!r.refusal.isEmpty()) {
        warn(r.refusal);
        return;
    }
    std::vector<int> gone(rows.begin(), rows.end());
    // The rows go in one call because their numbers belong to the grid as it is now. Removing rows
    // 3 and 5 one by one would shift old row 5 to 4 after the first step.
    grdPage.RemoveRows(gone);
    GridSetRowNo(grdPage);
    // The current line may now be a different goods, or none, so the open property page has to
    // follow it.
    LoadProp(mCurTab, CurrentLine());
}

// Carries data of the selected goods into the existing stock lines: the unit when bUnit is true,
// otherwise the name and specification.
void GoodsWindow::UpdateMtlIO(bool bUnit)
{
    if (IsPermDenied(mMsgID, 6)) {
        warn(QStringLiteral("需要有商品资料执行权限才能执行此操作！") + RightsMenuHint());
        return;
    }
    const QString more = QStringLiteral("执行此操作将可以避免汇总时候出现同一个编码出现多个汇总的情况，确定执行此操作吗?");
    if (bUnit) {
        if (MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的单位同步为同一种类型的单位，如果有的商品涉及多单位出库，切勿执行此操作！\n") + more,
                   MsgService::OKCancel, MsgService::Question) != MsgService::OK)
            return;
        // The unit sync cannot be undone, so it is confirmed twice. Cancelling either question
        // stops it before anything is written; the name sync asks only once.
        if (MsgBox(QStringLiteral("因为执行此操作将是不可逆转的操作，涉及多单位出入库记录的将被同步成一个单位！请认真考虑是否执行此操作，确认要同步点击确定执行此操作，如果还没想好请先取消！"),
                   MsgService::OKCancel, MsgService::Question, QStringLiteral("再次确认是否同步单位")) != MsgService::OK)
            return;
    } else if (MsgBox(QStringLiteral("执行此同步操作将会把当前选定的商品出入库记录中的名称、型号规格等内容同步为当前商品的名称、型号规格！\n") + more,
                      MsgService::OKCancel, MsgService::Question) != MsgService::OK) {
        return;
    }
    // The sync writes through gDbAdo and not through Db(). Without that connection it ends
    // silently.
    if (!gDbAdo)
        return;
    Progress::WaitPointer(true);
    // A negative result means failure. Zero lines changed still counts as completed. The wait
    // pointer is reset before the message is shown.
    const int done = SyncGoodsIntoLines(*gDbAdo, selectedLines(), bUnit);
    Progress::WaitPointer(false);
    warn(done < 0 ? QStringLiteral("同步失败!") : QStringLiteral("同步完成!"));
}

// A picker's list is read-only, and the ID column is closed to editing in every window because
// editing and deleting find the stored record by that number.
void GoodsWindow::BeforeListEdit(int row, int col, bool &cancel)
{
    Q_UNUSED(row)
    if (mWinType == 1 || grdPage.ColKey(col).compare(QStringLiteral("ID"), Qt::CaseInsensitive) == 0)
        cancel = true;
}

// Stores a cell as soon as its edit is validated, so the list needs no separate save.
// WriteGoodsCell gives back either the text to show or the reason for the failure.
void GoodsWindow::ValidateListEdit(int row, int col, bool &cancel)
{
    QString shown;
    QString error;
    const QString typed = grdPage.EditText();
    if (!WriteGoodsCell(Db(), mTableName, grdPage, row, col, typed, &shown, &error)) {
        cancel = true;  // the stored value stays; the cell is edited again with what was typed
        warn(QStringLiteral("修改没有保存：") + error);
        GridKeepEditing(grdPage, row, col, typed);
        return;
    }
    grdPage.SetEditText(shown);
    if (const clsMtlPtr m = grdPage.RowObject<clsMtl>(row)) {
        // The cell is set before UpdateGridRowToMtl so that the row's object takes over the new
        // text. CurrentLine hands that object to the property pages and to the editor, so it has
        // to match the cell.
        grdPage.SetTextMatrix(row, col, shown);
        UpdateGridRowToMtl(grdPage, row, m);
    }
}

// ---- picking ------------------------------------------------------------------------------

void GoodsWindow::ProcInsertMtl()
{
    GoodsPickReceiver *opener = Opener();
    // With the opener gone there is nobody to receive the goods; this is written to the log and
    // the user sees no message.
    if (!opener) {
        WriteErrLog(kWin, QStringLiteral("ProcInsertMtl"), QString(), QStringLiteral("没有接收商品的窗口"));
        return;
    }
    const bool bom = opener->ReceiverName() == QStringLiteral("frmGoods");
    // Results are ignored, so one refused goods, such as a component already listed, does not stop
    // those after it. With nothing selected, selectedLines supplies the current line.
    for (const clsMtlPtr &m : selectedLines()) {
        if (bom)
            opener->InsertMtlBom(m);
        else
            opener->InsertMtl(m);
    }
    // Rows are numbered once after the loop. The opener may have no line grid, hence the null
    // test.
    if (FlexGrid *g = opener->LineGrid())
        GridSetRowNo(*g);
}

void GoodsWindow::ProcReplaceMtl()
{
    const QList<clsMtlPtr> lines = selectedLines();
    GoodsPickReceiver *opener = Opener();
    if (!opener || lines.isEmpty()) {
        WriteErrLog(kWin, QStringLiteral("ProcReplaceMtl"), QString(), QStringLiteral("没有接收商品的窗口或选定的商品"));
        return;
    }
    // A replacement takes one goods only: with several selected, the first is used and the others
    // are ignored.
    opener->ReplaceMtl(lines.first());
}

// Stores a new goods and then shows it. It returns false, without adding a row, when the code is
// empty or taken or the store fails.
bool GoodsWindow::InsertMtl(const clsMtlPtr &cMtl)
{
    if (!cMtl)
        return false;
    if (IsMtlCodeExist(cMtl->Code, &Db()) || cMtl->Code.isEmpty()) {
        MsgBox(QStringLiteral("编码") + cMtl->Code + QStringLiteral("已经存在，请重新输入!"));
        return false;
    }
    // The selected tree node always overwrites the group name, while the group number is filled in
    // only when it is 0. A goods that brings its own GroupID keeps it.
    if (const TreeNodePtr sel = treeGroup.SelectedItem())
        cMtl->GroupName = sel->Text();
    if (cMtl->GroupID == 0)
        cMtl->GroupID = mCurGroupIndex < 0 ? 0 : mCurGroupIndex;
    // Storing comes before the grid row, so a failed store leaves no row for a goods that does not
    // exist.
    if (!AddEditMtl(cMtl, &Db()))
        return false;
    const int row = GridAddRow(&grdPage, true);
    return UpdateMtlToGrid(grdPage, cMtl, row, false);
}

// ---- goods library ------------------------------------------------------------------------

void GoodsWindow::ProcOpenDBFile()
{
    const QString path = ShowOpenFileDialog(GoodsLibraryTemplate(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return;
    QString error;
    // The file is opened into a local pointer first. If that fails, m_library is untouched and the
    // window goes on with the data it was showing.
    DbAdoPtr lib = OpenGoodsLibrary(path, &error);
    if (!lib) {
        warn(QStringLiteral("不能打开商品库：") + error);
        return;
    }
    // From here on the batch edit is refused and LoadMainRSToGrid leaves out the stock figures,
    // since both depend on m_library.
    m_library = lib;
    // The tree comes first because the list is loaded by the group chosen in it, and the earlier
    // groups belong to the previous source.
    reloadTree();
    LoadMainRSToGrid();
}

void GoodsWindow::ProcSaveDBFile()
{
    const QString path = ShowSaveFileDialog(GoodsLibraryDefaultPath(), QStringLiteral("mtl"));
    if (path.isEmpty())
        return;
    GoodsLibraryCounts c;
    QString error;
    Progress::WaitPointer(true);
    // The counts and the error text are filled by the call; which of them is shown depends on its
    // result.
    const bool ok = SaveGoodsLibrary(Db(), path, &c, &error);
    Progress::WaitPointer(false);
    if (ok)
        warn(QStringLiteral("保存成功!共保存分组%1个、商品%2个、物料结构%3行。").arg(c.groups).arg(c.goods).arg(c.boms));
    else
        warn(QStringLiteral("保存商品库失败，文件没有改变：") + error);
}

void GoodsWindow::ProcImpMtlFile()
{
    // Both rights are required: lacking either one is enough to be refused.
    if (IsPermDenied(1073, 1) || IsPermDenied(1249, 1)) {
        warn(AdminOnlyText());
        return;
    }
    QString folder = gRun().DftPathOutput;
    // The dialog starts in the operator's output folder, with a slash added to mark it as a
    // folder, or at the library's default path when no folder is set.
    const QString path = ShowOpenFileDialog(folder.isEmpty() ? GoodsLibraryDefaultPath() : folder + QLatin1Char('/'),
                                            QStringLiteral("mtl"));
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    GoodsLibraryCounts c;
    QString error;
    Progress::WaitPointer(true);
    // The open window is not reloaded after the import, so the new groups and goods are not in its
    // tree and list yet. The message therefore asks the user to close and reopen it.
    const bool ok = ImportGoodsLibrary(Db(), path, &c, &error);
    Progress::WaitPointer(false);
    if (ok)
        warn(QStringLiteral("导入成功，共导入分组%1个、商品%2个、物料结构%3行，请退出该界面后，再重新开启！")
                 .arg(c.groups)
                 .arg(c.goods)
                 .arg(c.boms));
    else
        warn(QStringLiteral("导入失败，商品资料没有改变：") + error);
}
