// Printing a bill through its bill type's report template. The report itself is made by the
// print service the report layer registers; this side checks the rights and the print-once
// rule, reads the bill's rows and counts the print once the service reports it printed.

#include "OrderWindow.h"

#include "AppInfo.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "OrderDftRpt.h"
#include "OperRights.h"
#include "OrderPrintCount.h"
#include "MsgService.h"
#include "RunValues.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "mdlDataBase.h"
#include "mdlFile.h"
#include "mdlOrderPrint.h"
#include "mdlDbConn.h"
#include "mdlParmSet.h"
#include "mdlReg.h"

#include <QDir>
#include <QFileInfo>

namespace
{
const QString kWindow = QStringLiteral("dlgOrder");

int warn(const QString &text) { return MsgBox(text, MsgService::OKOnly, MsgService::Exclamation); }
}  // namespace

QString OrderWindow::ReportFolder() const
{
    return gRun().DftPathRpt.isEmpty() ? JoinPath(AppInfo::ProgramFolder(), QStringLiteral("Report")) : gRun().DftPathRpt;
}

namespace
{
// The template chosen last for a bill type, kept per bill type.
QString reportFileSetting(int orderType) { return kWindow + QStringLiteral("cmbFile") + QString::number(orderType); }
}  // namespace

int OrderWindow::LoadOrderDftRpt()
{
    ReportFiles = gDbSys ? OrderDftRptFiles(*gDbSys, mlngOrderType, kWindow) : QStringList();
    if (ReportFiles.isEmpty()) {
        if (mstrRptFileName.isEmpty())
            return -1;
        ReportFiles << mstrRptFileName;
        return 0;
    }
    const int index = Vb::CInt(ReadSetting(reportFileSetting(mlngOrderType), 0));
    if (index < 0 || index >= ReportFiles.size())
        return -1;
    mstrRptFileName = ReportFiles[index];
    return index;
}

void OrderWindow::ChooseReportFile(int index)
{
    if (index < 0 || index >= ReportFiles.size())
        return;
    WriteSetting(reportFileSetting(mlngOrderType), index);
    mstrRptFileName = ReportFiles[index];
}

QString OrderWindow::PrintTemplatePath() const
{
    const QString folder = ReportFolder();
    const QString base = QFileInfo(mstrRptFileName).completeBaseName();
    QDir dir(folder);
    return QDir::cleanPath(mstrParentPath.isEmpty() ? dir.filePath(base + QStringLiteral(".tab"))
                                                    : dir.filePath(mstrParentPath + QLatin1Char('/') + base + QStringLiteral(".tab")));
}

int OrderWindow::PrintCount() const { return StoredPrintCount(db(), mlngOrderType, mcOrder.Code); }

bool OrderWindow::ProcPrintPreview(int lngMode, int lngPrintDirect, int lngMergeCode)
{
    if (denied(7))
        return false;
    // The design page answers to the designer's own right as well.
    if (lngMode == 1 && DesignRefused())
        return false;
    if (HotelMode)
        return printGuestBill(lngMode, lngPrintDirect, false);
    if (!mbHasOrder || mcOrder.ID == 0) {
        warn(QStringLiteral("当前单据还未保存到数据库中，或者还未选择单据！请先保存当前单据或重新选择单据！"));
        return false;
    }
    if (mPrintedCode != mcOrder.Code) {
        mPrintedCode = mcOrder.Code;
        mlngPrintCount = 0;
    }
    if (lngMode == 0 && gParmSet().PrintOne == 1 && mcOrder.FlagE != -1) {
        // Printed before: in this window, on any station (the count), or marked executed by
        // a print before the count was kept.
        const int stored = PrintCount();
        if (stored < 0) {
            warn(QStringLiteral("无法完成此操作\n") + db().LastError());
            return false;
        }
        const bool printed = mlngPrintCount > 0 || stored > 0 || mcOrder.FlagE > 0;
        if (printed && (m_services.permDeniedQuiet(1249, 1) || m_services.permDeniedQuiet(1073, 1))) {
            warn(QStringLiteral("该单据已经打印过，不能重复打印,只有管理员权限可重复打印!"));
            return false;
        }
    }
    const QString path = PrintTemplatePath();
    if (!QFileInfo::exists(path)) {
        warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
        return false;
    }
    // The bill layer's print data: the header with its payment-type texts, the lines (merged
    // by goods when asked) and the party and company values the templates name.
    PrintBillInput in;
    in.MsgID = mlngMsgID;
    in.Saved = mbSaved;
    in.Order = mcOrder;
    in.Table = mstrTable;
    in.DetailTable = mstrDetailTable;
    in.OrderType = mlngOrderType;
    in.MergeCode = lngMergeCode == 1 && mlngPropType == 1;
    RecordsetPtr head, lines;
    if (!printRows(in, lngMode, head, lines))
        return false;
    PrintParms parms;
    BuildRptParm(parms, mcOrder, mlngOrderType, mstrDetailTable, &db());
    parms.insert(QStringLiteral("OrderCaption"), mstrCaption);
    parms.insert(QStringLiteral("Code"), mcOrder.Code);
    parms.insert(QStringLiteral("BillDate"), mcOrder.BillDate.left(10));
    parms.insert(QStringLiteral("BillMan"), mcOrder.BillMan);
    parms.insert(QStringLiteral("TotalPrice"), Vb::NumToText(mcOrder.TotalPrice));
    parms.insert(QStringLiteral("UserName"), gUserName);
    // Exporting neither counts as a print nor marks the bill.
    if (!printOrExport(lngMode, lngPrintDirect, path, *head, *lines, parms, mcOrder.Code))
        return false;
    if (lngMode != 0 || mcOrder.FlagE == -1)
        return true;

    // Printed: counted, and marked executed when printing executes a bill.
    ++mlngPrintCount;
    QString why;
    if (!CountOrderPrint(db(), mlngOrderType, mcOrder.Code, gUserName, now(), &why))
        WriteErrLog(kWindow, QStringLiteral("ProcPrintPreview"), QString(), why);
    // Only a bill that is neither executed nor voided is marked, whatever this window still
    // shows of it.
    if (gParmSet().PrintExec == 1 && mcOrder.FlagE == 0 && MarkExecutedByPrint(db(), mstrTable, mcOrder.ID)) {
        mcOrder.FlagE = 1;
        show();
    }
    return true;
}

bool OrderWindow::printRows(const PrintBillInput &in, int lngMode, RecordsetPtr &head, RecordsetPtr &lines)
{
    head = GetPrintHeadSql(in, &db());
    lines.reset();
    if (head && lngMode != 1 && !in.DetailTable.isEmpty()) {
        const QString sql = GetPrintDetailSql(in);
        if (!sql.isEmpty() && !(lines = db().OpenRecordset(sql)))
            head.reset();
    }
    if (!head) {
        const QString why = db().LastError();
        WriteErrLog(kWindow, QStringLiteral("ProcPrintPreview"), QString(), why);
        warn(why.isEmpty() ? QStringLiteral("无法完成此操作") : QStringLiteral("无法完成此操作\n") + why);
        return false;
    }
    if (!lines)
        lines = head;
    return true;
}

bool OrderWindow::printOrExport(int lngMode, int lngPrintDirect, const QString &path, Recordset &head, Recordset &lines,
                                const QMap<QString, QString> &parms, const QString &fileName)
{
    if (lngMode == 2) {
        const QString target = AskWorkbookPath ? AskWorkbookPath() : ShowSaveFileDialog(fileName, QStringLiteral("xls"));
        if (target.isEmpty())
            return false;
        if (!gFormServices().ExportRecord) {
            ReportNotAvailable(mlngMsgID, QStringLiteral("导出"), kWindow);
            return false;
        }
        return gFormServices().ExportRecord(PrintHost, path, head, lines, parms, target);
    }
    const auto &print = gFormServices().PrintRecord;
    if (!print) {
        ReportNotAvailable(mlngMsgID, QStringLiteral("打印"), kWindow);
        return false;
    }
    return print(PrintHost, path, head, lines, parms, lngMode == 1 ? 1 : 0, lngMode == 0 ? lngPrintDirect : 0);
}
