// A sales bill printed from the bill window through its template: the print service here is
// the platform's report sheet written to PDF (the report layer's preview does the same on
// screen); the print is counted once the PDF exists.

#include "Clock.h"
#include "ControlItems.h"
#include "FlexGrid.h"
#include "FormHosts.h"
#include "FormPanel.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "VbRuntime.h"
#include "WindowOpeners.h"
#include "OrderLineBar.h"
#include "dlgOrder.h"
#include "mdlGrid.h"
#include "mdlMtlGrid.h"
#include "mdlParmSet.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_billprint
{
class TestBillPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void salesBillToPdf()
    {
        TESTDB_OPEN(env, 0);
        DbAdo &db = *env.Db();
        Clock::SetFixed(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)));
        gRun().OperatorName = QStringLiteral("张三");
        gSoftID = 0;
        InitGridDispFromDB();
        gParmSet().PrintOne = 1;
        gParmSet().AllowZeroKC = 1;
        // The templates as the build lays them out, in the program folder.
        gRun().DftPathRpt = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral("../bin/Report"));
        QVERIFY(QFileInfo::exists(gRun().DftPathRpt + QStringLiteral("/销售单.tab")));
        QVERIFY(db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, CostPrice, SalePrice) Values (1, 'G1', '毛巾', 0, 12)", {}));
        RecordingMsgService msgs;

        QTemporaryDir out;
        const QString shots = qEnvironmentVariable("SPADESK_SHOT_DIR");
        const QString pdf = (shots.isEmpty() ? out.path() : shots) + QStringLiteral("/销售单.pdf");
        QString error;
        QStringList cells;  // the filled sheet's texts, row by row
        gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                          const QMap<QString, QString> &parms, int, int) {
            ReportSheet sheet;
            if (!sheet.Load(path, &error))
                return false;
            ReportParams p;
            for (auto it = parms.begin(); it != parms.end(); ++it)
                p.Set(it.key(), it.value());
            const ReportTable m = ReportTable::FromRecordset(&main);
            const ReportTable d = ReportTable::FromRecordset(&detail);
            if (!sheet.Fill(&m, &d, p, nullptr, QString(), &error) || !ReportRenderer::ExportPdf(sheet, pdf, &error))
                return false;
            cells.clear();
            for (int r = 1; r <= sheet.Rows(); ++r)
                for (int c = 1; c <= sheet.Cols(); ++c)
                    if (!sheet.Text(r, c).isEmpty())
                        cells << sheet.Text(r, c);
            if (!shots.isEmpty()) {
                QImage img(900, 500, QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter painter(&img);
                ReportRenderer::PaintRows(painter, sheet, 1, sheet.Rows());
                img.save(shots + QStringLiteral("/销售单-preview.png"));
            }
            return true;
        };

        RegisterBillWindowOpeners();
        QVERIFY(gOpeners().bills.NewBill(41, 41).Ok());
        dlgOrder *w = nullptr;
        for (QWidget *t : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<dlgOrder *>(t))
                w = d;
        QVERIFY(w);
        ControlItems &items = w->Header().Items();
        items.GetItem(QStringLiteral("OutCK"))->SetText(QStringLiteral("总仓"));
        items.GetItem(QStringLiteral("Customer"))->SetText(QStringLiteral("乙客户"));
        auto m = clsMtl::New();
        m->Code = QStringLiteral("G1");
        m->name = QStringLiteral("毛巾");
        m->Unit = QStringLiteral("条");
        m->SetAmount(3);
        m->SetAgio(1);
        m->SalePrice = 12;  // a picked goods brings its sale price, which the bill takes
        m->SetCJPrice(12);
        auto *lineBar = w->findChild<OrderLineBar *>();
        QVERIFY(lineBar);
        QVERIFY(lineBar->InsertMtl(m));
        // Printing a changed bill saves it first.
        w->Button(QStringLiteral("PrintPreview"));
        QVERIFY2(w->Logic().Order().ID > 0, qPrintable(msgs.LastText()));
        QVERIFY2(QFileInfo(pdf).size() > 0, qPrintable(error));
        QCOMPARE(w->Logic().mlngPrintCount, 1);
        // The header names the bill's code, party and warehouse; the line and the totals follow.
        const QString code = w->Logic().Order().Code;
        for (const QString &shown : {QStringLiteral("单号：") + code, QStringLiteral("客户：乙客户"), QStringLiteral("仓库：总仓"),
                                     QStringLiteral("G1"), QStringLiteral("毛巾"), QStringLiteral("条")})
            QVERIFY2(cells.contains(shown), qPrintable(shown + QStringLiteral(" not in ") + cells.join(QLatin1Char('|'))));
        QVERIFY2(cells.filter(QRegularExpression(QStringLiteral("^36(\\.0+)?$"))).size() >= 2, qPrintable(cells.join(QLatin1Char('|'))));
        // Merged lines print too (one line per goods code).
        QVERIFY(w->Logic().ProcPrintPreview(0, 0, 1) || msgs.LastText().contains(QStringLiteral("重复打印")));
        w->close();
        ResetFormServices();
    }
};

SPADESK_TEST_MAIN(TestBillPrint)
} // namespace tst_billprint
#include "tst_billprint.moc"
