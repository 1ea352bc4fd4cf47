// The statistics window's printing: the parameters a report template is filled with, its
// file, the chart picture and the preview.
#include "frmReport.h"
#include "frmReportPrivate.h"

#include "Clock.h"
#include "DbAdo.h"
#include "FlexGridView.h"
#include "ComboFill.h"
#include "RptConditions.h"
#include "RptQuery.h"
#include "RunValues.h"
#include "SecurityGrids.h"
#include "SqlDialect.h"
#include "WindowOpeners.h"
#include "MainWindowService.h"
#include "MsgService.h"
#include "FormUtils.h"
#include "GoodsPick.h"
#include "Picker.h"
#include "frmGoods.h"
#include "frmPreview.h"
#include "mdlDbConn.h"
#include "mdlFile.h"
#include "mdlGrid.h"
#include "mdlGridNav.h"
#include "mdlReg.h"
#include "mdlRights.h"
#include "OperRights.h"
#include "mdlPopList.h"
#include "mdlRptFrame.h"
#include "mdlRptPrint.h"
#include "mdlRpt.h"
#include "mdlSoftParm.h"
#include "VbRuntime.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QLegendMarker>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTreeWidgetItemIterator>

using namespace frmReportDetail;

bool frmReport::printPeriod(QDateTime &start, QDateTime &end) const
{
    const int p = m_def.sqlConType;
    if (p < 0)
        return false;
    if (p == 1 || p == 5 || p == 6) {
        // A year's layout asks by its year (and month or quarter): the date pickers are hidden.
        RptPeriodInput in;
        in.conType = p;
        in.year = txtYear->value();
        in.period = cmbPeriod->currentIndex() >= 0 ? cmbPeriod->currentData().toInt() : 0;
        QDate first, last;
        if (!RptAskedDays(in, first, last))
            return false;
        start = QDateTime(first, QTime(0, 0));
        end = QDateTime(last, QTime(23, 59, 59));  // the last second, as the end picker holds it
        return true;
    }
    start = dtpStart->dateTime();
    end = dtpEnd->dateTime();
    return true;
}

bool frmReport::PrintParams(ReportParams &params, QString *error) const
{
    params = ReportParams();
    QString twice;
    auto add = [&](const QString &key, const QVariant &value) {
        if (!twice.isEmpty() || params.Add(key, value))
            return;
        twice = key;
    };
    for (auto it = m_printValues.cbegin(); it != m_printValues.cend(); ++it)
        add(it.key(), it.value());
    QDateTime start, end;
    const bool period = printPeriod(start, end);
    add(QStringLiteral("begindate"), period ? Vb::DateText(start) : QString());
    // Without a period the figures are as they stand: up to the moment printed.
    add(QStringLiteral("enddate"), period ? QVariant(end) : QVariant(Clock::Now()));
    add(QStringLiteral("billman"), gUserName);
    for (int i = 0; i < 6; ++i) {
        if (!cmbField[i] || !cmbField[i]->isVisibleTo(this))
            continue;
        const QString key = cmbField[i]->property("key").toString().toLower();
        const QString text = cmbField[i]->currentText();
        // A condition whose key is taken already is left out.
        if (!key.isEmpty() && !text.isEmpty() && text != QStringLiteral("所有") && !params.Contains(key))
            params.Add(key, text);
    }
    if (gDbAdo) {
        if (RecordsetPtr info = gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Info "))) {
            for (; !info->Eof(); info->MoveNext())
                add(QStringLiteral("l_") + Vb::CStr(info->Value(QStringLiteral("Code"))).toLower(),
                    Vb::CStr(info->Value(QStringLiteral("Cont"))));
        }
    }
    if (twice.isEmpty())
        return true;
    const QString why = QStringLiteral("打印参数【") + twice + QStringLiteral("】重复");
    WriteErrLog(const_cast<frmReport *>(this), QStringLiteral("ProcPrintPreview"), QString(), why);
    if (error)
        *error = why;
    return false;
}

RecordsetPtr frmReport::PrintParamRow() const
{
    if (!gDbAdo)
        return nullptr;
    QDateTime start, end;
    const bool period = printPeriod(start, end);
    const QDateTime today(Clock::Now().date(), QTime(0, 0));
    // A row of literals: nothing is read from or written to a table.
    return gDbAdo->OpenRecordset(QStringLiteral("Select ") + SqlDate(period && start.isValid() ? start : today) +
                                 QStringLiteral(" As BeginDate, ") + SqlDate(period ? end : today) +
                                 QStringLiteral(" As EndDate, ") + SqlText(gUserName) + QStringLiteral(" As BillMan"));
}

QString frmReport::RptFilePath() const
{
    // The folder of the group above the analysis.
    QString group;
    if (QTreeWidgetItem *node = findNode(m_def.id))
        group = node->parent() ? node->parent()->text(0) : node->text(0);
    QString file = cmbFile->currentText().trimmed();
    if (file.isEmpty() || file == QStringLiteral("默认报表"))
        file = m_def.rptFileName.isEmpty() ? m_def.name : m_def.rptFileName;
    return frmPreview::ReportFilePath(gRun().DftPathRpt, group, file);
}

QImage frmReport::ChartPicture() const
{
    // A chart page never shown yet has no size of its own: it is laid out at a printable one.
    if (msChartRpt->width() < 320 || msChartRpt->height() < 240)
        msChartRpt->resize(msChartRpt->size().expandedTo(QSize(800, 600)));
    QImage picture(msChartRpt->size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    msChartRpt->render(&painter);
    return picture;
}

int frmReport::PrintRight() const { return m_msgId != 0 ? m_msgId : kRightReportWindow; }

void frmReport::ProcPrintChart()
{
    const QString path = RptFilePath();
    if (!QFileInfo::exists(path)) {
        MsgBox(QStringLiteral("报表文件[") + path + QStringLiteral("]不存在，请选择相应的报表文件！"), MsgService::OKOnly,
               MsgService::Exclamation);
        return;
    }
    auto *preview = new frmPreview(MainWindow::DialogParent());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->Init(0, path, QString());
    preview->SetPrintPicture(ChartPicture());
    preview->SetPrintRight(PrintRight());
    preview->show();
}

void frmReport::printPreview(int viewType)
{
    if (viewType == 0 && tabRpt->currentWidget() == msChartRpt && !tabRpt->tabBar()->isHidden()) {
        ProcPrintChart();
        return;
    }
    QString path = RptFilePath();
    const QString file = cmbFile->currentText().trimmed();
    const bool ownTemplate = file.isEmpty() || file == QStringLiteral("默认报表");
    // Few analyses ship a template of their own: without one the result grid is printed
    // through the generic template, which builds the sheet from the grid. A file the user
    // chose by name is never replaced (its absence is reported), nor is the design page
    // given the generic template in place of the analysis' own.
    if (ownTemplate && viewType == 0 && !QFileInfo::exists(path)) {
        const QString generic = QDir(gRun().DftPathRpt).filePath(QStringLiteral("通用报表.tab"));
        if (QFileInfo::exists(generic))
            path = generic;
    }
    ReportParams params;
    if (!PrintParams(params))
        return;
    params.Add(QStringLiteral("title"), m_def.name);
    auto *preview = new frmPreview(MainWindow::DialogParent());
    preview->setAttribute(Qt::WA_DeleteOnClose);
    // The parameter row is the main recordset, the result the detail: a template of the
    // analysis repeats its detail band once per result row.
    preview->Init(viewType, path, QString(), PrintParamRow(), m_result);
    preview->SetParms(params, m_def.name, &grdPage);
    preview->SetPrintRight(PrintRight());
    preview->show();
}
