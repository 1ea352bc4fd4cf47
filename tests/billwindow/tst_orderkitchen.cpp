// Printing at the front desk and the workbook export of a bill: kitchen tickets per printer
// of each goods' own group, the print of new consumption, the printer chosen for adding
// consumption, and which lines count as printed afterwards. The print service here records
// what it was given and on which printer; it fails on request.

#include "OrderWindowFixture.h"

#include "FormHosts.h"
#include "OrderKitchen.h"
#include "ReportSheet.h"
#include "RunState.h"
#include "TestMain.h"
#include "clsExcel.h"
#include "clsPrint.h"
#include "mdlParmSet.h"

#include "ReportFillLog.h"
#include "ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>
#include <QTemporaryDir>

namespace tst_orderkitchen
{
class Printers : public PrinterSource
{
public:
    QStringList PrinterNames() const override { return {QStringLiteral("前台"), QStringLiteral("BAR"), QStringLiteral("KITCHEN")}; }
    QString SystemDefaultName() const override { return QStringLiteral("前台"); }
};

struct Job
{
    QString printer;  // empty: the system default
    QString templateName;
    QStringList codes;
    int direct = 0;
    QStringList cells;  // the texts of the filled template, row by row
};

// A place of the front desk with its open guest bill.
class GuestPlace : public OrderHotelMode
{
public:
    int Command() const override { return 1164; }
    int LineKind() const override { return 1; }
    QVariant PlaceValue(const QString &field) const override
    {
        if (field.compare(QLatin1String("BillCode"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("K1");
        if (field.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("101");
        return {};
    }
    void SetPlaceValue(const QString &, const QVariant &) override {}
    void Load(dlgOrder &) override {}
    bool Ok(dlgOrder &) override { return true; }
    bool Save(dlgOrder &) override { return true; }
};

// The template filled with what a print job was handed; false with *error when it cannot be.
bool fill(ReportSheet &sheet, const QString &path, Recordset &main, Recordset &detail, const QMap<QString, QString> &parms,
          QString *error)
{
    ReportParams p;
    for (auto it = parms.begin(); it != parms.end(); ++it)
        p.Set(it.key(), it.value());
    const ReportTable m = ReportTable::FromRecordset(&main);
    const ReportTable d = ReportTable::FromRecordset(&detail);
    main.MoveFirst();
    detail.MoveFirst();
    return sheet.Load(path, error) && sheet.Fill(&m, &d, p, nullptr, QString(), error);
}

// With SPADESK_SHOT_DIR set, the filled report is also written as PDF and PNG for a look.
void shot(const QString &name, const QString &path, Recordset &main, Recordset &detail, const QMap<QString, QString> &parms)
{
    const QString dir = qEnvironmentVariable("SPADESK_SHOT_DIR");
    if (dir.isEmpty())
        return;
    ReportSheet sheet;
    QString error;
    if (!fill(sheet, path, main, detail, parms, &error)) {
        qWarning() << error;
        return;
    }
    ReportRenderer::ExportPdf(sheet, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"), &error);
    QImage img(700, 600, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    ReportRenderer::PaintRows(painter, sheet, 1, sheet.Rows());
    img.save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Installs a print service that records each job and its printer; a job on a printer for
// which ok answers false fails.
void recordPrints(QList<Job> &jobs, std::function<bool(const Job &)> ok)
{
    gFormServices().PrintRecord = [&jobs, ok](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                              const QMap<QString, QString> &parms, int, int direct) {
        Job j{clsPrint::ProgramPrinterName(), QFileInfo(path).fileName(), {}, direct, {}};
        shot(QFileInfo(path).completeBaseName() + QLatin1Char('-') + (j.printer.isEmpty() ? QStringLiteral("default") : j.printer),
             path, main, detail, parms);
        ReportSheet sheet;
        QString error;
        if (fill(sheet, path, main, detail, parms, &error)) {
            for (int r = 1; r <= sheet.Rows(); ++r)
                for (int c = 1; c <= sheet.Cols(); ++c)
                    j.cells << sheet.Text(r, c);
        } else {
            j.cells << QStringLiteral("not filled: ") + error;
        }
        for (detail.MoveFirst(); !detail.Eof(); detail.MoveNext())
            j.codes << Vb::CStr(detail.Value(QStringLiteral("CLCode")));
        jobs << j;
        return ok(j);
    };
}

// The templates as the build lays them out, in the program folder.
void installedReports()
{
    gRun().DftPathRpt = QDir(qEnvironmentVariable("SPADESK_DATA_DIR")).absoluteFilePath(QStringLiteral("../bin/Report"));
}

// The window adding consumption to the place's guest bill, printing through the front
// desk's guest bill template.
void addingConsumption(OrderWindow &w)
{
    w.HotelMode = std::make_shared<GuestPlace>();
    w.mlngMsgID = 1164;
    w.mstrDetailTable = QStringLiteral("Hotel_XFMX");
    w.mstrParentPath = QStringLiteral("酒店管理");
    w.mstrRptFileName = QStringLiteral("宾客账单");
}

QList<int> flags(DbAdo &db)
{
    QList<int> out;
    RecordsetPtr rs = db.OpenRecordsetParams("Select PrintFlag From Hotel_XFMX Order By ID", {});
    for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
        out << Vb::CInt(rs->Value(0));
    return out;
}

// Goods in groups with their printers; a group whose code equals a goods code must not
// catch that goods' lines.
bool kitchenData(DbAdo &db)
{
    return db.ExecuteSqlParams("Insert Into Pub_CJGroup (ID, Code, Name, DftPrint) Values (10, 'D', '饮料', 'BAR'), "
                               "(11, 'K', '热菜', 'KITCHEN'), (12, 'T', '毛巾', NULL), (13, 'G1', '同码组', 'GONE')",
                               {})
           && db.ExecuteSqlParams("Update Pub_CJB Set GroupID = 10 Where Code = 'G1'", {})
           && db.ExecuteSqlParams("Insert Into Pub_CJB (ID, Code, Name, GroupID) Values (2, 'G2', '炒饭', 11), "
                                  "(3, 'G3', '毛巾', 12), (4, 'G4', '面条', 11), (5, 'R1', '房间费', 12)",
                                  {})
           && db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, CJPrice, SumP, MtlType, PrintFlag) "
                                  "Values (1, 'K1', 1, 'G1', '可乐', 1, 5, 5, 0, 0), (2, 'K1', 2, 'G2', '炒饭', 2, 18, 36, 0, 0), "
                                  "(3, 'K1', 3, 'G3', '毛巾', 1, 2, 2, 0, 0), (4, 'K1', 4, 'G4', '面条', 1, 15, 15, 0, 1), "
                                  "(5, 'K1', 5, 'G2', '炒饭', 1, 18, 18, 0, 0), (6, 'K2', 1, 'G1', '可乐', 1, 5, 5, 0, 0), "
                                  "(7, 'K1', 6, 'R1', '房间费', 1, 100, 100, 2, 0)",
                                  {})
           && db.ExecuteSqlParams("Insert Into Hotel_BKKD (ID, BillCode, Code, Name, BillMan, BillDate) "
                                  "Values (1, 'K1', '101', '101房', '张三', '2024-05-06 07:08:09')",
                                  {});
}

class TestBw21Print : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup()
    {
        clsPrint::SetPrinterSource(nullptr);
        ResetFormServices();
    }

    void tickets_data() { TestDb::AddKinds(); }
    void tickets()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(kitchenData(db));
        QList<KitchenTicket> t;
        QVERIFY(KitchenTickets(db, QStringLiteral("K1"), t));
        QCOMPARE(t.size(), 2);
        QCOMPARE(t[0].Printer, QStringLiteral("BAR"));
        QCOMPARE(t[0].LineIds, QList<int>{1});
        QCOMPARE(t[1].Printer, QStringLiteral("KITCHEN"));
        QCOMPARE(t[1].LineIds, (QList<int>{2, 5}));
        // A bill code with an apostrophe is a value like any other.
        QVERIFY(KitchenTickets(db, QStringLiteral("K1' Or '1'='1"), t));
        QVERIFY(t.isEmpty());

        Printers printers;
        clsPrint::SetPrinterSource(&printers);
        QList<Job> jobs;
        QStringList failing{QStringLiteral("KITCHEN")};
        recordPrints(jobs, [&failing](const Job &j) { return !failing.contains(j.printer); });
        installedReports();
        Window w(db, 41);
        QVERIFY(w.ok);
        addingConsumption(w.ctl);
        gUserName = QStringLiteral("李四");
        // Every name the ticket's template holds is one its print supplies.
        QStringList unknown;
        SetReportFillLogger([&unknown](const QString &, const QString &what) { unknown << what; });
        const auto quiet = qScopeGuard([] { SetReportFillLogger(nullptr); });

        // The kitchen printer fails: only the bar's line counts as printed.
        QVERIFY(!w.ctl.PrintKitchenTickets());
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].printer, QStringLiteral("BAR"));
        QCOMPARE(jobs[0].templateName, QStringLiteral("厨房单.tab"));
        QCOMPARE(jobs[0].codes, QStringList{"G1"});
        QCOMPARE(jobs[0].direct, 1);
        // The ticket names its place, bill and time, its goods and who ordered them.
        for (const QString &text : {QStringLiteral("台号：101 101房"), QStringLiteral("单号：K1"),
                                    QStringLiteral("时间：2024-05-06 07:08:09"), QStringLiteral("可乐"), QStringLiteral("李四")})
            QVERIFY2(jobs[0].cells.contains(text), qPrintable(text + QStringLiteral(" not in: ") + jobs[0].cells.join(QLatin1Char('|'))));
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(QLatin1Char(' '))));
        QCOMPARE(jobs[1].printer, QStringLiteral("KITCHEN"));
        QCOMPARE(jobs[1].codes, (QStringList{"G2", "G2"}));
        QCOMPARE(flags(db), (QList<int>{1, 0, 0, 1, 0, 0, 0}));
        QVERIFY(msgs.LastText().contains(QStringLiteral("KITCHEN")));
        QCOMPARE(clsPrint::ProgramPrinterName(), QString());  // back on the default printer

        // Again with the kitchen printer working: only what is still waiting prints.
        failing.clear();
        jobs.clear();
        QVERIFY(w.ctl.PrintKitchenTickets());
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].printer, QStringLiteral("KITCHEN"));
        QCOMPARE(flags(db), (QList<int>{1, 1, 0, 1, 1, 0, 0}));

        // A group printer that is not installed prints nothing and marks nothing.
        QVERIFY(db.ExecuteSqlParams("Update Pub_CJGroup Set DftPrint = 'GONE' Where ID = 12", {}));
        jobs.clear();
        QVERIFY(!w.ctl.PrintKitchenTickets());
        QVERIFY(jobs.isEmpty());
        QVERIFY(msgs.LastText().contains(QStringLiteral("GONE")));
        QCOMPARE(flags(db), (QList<int>{1, 1, 0, 1, 1, 0, 0}));
        QCOMPARE(clsPrint::ProgramPrinterName(), QString());

        // Without the print right nothing is printed.
        w.refused = {7};
        QVERIFY(db.ExecuteSqlParams("Update Pub_CJGroup Set DftPrint = 'BAR' Where ID = 12", {}));
        QVERIFY(!w.ctl.PrintKitchenTickets());
        QVERIFY(jobs.isEmpty());
    }

    void printNew_data() { TestDb::AddKinds(); }
    void printNew()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        QVERIFY(kitchenData(db));
        Printers printers;
        clsPrint::SetPrinterSource(&printers);
        QList<Job> jobs;
        bool ok = true;
        recordPrints(jobs, [&ok](const Job &) { return ok; });
        installedReports();
        Window w(db, 41);
        QVERIFY(w.ok);
        addingConsumption(w.ctl);

        // The guest bill's unprinted lines without the room line; exactly those are marked.
        QVERIFY2(w.ctl.ProcPrintNew(), qPrintable(msgs.LastText()));
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].templateName, QStringLiteral("宾客账单.tab"));
        QCOMPARE(jobs[0].codes, (QStringList{"G1", "G2", "G3", "G2"}));
        QCOMPARE(flags(db), (QList<int>{1, 1, 1, 1, 1, 0, 0}));
        // Nothing new: nothing printed.
        jobs.clear();
        QVERIFY(!w.ctl.ProcPrintNew());
        QVERIFY(jobs.isEmpty());
        QVERIFY(msgs.LastText().contains(QStringLiteral("没有新增加的消费")));

        // A print that fails leaves the new line waiting.
        QVERIFY(db.ExecuteSqlParams("Insert Into Hotel_XFMX (ID, BillCode, OrderNo, CLCode, CLName, Amount, CJPrice, SumP, MtlType, PrintFlag) "
                                    "Values (8, 'K1', 7, 'G1', '可乐', 2, 5, 10, 0, 0)",
                                    {}));
        ok = false;
        QVERIFY(!w.ctl.ProcPrintNew());
        QCOMPARE(flags(db).value(7), 0);
        ok = true;

        // Adding consumption on the printer chosen for it: switched for the print and back;
        // the kitchen tickets are then not looked at.
        gRun().PrintAfter = 1;
        gRun().PrintByType = 1;
        gRun().PrinterDftNameAfter = QStringLiteral("KITCHEN");
        jobs.clear();
        QVERIFY(w.ctl.ProcPrintNew());
        QCOMPARE(jobs.size(), 1);
        QCOMPARE(jobs[0].printer, QStringLiteral("KITCHEN"));
        QCOMPARE(jobs[0].codes, QStringList{"G1"});
        QCOMPARE(clsPrint::ProgramPrinterName(), QString());
        // A chosen printer that is not installed prints nothing.
        gRun().PrinterDftNameAfter = QStringLiteral("GONE");
        QVERIFY(db.ExecuteSqlParams("Update Hotel_XFMX Set PrintFlag = 0 Where ID = 8", {}));
        jobs.clear();
        QVERIFY(!w.ctl.ProcPrintNew());
        QVERIFY(jobs.isEmpty());
        QCOMPARE(flags(db).value(7), 0);

        // Printing by goods category: the tickets first, then the bill on the default printer.
        gRun().PrintAfter = 0;
        jobs.clear();
        QVERIFY(w.ctl.ProcPrintPreview(0, 0, 0));
        QCOMPARE(jobs.size(), 2);
        QCOMPARE(jobs[0].templateName, QStringLiteral("厨房单.tab"));
        QCOMPARE(jobs[0].printer, QStringLiteral("BAR"));
        QCOMPARE(jobs[1].templateName, QStringLiteral("宾客账单.tab"));
        QCOMPARE(jobs[1].printer, QString());
    }

    // The filled report of a stored bill exported to a workbook: asked for a file, written
    // through the export service, never counted as a print nor marking the bill executed.
    void exportWorkbook_data() { TestDb::AddKinds(); }
    void exportWorkbook()
    {
        OPEN_ACCOUNT(env, db);
        RecordingMsgService msgs;
        gParmSet().PrintExec = 1;
        installedReports();
        Window w(db, 41);
        QVERIFY(w.ok);
        w.enter({line("G1", 3, 12)});
        w.header = [](clsOrder &o) { o.Customer = QStringLiteral("乙客户"); };
        gParmSet().AllowZeroKC = 1;
        QVERIFY2(w.ctl.ProcSaveOrder(false), qPrintable(msgs.LastText()));
        const QString code = w.ctl.Order().Code;

        QTemporaryDir dir;
        QString asked;
        w.ctl.AskWorkbookPath = [&] { return asked; };
        int exports = 0;
        QString error;
        gFormServices().ExportRecord = [&](QWidget *, const QString &path, Recordset &main, Recordset &detail,
                                           const QMap<QString, QString> &parms, const QString &target) {
            ++exports;
            ReportSheet sheet;
            ReportParams p;
            for (auto it = parms.begin(); it != parms.end(); ++it)
                p.Set(it.key(), it.value());
            const ReportTable m = ReportTable::FromRecordset(&main);
            const ReportTable d = ReportTable::FromRecordset(&detail);
            return sheet.Load(path, &error) && sheet.Fill(&m, &d, p, nullptr, QString(), &error)
                   && clsExcel::ExportReport(sheet, target, &error);
        };
        QVERIFY(!w.ctl.ProcPrintPreview(2, 0, 0));  // the save dialog cancelled
        QCOMPARE(exports, 0);
        asked = dir.filePath(QStringLiteral("bill.xlsx"));
        QVERIFY2(w.ctl.ProcPrintPreview(2, 0, 0), qPrintable(error));
        QCOMPARE(exports, 1);
        ReportSheet back;
        QVERIFY2(clsExcel::ImportReport(asked, &back, &error), qPrintable(error));
        QStringList cells;
        for (int r = 1; r <= back.Rows(); ++r)
            for (int c = 1; c <= back.Cols(); ++c)
                cells << back.Text(r, c);
        QVERIFY2(cells.contains(QStringLiteral("单号：") + code), qPrintable(cells.join(QLatin1Char('|'))));
        QVERIFY(cells.contains(QStringLiteral("客户：乙客户")));
        QCOMPARE(w.ctl.PrintCount(), 0);
        QCOMPARE(value(db, "Select FlagE From JXC_IOCK Where Code = ?", {code}), 0.0);
        // No export service: said plainly, nothing written.
        gFormServices().ExportRecord = nullptr;
        QVERIFY(!w.ctl.ProcPrintPreview(2, 0, 0));
        QCOMPARE(exports, 1);
    }
};

SPADESK_TEST_MAIN(TestBw21Print)
} // namespace tst_orderkitchen
#include "tst_orderkitchen.moc"
