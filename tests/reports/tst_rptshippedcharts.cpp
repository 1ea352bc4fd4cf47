// The shipped analyses' charts as a user prints them: the takings by payment mode as a pie
// whose legend numbers the modes and whose slices carry their share, printing the chart page
// prints the chart alone, and two chart print windows each print their own. The print path
// itself: tst_rptshippedprint.cpp.

#include "Clock.h"
#include "FrmReportTestUtil.h"
#include "MsgService.h"
#include "PdfText.h"
#include "ReportFillLog.h"
#include "ReportRenderer.h"
#include "RptShippedPrintTest.h"
#include "RunState.h"
#include "RunValues.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "frmPreview.h"
#include "frmReport.h"
#include "mdlDbConn.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace tst_rptshippedcharts
{
using namespace RptShippedPrintTest;

class TstRptShippedCharts : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { FrmReportTest::DeletePrintWindows(); }

    // Takings by payment mode as a pie: a slice per mode that took money (no mode counts as
    // cash; a cash deposit and a cash top-up are in the drawer too; the stored value takes
    // none), the legend numbered with each mode's name and sum, each slice labelled with its
    // share. Printing the chart page hands the chart picture to the print window.
    void takingsChart_data() { TestDb::AddKinds(); }
    void takingsChart()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        const QString day = lit(kDay);
        for (const QString &sql :
             {QStringLiteral("Insert Into Hotel_YJGL (ID, BillCode, RelBillCode, TotalPrice, SKMode, BillDate) "
                             "Values (1, 'YJ1', 'K1', 50, '现金', %1)").arg(day),
              QStringLiteral("Insert Into Mem_Pay (ID, ObjID, PayDate, JFValue, JF, SKMode) Values (1, 1, %1, 100, 0, '现金')")
                  .arg(day),
              QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, CZKMoney, JSState, "
                             "BillDate) Values (4, 'K4', '储值卡扣除', 30, 30, 30, 30, '已结账', %1)").arg(day)})
            QVERIFY2(exec(*env.Db(), sql), qPrintable(sql));
        auto w = run(2160);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QVERIFY(!w->tabRpt->tabBar()->isHidden());
        QChart *chart = w->msChartRpt->chart();
        QVERIFY(chart);
        QCOMPARE(chart->series().size(), 1);
        auto *pie = qobject_cast<QPieSeries *>(chart->series().first());
        QVERIFY(pie);
        QCOMPARE(pie->count(), 2);
        // Numbered in the result's order, each number followed by ". ", the name and the sum.
        QStringList legend;
        const QList<QLegendMarker *> markers = chart->legend()->markers(pie);
        for (int i = 0; i < markers.size(); ++i) {
            const QString prefix = QString::number(i + 1) + QStringLiteral(". ");
            QVERIFY2(markers[i]->label().startsWith(prefix), qPrintable(markers[i]->label()));
            legend << markers[i]->label().mid(prefix.size());
        }
        QStringList shares;
        for (QPieSlice *s : pie->slices()) {
            shares << s->label();
            QCOMPARE(s->labelPosition(), QPieSlice::LabelOutside);
        }
        legend.sort();
        QCOMPARE(legend, (QStringList{QStringLiteral("现金[432]"), QStringLiteral("银行卡[218]")}));
        shares.sort();
        QCOMPARE(shares, (QStringList{QStringLiteral("33.54%"), QStringLiteral("66.46%")}));

        w->tabRpt->setCurrentWidget(w->msChartRpt);
        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        const ReportSheet &sheet = p->Sheet();
        QVERIFY(!sheet.Cell(2, 2).picture.isEmpty());
        const QImage picture(sheet.Cell(2, 2).picture);
        QVERIFY(!picture.isNull());
        // Printed at the picture's shape and a readable size, not squeezed into a cell.
        QVERIFY(sheet.ColWidth(2) >= 300);
        QVERIFY(qAbs(double(sheet.RowHeight(2)) / sheet.ColWidth(2) - double(picture.height()) / picture.width()) < 0.02);
        QString why;
        QVERIFY2(writesPdf(sheet, &why), qPrintable(why));
    }

    // Printing the chart page prints the chart and nothing of the template's cells: no field,
    // formula or label of the list's layout over or beside the picture, for every shipped chart,
    // and no name of the template is asked for. One day serves all.
    void chartPagePrintsOnlyTheChart_data() { TestDb::AddKinds(); }
    void chartPagePrintsOnlyTheChart()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values (1, '主仓', 'A', 5)")));
        for (int id : {2160, 2161, 2162, 2163}) {
            const QByteArray analysis = QByteArray::number(id);
            const UnknownNames unknown;
            auto w = run(id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            QVERIFY2(!w->tabRpt->tabBar()->isHidden(), analysis);
            w->tabRpt->setCurrentWidget(w->msChartRpt);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, analysis);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            const ReportSheet &sheet = p->Sheet();
            QVERIFY2(!sheet.Cell(2, 2).picture.isEmpty(), analysis);
            const QStringList texts = sheetTexts(sheet);
            QVERIFY2(texts.join(QString()).trimmed().isEmpty(), qPrintable(texts.join(QLatin1Char('|'))));
            QString why;
            const QStringList pages = PdfText::PrintedPages(sheet, &why);
            QVERIFY2(!pages.isEmpty(), qPrintable(why));
            const QString printed = pages.join(QString());
            for (const QString &left : {QStringLiteral("{"), QStringLiteral("="), QStringLiteral("SUM"), QStringLiteral("制表人")})
                QVERIFY2(!printed.contains(left), qPrintable(printed));
            QVERIFY2(unknown.names.isEmpty(), unknown.Said());
            FrmReportTest::DeletePrintWindows();
        }
    }

    // Two chart print windows open at once each print their own chart, and the first still
    // prints it after the second has closed.
    void twoChartWindowsPrintTheirOwnCharts_data() { TestDb::AddKinds(); }
    void twoChartWindowsPrintTheirOwnCharts()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        std::vector<std::unique_ptr<frmReport>> reports;
        QList<QPointer<frmPreview>> previews;
        for (int id : {2160, 2162}) {  // takings by payment mode, goods sales ranking
            reports.push_back(run(id));
            frmReport &w = *reports.back();
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            w.tabRpt->setCurrentWidget(w.msChartRpt);
            w.RunCommand(QStringLiteral("printpreview"));
            QCoreApplication::processEvents();
            frmPreview *p = nullptr;
            for (QWidget *t : QApplication::topLevelWidgets())
                if (auto *f = qobject_cast<frmPreview *>(t); f && f->isVisible() && !previews.contains(f))
                    p = f;
            QCoreApplication::processEvents();
            QVERIFY(p);
            previews.append(p);
        }
        const QImage takings = asSaved(reports[0]->ChartPicture()), ranking = asSaved(reports[1]->ChartPicture());
        QVERIFY(takings != ranking);  // two charts told apart
        const auto printed = [](frmPreview *p) {
            const ReportSheet &s = p->Sheet();
            return QImage(QDir(QFileInfo(s.FilePath()).absolutePath()).absoluteFilePath(s.Cell(2, 2).picture))
                .convertToFormat(QImage::Format_RGB32);
        };
        QVERIFY(printed(previews[0]) == takings);
        QVERIFY(printed(previews[1]) == ranking);

        // The second window closes; the first prints its chart on paper.
        delete previews[1].data();
        QVERIFY(previews[0]);
        QVERIFY(printed(previews[0]) == takings);
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("chart.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(previews[0]->Sheet(), pdf, &why), qPrintable(why));
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(images.waitForFinished(30000));
        // A header of two lines, then one line per picture on the paper.
        const QStringList listed = QString::fromUtf8(images.readAllStandardOutput()).trimmed().split(QLatin1Char('\n'));
        QVERIFY2(listed.size() == 3, qPrintable(listed.join(QLatin1Char('\n'))));
    }
};

SPADESK_TEST_MAIN(TstRptShippedCharts)
} // namespace tst_rptshippedcharts
#include "tst_rptshippedcharts.moc"
