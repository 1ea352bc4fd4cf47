#include "mdlRptHotel.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGrid.h"
#include "Money.h"
#include "VbRuntime.h"
#include "mdlOrderTotals.h"
#include "mdlShift.h"

#include <QRegularExpression>

#include <functional>

#include <cmath>

namespace
{
const QString kSettled = QStringLiteral("'已经离店'");

// A voided guest bill or payment (VoidFlag 1) and the payment that reverses it (-1) count
// nowhere: the bill has no reversing row, so leaving it out is what takes its money out too.
// Written on the column itself, so that the server estimates the rows it keeps from the
// column's figures (see kLiveLine).
const QString kLive = QStringLiteral(" And (VoidFlag Is Null Or VoidFlag=0)");
// A voided line and the line reversing it belong to the same guest bill: a query of lines by
// their bill leaves both out and keeps its sums. The test is on the line's own column, not on
// the view's LiveLine: the server cannot tell how many lines a computed column keeps, guesses
// a few hundred of a million, and then sorts the whole year on disk instead of summing it in
// memory (three times the query's time).
const QString kLiveLine = QStringLiteral(" And (VoidFlag Is Null Or VoidFlag=0)");

// A guest bill that is a stay, not a take-away sale: a take-away is settled as it is sold
// and stored under its payment's own code, naming no settlement (as the void tells them
// apart); started with a room chosen it carries the room's flag, yet no guest stayed.
const QString kStay = QStringLiteral(" And (Coalesce(RelBillCode,'')<>'' Or Not Exists (Select 1 From Hotel_SFB P "
                                     "Where P.BillCode=Hotel_BKKD.BillCode))");

bool Fail(const QString &proc, const QString &sql, const QString &why, QString *error)
{
    RptLogError(proc, sql, why);
    if (error)
        *error = why;
    return false;
}

QString Date(const QDateTime &dt) { return RptDateText(dt); }

// count × scale over rooms × days, 0 when there is no room or no day.
QString Rate(const QString &count, const QString &rooms, int days, const QString &scale = QStringLiteral("100.0"))
{
    return QStringLiteral("Case When (") + rooms + QStringLiteral(")*") + QString::number(days) + QStringLiteral(">0 Then (") + count +
           QStringLiteral(")*") + scale + QStringLiteral("/((") + rooms + QStringLiteral(")*") + QString::number(days) +
           QStringLiteral(") Else 0 End");
}

// money over count, 0 without a count.
QString PerItem(const QString &money, const QString &count)
{
    return QStringLiteral("Case When (") + count + QStringLiteral(")>0 Then (") + money + QStringLiteral(")/(") + count +
           QStringLiteral(") Else 0 End");
}

bool Exec(DbAdo &db, const QString &sql, const QString &proc, QString *error)
{
    QString why;
    if (RptExec(db, sql, &why))
        return true;
    return Fail(proc, sql, why, error);
}

// A grouped query over the large tables is staged (RptStaged) and the work table filled from
// its few rows; a failure to make or drop the stage is logged under proc.
const QString kStage = RptStageTable();

bool Staged(DbAdo &db, const QString &select, const std::function<bool()> &use, const QString &proc, QString *error)
{
    QString why;
    const bool ok = RptStaged(db, select, use, &why);
    if (!why.isEmpty())
        return Fail(proc, select, why, error);
    return ok;
}

double Field(Recordset &rs, const QString &name) { return Vb::Val(rs.Fields(name).Text()); }

double Scalar(DbAdo &db, const QString &sql, const QString &proc)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        RptLogError(proc, sql, db.LastError());
        return 0;
    }
    return rs->Eof() ? 0 : Vb::Val(rs->Fields(0).Text());
}

// The calling window's work tables of the shared tables, emptied inside the caller's
// transaction; false when one cannot be made or emptied.
bool WorkTables(DbAdo &db, int session, const QStringList &bases, QStringList &names, const QString &proc, QString *error)
{
    for (const QString &base : bases) {
        QString why;
        const QString name = RptWorkTable(db, base, session, &why);
        if (name.isEmpty())
            return Fail(proc, base, why, error);
        names << name;
    }
    return true;
}

bool EmptyAll(DbAdo &db, const QStringList &names, const QString &proc, QString *error)
{
    for (const QString &name : names) {
        QString why;
        if (!RptEmptyWorkTable(db, name, &why))
            return Fail(proc, name, why, error);
    }
    return true;
}

bool ValidPeriod(const RptArgs &a, const QString &proc, QString *error)
{
    if (a.periodStart.isValid() && a.periodEnd.isValid() && a.periodEnd > a.periodStart)
        return true;
    return Fail(proc, QString(), QStringLiteral("统计期间的结束日期必须晚于开始日期！"), error);
}
}  // namespace

int RptPeriodDays(const QDateTime &start, const QDateTime &end)
{
    if (!start.isValid() || !end.isValid() || end <= start)
        return 0;
    return int(std::ceil(double(start.secsTo(end)) / 86400.0));
}

// ---- room statistics ----------------------------------------------------------------------

namespace
{
struct HotelSpan
{
    QString monthStart;  // date literals
    QString start;
    QString end;
    int monthDays = 0;
    int days = 0;
    int rooms = 0;
    QString cond;
};

// Settled room bills of the month span grouped by keyExpr, with the period's part.
QString BillGroups(const HotelSpan &s, const QString &keyExpr)
{
    return QStringLiteral("Select Coalesce(") + keyExpr +
           QStringLiteral(",'') As K, Count(*) As MonFJS, Sum(Coalesce(TotalPrice,0)) As MonSJSR, Sum(Case When EndDate>=") + s.start +
           QStringLiteral(" Then 1 Else 0 End) As DayFJS, Sum(Case When EndDate>=") + s.start +
           QStringLiteral(" Then Coalesce(TotalPrice,0) Else 0 End) As DaySJSR From Hotel_BKKD Where RZState=") + kSettled + kLive + kStay +
           QStringLiteral(" And IsHotel=1 And EndDate>=") + s.monthStart + QStringLiteral(" And EndDate<") + s.end + s.cond +
           QStringLiteral(" Group By Coalesce(") + keyExpr + QStringLiteral(",'')");
}

const QString kRoomCols =
    QStringLiteral(" (OrderNo, Name, MonFJS, MonSJSR, MonPerPrice, MonKFL, DayFJS, DaySJSR, DayPerPrice, DayKFL) ");

// The rows of one grouped query; rooms is the SQL of a row's room count.
QString RoomRows(const HotelSpan &s, const QString &table, int orderNo, const QString &nameExpr, const QString &rooms,
                 const QString &from)
{
    return QStringLiteral("Insert Into ") + table + kRoomCols + QStringLiteral("Select ") + QString::number(orderNo) +
           QStringLiteral(", ") + nameExpr + QStringLiteral(", A.MonFJS, A.MonSJSR, ") +
           PerItem(QStringLiteral("A.MonSJSR"), QStringLiteral("A.MonFJS")) + QStringLiteral(", ") +
           Rate(QStringLiteral("A.MonFJS"), rooms, s.monthDays) + QStringLiteral(", A.DayFJS, A.DaySJSR, ") +
           PerItem(QStringLiteral("A.DaySJSR"), QStringLiteral("A.DayFJS")) + QStringLiteral(", ") +
           Rate(QStringLiteral("A.DayFJS"), rooms, s.days) + QStringLiteral(" From ") + from;
}

QString TotalRow(const HotelSpan &s, const QString &table)
{
    const QString mon = QStringLiteral("Coalesce(Sum(MonFJS),0)");
    const QString day = QStringLiteral("Coalesce(Sum(DayFJS),0)");
    const QString rooms = QString::number(s.rooms);
    return QStringLiteral("Insert Into ") + table + kRoomCols + QStringLiteral("Select 1, '合计', ") + mon +
           QStringLiteral(", Coalesce(Sum(MonSJSR),0), ") + PerItem(QStringLiteral("Coalesce(Sum(MonSJSR),0)"), mon) +
           QStringLiteral(", ") + Rate(mon, rooms, s.monthDays) + QStringLiteral(", ") + day +
           QStringLiteral(", Coalesce(Sum(DaySJSR),0), ") + PerItem(QStringLiteral("Coalesce(Sum(DaySJSR),0)"), day) +
           QStringLiteral(", ") + Rate(day, rooms, s.days) + QStringLiteral(" From ") + table + QStringLiteral(" Where OrderNo=0");
}

// The 7 guest areas of the printed report and their counters.
const QList<std::pair<QString, QString>> &Areas()
{
    static const QList<std::pair<QString, QString>> areas{
        {QStringLiteral("国内"), QStringLiteral("DQGN")}, {QStringLiteral("香港"), QStringLiteral("DQXG")},
        {QStringLiteral("澳门"), QStringLiteral("DQAM")}, {QStringLiteral("台湾"), QStringLiteral("DQTW")},
        {QStringLiteral("日本"), QStringLiteral("DQRB")}, {QStringLiteral("欧美"), QStringLiteral("DQOM")},
        {QStringLiteral("其他"), QStringLiteral("DQTZ")}};
    return areas;
}

// Reads the counters of one query: each column under its name, lower-cased; an area counter
// only when the area had guests. A failed query gives its counters 0 (logged).
void ReadCounters(DbAdo &db, const QString &sql, QVariantMap &parms)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs)
        RptLogError(QStringLiteral("AnlyHotel"), sql, db.LastError());
    static const QRegularExpression alias(QStringLiteral(" As (\\w+)"), QRegularExpression::CaseInsensitiveOption);
    for (auto it = alias.globalMatch(sql); it.hasNext();) {
        const QString key = it.next().captured(1);
        const double v = rs && !rs->Eof() ? Field(*rs, key) : 0.0;
        const bool area = key.startsWith(QLatin1String("DQ"));
        if (!area || v != 0)
            parms.insert(key.toLower(), v);
    }
}
}  // namespace

QStringList RptHotelCounterSql(const QDateTime &start, const QDateTime &end)
{
    const QString s = Date(start), e = Date(end);
    auto count = [](const QString &when, const char *key) {
        return QStringLiteral("Sum(Case When ") + when + QStringLiteral(" Then 1 Else 0 End) As ") + QLatin1String(key);
    };
    auto guests = [](const QString &when, const QString &key) {
        return QStringLiteral("Sum(Case When ") + when + QStringLiteral(" Then Coalesce(CusCount,0) Else 0 End) As ") + key;
    };
    auto period = [&](const QString &col) { return col + QStringLiteral(">=") + s + QStringLiteral(" And ") + col + QStringLiteral("<") + e; };
    const QString open = QStringLiteral("RZState='正在消费'");
    const QString left = QStringLiteral("RZState=") + kSettled;
    const QString billed = period(QStringLiteral("BillDate"));

    QStringList guestRooms{count(QStringLiteral("CusType='散客'"), "SKRZ"),
                           count(QStringLiteral("YDLKDate>=") + e, "LZRS"),
                           count(open, "ZZD"),
                           count(open + QStringLiteral(" And ") + period(QStringLiteral("YDLKDate")), "YUQLD"),
                           count(left + QStringLiteral(" And YDLKDate>=") + e, "TQLD"),
                           count(open + QStringLiteral(" And YDLKDate<=") + s, "YANQLD"),
                           count(left + QStringLiteral(" And ") + period(QStringLiteral("EndDate")), "LDZS"),
                           guests(QStringLiteral("Sex='男' And ") + billed, QStringLiteral("NANBK")),
                           guests(QStringLiteral("Sex='女' And ") + billed, QStringLiteral("NVBK")),
                           guests(QStringLiteral("CusCount=1 And ") + billed, QStringLiteral("ONEBK")),
                           guests(QStringLiteral("CusCount=2 And ") + billed, QStringLiteral("TWOBK")),
                           guests(QStringLiteral("CusCount=3 And ") + billed, QStringLiteral("THREEBK"))};
    for (const auto &[area, key] : Areas())
        guestRooms << guests(QStringLiteral("CusArea='") + area + QStringLiteral("' And ") + billed, key);
    return {QStringLiteral("Select ") + count(QStringLiteral("State=4"), "DXF") + QStringLiteral(", ") +
                count(QStringLiteral("State=0"), "KSF") + QStringLiteral(", ") + count(QStringLiteral("State=0"), "KZF") +
                QStringLiteral(" From Hotel"),
            QStringLiteral("Select ") + count(QStringLiteral("CusType='团体客户' And ") + billed, "TTYD") + QStringLiteral(", ") +
                count(QStringLiteral("CusType='散客' And ") + billed, "SKYD") + QStringLiteral(", ") +
                count(QStringLiteral("BeginDate>=") + e, "YDWD") + QStringLiteral(" From Hotel_Order"),
            QStringLiteral("Select ") + count(period(QStringLiteral("BeginDate")), "QXYD") + QStringLiteral(", ") +
                count(QStringLiteral("OrderCaption='预定入住' And ") + billed, "YDRZ") + QStringLiteral(" From Hotel_YDGL"),
            QStringLiteral("Select ") + guestRooms.join(QStringLiteral(", ")) + QStringLiteral(" From Hotel_BKKD Where IsHotel=1") + kLive + kStay};
}

namespace
{
void Counters(DbAdo &db, const RptArgs &a, int rooms, QVariantMap &parms)
{
    for (const QString &sql : RptHotelCounterSql(a.periodStart, a.periodEnd))
        ReadCounters(db, sql, parms);
    parms.insert(QStringLiteral("zfjs"), rooms);
}
}  // namespace

bool AnlyHotel(RptArgs &a, QString *error)
{
    const QString proc = QStringLiteral("AnlyHotel");
    if (!ValidPeriod(a, proc, error))
        return false;
    DbAdo &db = a.Db();
    HotelSpan s;
    const QDateTime monthStart(QDate(a.periodStart.date().year(), a.periodStart.date().month(), 1), QTime(0, 0));
    s.monthStart = Date(monthStart);
    s.start = Date(a.periodStart);
    s.end = Date(a.periodEnd);
    s.monthDays = RptPeriodDays(monthStart, a.periodEnd);
    s.days = RptPeriodDays(a.periodStart, a.periodEnd);
    s.cond = RptNormalizeCondition(a.condition);
    s.rooms = int(Scalar(db, QStringLiteral("Select Count(*) From Hotel"), proc));

    QStringList t;
    if (!WorkTables(db, a.session, {QStringLiteral("Anly_Hotel_BKLY"), QStringLiteral("Anly_Hotel_FJLX")}, t, proc, error))
        return false;
    const QString &source = t[0], &group = t[1];
    {
        DbTransaction tx(db);
        if (!tx.IsActive())
            return Fail(proc, QString(), db.LastError(), error);
        if (!EmptyAll(db, t, proc, error))
            return false;

        const QString rooms = QString::number(s.rooms);
        const QString staged = kStage + QStringLiteral(" A");
        if (!Staged(db, BillGroups(s, QStringLiteral("CusSource")),
                    [&] { return Exec(db, RoomRows(s, source, 0, QStringLiteral("A.K"), rooms, staged), proc, error); }, proc, error)
            || !Exec(db, TotalRow(s, source), proc, error))
            return false;

        // A room group's rooms from the rooms table; a group without rooms has 0.
        const QString groupRooms = QStringLiteral("Coalesce(G.N,0)");
        const QString groupName = QStringLiteral("Case When A.DayFJS>0 Then A.K & '(' & Cast(") + groupRooms +
                                  QStringLiteral(" As Text) & ')' Else A.K End");
        const QString from = staged + QStringLiteral(" Left Join (Select Coalesce(GroupName,'') As GK, Count(*) As N From Hotel "
                                                     "Group By Coalesce(GroupName,'')) G On G.GK=A.K");
        if (!Staged(db, BillGroups(s, QStringLiteral("GroupName")),
                    [&] { return Exec(db, RoomRows(s, group, 0, groupName, groupRooms, from), proc, error); }, proc, error)
            || !Exec(db, TotalRow(s, group), proc, error))
            return false;

        // The hourly room and the extra bed, after the total and outside it. A condition
        // over a column the lines lack only leaves these rows out (logged).
        const QString items =
            QStringLiteral("Select CLName As K, Count(*) As MonFJS, Sum(Coalesce(SumP,0)) As MonSJSR, Sum(Case When EndDate>=") +
            s.start + QStringLiteral(" Then 1 Else 0 End) As DayFJS, Sum(Case When EndDate>=") + s.start +
            QStringLiteral(" Then Coalesce(SumP,0) Else 0 End) As DaySJSR From v_HotelXF Where RZState=") + kSettled + kLiveLine +
            QStringLiteral(" And IsHotel=1 And EndDate>=") + s.monthStart + QStringLiteral(" And EndDate<") + s.end + s.cond +
            QStringLiteral(" And (CLName='钟点房' Or CLName='加床费') Group By CLName");
        {
            DbContinueOnError pass(db);
            QString skipped;
            Staged(db, items, [&] { return Exec(db, RoomRows(s, group, 2, QStringLiteral("A.K"), rooms, staged), proc, &skipped); },
                   proc, &skipped);
        }
        if (!tx.Commit())
            return Fail(proc, QString(), db.LastError(), error);
    }

    QVariantMap counters;
    Counters(db, a, s.rooms, counters);
    const QString sql = QStringLiteral("Select Name, MonFJS, MonSJSR, MonPerPrice, MonKFL, DayFJS, DaySJSR, DayPerPrice, DayKFL From ") +
                        source + QStringLiteral(" Order By OrderNo, Name");
    QString why;
    if (!RptLoadResult(a, db, sql, false, false, &why))
        return Fail(proc, sql, why, error);
    if (a.params)
        *a.params = counters;
    return true;
}

// ---- rankings -----------------------------------------------------------------------------

namespace
{
const QString kModeCols =
    QStringLiteral(" (OrderNo, Name, SumCount, SumJZ, SumYHMoney, SumPrice, YJMoney, SSMoney, CZMoney, GZMoney, SKMoney) ");

// The number that stands beside a mode's money: the rankings count the payment rows their
// list and charged totals add up, the takings chart the rows that took or gave back money.
using ModeCount = int (*)(const TakingsRow &);
int PaymentRows(const TakingsRow &r) { return r.payments; }
int ReceiptRows(const TakingsRow &r) { return r.receipts; }

// The takings' modes into the work table of modes, in their order, and the total row
// "合计" after them; a total adds up the same rows as the modes above it.
bool WriteModes(DbAdo &db, const QString &table, const Takings &takings, ModeCount count, const QString &proc,
                QString *error)
{
    const QString insert = QStringLiteral("Insert Into ") + table + kModeCols + QStringLiteral("Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    auto add = [&](int orderNo, const QString &name, const TakingsRow &r) {
        const QVariantList v{orderNo, name, count(r), r.listTotal, Money::Round(r.listTotal - r.charged), r.charged,
                             r.deposits, r.settled, r.topUps, r.onAccount, r.Taken()};
        if (db.ExecuteSqlParams(insert, v))
            return true;
        return Fail(proc, insert, db.LastError(), error);
    };
    TakingsRow total;
    int orderNo = 0;
    for (const TakingsRow &r : takings.rows) {
        if (!add(orderNo, r.mode, r))
            return false;
        total.payments += r.payments;
        total.receipts += r.takesMoney ? r.receipts : 0;
        total.listTotal += r.listTotal;
        total.charged += r.charged;
        total.deposits += r.takesMoney ? r.deposits : 0;
        total.settled += r.takesMoney ? r.settled : 0;
        total.topUps += r.takesMoney ? r.topUps : 0;
        total.onAccount += r.onAccount;
        ++orderNo;
    }
    for (double *v : {&total.listTotal, &total.charged, &total.deposits, &total.settled, &total.topUps, &total.onAccount})
        *v = Money::Round(*v);
    return add(orderNo, QStringLiteral("合计"), total);
}

// Empties the work tables and fills them anew, in one transaction.
bool Refill(DbAdo &db, const QStringList &tables, const std::function<bool()> &fill, const QString &proc, QString *error)
{
    DbTransaction tx(db);
    if (!tx.IsActive())
        return Fail(proc, QString(), db.LastError(), error);
    if (!EmptyAll(db, tables, proc, error) || !fill())
        return false;
    return tx.Commit() || Fail(proc, QString(), db.LastError(), error);
}

// Every kind of money taken at the desk in the period (deposits, settlements, top-ups) by
// payment mode, beside the bills settled by it, what it left owing and what it paid from
// stored value; the condition limits the settlements.
bool PeriodTakings(DbAdo &db, const RptArgs &a, const QString &cond, Takings *takings, const QString &proc, QString *error)
{
    QString failed;
    return LoadTakings(db, QString(), a.periodStart, a.periodEnd, takings, &failed, cond) || Fail(proc, QString(), failed, error);
}
}  // namespace

bool AnlyHotelPHB(RptArgs &a, QString *error)
{
    const QString proc = QStringLiteral("AnlyHotelPHB");
    if (!ValidPeriod(a, proc, error))
        return false;
    DbAdo &db = a.Db();
    const QString cond = RptNormalizeCondition(a.condition);
    QStringList t;
    if (!WorkTables(db, a.session, {QStringLiteral("Anly_Hotel_PHB_I"), QStringLiteral("Anly_Hotel_PHB_O")}, t, proc, error))
        return false;
    const QString cols = QStringLiteral(" (OrderNo, Name, SumCount, SumJZ, SumYHMoney, SumPrice) ");
    auto rows = [&](const QString &table, const QString &groups) {
        return QStringLiteral("Insert Into ") + table + cols + QStringLiteral("Select 0, A.K, A.C, A.JZ, A.JZ-A.P, A.P From (") + groups +
               QStringLiteral(") A");
    };
    // Items of the bills settled in the period, at list price and as charged.
    const QString items =
        QStringLiteral("Select Coalesce(CLName,'') As K, Count(*) As C, Sum(Coalesce(Amount,0)*Coalesce(OriginPrice,0)) As JZ, "
                       "Sum(Coalesce(SumP,0)) As P From v_HotelXF Where RZState=") +
        kSettled + kLiveLine + QStringLiteral(" And") + RptPeriodClause(QStringLiteral("EndDate"), a.periodStart, a.periodEnd) + cond +
        QStringLiteral(" Group By Coalesce(CLName,'')");
    Takings takings;
    if (!PeriodTakings(db, a, cond, &takings, proc, error))
        return false;
    const QString fromStage = QStringLiteral("Select * From ") + kStage;
    if (!Refill(db, t, [&] {
            return Staged(db, items, [&] { return Exec(db, rows(t[0], fromStage), proc, error); }, proc, error) &&
                   WriteModes(db, t[1], takings, PaymentRows, proc, error);
        }, proc, error))
        return false;
    // The modes in the order of the takings (cash first, the modes that take no money last),
    // then the total row.
    const QString sql = QStringLiteral("Select Name, SumCount, SumJZ, SumYHMoney, SumPrice, YJMoney, SSMoney, CZMoney, GZMoney, "
                                       "SKMoney From ") +
                        t[1] + QStringLiteral(" Order By OrderNo");
    QString why;
    return RptLoadResult(a, db, sql, false, false, &why) || Fail(proc, sql, why, error);
}

bool AnlyHotelTakingsChart(RptArgs &a, QString *error)
{
    const QString proc = QStringLiteral("AnlyHotelTakingsChart");
    if (!ValidPeriod(a, proc, error))
        return false;
    DbAdo &db = a.Db();
    const QString cond = RptNormalizeCondition(a.condition);
    QStringList t;
    if (!WorkTables(db, a.session, {QStringLiteral("Anly_Hotel_PHB_O")}, t, proc, error))
        return false;
    // The payment modes as the rankings take them, each counted by the rows that make up
    // what it took.
    Takings takings;
    if (!PeriodTakings(db, a, cond, &takings, proc, error) ||
        !Refill(db, t, [&] { return WriteModes(db, t[0], takings, ReceiptRows, proc, error); }, proc, error))
        return false;
    const QString sql = QStringLiteral("Select Name, SumCount As BillCount, SKMoney As SumCount From ") + t[0] +
                        QStringLiteral(" Where Name<>'合计' And SKMoney<>0 Order By OrderNo");
    QString why;
    return RptLoadResult(a, db, sql, false, a.total != 0, &why) || Fail(proc, sql, why, error);
}

// ---- year comparison ----------------------------------------------------------------------

QString RptHotelYearSql(int year)
{
    // The 24 months from January of the year before, as the index of the month a line's date
    // falls in: plain comparisons, so the lines are read once through their date index.
    QStringList months;
    QString index = QStringLiteral("Case");
    for (int i = 0; i < 24; ++i) {
        const QDate first(year - 1 + i / 12, i % 12 + 1, 1);
        months << QStringLiteral("Select %1 As I, %2 As P, %3 As M, %4 As D")
                      .arg(i)
                      .arg(i < 12 ? 1 : 0)
                      .arg(i % 12 + 1)
                      .arg(first.daysInMonth());
        if (i < 23)
            index += QStringLiteral(" When XFDate<") + Date(QDateTime(first.addMonths(1), QTime(0, 0))) + QStringLiteral(" Then ") +
                     QString::number(i);
    }
    index += QStringLiteral(" Else 23 End");
    // Room lines are the room-fee lines of rooms (not of hand tags). A voided line and its
    // reversal fall in the months of their own dates: both stay in the sums, neither counts.
    const QString room = QStringLiteral("IsRoom=1 And IsHotel=1");
    const QString lines =
        QStringLiteral("Select ") + index + QStringLiteral(" As I, Sum(Case When ") + room +
        QStringLiteral(" And LiveLine=1 Then 1 Else 0 End) As FJS, Sum(Case When ") + room +
        QStringLiteral(" Then Coalesce(SumP,0) Else 0 End) As FJFY, Sum(Case When ") + room +
        QStringLiteral(" Then Coalesce(Amount,0) Else 0 End) As Qty, Sum(Coalesce(SumP,0)) As Sales From v_HotelXF Where XFDate>=") +
        Date(QDateTime(QDate(year - 1, 1, 1), QTime(0, 0))) + QStringLiteral(" And XFDate<") +
        Date(QDateTime(QDate(year + 1, 1, 1), QTime(0, 0))) + QStringLiteral(" Group By ") + index;
    // Every month of both years, with its days, so that a month without lines has its row.
    return QStringLiteral("Select R.P, R.M, R.D, L.FJS, L.FJFY, L.Qty, L.Sales From (") + months.join(QStringLiteral(" Union All ")) +
           QStringLiteral(") R Left Join (") + lines + QStringLiteral(") L On L.I=R.I");
}

bool AnlyHotelYear(RptArgs &a, QString *error)
{
    const QString proc = QStringLiteral("AnlyHotelYear");
    DbAdo &db = a.Db();
    const int year = Clock::Now().date().year();
    const int places = int(Scalar(db, QStringLiteral("Select Count(*) From Hotel"), proc));
    QStringList t;
    if (!WorkTables(db, a.session, {QStringLiteral("Anly_Hotel_Year")}, t, proc, error))
        return false;


    const QString perMonth = RptHotelYearSql(year);
    const QString n = QString::number(places);
    auto figures = [&](int p) {
        auto of = [&](const QString &col) {
            return QStringLiteral("Sum(Case When C.P=") + QString::number(p) + QStringLiteral(" Then Coalesce(C.") + col +
                   QStringLiteral(",0) Else 0 End)");
        };
        const QString days = QStringLiteral("Sum(Case When C.P=") + QString::number(p) + QStringLiteral(" Then C.D Else 0 End)");
        // Occupancy as a ratio of places × the month's days; 0 without places.
        const QString kfl = QStringLiteral("Case When ") + n + QStringLiteral(">0 Then ") + of(QStringLiteral("FJS")) +
                            QStringLiteral("*1.0/(") + n + QStringLiteral("*") + days + QStringLiteral(") Else 0 End");
        const QString price = QStringLiteral("Case When ") + of(QStringLiteral("Qty")) + QStringLiteral(">0 Then ") +
                              of(QStringLiteral("FJFY")) + QStringLiteral("/") + of(QStringLiteral("Qty")) + QStringLiteral(" Else ") +
                              of(QStringLiteral("FJFY")) + QStringLiteral(" End");
        return of(QStringLiteral("FJS")) + QStringLiteral(", ") + kfl +
               QStringLiteral(", ") + of(QStringLiteral("FJFY")) + QStringLiteral(", ") + price + QStringLiteral(", ") +
               of(QStringLiteral("Sales"));
    };
    const QString insert = QStringLiteral("Insert Into ") + t[0] +
                           QStringLiteral(" (MonthEx, SumFJS, SumKFL, SumFJFY, PerPrice, SumPrice, SumFJSPre, SumKFLPre, SumFJFYPre, "
                                          "PerPricePre, SumPricePre) Select C.M, ") +
                           figures(0) + QStringLiteral(", ") + figures(1) + QStringLiteral(" From ") + kStage +
                           QStringLiteral(" C Group By C.M");
    if (!Refill(db, t, [&] { return Staged(db, perMonth, [&] { return Exec(db, insert, proc, error); }, proc, error); }, proc,
                error))
        return false;
    const QString sql = QStringLiteral("Select MonthEx, SumFJS, SumKFL, SumFJFY, PerPrice, SumPrice, SumFJSPre, SumKFLPre, SumFJFYPre, "
                                       "PerPricePre, SumPricePre From ") +
                        t[0] + QStringLiteral(" Order By MonthEx");
    QString why;
    return RptLoadResult(a, db, sql, false, false, &why) || Fail(proc, sql, why, error);
}
