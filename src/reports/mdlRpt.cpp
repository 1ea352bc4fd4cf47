/*
 * Runs the reminder analyses' queries to see which find rows, and keeps the answers as marks
 * shared through gdicTipMark. CountRemindRows walks the AnlyList tree and sets or clears a mark
 * for each reminder row it visits. ShowRemind and ShowRemindNow count first and open the
 * statistics window afterwards, so that the marks are current when its tree is drawn.
 * AddTreeNodeCounts later turns the marks into caption suffixes. ResetReportsState drops the
 * marks, the told-once flag and the registered stocktake callback.
 */
#include "mdlRpt.h"

#include "DbAdo.h"
#include "OrderLineMenu.h"
#include "ReportsState.h"
#include "RunValues.h"
#include "TreeCtl.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "mdlRptStock.h"
#include "mdlSoftParm.h"

#include <QRegularExpression>
#include <QSet>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// The reminder window was reported unavailable once this run (the timer does not repeat it).
bool &remindToldUnavailable()
{
    static bool told = false;
    return told;
}

void logRemind(const QString &sql, const QString &error)
{
    WriteErrLog(QStringLiteral("mdlRpt"), QStringLiteral("CountRemindRows"), sql, error);
}

// Whether the reminder query finds a row: its result limited to one row, through the
// dialect layer.
bool probeHasRows(const QString &query, bool *ok)
{
    *ok = false;
    DbAdo *db = gDbAdo.get();
    if (!db)
        return false;
    // The query becomes a subselect, where a closing semicolon would be a syntax error. "Select ID
    // From T;" is probed as "SELECT 1 FROM (Select ID From T) AS vb_tip LIMIT 1".
    QString inner = query.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner.chop(1);
    const QString probe = QStringLiteral("SELECT 1 FROM (") + inner + QStringLiteral(") AS vb_tip LIMIT 1");
    RecordsetPtr rs = db->OpenRecordset(probe);
    if (!rs) {
        logRemind(probe, db->LastError());
        return false;
    }
    *ok = true;
    return rs->RecordCount() > 0;
}

// The stock-limit reminder, limited to the operator's warehouses.
QString stockLimitQuery()
{
    // Must run before gAllowedCKList is read below.
    GetAllowedCKList();
    // An UpAmount of 0 means no upper limit. With DownAmount 5 and UpAmount 0, an Amount of 3 is
    // reported and 100 is not.
    QString sql = QStringLiteral("Select A.ID From JXC_CKCJB A Where (A.Amount < A.DownAmount Or (A.Amount > A.UpAmount "
                                 "And A.UpAmount <> 0))");
    if (!gAllowedCKList.isEmpty())
        sql += QStringLiteral(" And A.CKName In (") + gAllowedCKList + QStringLiteral(")");
    return sql;
}

// Visits one level of AnlyList and goes down into each row, including rows that are not reminders,
// since reminders may lie beneath a plain group. The ID list filters the roots alone but is passed
// down unchanged, because the choice of query below depends on it.
void countRows(int parentId, const QString &idList, QSet<int> &seen)
{
    if (!gDbSys)
        return;
    QString sql = QStringLiteral("Select * From AnlyList Where ParentID = ") + QString::number(parentId);
    if (parentId == 0 && !idList.trimmed().isEmpty()) {
        // The list is pasted into the SQL text, so it must consist of numbers and commas. "1, 20"
        // passes, while "1,,2" is logged and ends the count.
        static const QRegularExpression ids(QStringLiteral("\\A\\s*\\d+(\\s*,\\s*\\d+)*\\s*\\z"));
        if (!ids.match(idList).hasMatch()) {
            logRemind(idList, QStringLiteral("分析编号列表无效"));
            return;
        }
        sql += QStringLiteral(" And ID In (") + idList + QStringLiteral(") ");
    }
    sql += QStringLiteral(" Order By OrderNo, ID");
    RecordsetPtr rs = gDbSys->OpenRecordset(sql);
    if (!rs) {
        logRemind(sql, gDbSys->LastError());
        return;
    }
    struct Row
    {
        int id;
        bool tip;
        QString query;
    };
    // The rows are copied out first, so the recursion works from this list and not from a cursor
    // in use.
    QList<Row> rows;
    for (; !rs->Eof(); rs->MoveNext())
        rows.append({int(Vb::CLng(rs->Value(QStringLiteral("ID")))),
                     Vb::Val(Vb::CStr(rs->Value(QStringLiteral("IsTip")))) == 1,
                     Vb::CStr(rs->Value(QStringLiteral("SQLQuery")))});
    for (const Row &r : rows) {
        // A row that names an ancestor as its parent would otherwise be visited forever.
        if (seen.contains(r.id))
            continue;
        seen.insert(r.id);
        if (r.tip) {
            const QString key = QString::number(r.id) + QLatin1Char('K');
            // A list of exactly "406" replaces the stored query of every reminder row visited with
            // the stock-limit query. ShowRemind passes an empty list, so there each row keeps its
            // own.
            const QString query = idList.trimmed() == QLatin1String("406") ? stockLimitQuery() : r.query;
            bool ok = false;
            const bool found = !query.trimmed().isEmpty() && probeHasRows(query, &ok);
            // The old mark goes first, so an analysis that no longer finds rows, or whose query is
            // empty or fails, loses it.
            gdicTipMark().remove(key);
            if (found)
                gdicTipMark().insert(key, QStringLiteral("*"));
        }
        countRows(r.id, idList, seen);
    }
}

// The request both reminder entry points share. Without a stored TipAnlyType the window opens on
// analysis 1.
ReportRequest remindRequest()
{
    ReportRequest req;
    req.anlyType = int(Vb::CLng(Vb::Val(Vb::CStr(ReadSetting(QStringLiteral("TipAnlyType"), 1)))));
    req.listTable = QStringLiteral("AnlyList");
    req.treeIndex = gSoftParm().RptStrIndex;
    req.showNav = true;
    req.remind = true;
    req.caption = QStringLiteral("提醒显示");
    req.debug = gRun().ShowDebug;
    return req;
}
}  // namespace

QMap<QString, QString> &gdicTipMark()
{
    static QMap<QString, QString> marks;
    return marks;
}

void ShowRemind()
{
    if (gRun().ShowRemind != 1)
        return;
    CountRemindRows(0, QString());
    const OpenResult r = OpenWith(gOpeners().reports.Report, remindRequest());
    // The timer asks again every few minutes: an unavailable window is said once a run.
    if (r.status == OpenResult::NotAvailable && remindToldUnavailable())
        return;
    // The flag is set just before the first report, so later timer calls return above. Other
    // outcomes still reach ReportOpenResult each time.
    if (r.status == OpenResult::NotAvailable)
        remindToldUnavailable() = true;
    ReportOpenResult(r, 1156, QStringLiteral("提醒显示"), QStringLiteral("ShowRemind"));
}

// Neither reads nor sets the told-once flag, so an unavailable window is reported on every request
// by the user.
void ShowRemindNow(const QString &, int)
{
    CountRemindRows(0, QString());
    ReportOpenResult(OpenWith(gOpeners().reports.Report, remindRequest()), 1156, QStringLiteral("提醒显示"),
                     QStringLiteral("ShowRemindNow"));
}

// Each call starts with a fresh set of visited IDs and so counts everything again. Marks of
// analyses outside the visited branch stay as they were.
void CountRemindRows(int parentId, const QString &idList)
{
    QSet<int> seen;
    countRows(parentId, idList, seen);
}

// The mark is added to whatever caption is there, so "Stock" becomes "Stock[*]" and a second call
// would add another. Call it on newly built captions.
void AddTreeNodeCounts(TreeCtl &tree)
{
    const int count = tree.Nodes().Count();
    // The nodes of this control are numbered from 1, so the loop includes count itself.
    for (int i = 1; i <= count; ++i) {
        const TreeNodePtr node = tree.Nodes().Item(i);
        if (!node)
            continue;
        const auto mark = gdicTipMark().constFind(node->Key());
        if (mark != gdicTipMark().constEnd())
            node->SetText(node->Text() + QLatin1Char('[') + mark.value() + QLatin1Char(']'));
    }
}

void AddTreeNodeCounts(QTreeWidget &tree)
{
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        // The key must have the same form as in countRows, the ID followed by K.
        const QString key = QString::number((*it)->data(0, Qt::UserRole).toInt()) + QLatin1Char('K');
        const auto mark = gdicTipMark().constFind(key);
        if (mark != gdicTipMark().constEnd())
            (*it)->setText(0, (*it)->text(0) + QLatin1Char('[') + mark.value() + QLatin1Char(']'));
    }
}

void RegisterReportServices()
{
    // The adapter puts the arguments in the order AnlyPDCKCJB takes them, with the error pointer
    // before the stocktake moment.
    SetStocktakeFill([](FlexGrid &grid, const QString &warehouse, const StockTakeAt &at, QString *error) {
        return AnlyPDCKCJB(grid, warehouse, error, at);
    });
}

void ResetReportsState()
{
    gdicTipMark().clear();
    remindToldUnavailable() = false;
    // An empty function takes back what RegisterReportServices set, so it must be called again
    // before the fill is needed.
    SetStocktakeFill({});
}
