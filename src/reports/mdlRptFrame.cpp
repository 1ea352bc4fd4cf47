/*
 * Provides the common ground of the computed analyses: SQL text helpers, temporary work tables,
 * result loading, error keeping and the table that maps a grid type to its routine. RunAnalysis
 * looks the routine up, clears the old failure state and runs it with one RptArgs, which carries
 * inputs, result and failure. A routine built on a work table goes through RptRunWorkTable, which
 * creates and fills a table private to operator and session, runs the final query on it and loads
 * the grid. Helpers pass the error text up, and RptArgs::Fail keeps the first one.
 */
#include "mdlRptFrame.h"

#include "DbAdo.h"
#include "FlexGrid.h"
#include "MainWindowService.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGridLoad.h"
#include "mdlRptHotel.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>

// Routines of the computed analyses, one group per module.
// Stock.
#include "mdlRptStock.h"

// Goods movement, prices and money.
#include "mdlRptGoods.h"
#include "mdlRptMoney.h"

// Front desk, operators and printing.


void RptArgs::SetDays(const QDate &from, const QDate &to)
{
    periodStart = QDateTime(from, QTime(0, 0));
    // The end is the midnight after the last day, to be compared with "less than". January 1 to
    // January 31 gives January 1 00:00 up to February 1 00:00, so the whole last day counts.
    periodEnd = QDateTime(to.addDays(1), QTime(0, 0));
}

// Falls back to the global connection when the caller set none, so one of the two must exist.
// RunAnalysis checks this before it starts a routine.
DbAdo &RptArgs::Db() const
{
    return db ? *db : *gDbAdo;
}

// Counts up from 1 for the whole program run. The number becomes part of the work table name, so
// two windows of the same operator do not share a table; the atomic counter keeps it unique across
// threads.
int RptNewSession()
{
    static std::atomic<int> next{0};
    return ++next;
}

// The text ends in a blank so that SQL can be appended directly. RptKeyColumnList trims it away
// again.
QString RptKeyColumns(bool sizeColor)
{
    return sizeColor ? QStringLiteral("CLCode,Unit,CLName,XHType,Color,SizeEx,CodeEx ")
                     : QStringLiteral("CLCode,Unit,CLName,XHType,CodeEx ");
}

// Empty parts and surrounding blanks are dropped, so "CLCode, Unit, " yields CLCode and Unit. The
// other key helpers build on this list and keep its order.
QStringList RptKeyColumnList(const QString &keyColumns)
{
    QStringList out;
    for (const QString &part : keyColumns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

// With alias A, "CLCode,Unit" becomes "A.CLCode,A.Unit". An empty alias gives the plain names
// without blanks.
QString RptKeyColumnsOf(const QString &keyColumns, const QString &alias)
{
    QStringList cols = RptKeyColumnList(keyColumns);
    if (!alias.isEmpty()) {
        for (QString &c : cols)
            c = alias + QLatin1Char('.') + c;
    }
    return cols.join(QLatin1Char(','));
}

// On the server each column is wrapped in Lower so that sorting ignores letter case, as the local
// file's collation does. The result is the column list alone, without the Order By words.
QString RptKeyOrder(const DbAdo &db, const QString &keyColumns)
{
    QStringList cols = RptKeyColumnList(keyColumns);
    if (db.DbKind() == DbAdo::KindServer)
        for (QString &c : cols)
            c = QStringLiteral("Lower(") + c + QLatin1Char(')');
    return cols.join(QLatin1Char(','));
}

// For "CLCode,Unit" with sides A and B this gives "A.CLCode=B.CLCode And A.Unit=B.Unit". Plain
// equality never matches nulls, so rows with a null key column do not join. An empty column list
// gives an empty text.
QString RptKeyJoin(const QString &keyColumns, const QString &left, const QString &right)
{
    QStringList parts;
    for (const QString &c : RptKeyColumnList(keyColumns))
        parts << left + QLatin1Char('.') + c + QLatin1Char('=') + right + QLatin1Char('.') + c;
    return parts.join(QStringLiteral(" And "));
}

// Makes a condition ready to append after an existing Where part; a blank condition adds nothing.
// "x=1" becomes " And x=1", while "and (x=1)" just gains a leading blank. The word must be
// followed by a blank or a parenthesis, so a column called Android is not mistaken for And.
QString RptNormalizeCondition(const QString &condition)
{
    const QString text = condition.trimmed();
    if (text.isEmpty())
        return QString();
    // The joining word is added only when the text does not begin with its own; the text
    // keeps its letter case, so quoted values still match as the user typed them.
    static const QRegularExpression leadingAnd(QStringLiteral("\\Aand(?=[\\s(])"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (leadingAnd.match(text).hasMatch())
        return QLatin1Char(' ') + text;
    return QStringLiteral(" And ") + text;
}

QString RptDateText(const QDateTime &dt)
{
    return SqlDate(dt);
}

// The start is included and the end is not, which fits the bounds SetDays produces. Neighbouring
// periods therefore neither overlap nor leave a gap.
QString RptPeriodClause(const QString &column, const QDateTime &start, const QDateTime &end)
{
    return QLatin1Char(' ') + column + QStringLiteral(" >= ") + RptDateText(start) + QStringLiteral(" And ")
        + column + QStringLiteral(" < ") + RptDateText(end) + QLatin1Char(' ');
}

// Selects everything earlier than the period. It meets RptPeriodClause exactly at the start, so a
// row falls into one clause or the other.
QString RptBeforeClause(const QString &column, const QDateTime &start)
{
    return QLatin1Char(' ') + column + QStringLiteral(" < ") + RptDateText(start) + QLatin1Char(' ');
}

namespace
{
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// The temporary copy's definition on the local file: the shared table's own CREATE text
// (so column types and the letter-case-blind collation come along) under the new name.
bool makeLocalCopy(DbAdo &db, const QString &base, const QString &name, QString *error)
{
    QSqlQuery q(db.Database());
    q.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"));
    q.addBindValue(base);
    if (!q.exec() || !q.next()) {
        // A failed query reports the driver's text, whereas a query that ran but found no row
        // reports the missing table.
        setError(error, q.lastError().isValid() && !q.lastError().text().trimmed().isEmpty()
                            ? q.lastError().text()
                            : QStringLiteral("表不存在：") + base);
        return false;
    }
    QString ddl = q.value(0).toString();
    // Matches the statement up to and including the opening parenthesis, with the table name bare
    // or in any of three quoting styles. The column definitions behind it are not touched.
    static const QRegularExpression head(
        QStringLiteral("\\A\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(?:\"[^\"]+\"|\\[[^\\]]+\\]|`[^`]+`|[A-Za-z0-9_]+)\\s*\\("),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(ddl);
    if (!m.hasMatch()) {
        setError(error, QStringLiteral("无法复制表结构：") + base);
        return false;
    }
    // For base T and new name T007_3, "CREATE TABLE T (ID ..." becomes "CREATE TEMP TABLE IF NOT
    // EXISTS T007_3 (ID ...". If the copy already exists it is kept with its rows, which is why
    // RptFillWorkTable empties it before use.
    ddl.replace(0, m.capturedLength(), QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + name + QStringLiteral(" ("));
    QSqlQuery make(db.Database());
    if (!make.exec(ddl)) {
        setError(error, make.lastError().text());
        return false;
    }
    return true;
}

// The server copies the structure itself: LIKE brings the columns and their not-null rules, and
// the extra clause their defaults. Indexes are not copied.
bool makeServerCopy(DbAdo &db, const QString &base, const QString &name, QString *error)
{
    QSqlQuery make(db.Database());
    if (!make.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ") + name + QStringLiteral(" (LIKE ") + base
                   + QStringLiteral(" INCLUDING DEFAULTS)"))) {
        setError(error, make.lastError().text());
        return false;
    }
    return true;
}
} // namespace

// Creates the private copy of a shared table, or finds the one from an earlier run, and returns
// its name. An empty name means failure with the reason in error. The copy may still hold old
// rows.
QString RptWorkTable(DbAdo &db, const QString &base, int session, QString *error)
{
    const QString checked = SqlCheckedName(base);
    if (checked.isEmpty()) {
        setError(error, QStringLiteral("表名无效：") + base);
        return QString();
    }
    if (!db.TableExists(checked)) {
        setError(error, QStringLiteral("表不存在：") + base);
        return QString();
    }
    // Base T, operator 7 and session 3 give "T007_3". The composed name is checked again because
    // it goes into SQL text unquoted.
    const QString name = SqlCheckedName(checked + Vb::Format(gRun().OperatorId, QStringLiteral("000"))
                                        + QStringLiteral("_") + QString::number(session));
    if (name.isEmpty()) {
        setError(error, QStringLiteral("表名无效：") + base);
        return QString();
    }
    const bool ok = db.DbKind() == DbAdo::KindServer ? makeServerCopy(db, checked, name, error)
                                                      : makeLocalCopy(db, checked, name, error);
    return ok ? name : QString();
}

bool RptEmptyWorkTable(DbAdo &db, const QString &table, QString *error)
{
    const QString name = SqlCheckedName(table);
    if (name.isEmpty()) {
        setError(error, QStringLiteral("表名无效：") + table);
        return false;
    }
    return RptExec(db, QStringLiteral("Delete * From ") + name, error);
}

// The error text is written on failure alone, so a successful statement does not erase an earlier
// message.
bool RptExec(DbAdo &db, const QString &sql, QString *error)
{
    if (db.ExecuteSql(sql, 600))
        return true;
    setError(error, db.LastError());
    return false;
}

// The name is fixed, so one connection can hold one stage at a time and RptStaged calls must not
// be nested.
QString RptStageTable()
{
    return QStringLiteral("tmp_RptStage");
}

// Stores the select's rows in the stage table, lets the callback read them and removes the table
// again. This suits a step that would otherwise read a table while changing it.
bool RptStaged(DbAdo &db, const QString &select, const std::function<bool()> &use, QString *error)
{
    if (!RptExec(db, QStringLiteral("Create Temp Table ") + RptStageTable() + QStringLiteral(" As ") + select, error))
        return false;
    const bool ok = use();
    // The drop stands before the && so that it runs even when the callback failed; a table left
    // behind would make the next Create fail. A failed drop also makes the whole step fail.
    return RptExec(db, QStringLiteral("Drop Table ") + RptStageTable(), error) && ok;
}

// Creates the table first, then empties and fills it inside one transaction, so a failed fill is
// never committed. The name is handed out as soon as it is known, even if a later step fails.
bool RptFillWorkTable(DbAdo &db, const QString &base, int session,
                      const std::function<bool(const QString &table)> &fill, QString *table, QString *error)
{
    const QString name = RptWorkTable(db, base, session, error);
    if (table)
        *table = name;
    if (name.isEmpty())
        return false;
    DbTransaction tx(db);
    if (!tx.IsActive()) {
        setError(error, db.LastError());
        return false;
    }
    if (!RptEmptyWorkTable(db, name, error))
        return false;
    if (!fill(name)) {
        // A reason given by the fill itself is kept; the connection's last error is used only when
        // there is none.
        if (error && error->isEmpty())
            *error = db.LastError();
        return false;
    }
    if (!tx.Commit()) {
        setError(error, db.LastError());
        return false;
    }
    return true;
}

bool RptLoadResult(RptArgs &a, DbAdo &db, const QString &sql, bool subTotal, bool total, QString *error)
{
    RecordsetPtr rs = db.OpenRecordset(sql);
    if (!rs) {
        setError(error, db.LastError());
        return false;
    }
    // The recordset is stored before the grid is loaded, so it is available to routines without a
    // grid and also after a loading error.
    a.result = rs;
    if (a.grid) {
        if (!LoadGridByRsSum(*a.grid, *rs, subTotal, total, true)) {
            setError(error, QStringLiteral("表格装载失败"));
            return false;
        }
    }
    // Loading the grid moves the cursor, so it is put back for whoever reads the result next.
    rs->MoveFirst();
    return true;
}

// Runs a whole work table analysis, from filling through the final query to the grid. On any
// failure it logs, marks the run failed and returns false, so the calling routine need not report
// again.
bool RptRunWorkTable(RptArgs &a, const QString &routine, const QString &base, const RptFill &fill,
                     const std::function<QString(const QString &table)> &finalSql, bool subTotal, bool total)
{
    DbAdo &db = a.Db();
    QString sql;
    QString error;
    QString table;
    // The fill receives sql and error by reference, so after a failure the log shows the statement
    // it last stored there. Once the fill succeeds, sql holds the final query instead.
    if (RptFillWorkTable(db, base, a.session, [&](const QString &t) { return fill(t, sql, error); }, &table, &error)) {
        sql = finalSql(table);
        if (RptLoadResult(a, db, sql, subTotal, total, &error))
            return true;
    }
    RptLogError(routine, sql, error);
    a.Fail(error);
    return false;
}

void RptLogError(const QString &routine, const QString &sql, const QString &error)
{
    WriteErrLog(QStringLiteral("mdlRpt"), routine, sql, error);
}

void RptArgs::Fail(const QString &why)
{
    // The first reason wins, since later failures are often consequences of it.
    if (!failed)
        error = why;
    failed = true;
}

namespace
{
// A routine that answers whether it ran: a refusal marks the run failed.
void Checked(RptArgs &a, bool ok, const QString &why = QString())
{
    // A routine that already called Fail keeps its own message, because the general text passed
    // here is then ignored.
    if (!ok)
        a.Fail(why.isEmpty() ? QStringLiteral("统计失败，详情已写入错误日志。") : why);
}
}  // namespace

const std::vector<RptGridRoutine> &RptGridRoutines()
{
    // Built once at first use. Several grid types share a routine and differ in its arguments, or
    // not at all, as 73 and 75 do. Routines that return nothing are listed without Checked and
    // must report failure through RptArgs themselves.
    static const std::vector<RptGridRoutine> rows = {
        // Stock.
        {73, [](RptArgs &a) { Checked(a, AnlyCKCJB(a, {})); }},
        {75, [](RptArgs &a) { Checked(a, AnlyCKCJB(a, {})); }},
        {74, [](RptArgs &a) { Checked(a, AnlyCKCJB(a, {true, 0, 0})); }},
        {76, [](RptArgs &a) { Checked(a, AnlyCKCJB(a, {false, 1, 0})); }},
        {420, [](RptArgs &a) { Checked(a, AnlyCKCJB(a, {false, 0, 1})); }},
        {423, [](RptArgs &a) { Checked(a, AnlyCKCJB(a, {false, 0, 2})); }},
        {65, [](RptArgs &a) { Checked(a, AnlyGXB(a)); }},
        {71, [](RptArgs &a) { Checked(a, AnlyCKKCJG(a)); }},

        // Goods movement, prices and money.
        {51, [](RptArgs &a) { AnlyIOPrice(1, a); }},
        {61, [](RptArgs &a) { AnlyIOPrice(-1, a); }},
        {52, [](RptArgs &a) { AnlyIOAmountByMonth(1, a); }},
        {62, [](RptArgs &a) { AnlyIOAmountByMonth(-1, a); }},
        {53, [](RptArgs &a) { AnlyIOAmountByPeriod(1, a); }},
        {63, [](RptArgs &a) { AnlyIOAmountByPeriod(-1, a); }},
        {519, [](RptArgs &a) { AnlyIOAmountByPeriod(-1, a); }},
        {64, AnlySalesByMonthInYear},
        {72, AnlyCKKCByMonth},
        {81, [](RptArgs &a) { AnlySFB(1, a); }},
        {82, [](RptArgs &a) { AnlySFB(-1, a); }},
        {83, [](RptArgs &a) { AnlyYSF(1, a); }},
        {84, [](RptArgs &a) { AnlyYSF(-1, a); }},
        {210, [](RptArgs &a) { AnlyIOMoneyType(1, a); }},
        {313, [](RptArgs &a) { AnlyIOMoneyType(-1, a); }},
        {405, [](RptArgs &a) { AnlyCJBMX(true, a); }},
        {413, [](RptArgs &a) { AnlyCJBMX(false, a); }},
        {415, [](RptArgs &a) { AnlyCJBMX(false, a); }},
        {505, AnlyBankIO},
        {5026, AnlyEmpty5026},
        {5035, AnlyEmpty5026},
        {5029, AnlyEmpty5029},

        // Front desk, operators and printing.
        {2146, [](RptArgs &a) { QString e; Checked(a, AnlyHotel(a, &e), e); }},
        {2147, [](RptArgs &a) { QString e; Checked(a, AnlyHotelPHB(a, &e), e); }},
        {21601, [](RptArgs &a) { QString e; Checked(a, AnlyHotelTakingsChart(a, &e), e); }},
        {2150, [](RptArgs &a) { QString e; Checked(a, AnlyHotelYear(a, &e), e); }},

    };
    return rows;
}

// Searches in table order, so if a grid type were listed twice the first row would win. An unknown
// type gives an empty routine, which callers must test.
RptRoutine RptFindRoutine(int gridType)
{
    for (const RptGridRoutine &row : RptGridRoutines()) {
        if (row.gridType == gridType)
            return row.routine;
    }
    return nullptr;
}

// The result tells whether a routine is registered for the grid type, not whether the analysis
// succeeded. What a routine reports as failure is in args.failed and args.error.
bool RunAnalysis(int gridType, RptArgs &args)
{
    const RptRoutine routine = RptFindRoutine(gridType);
    if (!routine)
        return false;
    if (!args.db && !gDbAdo) {
        RptLogError(QStringLiteral("RunAnalysis"), QString::number(gridType), QStringLiteral("没有打开的账套"));
        return true;
    }
    // Fail keeps the first reason it gets, so a reused RptArgs would otherwise go on showing the
    // message of its previous run.
    args.failed = false;
    args.error.clear();
    // Every change of the wait pointer to on needs its counterpart after the routine, so nothing
    // may return between the two calls.
    Progress::WaitPointer(true);
    routine(args);
    Progress::WaitPointer(false);
    return true;
}
