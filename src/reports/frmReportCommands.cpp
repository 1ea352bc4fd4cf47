// The statistics window's right-click menus, the bill behind a result row and the pickers of
// its condition fields.

#include "frmReport.h"

#include "DbAdo.h"
#include "GoodsPick.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "Picker.h"
#include "RptConditions.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "dlgGridSet.h"
#include "dlgOrder.h"
#include "mdlDataBase.h"
#include "mdlDbConn.h"
#include "mdlDoc.h"
#include "mdlDraw.h"
#include "NumberInput.h"
#include "mdlFile.h"
#include "mdlFollowUp.h"
#include "mdlGridStyle.h"
#include "mdlGridTotal.h"
#include "mdlMtlGrid.h"
#include "mdlIndex.h"
#include "mdlOrderStore.h"
#include "mdlRelOrder.h"
#include "mdlRights.h"
#include "mdlRptLog.h"
#include "mdlSoftParm.h"
#include "mdlSqlConvert.h"

#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QSpinBox>
#include <QTreeWidget>

namespace
{
// The name this window gives as goods receiver and in the messages for pickers and commands that
// could not be opened.
const char kWin[] = "frmReport";

// The tree keeps the definition's ID in column 0 under Qt::UserRole. A null item gives 0, which
// addGroup stores as the ParentID of a top-level row.
int nodeIdOf(const QTreeWidgetItem *item)
{
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// The goods picked in the goods window go to the window's goods fields.
class ReportGoodsReceiver : public GoodsPickReceiver
{
public:
    explicit ReportGoodsReceiver(frmReport *w) : m_w(w) {}
    QString ReceiverName() const override { return QString::fromLatin1(kWin); }
    void SetMtl(const clsMtlPtr &cMtl) override { m_w->SetMtl(cMtl); }

private:
    // Not owned. The window holds this receiver in m_goodsReceiver, so the pointer stays valid as
    // long as the receiver exists.
    frmReport *m_w;
};

// The ids are those PopupMenuItems lists and RunMenuCommand carries out, so a new command needs an
// entry in all three places. An id not listed gives an empty text.
QString menuText(int id)
{
    switch (id) {
    case 1: return QStringLiteral("显示隐藏列");
    case 2: return QStringLiteral("重新计算已经执行量");
    case 7: return QStringLiteral("隐藏选中报表");
    case 8: return QStringLiteral("显示所有报表");
    case 9: return QStringLiteral("生成领用单");
    case 11: return QStringLiteral("导入网格样式");
    case 12: return QStringLiteral("导出网格样式");
    case 13: return QStringLiteral("导出所有网格样式");
    case 14: return QStringLiteral("导入所有网格样式");
    case 15: return QStringLiteral("执行维修计划");
    case 16: return QStringLiteral("执行检验计划");
    case 17: return QStringLiteral("查看文件");
    case 18: return QStringLiteral("重新计算完好利用天数");
    case 19: return QStringLiteral("初始化未上线用户次数");
    case 1035: return QStringLiteral("增加分组");
    case 1036: return QStringLiteral("增加子分组");
    case 1037: return QStringLiteral("删除类型");
    case 1038: return QStringLiteral("修改报表名称");
    case 1041: return QStringLiteral("上移");
    case 1042: return QStringLiteral("下移");
    case 1155: return QStringLiteral("自定义排列顺序");
    default: return QString();
    }
}
}  // namespace

// Works from its arguments alone, without a window. For example kind 0 with analysis 6043 and no
// file path gives 1, 15, 12, 11, 1155, with a separator above 12; any kind but 0 and 1 gives an
// empty list.
QList<frmReport::MenuItem> frmReport::PopupMenuItems(int kind, int anlyId, bool debug, bool hasFilePath)
{
    QList<MenuItem> items;
    auto add = [&items](int id, bool groupStart = false) { items << MenuItem{id, menuText(id), groupStart}; };
    if (kind == 0) {
        add(1);
        // The chain adds at most one command of the analysis' own; an analysis not named here gets
        // just the common items.
        if (anlyId == 202 || anlyId == 310)
            add(2);
        else if (anlyId == 519)
            add(19);
        else if (anlyId == 2417)
            add(9);
        else if (anlyId >= 6041 && anlyId <= 6045)
            add(15);
        else if (anlyId >= 6051 && anlyId <= 6055)
            add(16);
        else if (anlyId == 6065)
            add(18);
        add(12, true);
        add(11);
        add(1155);
        if (hasFilePath)
            add(17);
    } else if (kind == 1) {
        // Adding and deleting groups is offered in debug mode only. Without it the menu starts at
        // the rename item, which therefore carries no separator flag.
        if (debug) {
            add(1035);
            add(1036);
            add(1037);
        }
        add(1038);
        add(1041, true);
        add(1042);
        add(8, true);
        add(7);
        add(13, true);
        add(14);
    }
    return items;
}

void frmReport::ShowPopupMenu(int kind)
{
    QMenu menu(this);
    // ColIndex must be 1 or more here: a "FilePath" column at position 0 does not bring the file
    // command, and neither does a missing one. Debug items need m_debug to be exactly 1.
    for (const MenuItem &item : PopupMenuItems(kind, m_def.id, m_debug == 1, grdPage.ColIndex(QStringLiteral("FilePath")) >= 1)) {
        // The check for an empty menu keeps a separator from standing above the first item.
        if (item.groupStart && !menu.isEmpty())
            menu.addSeparator();
        QAction *a = menu.addAction(item.text);
        // The id is copied because the lambda runs after this pass of the loop has ended, when the
        // reference to item is no longer valid.
        const int id = item.id;
        // The tick shows whether hidden reports are displayed now; choosing the item runs
        // ToggleHiddenReports, which switches that state.
        if (id == 8) {
            a->setCheckable(true);
            a->setChecked(m_showHidden != 0);
        }
        connect(a, &QAction::triggered, this, [this, id] { RunMenuCommand(id); });
    }
    menu.exec(QCursor::pos());
}

// Gathers what commands 18 and 19 need. The output arguments are written even when it returns
// false, so callers use them only after true. It has then already told the user the reason, and
// the caller must not add a message.
bool frmReport::gridPeriod(int &year, int &period, QString &condition)
{
    year = txtYear->value();
    // No selected entry gives period 0, which the test below refuses together with any entry whose
    // data is below 1.
    period = cmbPeriod->currentIndex() >= 0 ? cmbPeriod->currentData().toInt() : 0;
    QString error;
    if (!BuildAnlyCondition(condition, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    if (period < 1) {
        MsgBox(QStringLiteral("请选择时期！"), MsgService::OKOnly, MsgService::Exclamation);
        return false;
    }
    return true;
}

// Most pairs of related commands share a branch, and the id picks the direction or mode passed on.
// An id without a branch ends in the not-available report.
void frmReport::RunMenuCommand(int id)
{
    const QString source = QString::fromLatin1(kWin);
    switch (id) {
    case 1:
    case 1155: {
        // The dialog deletes itself when closed, so dlg must not be touched after exec returns.
        auto *dlg = new dlgGridSet(MainWindow::DialogParent());
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->Init(&grdPage, m_def.gridType, id == 1155 ? 1 : 0);
        dlg->exec();
        break;
    }
    case 2:
        ReClacAmountExec(m_result);
        break;
    case 7:
        HideTickedReports();
        break;
    case 8:
        ToggleHiddenReports();
        break;
    case 11:
    case 12:
        // Import is 1 and export is -1, here and in GridDispExpAll below. The ids run the other
        // way round there: 11 imports and 12 exports one grid, while 13 exports and 14 imports all
        // of them.
        GridDispImpExp(id == 11 ? 1 : -1, &grdPage, m_def.gridType, 0, 0);
        break;
    case 13:
    case 14:
        GridDispExpAll(id == 13 ? -1 : 1, QStringLiteral("SoftID In (") + gSoftParm().StrGridListIndex + QLatin1Char(')'));
        break;
    case 15:
    case 16: {
        const int row = grdPage.Row();
        // Fixed rows are headings, and the current row can also lie outside the data when the
        // result is empty; neither names a plan to execute.
        if (row < grdPage.FixedRows() || row >= grdPage.Rows()) {
            MsgBox(QStringLiteral("请选定要执行的计划"), MsgService::OKOnly, MsgService::Exclamation);
            break;
        }
        const int col = grdPage.ColIndex(QStringLiteral("ObjID"));
        // The cell is read as a double and then cut to an integer, so a text such as "12.00" still
        // gives 12, where a direct integer conversion would give 0. Without an "ObjID" column the
        // id is 0.
        const int objId = col >= 0 ? int(grdPage.TextMatrix(row, col).toDouble()) : 0;
        ObjectAddExec(&grdPage, id == 15 ? QStringLiteral("Equip_WXJH") : QStringLiteral("Equip_JYJH"), objId, QString());
        break;
    }
    case 9:
        BuildGoodsUseBill();
        break;
    case 17:
        OpenAttachFile(grdPage, QString(), m_def.tblName, gDbAdo.get());
        break;
    case 18: {
        // The function comes from a module that fills in the opener table; while it is unset the
        // command is reported as not available instead of calling an empty function.
        if (!gOpeners().modules.PrepareEquipMonth) {
            ReportNotAvailable(id, menuText(id), source);
            break;
        }
        int year = 0, period = 0;
        QString cond;
        // When gridPeriod fails the second call is skipped and so is the message, since gridPeriod
        // has shown its own.
        if (gridPeriod(year, period, cond) && !gOpeners().modules.PrepareEquipMonth(year, period, cond))
            MsgBox(QStringLiteral("完好利用天数未能重新计算，详情已写入错误日志。"), MsgService::OKOnly,
                   MsgService::Exclamation);
        break;
    }
    case 19: {
        int year = 0, period = 0;
        QString cond;
        if (!gridPeriod(year, period, cond))
            break;
        QString error;
        // A negative result means failure. The error text goes to the user when there is one,
        // otherwise the general message pointing to the error log.
        if (InitUserOper(year, period, gDbAdo.get(), &error) < 0)
            MsgBox(error.isEmpty() ? QStringLiteral("未上线用户次数未能初始化，详情已写入错误日志。") : error,
                   MsgService::OKOnly, MsgService::Exclamation);
        break;
    }
    case 1035:
    case 1036:
        addGroup(id == 1036);
        break;
    case 1037:
        deleteGroup();
        break;
    case 1038:
        renameNode();
        break;
    case 1041:
    case 1042:
        // Direction 0 moves the node up and 1 moves it down.
        moveNode(id == 1041 ? 0 : 1);
        break;
    default:
        ReportNotAvailable(id, menuText(id), source);
        break;
    }
}

// Does nothing without a result or an account connection. The bill type and kind follow from the
// loaded analysis, so rs has to come from that analysis; one not listed below passes 0 for both.
void frmReport::ReClacAmountExec(const RecordsetPtr &rs)
{
    if (!rs || !gDbAdo)
        return;
    int billType = 0, kind = 0;
    if (m_def.id == 201 || m_def.id == 202) {
        billType = 41;
        kind = 2;
    } else if (m_def.id == 309 || m_def.id == 310) {
        billType = 31;
        kind = 1;
    }
    if (!rs->HasField(QStringLiteral("BillCode"))) {
        WriteErrLog(this, QStringLiteral("ReClacAmountExec"), QString(), QStringLiteral("结果中没有 BillCode 列"));
        return;
    }
    // The codes are collected before any bill is recalculated, so a bill with several result rows
    // is handled once and the recordset is not walked during the transactions. Rows A, A, blank, B
    // give the two codes A and B.
    QStringList codes;
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext()) {
        const QString code = rs->Value(QStringLiteral("BillCode")).toString().trimmed();
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    // The recordset can be the window's own m_result, so its cursor is put back on the first row
    // for later readers.
    rs->MoveFirst();
    DbAdo &db = *gDbAdo;
    QStringList failed;
    for (const QString &code : std::as_const(codes)) {
        DbTransaction trans(db);
        // Commit is reached only when the recalculation succeeded. A failed bill is logged and
        // noted, and the loop goes on with the next one.
        if (!RecalcRelOrder(code, billType, kind, nullptr, db) || !trans.Commit()) {
            WriteErrLog(this, QStringLiteral("ReClacAmountExec"), code, db.LastError());
            failed << code;
        }
    }
    // After any failure the analysis is not run again, so the grid keeps its old figures, also for
    // the bills that were recalculated.
    if (!failed.isEmpty()) {
        MsgBox(QStringLiteral("以下单据的已执行量未能重新计算，详情已写入错误日志：") + failed.join(QStringLiteral("，")),
               MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The run empties and replaces m_result, which rs may refer to, so nothing may read rs after
    // this call.
    LoadRsToGrid(m_def.id);
}

// error must point to a string, as it is written without a test. On false, rows may already hold
// the lines read before the bad cell, so use them only after true.
bool frmReport::GoodsUseRows(QList<StockUseRow> &rows, QString *error)
{
    rows.clear();
    const int amountCol = grdPage.ColIndex(QStringLiteral("SumAmount"));
    const int priceCol = grdPage.ColIndex(QStringLiteral("AvgPrice"));
    if (amountCol < 0 || priceCol < 0) {
        *error = QStringLiteral("此报表没有数量和成本价列，不能生成领用单！");
        return false;
    }
    const int warehouseCol = grdPage.ColIndex(QStringLiteral("CKName"));
    const int label = GridLabelCol(grdPage);
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r) {
        // Subtotal and total rows are sums, not goods.
        const QString mark = grdPage.TextMatrix(r, label).trimmed();
        // A sum row is known by its row data 1 or by its label, so that either mark alone is
        // enough to keep it from being counted as goods.
        if (grdPage.RowData(r).toInt() == 1 || mark == QLatin1String("小计：") || mark == QLatin1String("合计："))
            continue;
        // Each row needs a goods object of its own, because the line added below keeps the shared
        // pointer.
        auto m = std::make_shared<clsMtl>();
        UpdateGridRowToMtl(grdPage, r, m);
        // A row without a goods code is passed over before its numbers are read, so bad figures in
        // it cannot refuse the whole bill.
        if (m->Code.trimmed().isEmpty())
            continue;
        // Names the cell in the error message: grid row 3 under the heading "数量" becomes "第3行的数量".
        const QString what = QStringLiteral("第") + QString::number(r) + QStringLiteral("行的");
        const auto amount = TakeNumberInput(grdPage.TextMatrix(r, amountCol), what + grdPage.TextMatrix(0, amountCol), error);
        if (!amount)
            return false;
        // The price is checked before the test for amount 0, so an unreadable price refuses the
        // result even on a row that would add no line. Only an amount of exactly 0 is left out; a
        // negative one accepted by TakeNumberInput goes through.
        const auto price = TakeNumberInput(grdPage.TextMatrix(r, priceCol), what + grdPage.TextMatrix(0, priceCol), error, 0);
        if (!price)
            return false;
        // A row with nothing to use adds no line.
        if (*amount == 0)
            continue;
        rows << StockUseRow{m, *amount, *price, warehouseCol >= 0 ? grdPage.TextMatrix(r, warehouseCol) : QString()};
    }
    if (rows.isEmpty()) {
        *error = QStringLiteral("没有可以生成领用单的商品！");
        return false;
    }
    return true;
}

// GoodsUseRows reads the lines, BuildLYDFromGrid makes the bill from them and openStoredBill shows
// it. A failure at either of the first two steps ends with a message and no window.
void frmReport::BuildGoodsUseBill()
{
    QList<StockUseRow> rows;
    QString error;
    if (!GoodsUseRows(rows, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    FollowUpResult made;
    if (!BuildLYDFromGrid(rows, made, gDbAdo.get())) {
        WriteErrLog(this, QStringLiteral("BuildLYDFromGrid"), QString(), made.Error);
        MsgBox(made.Error.isEmpty() ? QStringLiteral("领用单未能生成，详情已写入错误日志。")
                                    : QStringLiteral("领用单未能生成：") + made.Error,
               MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The saved bill opens in the bill window of its own type (a stock issue), where the
    // warehouse, department and taker are completed; the requisition form's definition
    // keeps its bills in another table and would show a new, empty bill instead.
    openStoredBill(made.Bill.Header, false);
}

void frmReport::ProcSeeOrder()
{
    // A selected row goes before the current one; with several selected, the first counts.
    const int row = grdPage.SelectedRows() > 0 ? grdPage.SelectedRow(0) : grdPage.Row();
    if (row < grdPage.FixedRows() || row >= grdPage.Rows() || !gDbAdo)
        return;
    // A "Code" column at position 0 is treated like a missing one, and the search goes on to
    // "BillCode". If that is absent too, c is -1 and nothing opens.
    int c = grdPage.ColIndex(QStringLiteral("Code"));
    if (c < 1)
        c = grdPage.ColIndex(QStringLiteral("BillCode"));
    const int typeCol = grdPage.ColIndex(QStringLiteral("OrderType"));
    if (c < 0 || typeCol < 0)
        return;
    clsOrder o;
    o.Code = grdPage.TextMatrix(row, c).trimmed();
    if (o.Code.isEmpty())
        return;
    const int billType = int(grdPage.TextMatrix(row, typeCol).toDouble());
    // The type is set before GetOrderInfo fills in the bill, and openStoredBill later reads it
    // back to choose the window's definition and command.
    o.SetOrderType(billType);
    GetOrderInfo(o, billType, *gDbAdo);
    openStoredBill(o, true);
}

// The order of calls matters: Init ties the window to the bill and its type, the command and view
// mode follow, and LoadWindow comes after them so that it works with these settings.
void frmReport::openStoredBill(const clsOrder &o, bool seeMode)
{
    auto *w = new dlgOrder;
    if (!w->Logic().Init(&o, o.OrderType(), 0)) {
        // The window has not been handed to the workspace yet and has no parent, so it must be
        // deleted here.
        delete w;
        const QString why = QStringLiteral("单据类型不存在或定义不完整：") + QString::number(o.OrderType());
        // The two callers differ in seeMode, which therefore also picks the name for the log
        // entry.
        WriteErrLog(this, seeMode ? QStringLiteral("ProcSeeOrder") : QStringLiteral("BuildLYDFromGrid"), o.Code, why);
        MsgBox(why, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    w->Logic().SetMsgID(GetOrderMsgID(o.OrderType()));
    if (seeMode)
        w->Logic().SetSeeMode(1);
    w->LoadWindow();
    MainWindow::ShowInWorkspace(w);
}

// ---- pickers of the condition fields ----

void frmReport::OpenFieldPicker(int index)
{
    if (index < 0 || index > 5)
        return;
    // The "key" property of the field's box tells which condition it holds at present, so the
    // choice of picker depends on the key and not on the field's position.
    const QString key = cmbField[index]->property("key").toString();
    if (key == QLatin1String("CLCode") || key == QLatin1String("CLName")) {
        // Made at the first use and kept for the window's lifetime, because the goods window is
        // given a bare pointer to it.
        if (!m_goodsReceiver)
            m_goodsReceiver = std::make_unique<ReportGoodsReceiver>(this);
        openGoodsPicker(m_goodsReceiver.get());
        return;
    }
    PickerRequest r;
    if (key == QLatin1String("Vender")) {
        r.listType = 1;
    } else if (key == QLatin1String("Customer")) {
        r.listType = 2;
    } else if (key == QLatin1String("ProjName")) {
        // Projects are the contract list; only the name goes back into the field.
        r.listType = 4;
        r.hideToolBar = true;
        r.hideProp = true;
    } else {
        ReportNotAvailable(0, lblField[index]->text() + QStringLiteral("选择"), QString::fromLatin1(kWin));
        return;
    }
    // Must be set before the picker opens: a blocking picker can call SetControlText before
    // openPicker returns, and that method ignores the text while no key is pending.
    m_pendingPick = key;
    ReportOpenResult(openPicker(this, r), 0, lblField[index]->text() + QStringLiteral("选择"), QString::fromLatin1(kWin));
}

// Fills every code and name field, whichever button was pressed, so that the two conditions
// describe the same goods. A null pick leaves the fields as they are.
void frmReport::SetMtl(const clsMtlPtr &cMtl)
{
    if (!cMtl)
        return;
    for (int i = 0; i < 6; ++i) {
        const QString key = cmbField[i]->property("key").toString();
        if (key == QLatin1String("CLCode"))
            cmbField[i]->setEditText(cMtl->Code);
        else if (key == QLatin1String("CLName"))
            cmbField[i]->setEditText(cMtl->name);
    }
}

// Only the name is used. The field is found by the key remembered in OpenFieldPicker, so the text
// is dropped if no field carries that key any more. The key stays pending afterwards, and a
// further pick replaces the text again.
void frmReport::SetControlText(const QString &sCode, const QString &sText, int lID)
{
    Q_UNUSED(sCode)
    Q_UNUSED(lID)
    if (m_pendingPick.isEmpty())
        return;
    for (int i = 0; i < 6; ++i) {
        if (cmbField[i]->property("key").toString().compare(m_pendingPick, Qt::CaseInsensitive) == 0) {
            cmbField[i]->setEditText(sText);
            return;
        }
    }
}

// ---- groups of the analysis tree ----

QTreeWidgetItem *frmReport::editableNode(int oper)
{
    QTreeWidgetItem *node = treeGroup->currentItem();
    if (!node)
        return nullptr;
    if (IsPermDenied(kRightGroupEdit, oper)) {
        MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
        return nullptr;
    }
    return node;
}

void frmReport::addGroup(bool child)
{
    if (IsPermDenied(kRightGroupEdit, 1)) {
        MsgBox(PermDeniedText(), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QTreeWidgetItem *node = treeGroup->currentItem();
    if (child && !node) {
        MsgBox(QStringLiteral("请先选择上级分组！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    QString name;
    if (!MsgService::Instance().Input(QStringLiteral("请输入分组名称："), QStringLiteral("增加分组"), name))
        return;
    name = name.trimmed();
    if (name.isEmpty())
        return;
    if (name.size() > 100) {
        MsgBox(QStringLiteral("分组名称不能超过100个字符！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A subgroup goes under the selected node, a plain group beside it under the same parent. With
    // nothing selected the new group is a top-level one.
    QTreeWidgetItem *parentItem = child ? node : (node ? node->parent() : nullptr);
    const int parentId = nodeIdOf(parentItem);
    DbAdo &db = *gDbSys;
    bool ok = false;
    const int id = GetNewID(db, m_table, QString(), &ok);
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Max(OrderNo) From ") + m_table
                                                 + QStringLiteral(" Where ParentID=?"),
                                             {parentId});
    // The new row goes last: a highest number of 5 gives 6. For a parent without children Max
    // returns null, which reads as 0 and gives 1.
    const int orderNo = rs && !rs->Eof() ? int(rs->Value(0).toDouble()) + 1 : 1;
    // Without a valid new ID nothing is inserted. GridType 0 and no query are what deleteGroup
    // later takes as the sign of a group rather than a report.
    if (!ok || !db.ExecuteSqlParams(QStringLiteral("Insert Into ") + m_table
                                        + QStringLiteral(" (ID, ParentID, OrderNo, Code, Name, GridType, IsHide) "
                                                         "Values (?, ?, ?, ?, ?, 0, 0)"),
                                    {id, parentId, orderNo, QString::number(id), name})) {
        WriteErrLog(this, QStringLiteral("IndexAdd"), QString(), db.LastError());
        MsgBox(QStringLiteral("分组未能增加，详情已写入错误日志。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // The tree follows only after the insert succeeded. Appending at the end matches the order
    // number just stored.
    auto *item = parentItem ? new QTreeWidgetItem(parentItem, {name}) : new QTreeWidgetItem(treeGroup, {name});
    item->setData(0, Qt::UserRole, id);
    // Check boxes exist only while hidden reports are displayed, so a new node gets one just in
    // that state.
    if (m_showHidden)
        item->setCheckState(0, Qt::Unchecked);
    treeGroup->setCurrentItem(item);
}

void frmReport::deleteGroup()
{
    QTreeWidgetItem *node = editableNode(2);
    if (!node)
        return;
    const int id = nodeIdOf(node);
    DbAdo &db = *gDbSys;
    // Only an empty group goes: its reports (also hidden ones) would be lost from the tree.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select Count(*) From ") + m_table
                                                 + QStringLiteral(" Where ParentID=?"),
                                             {id});
    RecordsetPtr self = db.OpenRecordsetParams(QStringLiteral("Select GridType, SqlQuery From ") + m_table
                                                   + QStringLiteral(" Where ID=?"),
                                               {id});
    // Both answers are needed before deciding; a failed query stops here and deletes nothing.
    if (!rs || rs->Eof() || !self) {
        WriteErrLog(this, QStringLiteral("删除类型"), QString(), db.LastError());
        return;
    }
    if (rs->Value(0).toInt() > 0) {
        MsgBox(QStringLiteral("该分组下还有报表，不能删除！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A row with a grid type or a stored query is a report and is refused. A row no longer in the
    // table passes, so its leftover node can still be removed.
    if (!self->Eof() && (self->Value(0).toInt() != 0 || !self->Value(1).toString().trimmed().isEmpty())) {
        MsgBox(QStringLiteral("只能删除分组，不能删除报表！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    if (MsgBox(QStringLiteral("确定要删除分组[") + node->text(0) + QStringLiteral("]吗？"), MsgService::YesNo,
               MsgService::Question)
        != MsgService::Yes)
        return;
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From ") + m_table + QStringLiteral(" Where ID=?"), {id})) {
        WriteErrLog(this, QStringLiteral("删除类型"), QString(), db.LastError());
        MsgBox(QStringLiteral("分组未能删除，详情已写入错误日志。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // Deleting the item also takes it out of the tree widget.
    delete node;
}

void frmReport::renameNode()
{
    QTreeWidgetItem *node = editableNode(3);
    if (!node)
        return;
    QString name = node->text(0);
    if (!MsgService::Instance().Input(QStringLiteral("请输入目录 [") + node->text(0) + QStringLiteral("] 的新名称："),
                                      QString(), name))
        return;
    name = name.trimmed();
    // An empty or unchanged name ends quietly, without an update.
    if (name.isEmpty() || name == node->text(0))
        return;
    if (name.size() > 100) {
        MsgBox(QStringLiteral("名称不能超过100个字符！"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    const int id = nodeIdOf(node);
    if (!gDbSys->ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set Name=? Where ID=?"),
                                  {name, id})) {
        WriteErrLog(this, QStringLiteral("IndexReName"), QString(), gDbSys->LastError());
        MsgBox(QStringLiteral("名称未能修改，详情已写入错误日志。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    node->setText(0, name);
    // Renaming the loaded analysis must also change the copy in m_def. The window title carries
    // that name only when the window was opened without navigation.
    if (id == m_def.id) {
        m_def.name = name;
        if (!m_showNav)
            setWindowTitle(name);
    }
}

// The new order is stored first and the tree is changed only after the commit, so a failed save
// leaves the display as it was.
void frmReport::moveNode(int direction)
{
    QTreeWidgetItem *node = editableNode(3);
    if (!node)
        return;
    QTreeWidgetItem *parent = node->parent();
    const int count = parent ? parent->childCount() : treeGroup->topLevelItemCount();
    const int at = parent ? parent->indexOfChild(node) : treeGroup->indexOfTopLevelItem(node);
    const int to = direction == 0 ? at - 1 : at + 1;
    if (to < 0 || to >= count)
        return;  // already first (or last) among its siblings
    QList<QTreeWidgetItem *> siblings;
    for (int i = 0; i < count; ++i)
        siblings << (parent ? parent->child(i) : treeGroup->topLevelItem(i));
    // Tries out the move on a list: with A, B, C, at 1 and to 2 give A, C, B.
    siblings.move(at, to);
    // The siblings shown take the order numbers 1, 2, ... in their new order, in one go.
    DbAdo &db = *gDbSys;
    DbTransaction trans(db);
    bool ok = true;
    // All siblings in the list are renumbered instead of two numbers being swapped, which also
    // clears gaps and equal numbers. The loop stops at the first failed update.
    for (int i = 0; i < siblings.size() && ok; ++i)
        ok = db.ExecuteSqlParams(QStringLiteral("Update ") + m_table + QStringLiteral(" Set OrderNo=? Where ID=?"),
                                 {i + 1, nodeIdOf(siblings.at(i))});
    if (!ok || !trans.Commit()) {
        WriteErrLog(this, QStringLiteral("IndexMove"), QString(), db.LastError());
        MsgBox(QStringLiteral("顺序未能保存，详情已写入错误日志。"), MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    // A node taken out of the tree loses its expanded state, so it is noted here and set again
    // after the insertion.
    const bool expanded = node->isExpanded();
    // The index to needs no correction after the removal: taking B from A, B, C leaves A, C, and
    // inserting at 2 gives A, C, B as stored.
    QTreeWidgetItem *taken = parent ? parent->takeChild(at) : treeGroup->takeTopLevelItem(at);
    if (parent)
        parent->insertChild(to, taken);
    else
        treeGroup->insertTopLevelItem(to, taken);
    taken->setExpanded(expanded);
    treeGroup->setCurrentItem(taken);
}
