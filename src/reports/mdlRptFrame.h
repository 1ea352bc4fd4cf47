#pragma once
// What every computed analysis shares: the values the report window hands over, the work
// table of the calling window, the half-open period and its date text, the goods key
// columns, the condition text, loading the result into the grid and the dispatch by grid
// type.
//
// Work tables. An analysis collects its rows in a work table shaped like one of the shared
// Anly_ tables of the account set. The work table is a temporary table of the connection
// (so another workstation never sees it) named after the shared table, the operator and the
// calling window's session number (so two report windows of one program keep apart). It is
// emptied, filled and updated inside one transaction: nothing half-filled stays, and a
// failed emptying stops the analysis.
//
// Periods are half-open: a movement counts in [start, end), where end is the first instant
// after the period (the day after the last picked day). Dates reach SQL as the local
// dialect's #yyyy-MM-dd HH:mm:ss# literals, which the connection converts for its engine.
//
// Usage by a routine:
//   return RptRunWorkTable(a, "AnlyCKCJB", "Anly_CKCJB",
//       [&](const QString &t, QString &sql, QString &err) {
//           sql = "Insert Into " + t + " ... Group By " + keys;
//           return RptExec(a.Db(), sql, &err); },
//       [&](const QString &t) { return "Select * From " + t + " Order By " + keys; },
//       a.subTotal != 0, a.total != 0);

#include "Recordset.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <vector>

class DbAdo;
class FlexGrid;

// The values the report window hands to an analysis. A routine reads the ones its grid type
// uses and leaves the others alone.
struct RptArgs
{
    // The account connection; gDbAdo when null.
    DbAdo *db = nullptr;
    // The report grid, laid out for the grid type (InitGridByType) before the call; null
    // computes the result set only.
    FlexGrid *grid = nullptr;
    // Out: the result set the routine loaded into the grid (the report window prints from
    // it). Rows are held in memory, so it outlives the work table.
    RecordsetPtr result;

    // The period [periodStart, periodEnd). SetDays sets it from the two picked days.
    QDateTime periodStart;
    QDateTime periodEnd;
    // The year box's text and the chosen month or quarter of the period selector (its item
    // data: 1..12 or 1..4; 0 for none).
    QString yearText;
    int period = 0;
    // The period selector lists quarters ("季度") rather than months.
    bool periodQuarter = false;

    // The goods key columns (RptKeyColumns), the condition text (empty or clauses each
    // beginning with " And "), the date-kind condition text of the purchase-sales summary
    // and the stored query text of the money analyses.
    QString keyColumns;
    QString condition;
    QString dateCondition;
    QString storedQuery;

    // Options of the report window's check boxes, 0 or 1.
    int subTotal = 0;        // "显示小计"
    int total = 0;           // "显示总计" (the stored value for the purchase-sales summary)
    int sizeColor = 0;       // "按颜色尺寸统计"
    int hideZeroClosing = 0; // "不显示期末数量为0的商品"
    int hideNoMovement = 0;  // "本期发生额为0不显示"

    // The print-parameter dictionary of the report window; analyses that hand values to
    // the report template write them here (null: not wanted).
    QVariantMap *params = nullptr;

    // The calling window's session number (RptNewSession), keeping its work tables apart
    // from those of other windows of this program.
    int session = 0;

    // Out: the routine failed (its log line is written); error says why, in words the
    // report window shows.
    bool failed = false;
    QString error;
    // Marks the run failed; the first reason given is kept.
    void Fail(const QString &why);

    // Sets the period to [from 00:00, the day after to 00:00).
    void SetDays(const QDate &from, const QDate &to);
    // The connection the routine works on.
    DbAdo &Db() const;
};

// A session number for a window that runs analyses (1, 2, ...; 0 is the default session).
int RptNewSession();

// ---- goods key columns ----
// "CLCode,Unit,CLName,XHType,CodeEx " or, split by colour and size,
// "CLCode,Unit,CLName,XHType,Color,SizeEx,CodeEx " (each with its trailing blank, pasted
// behind "Select " and " Group By ").
QString RptKeyColumns(bool sizeColor);
// The column names of a key column text, trimmed, in order.
QStringList RptKeyColumnList(const QString &keyColumns);
// The key columns prefixed with an alias ("L.CLCode,L.Unit,..."); with an empty alias the
// trimmed names joined by commas.
QString RptKeyColumnsOf(const QString &keyColumns, const QString &alias);
// The key columns as an Order By list. On the server they are case-insensitive text, whose
// comparison folds the case of both sides at every step of a sort: ordering by the folded
// text, folded once a row, gives the same order in a fraction of the time.
QString RptKeyOrder(const DbAdo &db, const QString &keyColumns);
// A join condition over every key column: "A.CLCode=B.CLCode And A.Unit=B.Unit ...".
QString RptKeyJoin(const QString &keyColumns, const QString &left, const QString &right);

// ---- condition text ----
// Ready to append behind a Where clause: empty stays empty; otherwise the trimmed text with
// a blank in front when it begins with the word "And" (any case), else with " And " in
// front. The text's own letter case is kept (quoted values compare as typed).
QString RptNormalizeCondition(const QString &condition);

// ---- dates ----
// The local dialect's literal of an instant: #yyyy-MM-dd HH:mm:ss#.
QString RptDateText(const QDateTime &dt);
// " <column> >= #start# And <column> < #end#": the half-open period on a date column.
QString RptPeriodClause(const QString &column, const QDateTime &start, const QDateTime &end);
// " <column> < #start#": everything before the period (the opening figures).
QString RptBeforeClause(const QString &column, const QDateTime &start);

// ---- work tables ----
// The name of the calling session's work table for the shared table base (made as a
// temporary table of the connection when missing). Empty, with *error, when base is not a
// table of the account set or the table cannot be made.
QString RptWorkTable(DbAdo &db, const QString &base, int session, QString *error = nullptr);
// Deletes every row of the work table; false (with *error) when the delete failed.
bool RptEmptyWorkTable(DbAdo &db, const QString &table, QString *error = nullptr);
// Acquires the work table, then in one transaction empties it and calls fill with its name;
// commits when fill returns true. False (with *error, and nothing of the fill kept) when a
// step failed. *table receives the work table's name.
bool RptFillWorkTable(DbAdo &db, const QString &base, int session,
                      const std::function<bool(const QString &table)> &fill, QString *table,
                      QString *error = nullptr);
// Runs one statement; false with *error (the engine's text) when it failed.
bool RptExec(DbAdo &db, const QString &sql, QString *error = nullptr);
// The temporary table RptStaged fills.
QString RptStageTable();
// Runs the grouped query select on its own into the connection's temporary table
// RptStageTable(), calls use (which reads it, typically into a work table), then drops the
// table. The server may read a query with parallel workers there, which it never does for the
// query of an INSERT. False when a step failed; *error is set only when the stage could not
// be made or dropped (use reports its own failure). Inside the caller's transaction, which a
// failure leaves to be rolled back with the stage.
bool RptStaged(DbAdo &db, const QString &select, const std::function<bool()> &use, QString *error = nullptr);

// ---- result ----
// Opens sql into a.result and, when a.grid is set, loads it into the grid with subtotal rows
// (after every run of equal values in grid column 1's field) and a total row. False (with
// *error) when the query cannot be opened; the grid then shows what it showed before.
bool RptLoadResult(RptArgs &a, DbAdo &db, const QString &sql, bool subTotal, bool total,
                   QString *error = nullptr);

// The whole run of an analysis that collects its rows in a work table of the shared table
// base: RptFillWorkTable with fill, then RptLoadResult with finalSql's query over the work
// table. fill writes into sql each text it runs (for the log) and into error why it failed.
// A failure is written to the error log under routine with the SQL text composed last.
using RptFill = std::function<bool(const QString &table, QString &sql, QString &error)>;
bool RptRunWorkTable(RptArgs &a, const QString &routine, const QString &base, const RptFill &fill,
                     const std::function<QString(const QString &table)> &finalSql, bool subTotal, bool total);

// Writes the error log line of a failed analysis: module "mdlRpt", the routine's name, the
// SQL text it was running and the engine's text.
void RptLogError(const QString &routine, const QString &sql, const QString &error);

// ---- dispatch ----
// One computed analysis: the grid type of its AnlyList row and the routine that computes it
// with the values of RptArgs (mode values fixed per grid type are bound in the row).
using RptRoutine = void (*)(RptArgs &args);
struct RptGridRoutine
{
    int gridType;
    RptRoutine routine;
};
// The table of computed grid types.
const std::vector<RptGridRoutine> &RptGridRoutines();
// The routine of a grid type; null when the grid type computes nothing.
RptRoutine RptFindRoutine(int gridType);
// Runs the routine of the grid type with args (shows the wait pointer meanwhile). False when
// the grid type computes nothing: the grid and args.result are left as they were. Without an
// account connection nothing runs (logged).
bool RunAnalysis(int gridType, RptArgs &args);
