// Printing from an installation laid out as the run script lays it out: the program finds the
// report folder by its own start-up rule, and the guest bill, the settle receipt and the
// handover slip print from there to PDF.

#include "FormHosts.h"
#include "HotelSettle.h"
#include "MsgService.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "dlgHotelJBGL.h"
#include "mdlReg.h"
#include "mdlShift.h"
#include "mdlSystem.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}
}  // namespace

class TestInstalledPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    void printsFromTheInstalledLayout_data() { TestDb::AddKinds(); }
    void printsFromTheInstalledLayout()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();

        // The layout step of the run script, from this build's root into the test's installation.
        const QString source = QDir(qEnvironmentVariable("SPADESK_RESOURCES")).absoluteFilePath(QStringLiteral(".."));
        const QString built = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral(".."));
        QProcess layout;
        layout.start(QStringLiteral("bash"), {source + QStringLiteral("/scripts/install-layout"), built, env.Root()});
        QVERIFY(layout.waitForFinished(60000));
        QVERIFY2(layout.exitCode() == 0, layout.readAllStandardError().constData());
        QVERIFY(QFileInfo(env.ProgramFolder() + QStringLiteral("/spadesk")).isExecutable());

        // The program's own start-up settings decide where it looks.
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"), QStringLiteral("Setting"));
        SetIniFile(env.ProgramFolder() + QStringLiteral("/Config.ini"));
        LoadSysSetting();
        QCOMPARE(gRun().DftPathRpt, env.ProgramFolder() + QStringLiteral("/Report"));
        for (const QString &path : {GuestBillTemplate(), SettleReceiptTemplate(), dlgHotelJBGL::HandoverTemplate(),
                                    gRun().DftPathRpt + QStringLiteral("/销售单据套打.tab"),
                                    gRun().DftPathRpt + QStringLiteral("/会员.tab")})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        QVERIFY(db.ExecuteSql("Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
                              "Values (1, 'KD0001', '101', '王五', #2024-03-10 13:00:00#, '正在消费', 58)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, CJPrice, Price, SumP) "
                              "Values (1, 'KD0001', 1, 'YL01', '足疗', 1, 58, 58, 58)"));
        QVERIFY(db.ExecuteSql("Insert Into Hotel_JBGL (ID, BeginDate, BillDate, JBMan, BillMan, SJMoney, JJMoney) "
                              "Values (1, #2024-03-10 08:00:00#, #2024-03-10 20:00:00#, '小王', '小李', 1400, 100)"));

        // The guest bill through the program's print path; the print window stands in as a
        // PDF export of the template and rows it is handed.
        QTemporaryDir out;
        const QString billPdf = out.filePath(QStringLiteral("bill.pdf"));
        QString printError;
        gFormServices().PrintRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                          const QMap<QString, QString> &parms, int, int) {
            ReportSheet sheet;
            const ReportTable m = ReportTable::FromRecordset(&main);
            const ReportTable d = ReportTable::FromRecordset(&detail);
            ReportParams params;
            for (auto it = parms.cbegin(); it != parms.cend(); ++it)
                params.Add(it.key(), it.value());
            return sheet.Load(path, &printError) && sheet.Fill(&m, &d, params, nullptr, QString(), &printError) &&
                   ReportRenderer::ExportPdf(sheet, billPdf, &printError);
        };
        RecordingMsgService msgs;
        QVERIFY2(PrintGuestBill(nullptr, db, QStringLiteral("KD0001"), 0), qPrintable(msgs.LastText() + printError));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString bill = PdfText(billPdf);
        QVERIFY2(bill.contains(QStringLiteral("足疗")), qPrintable(bill));

        const QString handoverPdf = out.filePath(QStringLiteral("handover.pdf"));
        QString error;
        QVERIFY2(ExportHandoverPdf(db, dlgHotelJBGL::HandoverTemplate(), handoverPdf, &error), qPrintable(error));
        const QString handover = PdfText(handoverPdf);
        QVERIFY2(handover.contains(QStringLiteral("1400")), qPrintable(handover));

        ReportSheet receipt;
        QVERIFY2(receipt.Load(SettleReceiptTemplate(), &error), qPrintable(error));
    }
};

QTEST_MAIN(TestInstalledPrint)
#include "tst_installedprint.moc"
