// The bill finder's printing: the templates offered for the bill type and the batch print of
// the chosen bills' lines into one grouped report.
#include "dlgFindOrder.h"
#include "dlgFindOrderPrivate.h"

#include "AppInfo.h"
#include "DbAdo.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "FindOrderAttach.h"
#include "FindOrderPrint.h"
#include "FindOrderLines.h"
#include "OrderDftRpt.h"
#include "ReportSheet.h"
#include "SumGridLink.h"
#include "mdlOrderPrint.h"
#include "dlgGridSet.h"
#include "mdlAttach.h"
#include "mdlGridRow.h"
#include "mdlOrderStore.h"
#include "clsMtl.h"
#include "mdlMtl.h"
#include "mdlDoc.h"
#include "mdlSoftParm.h"
#include "FlexGridView.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "NumberInput.h"
#include "RunValues.h"
#include "SqlDialect.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "clsOrder.h"
#include "dlgOrder.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridLoad.h"
#include "mdlGridTotal.h"
#include "mdlOrderTables.h"
#include "mdlParmSet.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlSqlConvert.h"
#include "mdlSystemFunc.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QSet>
#include <QCursor>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QMenu>
#include <QVBoxLayout>

using namespace FindOrderDialog;

namespace
{
// The template chosen last in the finder, kept per bill type.
QString reportFileSetting(int orderType) { return kName + QStringLiteral("cmbFile") + QString::number(orderType); }
}  // namespace

void dlgFindOrder::loadReportFiles()
{
    cmbFile->clear();
    QStringList files = gDbSys ? OrderDftRptFiles(*gDbSys, mlngOrderType, kName) : QStringList();
    if (files.isEmpty()) {
        // Without a list of its own the bill type offers its own template and, when that
        // cannot hold several bills, the generic grouped list of its table's bills.
        if (!mstrRptFile.isEmpty())
            files << mstrRptFile;
        if (mstrParentPath.isEmpty() && FindOrderGroupedTemplate(FindOrderReportFolder(), mstrParentPath, files) < 0)
            files << FindOrderBatchTemplate(mstrTableName);
        if (files.isEmpty())
            return;
    }
    cmbFile->addItems(files);
    // Until the user chooses, the list starts on a template that its batch print can fill.
    int index = Vb::CInt(ReadSetting(reportFileSetting(mlngOrderType), -1));
    if (index < 0)
        index = qMax(0, FindOrderGroupedTemplate(FindOrderReportFolder(), mstrParentPath, files));
    if (index >= 0 && index < files.size()) {
        cmbFile->setCurrentIndex(index);
        mstrRptFile = files[index];
    } else {
        cmbFile->setCurrentIndex(-1);
    }
}

void dlgFindOrder::cmbFile_Click()
{
    if (cmbFile->currentIndex() < 0)
        return;
    WriteSetting(reportFileSetting(mlngOrderType), cmbFile->currentIndex());
    mstrRptFile = cmbFile->currentText();
}

void dlgFindOrder::PrintOrderList(int selectAll, int mode)
{
    if (mlngAuthMode == 1 || mlngRelMode == 1)
        return;
    // The design page answers to the designer's right, asked before anything is said.
    if (mode == 1 && DesignRefused())
        return;
    const QString path = FindOrderTemplatePath(FindOrderReportFolder(), mstrParentPath, mstrRptFile);
    const bool missing = mstrRptFile.trimmed().isEmpty() || !QFileInfo::exists(path);
    if (missing)
        warn(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请在样式设计中选择相应的报表文件！"));
    // The print window does not hold up the finder: it lives on its own with the rows it
    // was given.
    const auto &service = gFormServices().ShowPrint;
    if (!service) {
        ReportNotAvailable(0, mode == 1 ? QStringLiteral("报表设置") : QStringLiteral("套打"), kName);
        return;
    }
    if (mode == 1) {
        // The design page creates the template when it is missing.
        service(path, nullptr, nullptr, {}, 1);
        return;
    }
    // Nothing can print without its template.
    if (missing)
        return;
    // The bills print under their bill type's print right, as in the bill window.
    const int right = GetOrderMsgID(mlngOrderType);
    if (right != 0 && CheckPermDenied(right, 7))
        return;
    // The lines of every chosen bill fill one grouped report; a report that prints one
    // bill's header over its lines cannot hold several bills.
    ReportSheet sheet;
    if (sheet.Load(path) && sheet.IsMainDetail()) {
        warn(QStringLiteral("系统检测到该报表为主从报表，套打只能打印分组报表形式报表！"));
        return;
    }
    if (selectAll == 1)
        for (int r = grdPage.FixedRows(); r < grdPage.Rows(); ++r)
            grdPage.SetIsSelected(r, true);
    m_page->Refresh();
    const int code = grdPage.ColIndex(QStringLiteral("Code")) > 0 ? grdPage.ColIndex(QStringLiteral("Code"))
                                                                   : grdPage.ColIndex(QStringLiteral("BillCode"));
    QStringList codes;
    for (int i = 0; i < grdPage.SelectedRows(); ++i) {
        const int r = grdPage.SelectedRow(i);
        if (r >= grdPage.FixedRows() && r < grdPage.Rows() && code >= 0 && !grdPage.TextMatrix(r, code).trimmed().isEmpty()
            && !codes.contains(grdPage.TextMatrix(r, code)))
            codes << grdPage.TextMatrix(r, code);
    }
    if (codes.isEmpty()) {
        warn(QStringLiteral("请选中要打印的单据！"));
        return;
    }
    if (!gDbAdo)
        return;
    Progress::On(QStringLiteral("开始套打"));
    const FindOrderSql q = BatchPrintLinesSql(mstrTableName, codes);
    RecordsetPtr lines = gDbAdo->OpenRecordsetParams(q.sql, q.params);
    if (!lines) {
        Progress::Off();
        WriteErrLog(kName, QStringLiteral("PrintOrderList"), q.sql, gDbAdo->LastError());
        warn(QStringLiteral("读取要打印的单据失败，请稍后再试！"));
        return;
    }
    PrintParms parms;
    BuildRptParm(parms, clsOrder(), mlngOrderType, QString(), gDbAdo.get());
    // Who printed the list.
    parms.insert(QStringLiteral("billman"), gUserName);
    Progress::Off();
    service(path, nullptr, lines, parms, 0);
}
