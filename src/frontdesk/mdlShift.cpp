#include "mdlShift.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "PasswordHash.h"
#include "clsPayKinds.h"
#include "mdlOrderTotals.h"
#include "Recordset.h"
#include "VbRuntime.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "mdlDataBase.h"

#include <algorithm>
#include <utility>

namespace
{

// Appends the department condition and its value when a department is set.
QString WithDept(QString sql, const QString &dept, QVariantList &params)
{
    if (!dept.isEmpty()) {
        sql += QStringLiteral(" And OutDepartMent=?");
        params << dept;
    }
    return sql;
}

bool Fail(DbAdo &db, QString *error)
{
    if (error)
        *error = UserDbMessage(db);
    return false;
}

// The first shift starts at the account set's first business: the earliest guest bill,
// deposit, payment or member's top-up (of the department when one is set); with none yet,
// at end.
bool FirstBusiness(DbAdo &db, const QString &dept, const QDateTime &end, QDateTime *first, QString *error)
{
    *first = end;
    const std::pair<const char *, const char *> dated[] = {
        {"Hotel_BKKD", "BillDate"}, {"Hotel_YJGL", "BillDate"}, {"Hotel_SFB", "BillDate"}, {"Mem_Pay", "PayDate"}};
    for (const auto &[table, column] : dated) {
        QVariantList params;
        const QString date = QLatin1String(column);
        const QString sql = WithDept(QStringLiteral("Select Min(") + date + QStringLiteral(") From ") + QLatin1String(table) +
                                         QStringLiteral(" Where ") + date + QStringLiteral(" Is Not Null"),
                                     dept, params);
        RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
        if (!rs)
            return Fail(db, error);
        if (rs->Eof() || rs->Fields(0).Value().isNull())
            continue;
        bool ok = false;
        const QDateTime at = Vb::CDate(Vb::CStr(rs->Fields(0).Value()), &ok);
        if (ok && at < *first)
            *first = at;
    }
    return true;
}
}

// ---- takings -----------------------------------------------------------------------------

QString CashMode() { return QStringLiteral("现金"); }

bool IsCashMode(const QString &mode)
{
    const QString m = mode.trimmed();
    return m.isEmpty() || m == CashMode();
}

bool ModeTakesMoney(const QString &mode)
{
    const QString m = mode.trimmed();
    return !PaidByCard(m) && m != QStringLiteral("挂账") && m != QStringLiteral("免费");
}

double TakingsRow::Taken() const
{
    return takesMoney ? Money::Round(deposits + settled + topUps) : 0.0;
}

const TakingsRow *Takings::Find(const QString &mode) const
{
    const QString key = IsCashMode(mode) ? CashMode() : mode.trimmed();
    for (const TakingsRow &r : rows)
        if (r.mode == key)
            return &r;
    return nullptr;
}

double Takings::TakenBy(const QString &mode) const
{
    const TakingsRow *r = Find(mode);
    return r ? r->Taken() : 0.0;
}

double Takings::Taken() const
{
    double sum = 0;
    for (const TakingsRow &r : rows)
        sum += r.Taken();
    return Money::Round(sum);
}

double Takings::StoredValue() const
{
    double sum = 0;
    for (const TakingsRow &r : rows)
        if (PaidByCard(r.mode))
            sum += r.settled + r.deposits;
    return Money::Round(sum);
}

double Takings::OnAccount() const
{
    double sum = 0;
    for (const TakingsRow &r : rows)
        sum += r.onAccount;
    return Money::Round(sum);
}

namespace
{
const QString kOnAccountMode = QStringLiteral("挂账");

TakingsRow &RowOf(Takings &t, const QString &stored)
{
    const QString mode = IsCashMode(stored) ? CashMode() : stored.trimmed();
    for (TakingsRow &r : t.rows)
        if (r.mode == mode)
            return r;
    TakingsRow r;
    r.mode = mode;
    r.takesMoney = ModeTakesMoney(mode);
    t.rows << r;
    return t.rows.last();
}

// Runs a query grouped by payment mode (column 0) and hands each row to take.
template<class Take>
bool EachMode(DbAdo &db, const QString &sql, const QVariantList &params, QString *error, Take take)
{
    RecordsetPtr rs = db.OpenRecordsetParams(sql, params);
    if (!rs)
        return Fail(db, error);
    for (; !rs->Eof(); rs->MoveNext())
        take(Vb::CStr(rs->Fields(0).Value()), *rs);
    return true;
}

double Num(Recordset &rs, int i) { return Vb::Val(Vb::CStr(rs.Fields(i).Value())); }
}  // namespace

bool LoadTakings(DbAdo &db, const QString &dept, const QDateTime &begin, const QDateTime &end, Takings *takings,
                 QString *error, const QString &condition)
{
    Takings t;
    QVariantList params{begin, end};
    // What was put on account counts as charged on the settlement that put it there, which
    // shows what it left owing on its own date; paying it later is a receipt of the till that
    // takes it, money taken and nothing charged.
    // The money that moved counts voided payments and their reversals both, each on its own
    // date, so that they cancel out within the period, as the drawer saw them; the bills
    // settled and the receipts count live rows only (a voided bill counts nowhere: neither
    // its payment and deposits nor what the void gave back). A returned bill ("退单") counts
    // nowhere. Each count covers what its figures add up: the live payment rows their list
    // and charged totals, the live rows that took money in or gave it back (a settlement that
    // collected or returned some, a deposit or its refund, a top-up) the money taken. A debt
    // paid later is one payment: the settlement that put it on account counts among the bills
    // settled, the receipt that paid it (named by that settlement's GZPayCode, charging
    // nothing) only among the rows that took money.
    const QString live = QStringLiteral("Coalesce(VoidFlag,0)=0");
    auto ofLive = [&](const QString &value) {
        return QStringLiteral("Sum(Case When ") + live + QStringLiteral(" Then ") + value + QStringLiteral(" Else 0 End)");
    };
    const QString billSettled = QStringLiteral(
        "Case When BillCode In (Select D.GZPayCode From Hotel_SFB D Where D.GZPayCode Is Not Null) Then 0 Else 1 End");
    QString sql = WithDept(QStringLiteral("Select Coalesce(SKMode,''), ") + ofLive(billSettled) + QStringLiteral(", ") +
                               ofLive(QStringLiteral("Case When Coalesce(SSMoney,0)<>0 Then 1 Else 0 End")) + QStringLiteral(", ") +
                               ofLive(HotelPaidOnceSql(QStringLiteral("TotalSumHK"))) + QStringLiteral(", ") +
                               ofLive(HotelPaidOnceSql(QStringLiteral("TotalPrice"))) +
                               QStringLiteral(", Sum(Coalesce(SSMoney,0)), Sum(Coalesce(GZMoney,0)) From Hotel_SFB"
                                              " Where Coalesce(JSState,'')<>'退单' And BillDate>=? And BillDate<?"),
                           dept, params) +
                  condition + QStringLiteral(" Group By Coalesce(SKMode,'')");
    if (!EachMode(db, sql, params, error, [&](const QString &mode, Recordset &rs) {
            TakingsRow &r = RowOf(t, mode);
            r.payments += int(Num(rs, 1));
            r.listTotal += Num(rs, 3);
            r.charged += Num(rs, 4);
            r.onAccount += Num(rs, 6);
            // Settled with the payment mode "on account": nothing was collected, all is owed.
            if (r.mode == kOnAccountMode) {
                r.onAccount += Num(rs, 5);
            } else {
                r.settled += Num(rs, 5);
                r.receipts += int(Num(rs, 2));
            }
        }))
        return false;

    // Deposits (refunds negative) and members' top-ups, each by its payment mode.
    const struct {
        const char *table, *amount, *date, *live;
        double TakingsRow::*into;
    } moneyIn[] = {{"Hotel_YJGL", "TotalPrice", "BillDate", "Coalesce(VoidFlag,0)=0", &TakingsRow::deposits},
                   {"Mem_Pay", "JFValue", "PayDate", "1=1", &TakingsRow::topUps}};
    for (const auto &m : moneyIn) {
        params = {begin, end};
        const QString date = QLatin1String(m.date);
        const QString amount = QStringLiteral("Coalesce(") + QLatin1String(m.amount) + QStringLiteral(",0)");
        sql = WithDept(QStringLiteral("Select Coalesce(SKMode,''), Sum(") + amount + QStringLiteral("), Sum(Case When ") +
                           QLatin1String(m.live) + QStringLiteral(" And ") + amount +
                           QStringLiteral("<>0 Then 1 Else 0 End) From ") + QLatin1String(m.table) + QStringLiteral(" Where ") +
                           date + QStringLiteral(">=? And ") + date + QStringLiteral("<?"),
                       dept, params) +
              QStringLiteral(" Group By Coalesce(SKMode,'')");
        if (!EachMode(db, sql, params, error, [&](const QString &mode, Recordset &rs) {
                TakingsRow &r = RowOf(t, mode);
                r.*(m.into) += Num(rs, 1);
                r.receipts += int(Num(rs, 2));
            }))
            return false;
    }
    for (TakingsRow &r : t.rows) {
        for (double *v : {&r.listTotal, &r.charged, &r.deposits, &r.settled, &r.topUps, &r.onAccount})
            *v = Money::Round(*v);
    }
    // Cash first, the rest by name, the modes that take no money last.
    std::stable_sort(t.rows.begin(), t.rows.end(), [](const TakingsRow &a, const TakingsRow &b) {
        if (a.takesMoney != b.takesMoney)
            return a.takesMoney;
        const bool cashA = a.mode == CashMode(), cashB = b.mode == CashMode();
        if (cashA != cashB)
            return cashA;
        return a.mode < b.mode;
    });
    *takings = t;
    return true;
}

bool ShiftSums::SameAmounts(const ShiftSums &o) const
{
    return prevId == o.prevId && carried == o.carried && deposits == o.deposits && settled == o.settled &&
           signedSum == o.signedSum;
}

bool LoadShift(DbAdo &db, const QString &dept, const QDateTime &end, ShiftSums *sums, QString *error)
{
    ShiftSums s;
    s.end = end;
    QVariantList params;
    QString sql = QStringLiteral("Select * From Hotel_JBGL Where ID = (select max(id) from Hotel_JBGL");
    if (!dept.isEmpty()) {
        sql += QStringLiteral(" Where OutDepartMent=?");
        params << dept;
    }
    RecordsetPtr rs = db.OpenRecordsetParams(sql + QStringLiteral(")"), params);
    if (!rs)
        return Fail(db, error);
    if (rs->Eof()) {
        QDateTime first;
        if (!FirstBusiness(db, dept, end, &first, error))
            return false;
        s.begin = Vb::DateText(first);
    } else {
        s.hasPrev = true;
        s.prevId = Vb::CInt(rs->Fields(QStringLiteral("ID")).Value());
        s.carried = Money::Round(rs->Fields(QStringLiteral("JJMoney")).Value());
        s.begin = Vb::CStr(rs->Fields(QStringLiteral("BillDate")).Value());
    }
    bool ok = false;
    const QDateTime begin = Vb::CDate(s.begin, &ok);
    if (!ok)
        return Fail(db, error);

    if (!LoadTakings(db, dept, begin, end, &s.takings, error))
        return false;
    // The cash of the shift: what went into the drawer, deposits, settlements and top-ups.
    const TakingsRow *cash = s.takings.Find(CashMode());
    s.deposits = cash ? cash->deposits : 0;
    s.settled = cash ? cash->Taken() : 0;
    params = {begin, end};
    sql = WithDept(QStringLiteral("Select Sum(QDMoney) From Hotel_SFB"
                                  " Where (SKMode='现金' Or Coalesce(SKMode,'')='' Or SKMode='挂账')"
                                  " And BillDate>=? And BillDate<?"),
                   dept, params);
    rs = db.OpenRecordsetParams(sql, params);
    if (!rs)
        return Fail(db, error);
    s.signedSum = rs->Eof() ? 0 : Money::Round(rs->Fields(0).Value());
    s.total = Money::Round(s.carried + s.settled);
    *sums = s;
    return true;
}

QString ShiftMessage(const ShiftSums &sums, const QString &oper, const QString &dept)
{
    QString text = QStringLiteral("当班时间：") + sums.begin + QStringLiteral("至") + Vb::DateText(sums.end) +
                   QStringLiteral("当班操作员") + oper;
    if (!dept.isEmpty())
        text += QChar(13) + QStringLiteral("当前部门：") + dept;
    return text;
}

double CarriedToNext(double total, double handedIn) { return Money::Round(total - handedIn); }

double HandedInFor(double total, double carried) { return Money::Round(total - carried); }

QList<HandoverModeLine> HandoverModeLines(const Takings &takings)
{
    QList<HandoverModeLine> lines;
    HandoverModeLine total;
    total.mode = QStringLiteral("合计");
    for (const TakingsRow &r : takings.rows) {
        const bool card = !r.takesMoney && PaidByCard(r.mode);
        const double v[6] = {r.takesMoney ? r.deposits : 0.0, r.takesMoney ? r.settled : 0.0,
                             r.takesMoney ? r.topUps : 0.0,   r.Taken(),
                             card ? r.deposits + r.settled : 0.0, r.onAccount};
        HandoverModeLine line;
        line.mode = r.mode;
        for (int i = 0; i < 6; ++i) {
            line.values[i] = Money::Round(v[i]);
            total.values[i] = Money::Round(total.values[i] + v[i]);
        }
        lines << line;
    }
    lines << total;
    return lines;
}

namespace
{
// The handover's lines by payment mode, beside its row and in its transaction. Lines left
// by a handover of the same number that was cleared away are not its own.
bool writeModeLines(DbAdo &db, int handoverId, const Takings &takings, QString *error)
{
    if (!db.ExecuteSqlParams(QStringLiteral("Delete From Hotel_JBMode Where JBID = ?"), {handoverId}))
        return false;
    static const char *const columns[6] = {"YJMoney", "SKMoney", "CZMoney", "SSMoney", "CZKMoney", "GZMoney"};
    int order = 0;
    for (const HandoverModeLine &line : HandoverModeLines(takings)) {
        QVariantMap row;
        row.insert(QStringLiteral("JBID"), handoverId);
        row.insert(QStringLiteral("OrderNo"), ++order);
        row.insert(QStringLiteral("SKMode"), line.mode);
        for (int i = 0; i < 6; ++i)
            row.insert(QLatin1String(columns[i]), line.values[i]);
        if (InsertNewIDRow(db, QStringLiteral("Hotel_JBMode"), row, QString(), error) == 0)
            return false;
    }
    return true;
}
} // namespace

HandoverResult SaveHandover(DbAdo &db, const ShiftSums &shown, const HandoverInput &in, const QDateTime &now)
{
    HandoverResult r;
    const double handedIn = Money::Round(in.handedIn), carried = Money::Round(in.carried);
    // A shift that paid out more than it held (a void of an earlier shift's bill) is short:
    // it hands in the shortfall, down to its total, for finance to make up; otherwise
    // nothing below 0 is handed in or carried.
    if (carried < 0 || handedIn < std::min(0.0, shown.total)) {
        r.kind = HandoverResult::BadAmounts;
        r.message = QStringLiteral("上交财务金额和转到下班金额都不能小于0，请重新输入！");
        return r;
    }
    if (Money::Units(handedIn + carried) > Money::Units(shown.total)) {
        r.kind = HandoverResult::BadAmounts;
        r.message = QStringLiteral("上交财务金额（") + Money::Text(handedIn) + QStringLiteral("）加转到下班金额（") +
                    Money::Text(carried) + QStringLiteral("）超过了本班合计金额（") + Money::Text(shown.total) +
                    QStringLiteral("），请重新输入！");
        return r;
    }
    const QString successor = in.successor.trimmed();
    const QString password = in.password.trimmed();
    if (successor.compare(in.oper.trimmed(), Qt::CaseInsensitive) == 0) {
        r.kind = HandoverResult::SamePerson;
        r.message = QStringLiteral("交接班为同一个人！请重新输入");
        return r;
    }
    const QString badLogin = QStringLiteral("用户") + successor + QStringLiteral("不存在或者密码错误！请重新输入");
    RecordsetPtr rs = db.OpenRecordsetParams(
        QStringLiteral("Select ID, Name, Pwd From Sys_Users Where Name=? And ParentID<>0"), {successor});
    if (!rs) {
        r.message = UserDbMessage(db);
        return r;
    }
    if (rs->Eof() || !VerifyPassword(Vb::CStr(rs->Fields(QStringLiteral("Pwd")).Value()), password)) {
        r.kind = HandoverResult::BadLogin;
        r.message = badLogin;
        return r;
    }
    r.successorId = Vb::CInt(rs->Fields(QStringLiteral("ID")).Value());
    const QString successorName = Vb::CStr(rs->Fields(QStringLiteral("Name")).Value());
    // The successor logs in here: an old-style stored password is brought up to date, as at login.
    UpgradeStoredPassword(db, r.successorId, Vb::CStr(rs->Fields(QStringLiteral("Pwd")).Value()), password);

    DbTransaction tx(db);
    ShiftSums sums;
    QString error;
    if (!LoadShift(db, in.dept, now, &sums, &error)) {
        r.message = error;
        return r;
    }
    if (!sums.SameAmounts(shown)) {
        r.kind = HandoverResult::Changed;
        r.sums = sums;
        r.message = QStringLiteral("打开本窗口后又有收款或交班，本班金额已重新计算，请核对后再交班！");
        return r;
    }
    // The claim: one handover per department and shift start (the key of Hotel_JBGL); a
    // till that hands over the same shift at the same instant is refused by it and told.
    QVariantMap row;
    row.insert(QStringLiteral("OutDepartMent"), in.dept.isNull() ? QStringLiteral("") : in.dept);
    // The shift as the window showed it (the same start, as the amounts are the same; on a
    // set without business yet the moment the window computed it), so that two tills handing
    // over the same shift meet on the key.
    row.insert(QStringLiteral("BeginDate"), Vb::CDate(shown.begin.isEmpty() ? sums.begin : shown.begin));
    row.insert(QStringLiteral("BillDate"), now);
    row.insert(QStringLiteral("JBMan"), in.oper);
    row.insert(QStringLiteral("BillMan"), successorName);
    row.insert(QStringLiteral("JYMoney"), sums.carried);
    row.insert(QStringLiteral("YJMoney"), sums.deposits);
    row.insert(QStringLiteral("BBSKMoney"), sums.settled);
    row.insert(QStringLiteral("BBHJMoney"), sums.total);
    row.insert(QStringLiteral("SJMoney"), handedIn);
    row.insert(QStringLiteral("JJMoney"), carried);
    row.insert(QStringLiteral("QDMoney"), sums.signedSum);
    row.insert(QStringLiteral("Remark"), in.remark);
    r.rowId = InsertNewIDRow(db, QStringLiteral("Hotel_JBGL"), row, QString(), &error);
    if (r.rowId == 0 || !writeModeLines(db, r.rowId, sums.takings, &error) || !tx.Commit()) {
        const QString why = error.isEmpty() ? UserDbMessage(db) : UserDbMessage(error);
        tx.Rollback();
        r.rowId = 0;
        ShiftSums again;
        if (LoadShift(db, in.dept, now, &again, nullptr) && !again.SameAmounts(shown)) {
            r.kind = HandoverResult::Changed;
            r.sums = again;
            r.message = QStringLiteral("其他收银台刚完成了本班的交班，本班金额已重新计算，请核对后再交班！");
        } else {
            r.message = why;
        }
        return r;
    }
    r.kind = HandoverResult::Done;
    r.sums = sums;
    r.message = QStringLiteral("交班成功！当前当班人员为[") + successorName + QStringLiteral("]");
    return r;
}

QStringList OperatorNames(DbAdo &db)
{
    QStringList names;
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Name From Sys_Users Where ParentID<>0 Order By OrderNo, ID"));
    for (; rs && !rs->Eof(); rs->MoveNext())
        names << Vb::CStr(rs->Fields(0).Value());
    return names;
}

QString LastHandoverSql()
{
    return QStringLiteral("Select * From Hotel_JBGL Where ID = (select max(id) from Hotel_JBGL) ");
}

QString LastHandoverModesSql()
{
    return QStringLiteral("Select * From Hotel_JBMode Where JBID = (select max(id) from Hotel_JBGL) Order By OrderNo, ID");
}

bool ExportHandoverPdf(DbAdo &db, const QString &templatePath, const QString &pdfPath, QString *error)
{
    ReportSheet sheet;
    if (!sheet.Load(templatePath, error))
        return false;
    RecordsetPtr rs = db.OpenRecordset(LastHandoverSql());
    RecordsetPtr modes = rs ? db.OpenRecordset(LastHandoverModesSql()) : nullptr;
    if (!modes)
        return Fail(db, error);
    const ReportTable main = ReportTable::FromRecordset(rs.get());
    const ReportTable detail = ReportTable::FromRecordset(modes.get());
    if (!sheet.Fill(&main, &detail, ReportParams(), nullptr, QString(), error))
        return false;
    return ReportRenderer::ExportPdf(sheet, pdfPath, error);
}
