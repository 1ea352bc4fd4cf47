/*
 * Prints a bill by collecting its data first and touching the printer last. PrintOrder reads the
 * header row, the lines and the print parameters, opens the template through RptOpenTemplate,
 * fills it, and only then sets the page layout and prints; a failed query, template or print step
 * is logged and ends the run. The other functions are small helpers for templates, parameters and
 * group rights.
 */
#include "mdlRptPrint.h"

#include "DbAdo.h"
#include "ReportRenderer.h"
#include "SqlDialect.h"
#include "clsExcel.h"
#include "clsOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlOrderPrint.h"
#include "mdlOrderTables.h"
#include "mdlRights.h"

#include <QFileInfo>
#include <QPrinter>


namespace
{
const QString kModule = QStringLiteral("mdlRpt");
}

void CalcRptUserValue(ReportSheet &rpt, int lngFlag, const ReportParams &dicParms)
{
    (void)lngFlag;
    rpt.ApplyParams(dicParms);
}

bool RptOpenTemplate(const QString &path, ReportSheet &sheet, QString *error)
{
    QString why;
    const QString suffix = QFileInfo(path).suffix().toUpper();
    // The suffix alone chooses the reader, upper-cased so that "a.xlsx" and "A.XLSX" both go to
    // the workbook import. Other files go to ReportSheet::Load, and either failure falls through
    // to the common exit with its text in why.
    if (suffix == QLatin1String("XLS") || suffix == QLatin1String("XLSX")) {
        if (clsExcel::ImportReport(path, &sheet, &why))
            return true;
        why = QStringLiteral("打开报表文件出错!\r") + why;
    } else if (sheet.Load(path, &why)) {
        return true;
    }
    if (error)
        *error = why;
    return false;
}

ReportParams RptParamsOf(const QMap<QString, QString> &parms)
{
    ReportParams params;
    for (auto it = parms.cbegin(); it != parms.cend(); ++it)
        params.Add(it.key(), it.value());
    return params;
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
    // Table names cannot be bound like the bill code below, so they pass through SqlCheckedName
    // before being joined into SQL text. If either comes back empty, the run ends before any
    // query.
    const QString table = SqlCheckedName(GetOrderTable(cOrder.OrderType()));
    const QString lineTable = SqlCheckedName(GetOrderDetailTable(cOrder.OrderType()));
    if (table.isEmpty() || lineTable.isEmpty())
        return fail(QString(), QStringLiteral("单据类型") + QString::number(cOrder.OrderType()) + QStringLiteral("不能直接打印"));

    const QString headSql = QStringLiteral("Select * From ") + table + QStringLiteral(" Where Code=?");
    RecordsetPtr head = db->OpenRecordsetParams(headSql, {cOrder.Code});
    if (!head)
        return fail(headSql, db->LastError());
    // The lines as the bill window prints them: a transfer's once, not once per warehouse.
    PrintBillInput in;
    in.Order = cOrder;
    in.OrderType = cOrder.OrderType();
    in.Table = table;
    in.DetailTable = lineTable;
    const QString lineSql = GetPrintDetailSql(in);
    RecordsetPtr lines = db->OpenRecordset(lineSql);
    if (!lines)
        return fail(lineSql, db->LastError());

    PrintParms built;
    BuildRptParm(built, cOrder, cOrder.OrderType(), lineTable, db);

    // The same opening and filling as the print window's: the header row and the lines bound
    // as the template's binding code and main/detail flag say.
    QString why;
    if (!RptOpenTemplate(strFile, rpt, &why))
        return fail(strFile, why);
    const ReportTable main = ReportTable::FromRecordset(head.get());
    const ReportTable detail = ReportTable::FromRecordset(lines.get());
    if (!rpt.Fill(&main, &detail, RptParamsOf(built), nullptr, QString(), &why))
        return fail(strFile, why);
    // The layout comes from the filled template's page and must be on the printer before the job
    // starts.
    printer.setPageLayout(ReportRenderer::LayoutOf(rpt.Page()));
    if (!ReportRenderer::Print(printer, rpt, &why))
        return fail(strFile, why);
    return true;
}

QString GetTableGroupField(const QString &strTableName)
{
    static const QStringList grouped{QStringLiteral("pub_customer"), QStringLiteral("equipment"), QStringLiteral("member"),
                                     QStringLiteral("htb"), QStringLiteral("rs_employee"), QStringLiteral("pub_cjb")};
    // The list is in lower case, and the name is trimmed and lowered for this comparison only;
    // GetPermInFilter receives it as passed in.
    if (!grouped.contains(strTableName.trimmed().toLower()))
        return QString();
    return GetPermInFilter(strTableName, QStringLiteral("GroupID"));
}
