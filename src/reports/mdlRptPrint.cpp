#include "mdlRptPrint.h"

#include "DbAdo.h"
#include "ReportRenderer.h"
#include "SqlDialect.h"
#include "clsOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlOrderPrint.h"
#include "mdlOrderTables.h"
#include "mdlRights.h"


namespace
{
const QString kModule = QStringLiteral("mdlRpt");
}

void CalcRptUserValue(ReportSheet &rpt, int lngFlag, const ReportParams &dicParms)
{
    (void)lngFlag;
    rpt.ApplyParams(dicParms);
}

bool PrintOrder(const clsOrder &cOrder, ReportSheet &rpt, const QString &strFile, QPrinter &printer, DbAdo *db,
                QString *error)
{
    const QString proc = QStringLiteral("PrintOrder");
    auto fail = [&](const QString &sql, const QString &why) {
        WriteErrLog(kModule, proc, sql, why);
        if (error)
            *error = why;
        return false;
    };
    if (!db)
        db = gDbAdo.get();
    if (!db)
        return fail(QString(), QStringLiteral("没有打开账套"));
    const QString table = SqlCheckedName(GetOrderTable(cOrder.OrderType()));
    const QString lineTable = SqlCheckedName(GetOrderDetailTable(cOrder.OrderType()));
    if (table.isEmpty() || lineTable.isEmpty())
        return fail(QString(), QStringLiteral("单据类型") + QString::number(cOrder.OrderType()) + QStringLiteral("不能直接打印"));

    const QString headSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?");
    RecordsetPtr head = db->OpenRecordsetParams(headSql, {cOrder.Code});
    if (!head)
        return fail(headSql, db->LastError());
    const QString lineSql = QStringLiteral("Select * From ") + lineTable + QStringLiteral(" Where BillCode=?");
    RecordsetPtr lines = db->OpenRecordsetParams(lineSql, {cOrder.Code});
    if (!lines)
        return fail(lineSql, db->LastError());

    PrintParms built;
    BuildRptParm(built, cOrder, cOrder.OrderType(), lineTable, db);
    ReportParams parms;
    for (auto it = built.cbegin(); it != built.cend(); ++it)
        parms.Set(it.key(), it.value());

    QString why;
    if (!rpt.Load(strFile, &why))
        return fail(strFile, why);
    const ReportTable main = ReportTable::FromRecordset(head.get());
    const ReportTable detail = ReportTable::FromRecordset(lines.get());
    // A header-and-lines template binds both; any other binds the lines alone.
    rpt.BindRecordsets(rpt.IsMainDetail() ? &main : nullptr, &detail);
    if (!rpt.Compute(&why))
        return fail(strFile, why);
    CalcRptUserValue(rpt, 1, parms);
    if (!ReportRenderer::Print(printer, rpt))
        return fail(strFile, QStringLiteral("打印失败"));
    return true;
}

QString GetTableGroupField(const QString &strTableName)
{
    static const QStringList grouped{QStringLiteral("pub_customer"), QStringLiteral("equipment"), QStringLiteral("member"),
                                     QStringLiteral("htb"), QStringLiteral("rs_employee"), QStringLiteral("pub_cjb")};
    if (!grouped.contains(strTableName.trimmed().toLower()))
        return QString();
    return GetPermInFilter(strTableName, QStringLiteral("GroupID"));
}
