/*
 * Counts one equipment's figure for a month from its repair, lending, use and running records,
 * stores it in the month row and carries it into the quarter and year rows. CalcEquipTJByID drives
 * the chain: Count reads the records, EnsureMonthRow and an update store the figure, Sum rolls it
 * up, and Days recomputes the columns that depend on it, rolling up each through Derive. The order
 * matters because Sum totals the stored month rows, so a month value has to be written before it
 * is summed. The helpers share one Run, which turns the steps after a failed statement into
 * no-ops. CalcEquipTJ prepares a month for the whole register with the same helpers.
 */
#include "mdlEquipStat.h"

#include "DbAdo.h"
#include "VbRuntime.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlParmSet.h"
#include "mdlSystemFunc.h"

#include <QHash>

namespace
{
// These texts are compared with ZCIOType exactly as stored, so they have to match the movement
// type written in the lending records.
const QString kLent = QStringLiteral("借出");
const QString kBack = QStringLiteral("还入");

// The stored column of a key; empty for a key that counts nothing. Column names never come
// from the caller's text.
QString ColumnOfKey(const QString &key)
{
    // Keys are lower case because the lookup lowers its argument. A column listed here is also
    // written by Sum under the same name in Equip_TJS and Equip_TJY, and with a digit appended (1
    // to 3 for months, 1 to 4 for quarters), so a new entry needs those columns too.
    static const QHash<QString, QString> cols = {
        {QStringLiteral("whdays"), QStringLiteral("WHDays")},     {QStringLiteral("ckdays"), QStringLiteral("CKDays")},
        {QStringLiteral("sydays"), QStringLiteral("SYDays")},     {QStringLiteral("yzhours"), QStringLiteral("yzhours")},
        {QStringLiteral("xclydays"), QStringLiteral("xclydays")}, {QStringLiteral("xcgzdays"), QStringLiteral("XCGZDays")},
        {QStringLiteral("xcwhdays"), QStringLiteral("XCWHDays")}, {QStringLiteral("lydays"), QStringLiteral("LYDays")},
    };
    return cols.value(key.toLower());
}

// The bounds of one month. The constructor needs a month from 1 to 12; callers check that first,
// since an invalid date would make all three bounds invalid.
struct Month
{
    // Keep these three in this order: members are initialized as declared, and next is computed
    // from start, last from next.
    QDateTime start;  // first day 00:00
    QDateTime next;   // first day of the next month 00:00
    QDateTime last;   // last day 00:00
    Month(int year, int month)
        : start(QDate(year, month, 1), QTime(0, 0)), next(start.addMonths(1)), last(next.addDays(-1))
    {
    }
    // The interval clipped to the month.
    int Days(QDateTime s, QDateTime e) const
    {
        // An open end or one past the month becomes the last day, which still counts in full
        // because only dates are compared. For March, 28 March to 3 April becomes 28 to 31 March,
        // 4 days.
        if (!e.isValid() || e >= next)
            e = last;
        // A missing start is taken as running since before the month. An interval that ended
        // before the month now has its end before its start and counts 0.
        if (!s.isValid() || s < start)
            s = start;
        return EquipDayCount(s, e);
    }
};

// Statements of one procedure: the first failure is kept and every later step is skipped.
class Run
{
public:
    explicit Run(DbAdo &db) : m_db(db) {}
    bool Ok() const { return m_ok; }
    QString Error() const { return m_error; }

    // Returns null after an earlier failure as well as after its own, so callers test the pointer
    // before reading.
    RecordsetPtr Query(const QString &sql, const QVariantList &p)
    {
        if (!m_ok)
            return nullptr;
        RecordsetPtr rs = m_db.OpenRecordsetParams(sql, p);
        if (!rs)
            Fail();
        return rs;
    }
    // Gives 0 for no row and for a failure alike; only Ok() tells the two apart.
    double Number(const QString &sql, const QVariantList &p, int field = 0)
    {
        RecordsetPtr rs = Query(sql, p);
        return rs && !rs->Eof() ? Vb::Val(rs->Fields(field).Text()) : 0;
    }
    void Exec(const QString &sql, const QVariantList &p)
    {
        if (m_ok && !m_db.ExecuteSqlParams(sql, p))
            Fail();
    }
    // The 0 returned on failure does no harm in an insert, because Exec then skips the statement.
    int NewID(const QString &table)
    {
        if (!m_ok)
            return 0;
        bool ok = false;
        const int id = GetNewID(m_db, table, QString(), &ok);
        if (!ok)
            Fail();
        return id;
    }
    DbAdo &Db() { return m_db; }

private:
    void Fail()
    {
        // Reached only while m_ok is still true, since each caller tests it first; that is how the
        // first error text survives. The text is copied at once, before another statement can
        // replace it.
        m_ok = false;
        m_error = m_db.LastError();
    }
    DbAdo &m_db;
    bool m_ok = true;
    QString m_error;
};

// Starts with a space so that it can be appended directly. Its values are bound as equipment,
// year, month, after any values of the Set part.
const QString kWhereMonth = QStringLiteral(" Where ObjID=? And TJYear=? And TJMonth=?");

// Reads a stored month column back. Derive needs this because the database evaluates the
// expression, so the result is not known here. The column name becomes part of the SQL text and
// must come from the code.
double MonthValue(Run &run, int objId, int year, int month, const QString &col)
{
    return run.Number(QStringLiteral("Select ") + col + QStringLiteral(" From Equip_TJD") + kWhereMonth,
                      {objId, year, month});
}

// TJSeason is what the quarter total in Sum selects by, so it has to agree with the season passed
// to Sum.
void AddMonthRow(Run &run, int id, int objId, int year, int month, const EquipBaseDays &base)
{
    run.Exec(QStringLiteral("Insert Into Equip_TJD (ID, ObjID, TJYear, TJMonth, TJSeason, TJDate, ZDDays, WHDays, "
                            "LYDays) Values (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
             {id, objId, year, month, MonthToSeason(month), Month(year, month).start, base.Scheduled(year, month),
              base.Intact(year, month)});
}

// Adds the row only when the query succeeded and found none; a failed query must not be taken for
// a missing row.
void EnsureMonthRow(Run &run, int objId, int year, int month, const EquipBaseDays &base)
{
    RecordsetPtr rs = run.Query(QStringLiteral("Select ID From Equip_TJD") + kWhereMonth, {objId, year, month});
    if (rs && rs->Eof())
        AddMonthRow(run, run.NewID(QStringLiteral("Equip_TJD")), objId, year, month, base);
}

// Totals are recomputed from all month rows of the quarter and year instead of being adjusted by a
// difference, so repeating the call does not count anything twice. The month value itself goes
// only into the quarter's column for that month.
void Sum(Run &run, int objId, int year, int season, int month, double monthValue, const QString &col)
{
    // Season 0 stands for a month outside 1 to 12, which has no quarter row to fill.
    if (season < 1)
        return;
    // The quarter row.
    RecordsetPtr q = run.Query(QStringLiteral("Select Sum(ZDDays), Sum(WHDays), Sum(") + col +
                                   QStringLiteral(") From Equip_TJD Where ObjID=? And TJYear=? And TJSeason=?"),
                               {objId, year, season});
    if (!q)
        return;
    const bool any = !q->Eof();
    const double qZD = any ? Vb::Round(Vb::Val(q->Fields(0).Text())) : 0;
    const double qWH = any ? Vb::Round(Vb::Val(q->Fields(1).Text())) : 0;
    const double qC = any ? Vb::Val(q->Fields(2).Text()) : 0;
    const QString whereQ = QStringLiteral(" Where ObjID=? And TJYear=? And TJSeason=?");
    RecordsetPtr qr = run.Query(QStringLiteral("Select ID From Equip_TJS") + whereQ, {objId, year, season});
    // The date of a new quarter row is its first month: season 2 gives 2 * 3 - 2 = 4, so 1 April.
    if (qr && qr->Eof())
        run.Exec(QStringLiteral("Insert Into Equip_TJS (ID, ObjID, TJYear, TJSeason, TJDate, ZDDays, WHDays) "
                                "Values (?, ?, ?, ?, ?, ?, ?)"),
                 {run.NewID(QStringLiteral("Equip_TJS")), objId, year, season,
                  Month(year, season * 3 - 2).start, qZD, qWH});
    // Position of the month in its quarter, used as the column suffix: month 5 gives 2, month 6
    // has remainder 0 and gives 3.
    const int k = month % 3 == 0 ? 3 : month % 3;
    run.Exec(QStringLiteral("Update Equip_TJS Set ") + col + QStringLiteral("=?, ") + col + QString::number(k) +
                 QStringLiteral("=?") + whereQ,
             {qC, monthValue, objId, year, season});
    // Runs after the update above because col may itself be WHDays; the rounded total is then the
    // one that stays.
    run.Exec(QStringLiteral("Update Equip_TJS Set ZDDays=?, WHDays=?") + whereQ, {qZD, qWH, objId, year, season});

    // The year row.
    RecordsetPtr y = run.Query(QStringLiteral("Select Sum(ZDDays), Sum(WHDays), Sum(") + col +
                                   QStringLiteral(") From Equip_TJD Where ObjID=? And TJYear=?"),
                               {objId, year});
    if (!y)
        return;
    const bool anyY = !y->Eof();
    const double yZD = anyY ? Vb::Round(Vb::Val(y->Fields(0).Text())) : 0;
    const double yWH = anyY ? Vb::Round(Vb::Val(y->Fields(1).Text())) : 0;
    const double yC = anyY ? Vb::Round(Vb::Val(y->Fields(2).Text())) : 0;
    const QString whereY = QStringLiteral(" Where ObjID=? And TJYear=?");
    RecordsetPtr yr = run.Query(QStringLiteral("Select ID From Equip_TJY") + whereY, {objId, year});
    if (yr && yr->Eof())
        run.Exec(QStringLiteral("Insert Into Equip_TJY (ID, ObjID, TJYear) Values (?, ?, ?)"),
                 {run.NewID(QStringLiteral("Equip_TJY")), objId, year});
    // The year row keeps the year total in the column and the quarter's total in the column with
    // the season's digit, so for season 2 qC goes into the one ending in 2.
    run.Exec(QStringLiteral("Update Equip_TJY Set ") + col + QStringLiteral("=?, ") + col + QString::number(season) +
                 QStringLiteral("=?") + whereY,
             {yC, qC, objId, year});
    run.Exec(QStringLiteral("Update Equip_TJY Set ZDDays=?, WHDays=?") + whereY, {yZD, yWH, objId, year});
}

// Sets a derived column by an expression over the month row and rolls it up.
void Derive(Run &run, int objId, int year, int season, int month, const QString &col, const QString &expr,
            const QVariantList &exprParams = {})
{
    // Placeholders are bound by position, so the values of the expression come before those of the
    // Where part.
    run.Exec(QStringLiteral("Update Equip_TJD Set ") + col + QStringLiteral("=") + expr + kWhereMonth,
             exprParams + QVariantList{objId, year, month});
    Sum(run, objId, year, season, month, MonthValue(run, objId, year, month, col), col);
}

// Recomputes what depends on the key's column; keys without dependents change nothing. The month
// row must already hold the new CKDays or SYDays, as the expressions read them from there.
void Days(Run &run, int objId, int year, int season, int month, const QString &key, double input)
{
    const QString k = key.toLower();
    const QString ly = QStringLiteral("LYDays"), xcwh = QStringLiteral("XCWHDays");
    if (k == QLatin1String("whdays")) {
        // XCGZDays is written first because the next step subtracts it: with CKDays 20 and an
        // input of 4, XCWHDays becomes 16.
        Derive(run, objId, year, season, month, QStringLiteral("XCGZDays"), QStringLiteral("?"),
               {Vb::Round(input)});
        Derive(run, objId, year, season, month, xcwh, QStringLiteral("CKDays-XCGZDays"));
    } else if (k == QLatin1String("sydays")) {
        Derive(run, objId, year, season, month, ly, QStringLiteral("CKDays+SYDays"));
    } else if (k == QLatin1String("ckdays")) {
        Derive(run, objId, year, season, month, ly, QStringLiteral("CKDays+SYDays"));
        Derive(run, objId, year, season, month, xcwh, QStringLiteral("CKDays-XCGZDays"));
    }
}

// Counts the figure of a key; *fault gets the on-site fault days of "whdays".
double Count(Run &run, const QString &k, int objId, const Month &m, int leaveOut, const EquipBaseDays &base,
             double *fault)
{
    double figure = 0;
    if (k == QLatin1String("whdays")) {
        // Takes jobs that overlap the month, not just those starting in it; Days then clips each
        // one. Jobs of type "保养" do not reduce the intact days.
        RecordsetPtr rs = run.Query(QStringLiteral("Select WXDate, WXEndDate From Equip_WX Where WXType<>'保养' And "
                                                   "ObjID=? And WXEndDate>=? And WXDate<? Order By WXDate, ID"),
                                    {objId, m.start, m.next});
        int repair = 0;
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const QDateTime s = rs->Value(0).toDateTime();
            const int d = m.Days(s, rs->Value(1).toDateTime());
            repair += d;
            // A job running since before the month is judged by the lending state at the month's
            // start, others by the state at their own start.
            if (GetSBIOState(run.Db(), objId, s < m.start ? m.start : s) == kLent)
                *fault += d;
        }
        figure = base.Intact(m.start.date().year(), m.start.date().month()) - repair;
    } else if (k == QLatin1String("ckdays")) {
        RecordsetPtr rs = run.Query(QStringLiteral("Select BillDate, ZCIOType From v_Equip_IOD Where ObjID=? And "
                                                   "BillDate>=? And BillDate<? Order By BillDate, ID"),
                                    {objId, m.start, m.next});
        if (!rs)
            return 0;
        // Begins at the month's start so that a return with no lend-out before it in the month
        // counts from day 1. In March, a return on the 10th gives 10 days, and a new lend-out on
        // the 20th adds 12 up to the 31st, 22 in total.
        QDateTime from = m.start;
        // Without a movement in the month, the state carried into it decides between the whole
        // month and 0.
        QString lastType = rs->Eof() ? GetSBIOState(run.Db(), objId, m.start) : QString();
        for (; !rs->Eof(); rs->MoveNext()) {
            lastType = rs->Value(1).toString();
            const QDateTime d = rs->Value(0).toDateTime();
            if (lastType == kLent)
                from = d;
            else if (lastType == kBack)
                figure += m.Days(from, d);
        }
        // Still lent after the last movement, so the days up to the month's end are added.
        if (lastType == kLent)
            figure += m.Days(from, m.last);
        // With a fixed base, lending days cannot exceed the scheduled days: 31 days lent against a
        // base of 22 count as 22.
        if (!base.UseZRDaysLY && figure > base.ZDDays)
            figure = base.ZDDays;
    } else if (k == QLatin1String("sydays")) {
        RecordsetPtr rs = run.Query(QStringLiteral("Select SYBeginDate, SYEndDate From v_Equip_SYD Where ObjID=? And "
                                                   "SYEndDate>=? And SYBeginDate<? Order By SYBeginDate, ID"),
                                    {objId, m.start, m.next});
        for (; rs && !rs->Eof(); rs->MoveNext())
            figure += m.Days(rs->Value(0).toDateTime(), rs->Value(1).toDateTime());
    } else if (k == QLatin1String("yzhours")) {
        figure = Vb::Round(run.Number(QStringLiteral("Select Sum(Period) From Equip_YX Where ObjID=? And DateN>=? And "
                                                     "DateN<?"),
                                      {objId, m.start, m.next}));
    } else if (k == QLatin1String("ljyzhours")) {
        // Not limited to the month. The record with the ID leaveOut is excluded from the sum.
        figure = Vb::Round(
            run.Number(QStringLiteral("Select Sum(Period) From Equip_YX Where ID<>? And ObjID=?"), {leaveOut, objId}));
    } else if (k == QLatin1String("xclydays")) {
        // Records are placed in the month by DateL here, whereas the running hours go by DateN.
        figure = run.Number(QStringLiteral("Select Count(*) From Equip_YX Where ObjID=? And DateL>=? And DateL<?"),
                            {objId, m.start, m.next});
    }
    return figure;
}

void LogFailure(const QString &error)
{
    WriteErrLog(QStringLiteral("mdlRpt"), QStringLiteral("CalcEquipTJ"), QString(), error);
}
}  // namespace

int EquipBaseDays::Scheduled(int year, int month) const
{
    return UseZRDaysLY ? GetDaysOfMonth(year, month) : ZDDays;
}

int EquipBaseDays::Intact(int year, int month) const
{
    return UseZRDaysWH ? GetDaysOfMonth(year, month) : WHDays;
}

// The natural-day switches are on only when the option is exactly 1; any other value keeps the
// fixed day counts.
EquipBaseDays EquipBaseDaysFromParms()
{
    const ParmSetValues &p = gParmSet();
    EquipBaseDays b;
    b.ZDDays = p.ZDDays;
    b.WHDays = p.WHDays;
    b.UseZRDaysLY = p.UseZRDaysLY == 1;
    b.UseZRDaysWH = p.UseZRDaysWH == 1;
    return b;
}

int MonthToSeason(int month)
{
    // Integer division does the grouping: month 3 gives 5 / 3 = 1, month 4 gives 6 / 3 = 2.
    return month >= 1 && month <= 12 ? (month + 2) / 3 : 0;
}

// The time of day plays no part: 28 March 23:00 to 29 March 01:00 counts 2 days. An invalid date
// on either side gives 0.
int EquipDayCount(const QDateTime &s, const QDateTime &e)
{
    if (!s.isValid() || !e.isValid())
        return 0;
    const qint64 d = s.date().daysTo(e.date());
    return d < 0 ? 0 : int(d + 1);
}

QString GetSBIOState(DbAdo &db, int objId, const QDateTime &at)
{
    // Among records with the same BillDate the highest ID is taken as the newest.
    RecordsetPtr rs = db.OpenRecordsetParams(QStringLiteral("Select ZCIOType From v_Equip_IOD Where ObjID=? And "
                                                            "BillDate<=? Order By BillDate Desc, ID Desc"),
                                             {objId, at});
    return rs && !rs->Eof() ? rs->Value(0).toString() : kBack;
}

double CalcEquipTJByID(DbAdo &db, const QString &key, int objId, int year, int month, int leaveOut,
                       const EquipBaseDays &base, bool *ok)
{
    if (ok)
        *ok = true;
    // Count compares with lower-case literals, so the key is lowered once here.
    const QString k = key.toLower();
    if (month < 1 || month > 12) {
        if (ok)
            *ok = false;
        return 0;
    }
    const Month m(year, month);
    Run run(db);
    // Opened before counting, so that the month, quarter and year rows change together or not at
    // all.
    DbTransaction tx(db);
    double fault = 0;
    const double figure = Count(run, k, objId, m, leaveOut, base, &fault);
    const QString col = ColumnOfKey(k);
    // "ljyzhours" has no month column; its figure is only returned.
    if (k != QLatin1String("ljyzhours") && !col.isEmpty()) {
        const int season = MonthToSeason(month);
        // Has to precede the update, which would change nothing if the month row did not exist.
        EnsureMonthRow(run, objId, year, month, base);
        run.Exec(QStringLiteral("Update Equip_TJD Set ") + col + QStringLiteral("=?") + kWhereMonth,
                 {figure, objId, year, month});
        Sum(run, objId, year, season, month, figure, col);
        Days(run, objId, year, season, month, k, k == QLatin1String("whdays") ? fault : 0);
    }
    // Commit is tried only when no step failed. The error comes from Run for a failed step and
    // from the connection for a failed commit.
    if (!run.Ok() || !tx.Commit()) {
        LogFailure(run.Ok() ? db.LastError() : run.Error());
        if (ok)
            *ok = false;
    }
    // The figure is returned even after a failure, so callers that need it stored must check *ok.
    return figure;
}

double CalcEquipTJByID(DbAdo &db, const QString &key, int objId, int year, int month, int leaveOut, bool *ok)
{
    return CalcEquipTJByID(db, key, objId, year, month, leaveOut, EquipBaseDaysFromParms(), ok);
}

// Opens no transaction and creates no month row: the row has to exist, and a caller that wants all
// or nothing supplies the transaction. Season must be the quarter of month, since the two together
// choose the rows and columns written.
bool UpdateEquipTJDays(DbAdo &db, int objId, int year, int season, int month, const QString &key, double input)
{
    Run run(db);
    Days(run, objId, year, season, month, key, input);
    return run.Ok();
}

// Accepts only names known to ColumnOfKey and returns false for others without touching the
// database. The month row should already hold monthValue, because the totals are read from the
// stored rows.
bool CalcEquipTJSum(DbAdo &db, int objId, int year, int season, int month, double monthValue, const QString &column)
{
    const QString col = ColumnOfKey(column);
    if (col.isEmpty())
        return false;
    Run run(db);
    Sum(run, objId, year, season, month, monthValue, col);
    return run.Ok();
}

bool CalcEquipTJ(DbAdo &db, int year, int month, const QString &condition, const EquipBaseDays &base,
                 const std::function<void(int)> &progress)
{
    Q_UNUSED(condition);  // every equipment of the register is prepared, not those taken off it
    if (month < 1 || month > 12)
        return false;
    const int season = MonthToSeason(month);
    Run run(db);
    DbTransaction tx(db);
    // Fetched once and counted up for each missing row. Sum and Days add rows only to the quarter
    // and year tables, so nothing else in the loop uses up these numbers.
    int nextId = run.NewID(QStringLiteral("Equip_TJD"));
    // The left join keeps equipment without a month row; its T.ID is null and reads as 0 below,
    // which marks the row as missing.
    RecordsetPtr rs = run.Query(QStringLiteral("Select M.ID, T.ID, T.WHDays From EquipMent M Left Join (Select ID, "
                                               "ObjID, WHDays From Equip_TJD Where TJYear=? And TJMonth=?) T On "
                                               "T.ObjID = M.ID Where M.DelFlag Is Null Or M.DelFlag=0 Order By M.ID"),
                                {year, month});
    const int n = rs ? rs->RecordCount() : 0;
    int done = 0;
    for (; run.Ok() && rs && !rs->Eof(); rs->MoveNext()) {
        const int objId = rs->Value(0).toInt();
        // An existing row keeps its stored intact days; only a new one starts from the base.
        double wh = rs->Value(2).toDouble();
        if (rs->Value(1).toInt() == 0) {
            AddMonthRow(run, nextId++, objId, year, month, base);
            wh = base.Intact(year, month);
        }
        if (progress && n > 0)
            progress(int(Vb::Round(done * 100.0 / n)));
        ++done;
        // Needs the month row added above, as it totals stored rows. The following call with 0
        // clears XCGZDays, which makes XCWHDays equal to CKDays.
        Sum(run, objId, year, season, month, wh, QStringLiteral("WHDays"));
        Days(run, objId, year, season, month, QStringLiteral("whdays"), 0);
    }
    if (!run.Ok() || !tx.Commit()) {
        LogFailure(run.Ok() ? db.LastError() : run.Error());
        return false;
    }
    return true;
}
