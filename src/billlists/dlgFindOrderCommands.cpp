// The bill finder's commands: opening a found or generated bill, the attachments pane, the
// menus and the toolbar's command ids, and the bill types the list hides.
#include "dlgFindOrder.h"
#include "dlgFindOrderPrivate.h"

#include "AppInfo.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FindOrderAttach.h"
#include "FindOrderLines.h"
#include "OrderDftRpt.h"
#include "ReportSheet.h"
#include "SumGridLink.h"
#include "mdlOrderPrint.h"
#include "dlgGridSet.h"
#include "mdlAttach.h"
#include "mdlGridRow.h"
#include "mdlOrderStore.h"
#include "clsMtl.h"
#include "mdlMtl.h"
#include "mdlDoc.h"
#include "mdlSoftParm.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsOrder.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridTotal.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlSqlConvert.h"
#include "mdlSystemFunc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QSet>
#include <QCursor>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

using namespace FindOrderDialog;

// Carries out what the user asks of a listed bill: opens it or a newly generated one in a bill
// window, shows and changes its attachments, and edits which bill types the list hides. A context
// menu is built from PopupEntries, and the chosen id runs through CmdBars_Execute, which passes
// ids it does not handle on to WinCmdMsg. The attachment commands work on mlngCurID, set by
// rowChanged or ShowAttachments, so one of these must have run first. mlngAuthMode and mlngRelMode
// decide which commands a list offers and which it ignores.
std::function<void(dlgOrder &)> dlgFindOrder::RunGenerated;

void dlgFindOrder::showGenerated(int orderType, const QString &code, int id)
{
    // The open bill window closes first (it may ask about its own changes and stay); the new
    // bill is then shown modally, and the list is read again once it is closed.
    if (!MainWindow::UnloadDlg(QStringLiteral("dlgOrder")))
        return;
    clsOrder o;
    o.SetOrderType(orderType);
    o.Code = code;
    o.ID = id;
    // The bill window deletes itself when closed (exec deletes it on return).
    QPointer<dlgOrder> w = new dlgOrder(MainWindow::DialogParent());
    // Init has to succeed before LoadWindow. On failure the window has not been shown, so no
    // closing would delete it and it is deleted here.
    if (!w->Logic().Init(&o, orderType, 0)) {
        delete w.data();
        warn(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(orderType));
        return;
    }
    w->Logic().SetMsgID(GetOrderMsgID(orderType));
    w->LoadWindow();
    if (RunGenerated) {
        RunGenerated(*w);
        // The replacement may or may not have closed the window. If it did, the QPointer is null
        // and the delete does nothing; if not, this frees it.
        delete w.data();
    } else {
        w->exec();
    }
}

void dlgFindOrder::ProcSeeOrder()
{
    // A selected row wins over the current one. Both can lie outside the data rows, in an empty
    // list for example, hence the range check that follows.
    const int row = grdPage.SelectedRows() > 0 ? grdPage.SelectedRow(0) : grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    if (mlngAuthMode == 1) {
        // An audit row names its document (table and row id) and the document's form: the
        // document opens for viewing, not as a bill of the audit list's number.
        if (grdPage.Row() != row)
            grdPage.SetRow(row);
        const int doc = grdPage.ColIndex(QStringLiteral("OrderID"));
        // An empty OrderID cell reads as 0, so an audit row without a document stops here with the
        // message.
        if (doc < 0 || int(Vb::Val(grdPage.TextMatrix(row, doc))) <= 0) {
            warn(QStringLiteral("该项目还没有上传此资料！"));
            return;
        }
        // The call receives the grid but no row number, which is why the current row was first
        // moved to the chosen one.
        ObjectEditFind(&grdPage, gDbAdo.get(), mlngMsgID);
        return;
    }
    // Lists name the bill number column differently: Code is tried first, then BillCode. With
    // neither there is nothing to identify the bill by, and nothing opens.
    int c = grdPage.ColIndex(QStringLiteral("Code"));
    if (c <= 0)
        c = grdPage.ColIndex(QStringLiteral("BillCode"));
    if (c < 0)
        return;
    clsOrder o;
    o.Code = grdPage.TextMatrix(row, c);
    o.SetOrderType(mlngOrderType);
    auto *w = new dlgOrder;
    // The bill is identified by type and code alone here, whereas showGenerated also passes the
    // row id. A window that fails Init has not yet been handed to the workspace and is deleted
    // here.
    if (!w->Logic().Init(&o, mlngOrderType, 0)) {
        delete w;
        warn(QStringLiteral("单据类型不存在或定义不完整：") + QString::number(mlngOrderType));
        return;
    }
    w->Logic().SetMsgID(GetOrderMsgID(mlngOrderType));
    w->Logic().SetSeeMode(2);
    w->LoadWindow();
    MainWindow::ShowInWorkspace(w);
}

std::function<int(QWidget *, DbAdo &, const QString &, int)> dlgFindOrder::AttachFiles;
std::function<QString(const FlexGrid &, const QString &, const QString &)> dlgFindOrder::OpenFile;

// Keeps the attachment pane in step with the list's current row. The audit list and the
// related-lines list are left out, as WinCmdMsg ignores both as well.
void dlgFindOrder::rowChanged(int oldRow, int newRow)
{
    if (oldRow == newRow || mlngAuthMode == 1 || mlngRelMode == 1)
        return;
    const int c = grdPage.ColIndex(QStringLiteral("ID"));
    if (c <= 0 || newRow < grdPage.FixedRows() || newRow >= grdPage.Rows())
        return;
    // Stored before the test, so on a row without an id the add, rename and open commands find no
    // bill and refuse.
    mlngCurID = int(Vb::Val(grdPage.TextMatrix(newRow, c)));
    if (mlngCurID > 0)
        LoadProp(mlngCurID);
}

void dlgFindOrder::LoadProp(int id)
{
    InitGridByType(grdProp, mlngPropGridType, true, 0);
    // Rows are deleted from the grid (which asks that it be editable); cells are never edited.
    grdProp.SetEditable(FlexGrid::edKbdMouse);
    const QString table = BillAttachTable(mstrTableName);
    if (table.isEmpty() || !gDbAdo) {
        m_prop->Refresh();
        return;
    }
    // A table name cannot be a bound parameter, so it is joined into the text; the bill id is
    // bound.
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(QStringLiteral("Select * From ") + table
                                                      + QStringLiteral(" Where ObjID=? Order By ID"),
                                                  {id});
    // A failed read is logged without a message box, since this also runs while the user moves
    // from row to row.
    if (!rs)
        WriteErrLog(kName, QStringLiteral("LoadProp"), QString(), gDbAdo->LastError());
    else
        LoadGridByRs(grdProp, *rs, true, 0, true);
    m_prop->Refresh();
}

// Reads the attachments even if the row has not changed, a case rowChanged skips, and then makes
// the pane visible.
void dlgFindOrder::ShowAttachments()
{
    const int row = grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows())
        return;
    const int c = grdPage.ColIndex(QStringLiteral("ID"));
    if (c > 0)
        mlngCurID = int(Vb::Val(grdPage.TextMatrix(row, c)));
    LoadProp(mlngCurID);
    frameProp->show();
}

void dlgFindOrder::WinCmdMsg(int iMsgID)
{
    if (mlngAuthMode == 1 || mlngRelMode == 1 || !gDbAdo)
        return;
    const QString table = BillAttachTable(mstrTableName);
    if (table.isEmpty())
        return;
    // The bill whose attachments are shown, as stored now.
    clsOrder bill;
    bill.SetOrderType(mlngOrderType);
    // The id is tested first, so no query runs without a current bill. The bill is read anew
    // because it may have changed or gone since the list was filled.
    const bool hasBill = mlngCurID > 0 && GetOrderInfoByID(bill, mlngOrderType, mlngCurID, *gDbAdo) && bill.ID > 0;
    const int row = grdProp.Row();
    const bool hasRow = row >= grdProp.FixedRows() && row < grdProp.Rows();
    // Gives an empty text when the column or the row is missing; Val turns that into 0, which the
    // rename below treats as no attachment.
    const auto cell = [&](const char *key) {
        const int c = grdProp.ColIndex(QLatin1String(key));
        return c < 0 || !hasRow ? QString() : grdProp.TextMatrix(row, c);
    };
    switch (iMsgID) {
    case 1124:
        if (!hasBill) {
            warn(QStringLiteral("未选定左边单据内容，无法上传附件"));
            return;
        }
        if (!AttachFiles) {
            ReportNotAvailable(iMsgID, QStringLiteral("增加"), kName);
            return;
        }
        if (AttachFiles(this, *gDbAdo, table, mlngCurID) > 0)
            LoadProp(mlngCurID);
        return;
    case 1125: {
        const int id = int(Vb::Val(cell("ID")));
        if (!hasBill || id <= 0)
            return;
        // The shown name is also a condition of the Update, where Coalesce lets a stored null
        // match an empty name.
        const QString old = cell("FileName");
        QString name = old;
        if (!MsgService::Instance().Input(QStringLiteral("请输入附件名称"), QString(), name) || name.trimmed().isEmpty()
            || name == old)
            return;
        // Renamed only while the row is still the one shown.
        if (!gDbAdo->ExecuteSqlParams(QStringLiteral("Update ") + table
                                          + QStringLiteral(" Set FileName=? Where ID=? And ObjID=? And Coalesce(FileName,'')=?"),
                                      {name.trimmed(), id, mlngCurID, old})) {
            WriteErrLog(kName, QStringLiteral("WinCmdMsg"), QString(), gDbAdo->LastError());
            warn(QStringLiteral("附件名称没有保存，请稍后再试！"));
            return;
        }
        // The statement can succeed and still change no row, when the id is gone or the name is no
        // longer the one shown. The reload below then brings the pane up to date in either case.
        if (gDbAdo->RowsAffected() != 1)
            warn(QStringLiteral("该附件已被其他用户修改或删除，请重新查看！"));
        LoadProp(mlngCurID);
        return;
    }
    case 1126:
        // Unlike adding and renaming, deleting does not read the attachments again; the view is
        // just repainted when something was deleted.
        if (GridDelFromDB(grdProp, *gDbAdo, table, true, false) > 0)
            m_prop->Refresh();
        return;
    case 1131: {
        if (!hasBill || !hasRow)
            return;
        // With parent path "A" and bill code "B01" this gives "A/B01"; without a parent path,
        // "B01".
        const QString rel = mstrParentPath.isEmpty() ? bill.Code : mstrParentPath + QLatin1Char('/') + bill.Code;
        if (OpenFile) {
            OpenFile(grdProp, rel, table);
            return;
        }
        AttachedFile f;
        f.FilePath = cell("FilePath");
        // A folder stored with the attachment takes precedence over the one derived from the
        // bill's code.
        f.RelPath = cell("RelPath").isEmpty() ? rel : cell("RelPath");
        f.ID = int(Vb::Val(cell("ID")));
        f.FileName = cell("FileName");
        f.FileExt = cell("FileExt");
        OpenAttachFileEx(f, table, gDbAdo.get());
        return;
    }
    default:
        return;
    }
}

// Kind 3 gets the fixed attachment menu, any other kind the list menu. A 1404 list with its own
// layout and neither mode set yields the ids 1, 4, 5, 8.
QList<QPair<QString, int>> dlgFindOrder::PopupEntries(int kind) const
{
    if (kind == 3)
        return {{QStringLiteral("插入"), 1124},
                {QStringLiteral("修改"), 1125},
                {QStringLiteral("删除"), 1126},
                {QStringLiteral("查看"), 1131},
                {QStringLiteral("显示隐藏列"), 1127}};
    QList<QPair<QString, int>> e;
    if (mlngRelMode == 1)
        e << qMakePair(QStringLiteral("插入"), 7);
    e << qMakePair(QStringLiteral("查看"), 1);
    // The column settings belong to the list's own layout, not to the one it stands in for.
    if (m_ownLayout)
        e << qMakePair(QStringLiteral("显示隐藏列"), 4);
    // The related-lines list ends here: it offers neither settlement nor attachments.
    if (mlngRelMode == 1)
        return e;
    if (mlngMsgID == 1404)
        e << qMakePair(QStringLiteral("生成收款单"), 5);
    if (mlngMsgID == 1405)
        e << qMakePair(QStringLiteral("生成付款单"), 6);
    if (mlngAuthMode == 1)
        e << qMakePair(QStringLiteral("审核"), 9);
    else
        e << qMakePair(QStringLiteral("附件管理"), 8);
    return e;
}

void dlgFindOrder::CmdBars_Execute(int id)
{
    switch (id) {
    case 1:
        ProcSeeOrder();
        return;
    case 4:
        // Tested again although the menu omits the entry, because this method is public and can be
        // called with the id directly.
        if (m_ownLayout)
            dlgGridSet::ShowFor(MainWindow::DialogParent(), &grdPage, mlngGridType);
        return;
    // Both ids run the same settlement; they differ in the menu caption.
    case 5:
    case 6:
        ProcBuildOrder();
        return;
    case 7:
        InsertSelLines();
        return;
    case 8:
        ShowAttachments();
        return;
    case 9:
        AuditRow();
        return;
    case 1127:
        dlgGridSet::ShowFor(MainWindow::DialogParent(), &grdProp, mlngPropGridType);
        return;
    default:
        WinCmdMsg(id);
    }
}

void dlgFindOrder::showPopupMenu(int kind)
{
    QMenu menu(this);
    for (const auto &entry : PopupEntries(kind)) {
        // Copied so that the action's lambda holds its own id rather than a reference to the
        // loop's entry.
        const int id = entry.second;
        menu.addAction(entry.first, this, [this, id] { CmdBars_Execute(id); });
    }
    menu.exec(QCursor::pos());
}

std::function<bool(QList<HiddenOrderType> &types)> dlgFindOrder::AskHiddenTypes;

// Loads the bill types with their hidden flags, lets the user change the flags and stores them.
// Nothing is written on cancel or when loading fails.
void dlgFindOrder::SetOrderList()
{
    if (!gDbSys)
        return;
    QList<HiddenOrderType> types;
    if (!LoadHiddenOrderTypes(*gDbSys, types)) {
        warn(QStringLiteral("读取单据类型失败，请稍后再试！"));
        return;
    }
    bool confirmed = false;
    if (AskHiddenTypes) {
        confirmed = AskHiddenTypes(types);
    } else {
        QDialog dlg(this);
        dlg.setWindowTitle(QStringLiteral("隐藏下拉订单列表"));
        auto *layout = new QVBoxLayout(&dlg);
        layout->addWidget(new QLabel(QStringLiteral("选择不想显示的订单形式"), &dlg));
        auto *list = new QListWidget(&dlg);
        for (const HiddenOrderType &t : std::as_const(types)) {
            // Passing the list as parent appends the item, so item i stands for types[i]; the
            // read-back after the dialog depends on this order.
            auto *item = new QListWidgetItem(t.name, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(t.hidden ? Qt::Checked : Qt::Unchecked);
        }
        layout->addWidget(list, 1);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
        connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
        layout->addWidget(buttons);
        confirmed = dlg.exec() == QDialog::Accepted;
        // The ticks are copied back only after OK and while the dialog, which owns the list, still
        // exists.
        for (int i = 0; confirmed && i < types.size(); ++i)
            types[i].hidden = list->item(i)->checkState() == Qt::Checked;
    }
    if (!confirmed)
        return;
    QString why;
    // The reason goes to the error log, while the user sees a general message.
    if (!SaveHiddenOrderTypes(*gDbSys, types, &why)) {
        WriteErrLog(kName, QStringLiteral("tbrTop_ButtonMenuClick"), QString(), why);
        warn(QStringLiteral("隐藏的单据类型没有保存，请稍后再试！"));
    }
}
