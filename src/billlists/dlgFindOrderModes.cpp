// The bill finder's working modes beside plain finding: the contract audit list, taking lines
// into the bill that opened the finder, and settling receivables and payables.
#include "dlgFindOrder.h"
#include "dlgFindOrderPrivate.h"

#include "AppInfo.h"
#include "Clock.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FindOrderAttach.h"
#include "FindOrderLines.h"
#include "OrderCopyLines.h"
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
#include "Money.h"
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

// When set, this stands in for the input box in AuditRow. It gets the row's present review text to
// change in place; returning false leaves the row as it was.
std::function<bool(QString &text)> dlgFindOrder::AskReview;

// Reads the project into a local first, so a failed load leaves m_project untouched and the list
// is read again for the project already held. With no project held either, nothing happens.
void dlgFindOrder::LoadAuditProject(int id)
{
    if (!gDbAdo)
        return;
    AuditProject p;
    if (::LoadAuditProject(*gDbAdo, id, p))
        m_project = p;
    if (m_project.id <= 0)
        return;
    RecordsetPtr rs = gDbAdo->OpenRecordsetParams(AuditListSql(), AuditListParams(m_project));
    if (!rs) {
        WriteErrLog(kName, QStringLiteral("LoadAuditProject"), QString(), gDbAdo->LastError());
        warn(QStringLiteral("读取项目的审核资料失败，请稍后再试！"));
        return;
    }
    LoadGridByRs(grdPage, *rs, true, 0, true);
    m_page->WidenToValues({QStringLiteral("Code")});
    m_page->Refresh();
}

// Asks for the review of the current row and writes it to the database first, then to the grid, so
// a failed write leaves the grid showing the old review.
void dlgFindOrder::AuditRow()
{
    if (mlngAuthMode != 1 || CheckPermDenied(mlngMsgID, 5))
        return;
    const int row = grdPage.Row();
    // Rows below FixedRows are headings, so this also catches an empty list.
    if (row < grdPage.FixedRows() || row >= grdPage.Rows()) {
        MsgBox(QStringLiteral("请选中要审核的内容！"));
        return;
    }
    // A column the layout lacks reads as empty text, which becomes 0 for the numeric ids below.
    const auto cell = [&](const char *key) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : grdPage.TextMatrix(row, c);
    };
    QString result = cell("AuthResult");
    // The review is chosen from the drop-down of review texts (同意 among them) or typed.
    const bool answered = AskReview ? AskReview(result)
                                    : MsgService::Instance().Input(QStringLiteral("请输入评审意见"), QString(), result);
    if (!answered)
        return;
    // The same moment goes into the database and into the AuthDate cell, so the two agree without
    // a reload.
    const QDateTime now = Clock::Now();  // whole seconds, as the audit row keeps them
    QString why;
    if (!gDbAdo
        || !::AuditRow(*gDbAdo, int(Vb::Val(cell("ID"))), cell("TableName"), int(Vb::Val(cell("OrderID"))), result,
                       gRun().OperatorName, now, &why)) {
        // The reason is still empty when there is no connection, because the condition stops
        // before the write is tried.
        warn(why.isEmpty() ? QStringLiteral("没有打开的帐套。") : why);
        return;
    }
    const auto set = [&](const char *key, const QString &text) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        if (c >= 0)
            grdPage.SetTextMatrix(row, c, text);
    };
    set("AuthMan", gRun().OperatorName);
    set("AuthDate", now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    set("AuthResult", result);
    m_page->Refresh();
}

// Settles a whole project: a project must be held, none of its items may be waiting for review,
// and the user must confirm before CompleteProject writes.
void dlgFindOrder::AllowSettlement()
{
    if (mlngAuthMode != 1 || CheckPermDenied(mlngMsgID, 5) || !gDbAdo)
        return;
    // Either a name or a positive id is enough; only a project with neither is refused.
    if (m_project.name.isEmpty() && m_project.id <= 0) {
        warn(QStringLiteral("还未选择项目，请先选择项目！"));
        return;
    }
    bool ok = false;
    const QString first = FirstUnapproved(*gDbAdo, m_project, &ok);
    if (ok && !first.isEmpty()) {
        warn(QStringLiteral("[") + first.trimmed() + QStringLiteral("]还有未审核的项目，请先审核完毕再进行项目结算！"));
        return;
    }
    if (MsgBox(QStringLiteral("是否要对项目【") + m_project.name + QStringLiteral("】进行项目结算,单击是将结算！"), MsgService::YesNo)
        != MsgService::Yes)
        return;
    QString blocking, why;
    if (!CompleteProject(*gDbAdo, m_project, &blocking, &why))
        warn(why);
}

// Tells whether lines may go into the bill that opened the finder. It warns when that window is
// gone or its bill is locked, but says nothing in another mode or without a connection.
bool dlgFindOrder::mayInsert()
{
    if (mlngRelMode != 1)
        return false;
    if (!mfrmParent) {
        warn(QStringLiteral("引用单据的单据窗口已经关闭！"));
        return false;
    }
    if (mfrmParent->Logic().mbLocked) {
        warn(QStringLiteral("该单据当前不能修改，不能引用商品！"));
        return false;
    }
    return gDbAdo != nullptr;
}

// Adds one finder line to the bill window. Goods that cannot be found are collected in missing
// instead of being reported here, so a run over many rows ends in a single warning.
bool dlgFindOrder::insertRow(int row, QStringList &missing)
{
    if (row < grdPage.FixedRows() || row >= grdPage.Rows() || !mfrmParent)
        return false;
    const auto cell = [&](const char *key) {
        const int c = grdPage.ColIndex(QLatin1String(key));
        return c < 0 ? QString() : grdPage.TextMatrix(row, c);
    };
    const QString code = cell("CLCode").trimmed();
    // The goods as they are now (sales side), at the price of the earlier line, naming the
    // bill it came from: the bill window decides what of it a line of its own takes.
    clsMtlPtr m = CopiedLineOf(code, cell("BillCode"), Vb::Val(cell("Price")), Vb::Val(cell("Amount")), gDbAdo.get());
    if (!m) {
        // A line without a code is reported by its goods name; the contains test keeps goods that
        // occur on several lines from being listed twice.
        const QString name = code.isEmpty() ? cell("CLName") : code;
        if (!missing.contains(name))
            missing << name;
        return false;
    }
    mfrmParent->InsertMtl(m, true);
    return true;
}

// The row range is tested before mayInsert, so a heading row ends quietly instead of bringing up
// one of its warnings.
void dlgFindOrder::InsertLine(int row)
{
    if (row < grdPage.FixedRows() || row >= grdPage.Rows() || !mayInsert())
        return;
    QStringList missing;
    insertRow(row, missing);
    if (!missing.isEmpty())
        warn(QStringLiteral("以下商品已不在商品资料中，未能引用：") + missing.join(QStringLiteral("、")));
}

void dlgFindOrder::InsertSelLines()
{
    if (!mayInsert())
        return;
    // Row numbers are gathered before the first insertion, so the run does not depend on the
    // selection staying the same while lines are added.
    QList<int> rows;
    for (int i = 0; i < grdPage.SelectedRows(); ++i)
        if (const int r = grdPage.SelectedRow(i); r >= grdPage.FixedRows() && r < grdPage.Rows())
            rows << r;
    // With nothing selected, the current row counts as the choice.
    if (rows.isEmpty() && grdPage.Row() >= grdPage.FixedRows() && grdPage.Row() < grdPage.Rows())
        rows << grdPage.Row();
    QStringList missing;
    for (int r : std::as_const(rows)) {
        // Asked again for each row: if the bill window goes away during the run, the remaining
        // rows are dropped.
        if (!mfrmParent)
            return;
        insertRow(r, missing);
    }
    if (!missing.isEmpty())
        warn(QStringLiteral("以下商品已不在商品资料中，未能引用：") + missing.join(QStringLiteral("、")));
}

// Number in the named column, or 0 when the layout has no such column, so callers can calculate
// without checking columns.
double dlgFindOrder::cellNumber(int row, const char *key) const
{
    const int c = grdPage.ColIndex(QLatin1String(key));
    return c < 0 ? 0 : Vb::Val(grdPage.TextMatrix(row, c));
}

// Works out what is left to settle on each row and clears the tick and this time's amount, so
// anything entered before is lost. A total of 1000 with 300 settled and 50 returned leaves 650.
void dlgFindOrder::updateWSFMoney()
{
    const int w = grdPage.ColIndex(QStringLiteral("WSFMoney"));
    const int t = grdPage.ColIndex(QStringLiteral("SFKFlag"));
    const int b = grdPage.ColIndex(QStringLiteral("BCSFMoney"));
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r) {
        const double rest = Money::Round(cellNumber(r, "TotalPrice") - cellNumber(r, "YSFMoney") - cellNumber(r, "YTMoney"));
        if (w >= 0) {
            grdPage.SetTextMatrix(r, w, Vb::NumToText(rest));
            if (rest > 0)
                grdPage.SetCell(6, r, w, 255);
        }
        if (t >= 0)
            grdPage.SetTextMatrix(r, t, QStringLiteral("False"));
        if (b >= 0)
            grdPage.SetTextMatrix(r, b, QString());
    }
}

void dlgFindOrder::recalcSum()
{
    SetGridTotalRow(grdPage, grdSum);
    m_sum->Refresh();
}

// Only the tick and this time's amount can be edited; keys are compared in lower case, so the
// layout's spelling of them does not matter.
void dlgFindOrder::beforeEdit(int row, int col, bool &cancel)
{
    Q_UNUSED(row)
    const QString key = grdPage.ColKey(col).toLower();
    cancel = !(key == QLatin1String("sfkflag") || key == QLatin1String("bcsfmoney"));
}

// Checks the two editable columns against the row's remainder. Ticking fills in the whole
// remainder and unticking empties the amount; a typed amount must be above 0 and at most the
// remainder.
void dlgFindOrder::validateEdit(int row, int col, bool &cancel)
{
    const QString key = grdPage.ColKey(col).toLower();
    const int b = grdPage.ColIndex(QStringLiteral("BCSFMoney"));
    const double rest = cellNumber(row, "WSFMoney");
    if (key == QLatin1String("bcsfmoney")) {
        const QString typed = grdPage.EditText().trimmed();
        if (typed.isEmpty()) {
            recalcSum();
            return;
        }
        // Here the entry is emptied and cancel is left alone, unlike the two refusals below, which
        // keep the typed text for correction.
        if (rest <= 0) {
            warn(QStringLiteral("无未收付款金额不能收付！"));
            grdPage.SetEditText(QString());
            return;
        }
        QString why;
        const std::optional<double> v = TakeNumberInput(typed, QStringLiteral("本次收付款金额"), &why);
        // No value means the text was not accepted and why holds the reason; a number of 0 or less
        // gets its own message.
        if (!v || *v <= 0) {
            warn(v ? QStringLiteral("【本次收付款金额】必须大于0！") : why);
            cancel = true;
            return;
        }
        // Both sides are compared as Money::Units, so that an amount equal to the remainder is not
        // refused over a tiny difference between two doubles.
        if (Money::Units(*v) > Money::Units(rest)) {
            warn(QStringLiteral("收付款金额不能大于未收付金额，请重新输入！"));
            cancel = true;
            return;
        }
        grdPage.SetEditText(Vb::NumToText(Money::Round(*v)));
        // Stored in the cell at once because recalcSum adds up the cells, not the text still being
        // edited.
        grdPage.SetTextMatrix(row, col, grdPage.EditText());
        recalcSum();
    } else if (key == QLatin1String("sfkflag") && b >= 0) {
        const QString v = grdPage.EditText();
        // 1, -1 and True in either case count as ticked; other text counts as unticked.
        const bool ticked = v == QLatin1String("1") || v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
                            || v == QLatin1String("-1");
        if (ticked && rest <= 0) {
            warn(QStringLiteral("无未收付款金额不能收付！"));
            cancel = true;
            // A refused tick also takes away an amount left in the row.
            grdPage.SetTextMatrix(row, b, QString());
        } else {
            grdPage.SetTextMatrix(row, b, ticked ? Vb::NumToText(rest) : QString());
        }
        recalcSum();
    }
}

// Takes a copy of every data row for settling. Rows with no amount entered are included with 0, so
// choosing among them is left to the functions that receive the list.
QList<SettleRow> dlgFindOrder::SettleRows() const
{
    const SettleMode mode = SettleMode::Of(mlngMsgID);
    // The column naming the other party depends on the settling mode; Customer serves when the
    // mode names none.
    const int party = grdPage.ColIndex(mode.partyColumn.isEmpty() ? QStringLiteral("Customer") : mode.partyColumn);
    const int code = grdPage.ColIndex(QStringLiteral("Code"));
    const int cc = grdPage.ColIndex(QStringLiteral("CustomerCode"));
    const int date = grdPage.ColIndex(QStringLiteral("BillDate"));
    const int b = grdPage.ColIndex(QStringLiteral("BCSFMoney"));
    QList<SettleRow> rows;
    for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r) {
        SettleRow s;
        s.id = int(cellNumber(r, "ID"));
        s.code = code < 0 ? QString() : grdPage.TextMatrix(r, code);
        s.party = party < 0 ? QString() : grdPage.TextMatrix(r, party);
        s.customerCode = cc < 0 ? QString() : grdPage.TextMatrix(r, cc);
        s.billDate = date < 0 ? QString() : grdPage.TextMatrix(r, date);
        s.total = cellNumber(r, "TotalPrice");
        s.settled = cellNumber(r, "YSFMoney");
        s.returned = cellNumber(r, "YTMoney");
        s.amount = b < 0 ? 0 : Money::Round(Vb::Val(grdPage.TextMatrix(r, b)));
        rows << s;
    }
    return rows;
}

// Turns the entered amounts into a settlement bill. The rows are read once, before the question,
// so the total the user confirms and the amounts SettleBills receives are the same.
void dlgFindOrder::ProcBuildOrder()
{
    const SettleMode mode = SettleMode::Of(mlngMsgID);
    if (!mode.Valid()) {
        ReportNotAvailable(0, QStringLiteral("生成"), kName);
        return;
    }
    const QList<SettleRow> rows = SettleRows();
    const double total = SettleTotal(rows);
    if (MsgBox(QStringLiteral("本次") + mode.verb + QStringLiteral("额为:") + Vb::NumToText(total) + QStringLiteral("是否确认")
                   + mode.verb + QStringLiteral("？"),
               MsgService::OKCancel, MsgService::Question, QString())
        != MsgService::OK)
        return;
    if (!gDbAdo)
        return;
    SettleResult res;
    QString why;
    if (!SettleBills(*gDbAdo, mode, rows, gRun().OperatorName, res, &why)) {
        warn(why);
        return;
    }
    if (MsgBox(QStringLiteral("已经成功生成") + mode.verb + QStringLiteral("单，是否查看生成的") + mode.verb + QStringLiteral("单"),
               MsgService::YesNo, MsgService::Question, QString())
        == MsgService::Yes) {
        // Shows the last of the generated bills; value() gives an empty default if the list of
        // codes is empty, where indexing would fail.
        showGenerated(mode.newType, res.codes.value(res.codes.size() - 1), res.lastId);
    }
    // Read again whether or not the new bill was viewed, because settling changed the stored
    // amounts behind these rows.
    LoadRsOrderToGrid();
}
