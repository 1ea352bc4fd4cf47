#pragma once
// The program put together as it starts, printing the shipped templates: every print is
// written to PDF and read back by the template's path, and the error log holds what the
// print jobs said about names a template uses that they do not supply.

#include "ErrLogFile.h"
#include "FormHosts.h"
#include "PdfText.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "Wiring.h"
#include "mdlDbSys.h"
#include "mdlGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

namespace ShippedPrint
{
// The pages of every template printed, by the template's path.
inline QHash<QString, QString> &printed()
{
    static QHash<QString, QString> pages;
    return pages;
}

// A fresh process for each test, no prints seen yet.
inline void Reset()
{
    ResetRunState();
    gSysVer = 1;
    printed().clear();
}

// The print window stands in as a PDF of what it is handed, read back.
inline void printToPdf()
{
    gFormServices().PrintRecord = [](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                     const QMap<QString, QString> &parms, int, int) {
        ReportSheet sheet;
        ReportParams params;
        for (auto it = parms.cbegin(); it != parms.cend(); ++it)
            params.Add(it.key(), it.value());
        const ReportTable m = ReportTable::FromRecordset(&main);
        const ReportTable d = ReportTable::FromRecordset(&detail);
        QString why;
        if (!sheet.Load(path, &why) || !sheet.Fill(&m, &d, params, nullptr, QString(), &why)) {
            printed().insert(QDir::cleanPath(path), QStringLiteral("not filled: ") + why);
            return false;
        }
        const QStringList pages = PdfText::PrintedPages(sheet, &why);
        printed().insert(QDir::cleanPath(path), pages.isEmpty() ? QStringLiteral("not printed: ") + why : pages.join(QString()));
        return true;
    };
}

// The program put together as it starts, Admin logged in, the shipped templates in dir, its
// error log empty, its prints read as PDF.
inline bool startProgram(const QTemporaryDir &dir)
{
    ErrLogFile::Enable();
    WireApplication();
    InitGridDispFromDB();
    gUserName = QStringLiteral("Admin");
    gRun().OperatorName = gUserName;
    if (!UseShippedReports(dir.path()))
        return false;
    printToPdf();
    return true;
}

// Where a template offered by name for a report folder lies among the shipped ones.
inline QString templatePath(const QString &parentPath, const QString &file)
{
    const QString base = QFileInfo(QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'))).completeBaseName();
    QString sub = parentPath;
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(gRun().DftPathRpt + QLatin1Char('/') + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'))
                           + base + QStringLiteral(".tab"));
}

// The templates the shipped rows offer, with the folder of their document or bill type: the
// record forms' (filled by tst_shippedtemplates) and the bills' (tst_shippedbilltemplates).
inline const char *const kRecordTemplatesSql =
    "Select L.ID, L.TableName, L.ParentPath, R.FileName From DBTblList As L Inner Join DBTblDftRpt As R On R.ObjID = L.ID"
    " Order By L.ID, R.OrderNo";
inline const char *const kBillTemplatesSql =
    "Select L.ID, L.ParentPath, R.FileName From OrderList As L Inner Join OrderDftRpt As R On R.ObjID = L.ID"
    " Order By L.ID, R.OrderNo";

// The shipped templates no row offers, by their path in the report folder, and the test
// program that fills each through the job that prints it.
inline QStringList FilledElsewhere()
{
    return {
        // tst_rptshippedprint: the analyses' own templates, and the generic one of the rest.
        QStringLiteral("营业报表/消费结算排行.tab"), QStringLiteral("营业报表/客房营业统计.tab"),
        QStringLiteral("营业报表/商品销售排行.tab"), QStringLiteral("营业报表/收款方式统计.tab"),
        QStringLiteral("营业报表/客房使用统计.tab"), QStringLiteral("库存报表/库存结构图.tab"), QStringLiteral("通用报表.tab"),
        // tst_orderkitchen: the kitchen ticket.
        QStringLiteral("厨房单.tab"),
        // tst_shippedformprint: 套打 of the types without a grouped template of their own.
        QStringLiteral("单据套打.tab"), QStringLiteral("收付款单据套打.tab"),
    };
}

// The entries the print jobs wrote to the error log about names they do not supply.
inline QStringList unknownNames()
{
    QStringList out;
    for (const QString &line : ErrLogFile::Text().split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral("没有字段")) || line.contains(QStringLiteral("没有参数")))
            out << line.trimmed();
    return out;
}
}  // namespace ShippedPrint
