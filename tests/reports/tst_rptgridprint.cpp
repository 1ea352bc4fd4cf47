// Printing an analysis that has no template of its own: the report window hands the print
// window the generic template, which builds the sheet from the result grid, and the sheet
// exports to PDF. A template the user chose by name and that is missing is still reported.

#include "FlexGrid.h"
#include "FrmReportTestUtil.h"
#include "ReportRenderer.h"
#include "RptTestUtil.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmPreview.h"
#include "frmReport.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace tst_rptgridprint
{
const int kRpt = 98601;
const QString kGeneric = QStringLiteral("通用报表.tab");

bool exec(DbAdo &db, const QString &sql)
{
    if (db.ExecuteSql(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(db.LastError()));
    return false;
}

// An analysis with a grand total over a small account table; no template is shipped for it.
bool setUp(DbAdo &account)
{
    // The grid shows its cells by their columns' formats, as in the program.
    RegisterGridServices();
    if (!RptTest::CreateTable(account, QStringLiteral("CREATE TABLE T_RptPrn (Code TEXT(20), Qty DOUBLE, Amt DOUBLE)")))
        return false;
    for (const char *row : {"('A1', 2, 101)", "('A2', 3, -368)", "('B1', 5, 0.5)"})
        if (!exec(account, QStringLiteral("Insert Into T_RptPrn (Code, Qty, Amt) Values ") + QString::fromLatin1(row)))
            return false;
    DbAdo &sys = *gDbSys;
    const QString grid = QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, SqlNo, SQLFlag) Values ");
    if (!exec(sys, grid + QStringLiteral("(98601, 1, 'Code', '编号', 8, 1, 0)"))
        || !exec(sys, grid + QStringLiteral("(98601, 2, 'Qty', '数量', 5, 0, 0)"))
        || !exec(sys, QStringLiteral("Insert Into GridDisp (GridType, OrderNo, Key, Caption, DataType, Format, SqlNo, SQLFlag) "
                                     "Values (98601, 3, 'Amt', '金额', 5, '0.00', 0, 0)")))
        return false;
    // The layout page as a start loads it: one header row of captions.
    auto page = std::make_shared<clsGridDisp>();
    page->SetFixRows(1);
    gGridDispCol.Add(page, GridDispCollection::KeyOf(kRpt));
    const QString def = QStringLiteral("Insert Into AnlyList (ID, ParentID, OrderNo, Name, GridType, SqlQuery, BuildType, ShowZJ, SqlConType) Values ");
    if (!exec(sys, def + QStringLiteral("(98600, 0, 1, '打印测试', 0, NULL, 0, 0, -1)"))
        || !exec(sys, def + QStringLiteral("(98601, 98600, 1, '无模板分析', 98601, 'Select Code, Qty, Amt From T_RptPrn', 0, 1, -1)")))
        return false;
    gUserID = 1;
    if (gSoftID == 0)
        gSoftID = 27;
    exec(account, QStringLiteral("Update Sys_Permission Set PermString = '|98601|' Where UserID = 1 And RoleID = ")
                      + QString::number(ReportRoleID()));
    InitUserRptPerm();
    return true;
}

// The report folder holds only the shipped generic template.
bool reportFolder(const QTemporaryDir &dir)
{
    const QString shipped = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report/") + kGeneric;
    if (!QFile::copy(shipped, QDir(dir.path()).filePath(kGeneric)))
        return false;
    gRun().DftPathRpt = dir.path();
    return true;
}

// The analysis, and the report folder in dir.
bool setUp(DbAdo &account, const QTemporaryDir &dir)
{
    return setUp(account) && reportFolder(dir);
}

// The report window on the analysis, after a run.
std::unique_ptr<frmReport> runAnalysis()
{
    auto w = std::make_unique<frmReport>();
    w->Init(kRpt, QStringLiteral("AnlyList"), QString(), true);
    w->Load();
    w->RunCommand(QStringLiteral("find"));
    return w;
}

// Runs the print command and waits for the print window to carry out its job.
frmPreview *print(frmReport &w)
{
    w.RunCommand(QStringLiteral("printpreview"));
    frmPreview *p = nullptr;
    for (QWidget *t : QApplication::topLevelWidgets())
        if (auto *f = qobject_cast<frmPreview *>(t); f && f->isVisible())
            p = f;
    if (p)
        QCoreApplication::processEvents();
    return p;
}

class TstRptGridPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { FrmReportTest::DeletePrintWindows(); }

    void genericTemplate_data() { TestDb::AddKinds(); }
    void genericTemplate()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(setUp(*env.Db(), dir));
        auto window = runAnalysis();
        frmReport &w = *window;
        const FlexGrid &grid = w.grdPage;
        // The header, three rows and the grand total.
        QCOMPARE(grid.Rows(), 5);

        frmPreview *p = print(w);
        QVERIFY(p);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        const ReportSheet &sheet = p->Sheet();
        QCOMPARE(sheet.FilePath(), QDir(dir.path()).filePath(kGeneric));
        // The title and the period above the grid's rows, as the grid shows them, and the
        // page number below them.
        QCOMPARE(sheet.Rows(), grid.Rows() + 3);
        QVERIFY(ReportSheet::PageText(sheet.Text(sheet.Rows(), 1), 1, 1));
        const int total = sheet.Rows() - 1;
        QCOMPARE(sheet.Text(1, 1), QStringLiteral("无模板分析"));
        QVERIFY(sheet.Text(2, 1).startsWith(QStringLiteral("汇总日期")));
        const int qty = grid.ColIndex(QStringLiteral("Qty"));
        QVERIFY(qty >= 0);
        const int col = qty - grid.FixedCols() + 1;
        QCOMPARE(sheet.Text(3, col), QStringLiteral("数量"));
        QCOMPARE(sheet.Text(4, col), grid.TextMatrix(1, qty));
        QCOMPARE(sheet.Text(total, col), grid.TextMatrix(grid.Rows() - 1, qty));
        QCOMPARE(sheet.Text(total, col).toDouble(), 10.0);
        // Money prints as the grid shows it, with its two decimals.
        const int amt = grid.ColIndex(QStringLiteral("Amt")) - grid.FixedCols() + 1;
        QCOMPARE(sheet.Text(3, amt), QStringLiteral("金额"));
        QCOMPARE(sheet.Text(4, amt), QStringLiteral("101.00"));
        QCOMPARE(sheet.Text(5, amt), QStringLiteral("-368.00"));
        QCOMPARE(sheet.Text(total, amt), QStringLiteral("-266.50"));

        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath(QStringLiteral("report.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(sheet, pdf, &why), qPrintable(why));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // At least one page object (not the "/Pages" tree node).
        QVERIFY(QString::fromLatin1(bytes).contains(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))));
    }

    // A file chosen by name that is missing is reported, never replaced by the generic one.
    void chosenFileMissing()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        QVERIFY(setUp(*env.Db(), dir));
        auto window = runAnalysis();
        frmReport &w = *window;
        w.cmbFile->setEditText(QStringLiteral("自选格式"));
        frmPreview *p = print(w);
        QVERIFY(p);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("自选格式.tab不存在")));
        QVERIFY(p->Sheet().FilePath().isEmpty());
    }

    // The print window builds its sheet from the report window's grid on every fill. When the
    // report window goes first, the print window closes with it rather than fill again from
    // a grid that is gone.
    void closesWithReport_data() { TestDb::AddKinds(); }
    void closesWithReport()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(setUp(*env.Db(), dir));
        auto window = runAnalysis();
        QPointer<frmPreview> p = print(*window);
        QVERIFY(p);
        QCOMPARE(p->Sheet().Rows(), window->grdPage.Rows() + 3);

        window.reset();
        QCoreApplication::processEvents();
        // A print window still open is used as the user would: to the design page and back,
        // which fills the sheet again.
        if (p && p->isVisible()) {
            p->tabRpt()->setCurrentIndex(1);
            p->tabRpt()->setCurrentIndex(0);
        }
        QTRY_VERIFY(p.isNull());
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
    }
};

SPADESK_TEST_MAIN(TstRptGridPrint)
} // namespace tst_rptgridprint
#include "tst_rptgridprint.moc"
