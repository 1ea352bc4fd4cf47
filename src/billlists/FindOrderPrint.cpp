/*
 * Chooses the report template for printing several bills of one listed table at once and builds
 * the query for its rows. The money table JXC_SFB takes a branch of its own for both the template
 * name and the SQL, while the other tables print goods lines. Template files are looked up under
 * the report folder, and one qualifies only after it has been loaded and found not to be a
 * main-detail sheet.
 */
#include "FindOrderPrint.h"

#include "AppInfo.h"
#include "ReportSheet.h"
#include "RunValues.h"
#include "mdlFile.h"
#include "mdlOrderPrint.h"

#include <QDir>
#include <QFileInfo>

namespace
{
// Payments, receipts and the other money bills keep no goods lines: a batch of them lists
// the bills themselves.
bool listsMoneyBills(const QString &listedTable) { return listedTable.compare(QLatin1String("JXC_SFB"), Qt::CaseInsensitive) == 0; }
}  // namespace

QString FindOrderBatchTemplate(const QString &listedTable)
{
    return listsMoneyBills(listedTable) ? QStringLiteral("收付款单据套打") : QStringLiteral("单据套打");
}

QString FindOrderReportFolder()
{
    return gRun().DftPathRpt.isEmpty() ? JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Report")) : gRun().DftPathRpt;
}

int FindOrderGroupedTemplate(const QString &reportFolder, const QString &parentPath, const QStringList &files)
{
    for (int i = 0; i < files.size(); ++i) {
        ReportSheet sheet;
        // Load runs first, so IsMainDetail is only asked of a sheet that did load; a file that
        // fails to load is passed over and the search goes on.
        if (sheet.Load(FindOrderTemplatePath(reportFolder, parentPath, files.at(i))) && !sheet.IsMainDetail())
            return i;
    }
    return -1;
}

QString FindOrderTemplatePath(const QString &reportFolder, const QString &parentPath, const QString &rptFile)
{
    // Backslashes are turned first so that the folder part is split off on any platform. Only the
    // last suffix is dropped: "Sub\a.b.rpt" gives "a.b.tab".
    const QString base = QFileInfo(QString(rptFile).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName()
                         + QStringLiteral(".tab");
    QDir dir(reportFolder);
    QString sub = parentPath;
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(sub.isEmpty() ? dir.filePath(base) : dir.filePath(sub + QLatin1Char('/') + base));
}

FindOrderSql BatchPrintLinesSql(const QString &listedTable, const QStringList &codes)
{
    FindOrderSql q;
    // One mark per code, in the order of the parameters: three codes give "In (?,?,?)".
    QStringList marks;
    for (const QString &c : codes) {
        marks << QStringLiteral("?");
        q.params << c;
    }
    if (listsMoneyBills(listedTable)) {
        q.sql = QStringLiteral("Select * From JXC_SFB Where Code In (") + marks.join(QLatin1Char(','))
                + QStringLiteral(") Order By Code");
        return q;
    }
    // Orders move no stock: their lines are their own table's, not the stock movements'.
    const bool orders = listedTable.compare(QLatin1String("JXC_Order"), Qt::CaseInsensitive) == 0;
    q.sql = QStringLiteral("Select * From ") + (orders ? QStringLiteral("JXC_OrderCJB") : QStringLiteral("v_cjio"))
            + QStringLiteral(" Where BillCode In (") + marks.join(QLatin1Char(',')) + QStringLiteral(")");
    // The movements hold a transfer's lines once per warehouse: each line prints once.
    if (!orders)
        q.sql += TransferLinesOnce();
    // The order goes on last, because TransferLinesOnce() still extends the Where part.
    q.sql += QStringLiteral(" Order By BillCode,OrderNo");
    return q;
}
