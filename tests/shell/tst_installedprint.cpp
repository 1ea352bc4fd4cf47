// Printing from an installation laid out as the run script lays it out: the program finds the
// report folder by its own start-up rule, and the guest bill, the settle receipt and the
// handover slip print from there to PDF. Laying out again upgrades the templates: one still as
// an earlier release shipped it follows this version, one the user changed stays.

#include "FormHosts.h"
#include "HotelSettle.h"
#include "MsgService.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgHotelJBGL.h"
#include "mdlReg.h"
#include "mdlShift.h"
#include "mdlSystem.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_installedprint
{
QString PdfText(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString SourceFolder()
{
    return QDir(qEnvironmentVariable("SPADESK_RESOURCES")).absoluteFilePath(QStringLiteral(".."));
}

QString BuiltRoot()
{
    return QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral(".."));
}

// Runs a script of the source tree; empty when it succeeded, else what it said.
QString RunScript(const QString &script, const QStringList &args, int timeout = 60000)
{
    QProcess p;
    p.start(QStringLiteral("bash"),
            QStringList{SourceFolder() + QStringLiteral("/scripts/") + script} + args);
    if (!p.waitForFinished(timeout))
        return script + QStringLiteral(" did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
        return QString();
    return script + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray ShippedLine(const QByteArray &bytes, const QString &path)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + path.toUtf8() + '\n';
}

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
        const QString error0 = RunScript(QStringLiteral("install-layout"), {BuiltRoot(), env.Root()});
        QVERIFY2(error0.isEmpty(), qPrintable(error0));
        QVERIFY(QFileInfo(env.ProgramFolder() + QStringLiteral("/spadesk")).isExecutable());

        // The program's own start-up settings decide where it looks.
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"),
                    QStringLiteral("Setting"));
        SetIniFile(env.ProgramFolder() + QStringLiteral("/Config.ini"));
        LoadSysSetting();
        QCOMPARE(gRun().DftPathRpt, env.ProgramFolder() + QStringLiteral("/Report"));
        for (const QString &path :
             {GuestBillTemplate(), SettleReceiptTemplate(), dlgHotelJBGL::HandoverTemplate(),
              gRun().DftPathRpt + QStringLiteral("/销售单据套打.tab"),
              gRun().DftPathRpt + QStringLiteral("/会员.tab")})
            QVERIFY2(QFileInfo::exists(path), qPrintable(path));

        QVERIFY(db.ExecuteSql(
            "Insert Into Hotel_BKKD (ID, BillCode, Code, Customer, BeginDate, RZState, TotalPrice) "
            "Values (1, 'KD0001', '101', '王五', #2024-03-10 13:00:00#, '正在消费', 58)"));
        QVERIFY(db.ExecuteSql(
            "Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, CJPrice, Price, SumP) "
            "Values (1, 'KD0001', 1, 'YL01', '足疗', 1, 58, 58, 58)"));
        QVERIFY(db.ExecuteSql(
            "Insert Into Hotel_JBGL (ID, BeginDate, BillDate, JBMan, BillMan, SJMoney, JJMoney) "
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
            return sheet.Load(path, &printError) &&
                   sheet.Fill(&m, &d, params, nullptr, QString(), &printError) &&
                   ReportRenderer::ExportPdf(sheet, billPdf, &printError);
        };
        RecordingMsgService msgs;
        QVERIFY2(PrintGuestBill(nullptr, db, QStringLiteral("KD0001"), 0),
                 qPrintable(msgs.LastText() + printError));
        QVERIFY2(msgs.calls.isEmpty(), qPrintable(msgs.LastText()));
        const QString bill = PdfText(billPdf);
        QVERIFY2(bill.contains(QStringLiteral("足疗")), qPrintable(bill));

        const QString handoverPdf = out.filePath(QStringLiteral("handover.pdf"));
        QString error;
        QVERIFY2(ExportHandoverPdf(db, dlgHotelJBGL::HandoverTemplate(), handoverPdf, &error),
                 qPrintable(error));
        const QString handover = PdfText(handoverPdf);
        QVERIFY2(handover.contains(QStringLiteral("1400")), qPrintable(handover));

        ReportSheet receipt;
        QVERIFY2(receipt.Load(SettleReceiptTemplate(), &error), qPrintable(error));
    }

    // A build root of this version with its own templates and list of what releases shipped,
    // laid over an installation an earlier release left (templates still beside Data, as the
    // first layouts put them): names with spaces and CJK characters, in sub-folders.
    void upgradesTheTemplatesReleasesShipped()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("build/root"));
        const QString root = dir.filePath(QStringLiteral("install"));
        QVERIFY(WriteFile(from + QStringLiteral("/bin/spadesk"), "#!/bin/sh\n"));
        QVERIFY(QFile::setPermissions(from + QStringLiteral("/bin/spadesk"),
                                      QFile::permissions(from + QStringLiteral("/bin/spadesk")) |
                                          QFile::ExeOwner));
        for (const char *file : {"/bin/SysInfo.ini", "/bin/Config.ini", "/Data/db/rows.sql"})
            QVERIFY(WriteFile(from + QLatin1String(file), "x\n"));

        const QString handover = QStringLiteral("酒店管理/交班 管理.tab"); // shipped older, changed since
        const QString kitchen = QStringLiteral("厨房单.tab");              // the user changed it
        const QString withdrawn = QStringLiteral("旧 报表/交班单.tab");    // no longer shipped
        const QString added = QStringLiteral("营业报表/新报表.tab");       // new in this version
        const QString own = QStringLiteral("我的/自制.tab");               // the user made it
        QVERIFY(
            WriteFile(from + QStringLiteral("/bin/Report/") + handover, "handover v2 with 本班收款明细\n"));
        QVERIFY(WriteFile(from + QStringLiteral("/bin/Report/") + kitchen, "kitchen v2\n"));
        QVERIFY(WriteFile(from + QStringLiteral("/bin/Report/") + added, "added\n"));
        QVERIFY(WriteFile(from + QStringLiteral("/report-shipped.txt"),
                          "# release 0123456789 2026-01-01 00:00\n" + ShippedLine("handover v0\n", handover) +
                              ShippedLine("handover v1\n", handover) + ShippedLine("kitchen v1\n", kitchen) +
                              ShippedLine("withdrawn v1\n", withdrawn) +
                              // A version shipped at another path does not count here.
                              ShippedLine("mine\n", QStringLiteral("别处.tab"))));

        const QString old = root + QStringLiteral("/Report/");
        QVERIFY(WriteFile(old + handover, "handover v1\n"));
        QVERIFY(WriteFile(old + kitchen, "kitchen v1 with the place printed\n"));
        QVERIFY(WriteFile(old + withdrawn, "withdrawn v1\n"));
        QVERIFY(WriteFile(old + own, "mine\n"));
        QVERIFY(WriteFile(root + QStringLiteral("/Data/zqcfg.db"), "the user's data\n"));

        for (int run = 0; run < 2; ++run) {
            const QString error = RunScript(QStringLiteral("install-layout"), {from, root});
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QString report = root + QStringLiteral("/bin/Report/");
            QCOMPARE(ReadFile(report + handover), QByteArray("handover v2 with 本班收款明细\n"));
            QCOMPARE(ReadFile(report + kitchen), QByteArray("kitchen v1 with the place printed\n"));
            QVERIFY(!QFileInfo::exists(report + withdrawn));
            QVERIFY(!QFileInfo::exists(report + QStringLiteral("旧 报表")));
            QCOMPARE(ReadFile(report + added), QByteArray("added\n"));
            QCOMPARE(ReadFile(report + own), QByteArray("mine\n"));
            QCOMPARE(ReadFile(root + QStringLiteral("/Data/zqcfg.db")), QByteArray("the user's data\n"));
            // Nothing of the replacing is left behind.
            QCOMPARE(QDir(report + QStringLiteral("酒店管理")).entryList(QDir::Files | QDir::Hidden).size(),
                     1);
        }
    }

    // The build lays out the committed list, and the list holds every template version the
    // releases it names shipped, as the releases that the database upgrade knows (checked
    // against the history where the source tree has it).
    void shippedListCoversTheReleases()
    {
        const QString list = SourceFolder() + QStringLiteral("/resources/report-shipped.txt");
        const QByteArray text = ReadFile(list);
        QCOMPARE(ReadFile(BuiltRoot() + QStringLiteral("/report-shipped.txt")), text);
        QStringList releases; // oldest first
        const QRegularExpression entry(QStringLiteral("^[0-9a-f]{64}  [^/]"));
        for (const QString &line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(QStringLiteral("# release ")))
                releases.append(line.section(u' ', 2, 2));
            else if (!line.startsWith(u'#'))
                QVERIFY2(entry.match(line).hasMatch() && !line.contains(QStringLiteral("../")),
                         qPrintable(line));
        }
        QVERIFY(!releases.isEmpty());
        const QString dbReleases = QString::fromUtf8(
            ReadFile(SourceFolder() + QStringLiteral("/resources/db/shipped-releases.txt")));
        for (const QString &line : dbReleases.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(QStringLiteral("release\t")))
                QVERIFY2(releases.contains(line.section(u'\t', 2, 2)),
                         qPrintable(line + QStringLiteral(": run scripts/shipped-templates")));

        QProcess git;
        git.start(QStringLiteral("git"),
                  {QStringLiteral("-C"), SourceFolder(), QStringLiteral("cat-file"), QStringLiteral("-e"),
                   releases.first() + QStringLiteral("^{commit}")});
        if (!git.waitForFinished(30000) || git.exitCode() != 0)
            return; // a tree without the history: the form is all there is to check
        // Both histories record every release there has been: a release missing from them would
        // have its rows and templates taken for the user's at the next upgrade. (Whether what they
        // record is what those releases' sources give is the history's own test.)
        for (const char *script : {"shipped-templates", "shipped-tables"}) {
            const QString error = RunScript(QString::fromLatin1(script), {QStringLiteral("--check")}, 50000);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }
};

SPADESK_TEST_MAIN(TestInstalledPrint)
} // namespace tst_installedprint
#include "tst_installedprint.moc"
