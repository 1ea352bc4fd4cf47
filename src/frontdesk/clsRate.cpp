/*
 * Works out what running bill lines cost at a given moment and stores the result in Hotel_XFMX.
 * UpdateHotelPrice takes the room lines and UpdateTimedPrice the timed service lines; both go
 * through RecomputeLines, which selects the lines of one bill and hands each to a fee function and
 * then to StoreRunningFee, in one transaction. Room lines are charged by days, by started hours or
 * by a rate table whose prices change at set times of day. Rate tables live in a process-wide
 * cache that InitRateList must have filled before a line with a nonzero RateType can be priced.
 */
#include "clsRate.h"

#include "Clock.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Money.h"
#include "Recordset.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "mdlFile.h"
#include "mdlParmSet.h"

#include <cmath>

namespace
{
const QString kModule = QStringLiteral("mdlHotel");

// The one list behind InitRateList, RateList, RateByID and ResetRateList. An empty list means "not
// loaded yet".
std::vector<clsRatePtr> &Cache()
{
    static std::vector<clsRatePtr> cache;
    return cache;
}

int SecondsOfDay(const QDateTime &dt)
{
    return dt.time().msecsSinceStartOfDay() / 1000;
}
}

// Copies the settings, so a recomputation keeps the same rules from its first line to its last
// even if gParmSet changes meanwhile.
JFOptions JFOptions::Loaded()
{
    JFOptions o;
    const ParmSetValues &p = gParmSet();
    for (int i = 0; i < 9; ++i)
        o.txtJF[i] = p.txtJF[i];
    for (int i = 0; i < 4; ++i)
        o.chkJF[i] = p.chkJF[i];
    return o;
}

// The options are kept as typed text; Val turns a blank one into 0, which means no grace or no
// minimum.
int JFOptions::Grace() const { return int(Vb::Val(txtJF[3])); }
int JFOptions::HourGrace() const { return int(Vb::Val(txtJF[7])); }
int JFOptions::MinUnits() const { return int(Vb::Val(txtJF[4])); }

// "12:30" gives 750. A missing part counts as 0, so "12" gives 720 and an empty text gives
// midnight.
int MinutesOfDay(const QString &hhmm)
{
    const QStringList parts = hhmm.trimmed().split(QLatin1Char(':'));
    const int h = int(Vb::Val(parts.value(0)));
    const int m = int(Vb::Val(parts.value(1)));
    return h * 60 + m;
}

// Reads fixed positions, so hours, minutes and seconds need two digits each. A text of nine or
// more characters is taken as date plus time and only its last eight are used: "2024-05-01
// 08:30:00" gives 30600.
int GetTimeSeconds(const QString &text)
{
    const QString t = text.size() >= 9 ? text.right(8) : text;
    return int(Vb::Val(t.left(2))) * 3600 + int(Vb::Val(t.mid(3, 2))) * 60 + int(Vb::Val(t.right(2)));
}

// Hours do not wrap at 24, so the end of a day, 86400, prints as 24:00:00 and not as 00:00:00.
QString FormatSeconds(double seconds)
{
    const qint64 s = qint64(Vb::Round(seconds, 0));
    const qint64 rest = s % 3600;
    const qint64 h = (s - rest) / 3600;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(h) + QLatin1Char(':') + two(rest / 60) + QLatin1Char(':') + two(rest % 60);
}

// Counts date changes, not 24-hour spans, then adds for early arrival and late departure. With
// limits 06:00, 12:00 and 18:00 and a grace of 30, a stay from 1 May 14:00 to 3 May 13:00 is 2
// days plus 0.5, as 13:00 lies between 12:30 and 18:30.
double DayRuleDays(const QDateTime &start, const QDateTime &now, const JFOptions &o)
{
    double days = double(Vb::DateDiff(QStringLiteral("d"), start, now));
    // The grace of the check-in limit would only make more early arrivals pay a day: it
    // favours the guest on check-out times only.
    const int t0 = MinutesOfDay(o.txtJF[0]);
    const int t1 = MinutesOfDay(o.txtJF[1]) + o.Grace();
    const int t2 = MinutesOfDay(o.txtJF[2]) + o.Grace();
    const int startMin = start.time().hour() * 60 + start.time().minute();
    const int nowMin = now.time().hour() * 60 + now.time().minute();
    if (startMin < t0)
        days += 1;
    if (nowMin >= t1 && nowMin < t2)
        days += 0.5;
    else if (nowMin >= t2)
        days += 1;
    if (o.chkJF[0] == 1 && days < 1)
        days = 1;
    // Halves are exact in a double, so the equality test is reliable; 2.5 becomes 3.
    if (o.chkJF[3] == 1 && days - std::floor(days) == 0.5)
        days += 0.5;
    return days;
}

// The grace is compared with the minutes past the last full hour: with 10, 130 minutes are 2 hours
// and 131 are 3. The result is never 0, which RoomLineFeeAt relies on when it divides by it.
double GetDiffHour(const QDateTime &begin, const QDateTime &end, int graceMinutes)
{
    const qint64 minutes = Vb::DateDiff(QStringLiteral("n"), begin, end);
    const qint64 rest = minutes % 60;
    qint64 hours = (minutes - rest) / 60;
    if (rest != 0 && rest > graceMinutes)
        hours += 1;
    if (hours == 0)
        hours = 1;
    return double(hours);
}

// Here the grace is taken off the whole elapsed time before counting started units. With units of
// 60 and a grace of 10, 130 minutes leave 120 and give 2 units, 131 give 3. Inside the grace the
// remainder is zero or negative, so units comes out as 0 and the minimum applies.
int TimedUnits(const QDateTime &start, const QDateTime &now, int unitMinutes, int graceMinutes, int minUnits)
{
    const qint64 elapsed = Vb::DateDiff(QStringLiteral("n"), start, now);
    if (elapsed < 0)
        return 0;  // not started yet: nothing to charge
    if (unitMinutes < 1)
        unitMinutes = 60;
    const qint64 e = elapsed - graceMinutes;
    const qint64 r = e % unitMinutes;
    qint64 units = (e - r) / unitMinutes + (r > 0 ? 1 : 0);
    if (units <= 0)  // still within the grace: the minimum
        units = minUnits;
    return int(units);
}

// Rounds to whole minutes, then up to the next multiple of JFPiece, and returns hours. With
// JFPiece 30, 72 minutes become 90, so 1.5. CalcRateTier calls this for each tier, so a stay that
// crosses a price boundary is rounded up on both sides of it.
double clsRate::GetDiffHourEx(int lPointS, int lPointE)
{
    qint64 minutes = qint64(Vb::Round((lPointE - lPointS) / 60.0, 0));
    if (JFPiece == 0)
        JFPiece = 12;
    const qint64 rest = minutes % JFPiece;
    if (rest > 0)
        minutes += JFPiece - rest;
    return double(minutes) / 60.0;
}

// Charges the part of the current span that lies before boundary, at the Price set by the caller,
// and adds a line to Remark. done turns true once the span ends inside this tier.
double clsRate::CalcRateTier(int boundary, bool &done)
{
    // The tier ended before the span starts, or has no length because its boundary is 0: nothing
    // to charge, go on to the next.
    if (PointTimeBegin >= boundary) {
        done = false;
        return 0;
    }
    const int from = PointTimeBegin;
    int to = 0;
    bool endsHere = false;
    double hours = 0;
    if (PointTimeEnd < boundary) {
        to = PointTimeEnd;
        hours = GetDiffHourEx(from, to);
        endsHere = true;
        done = true;
    } else {
        to = boundary;
        hours = GetDiffHourEx(from, to);
        // Hands the rest of the span to the next tier. An end exactly on the boundary also comes
        // here; the next tier then adds a stretch of zero length.
        PointTimeBegin = boundary;
    }
    const double charge = hours * Price;
    if (charge != 0) {
        if (!Remark.isEmpty())
            Remark += QChar(13);
        Remark += QStringLiteral("[开始:") + FormatSeconds(from) + QStringLiteral(" 结束:") + FormatSeconds(to) +
                  (endsHere ? QStringLiteral("(") : QStringLiteral("(：")) + Vb::NumToText(hours) +
                  QLatin1Char('*') + Vb::NumToText(Price) + QLatin1Char('=') + Vb::NumToText(charge) +
                  QStringLiteral(")]");
    }
    return charge;
}

// Covers one day only, in seconds from midnight with 86400 as its end. The tiers must run in
// ascending order. With PointTimeA at 08:00 and PointTimeB at 18:00, 07:00 to 10:00 costs one hour
// at Price0 and two at Price1.
double clsRate::CalcDayRatePrice(int startSeconds, int endSeconds)
{
    PointTimeBegin = startSeconds;
    PointTimeEnd = endSeconds;
    const std::pair<int, double> tiers[] = {
        {PointTimeA, Price0}, {PointTimeB, Price1}, {PointTimeC, Price2}, {86400, Price3}};
    double sum = 0;
    bool done = false;
    for (const auto &[boundary, price] : tiers) {
        Price = price;
        sum += CalcRateTier(boundary, done);
        if (done)
            break;
    }
    return sum;
}

// Splits the stay at each midnight because the tiers start afresh every day: 1 May 22:00 to 3 May
// 02:00 is 22:00-24:00, one full day and 00:00-02:00. Remark is cleared only here, so it collects
// the steps of all days. It stays on the rate object until the next call, so read it before
// pricing another line.
double clsRate::GetSumPrice(const QDateTime &begin, const QDateTime &end)
{
    Remark.clear();
    if (begin.date() >= end.date())
        return CalcDayRatePrice(SecondsOfDay(begin), SecondsOfDay(end));
    double sum = CalcDayRatePrice(SecondsOfDay(begin), 86400);
    for (QDate d = begin.date().addDays(1); d < end.date(); d = d.addDays(1))
        sum += CalcDayRatePrice(0, 86400);
    sum += CalcDayRatePrice(0, SecondsOfDay(end));
    return sum;
}

// Loads once; later calls return at once until ResetRateList empties the cache. A failed query
// leaves the cache empty, so the next call tries again.
bool InitRateList(DbAdo &db)
{
    auto &cache = Cache();
    if (!cache.empty())
        return true;
    const QString sql = QStringLiteral("Select * From YL_RateList Order By OrderNo");
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        WriteErrLog(kModule, QStringLiteral("InitRateList"), sql, db.LastError());
        return false;
    }
    // Added only after the query has succeeded, since a cache holding just this entry would count
    // as loaded.
    auto def = std::make_shared<clsRate>();
    def->name = QStringLiteral("缺省计费");
    cache.push_back(def);
    for (; !rs->Eof(); rs->MoveNext()) {
        auto r = std::make_shared<clsRate>();
        auto num = [&](const char *f) { return Vb::Val(rs->Fields(QString::fromLatin1(f)).Text()); };
        r->ID = int(num("ID"));
        r->Code = rs->Fields(QStringLiteral("Code")).Text();
        r->name = rs->Fields(QStringLiteral("Name")).Text();
        r->JFUnit = int(num("JFUnit"));
        r->JFPiece = int(num("JFPiece"));
        r->Price0 = num("Price0");
        r->Price1 = num("Price1");
        r->Price2 = num("Price2");
        r->Price3 = num("Price3");
        r->PointTimeA = GetTimeSeconds(rs->Fields(QStringLiteral("PointTimeA")).Text());
        r->PointTimeB = GetTimeSeconds(rs->Fields(QStringLiteral("PointTimeB")).Text());
        r->PointTimeC = GetTimeSeconds(rs->Fields(QStringLiteral("PointTimeC")).Text());
        if (r->ID == 0)
            continue;  // 0 is the built-in default
        cache.push_back(r);
    }
    return true;
}

const std::vector<clsRatePtr> &RateList() { return Cache(); }

// Returns the cached object itself, not a copy, and null for an unknown ID. If an ID occurs twice,
// the first by OrderNo wins.
clsRatePtr RateByID(int id)
{
    for (const clsRatePtr &r : Cache())
        if (r->ID == id)
            return r;
    return nullptr;
}

void ResetRateList() { Cache().clear(); }

int TimedUnitMinutes()
{
    const int m = gRun().HourMinutes;
    return m < 1 ? 60 : m;
}

namespace
{
// Runs fn over the selected lines of a bill inside one transaction; a failed statement
// rolls everything back so that a bill never shows half of a recomputation.
template <typename Fn>
bool RecomputeLines(DbAdo &db, const QString &billCode, const QString &sql, QString *error, Fn fn)
{
    // Every failure leaves through here: the raw text goes to the log, the user's wording to
    // error, which may be null. Returning without Commit is what abandons the transaction.
    auto fail = [&](const QString &text) {
        WriteErrLog(kModule, QStringLiteral("UpdateHotelPrice"), sql, text);
        if (error)
            *error = UserDbMessage(text);
        return false;
    };
    if (billCode.isEmpty())
        return fail(QStringLiteral("没有账单号"));
    DbTransaction tx(db);
    if (!tx.IsActive())
        return fail(db.LastError());
    RecordsetPtr rs = db.OpenRecordsetParams(sql, {billCode});
    if (!rs)
        return fail(db.LastError());
    // A false from fn abandons the whole bill, so a line that is merely to be skipped must return
    // true. A bill without matching lines succeeds.
    for (; !rs->Eof(); rs->MoveNext()) {
        QString why;
        if (!fn(*rs, why))
            return fail(why);
    }
    if (!tx.Commit())
        return fail(db.LastError());
    return true;
}

bool StartOf(Recordset &rs, QDateTime &start)
{
    bool ok = false;
    start = Vb::CDate(rs.Fields(QStringLiteral("XFDate")).Value(), &ok);
    return ok;
}
}

// False means there is no fee to store, and the callers then leave the line as it is; it does not
// fail the bill. A nonzero RateType takes precedence over HourJF.
bool RoomLineFeeAt(Recordset &rs, const QDateTime &now, const JFOptions &o, TimedLineFee &fee)
{
    fee = TimedLineFee();
    const int id = int(Vb::Val(rs.Fields(QStringLiteral("ID")).Text()));
    const int hourJF = int(Vb::Val(rs.Fields(QStringLiteral("HourJF")).Text()));
    const int rateType = int(Vb::Val(rs.Fields(QStringLiteral("RateType")).Text()));
    const double price = Vb::Val(rs.Fields(QStringLiteral("Price")).Text());
    QDateTime start;
    if (hourJF == 0 && rateType == 0) {
        if (!StartOf(rs, start)) {
            WriteErrLog(kModule, QStringLiteral("UpdateHotelPrice"), QString::number(id), QStringLiteral("XFDate不是日期"));
            return false;  // the line keeps its last values
        }
        const double days = DayRuleDays(start, now, o);
        fee.Columns = {QStringLiteral("Amount"), QStringLiteral("SumP")};
        fee.Values = {days, Money::Round(days * price)};
        return true;
    }
    if (hourJF != 1 && rateType == 0)
        return false;  // neither by day nor by hour: left alone
    if (!StartOf(rs, start))
        return false;
    const double hours = GetDiffHour(start, now, o.HourGrace());
    double unit = price;
    double sum = 0;
    QString remark;
    if (rateType != 0) {
        clsRatePtr rate = RateByID(rateType);
        if (!rate) {
            WriteErrLog(kModule, QStringLiteral("UpdateHotelPrice"), QString::number(rateType), QStringLiteral("计费方式不存在"));
            return false;
        }
        // The total comes from the rate table and never from the stored Price, so overwriting
        // Price below does not influence the next recomputation.
        sum = Money::Round(rate->GetSumPrice(start, now));
        // An average for display: a sum of 100 over 3 hours gives 33.33, while SumP keeps 100 and
        // not 99.99.
        unit = Money::Round(sum / hours, 2);
        remark = rate->Remark;
    } else
        sum = Money::Round(unit * hours);
    fee.Columns = {QStringLiteral("Amount"), QStringLiteral("OriginPrice"), QStringLiteral("CJPrice"),
                   QStringLiteral("Price"), QStringLiteral("SumP"), QStringLiteral("Remark")};
    fee.Values = {hours, unit, unit, unit, sum, remark};
    return true;
}

// Charges started units at the line's own Price, which is not written back. The empty Remark
// replaces whatever the line had.
bool ServiceLineFeeAt(Recordset &rs, const QDateTime &now, const JFOptions &o, int unitMinutes, TimedLineFee &fee)
{
    fee = TimedLineFee();
    QDateTime start;
    if (!StartOf(rs, start)) {
        WriteErrLog(kModule, QStringLiteral("UpdateHotelPrice"), rs.Fields(QStringLiteral("ID")).Text(),
                    QStringLiteral("XFDate不是日期"));
        return false;
    }
    const int units = TimedUnits(start, now, unitMinutes, o.HourGrace(), o.MinUnits());
    const double price = Vb::Val(rs.Fields(QStringLiteral("Price")).Text());
    fee.Columns = {QStringLiteral("Amount"), QStringLiteral("SumP"), QStringLiteral("Remark")};
    fee.Values = {units, Money::Round(price * units), QString()};
    return true;
}

// Gives "Amount=?, SumP=?" in the order of Columns, so Values must be filled in that same order.
QString TimedLineFee::SetList() const
{
    QStringList parts;
    for (const QString &c : Columns)
        parts << c + QStringLiteral("=?");
    return parts.join(QStringLiteral(", "));
}

namespace
{
// Stores a running line's fee as of now; a line stopped meanwhile keeps what it has.
bool StoreRunningFee(DbAdo &db, Recordset &rs, const TimedLineFee &fee, QString &why)
{
    QVariantList values = fee.Values;
    // The ID goes last because its placeholder follows those of the Set list.
    values << int(Vb::Val(rs.Fields(QStringLiteral("ID")).Text()));
    if (!db.ExecuteSqlParams(QStringLiteral("Update Hotel_XFMX Set ") + fee.SetList() +
                                 QStringLiteral(" Where ID=? And Coalesce(StopJS,0)<>1"),
                             values)) {
        why = db.LastError();
        return false;
    }
    return true;
}
}  // namespace

bool UpdateHotelPrice(DbAdo &db, const QString &billCode, const JFOptions &o, QString *error)
{
    // Taken once, so all lines of the bill are charged up to the same moment.
    const QDateTime now = Clock::Now();
    const QString sql = QStringLiteral(
        "Select ID, CLCode, XFDate, HourJF, RateType, Price From Hotel_XFMX "
        "Where BillCode=? And IsRoom=1 And Coalesce(StopJS,0)<>1 Order By ID");
    return RecomputeLines(db, billCode, sql, error, [&](Recordset &rs, QString &why) {
        // Only this line: a stopped line or an hour line of the same place keeps its own.
        TimedLineFee fee;
        // Without a fee the line counts as done and nothing is written; only a failed store
        // reports an error.
        return !RoomLineFeeAt(rs, now, o, fee) || StoreRunningFee(db, rs, fee, why);
    });
}

// Same course as UpdateHotelPrice, for lines with MtlType 1. A unitMinutes below 1 is counted as
// 60 by TimedUnits.
bool UpdateTimedPrice(DbAdo &db, const QString &billCode, const JFOptions &o, int unitMinutes, QString *error)
{
    const QDateTime now = Clock::Now();
    const QString sql = QStringLiteral("Select ID, XFDate, Price From Hotel_XFMX "
                                       "Where BillCode=? And MtlType=1 And Coalesce(StopJS,0)<>1 Order By ID");
    return RecomputeLines(db, billCode, sql, error, [&](Recordset &rs, QString &why) {
        TimedLineFee fee;
        return !ServiceLineFeeAt(rs, now, o, unitMinutes, fee) || StoreRunningFee(db, rs, fee, why);
    });
}
