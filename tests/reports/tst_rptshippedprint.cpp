// The shipped analyses printed as a user prints them: the statistics window on one business
// day of the front desk, its print command, and the print window on the analysis' shipped
// template. The result fills the template's detail band row by row, the period, operator and
// company items fill its parameter cells, captions repeat on every page, and the filled sheet
// writes a PDF. Reports wider and longer than the paper: tst_rptshippedwide.cpp; charts:
// tst_rptshippedcharts.cpp.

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
#include "mdlGridTotal.h"

#include <QApplication>
#include <QBuffer>
#include <QChart>
#include <QChartView>
#include <QDateTimeEdit>
#include <QDir>
#include <QDirIterator>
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

namespace tst_rptshippedprint
{
using namespace RptShippedPrintTest;

class TstRptShippedPrint : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { FrmReportTest::DeletePrintWindows(); }

    // Each analysis prints through its own shipped template: one detail row per result row,
    // the period, the operator and the company in their cells, and a PDF of the sheet. Every
    // field and parameter a template names is one the print supplies. One day serves all.
    void printsThroughTemplate_data() { TestDb::AddKinds(); }
    void printsThroughTemplate()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        QVERIFY(stockAndRooms(*env.Db()));
        gUserName = QStringLiteral("收银甲");
        const struct
        {
            int id;
            const char *file;
            QStringList expected;
        } analyses[] = {
            {2147, "营业报表/消费结算排行.tab", {QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("合计")}},
            {2146, "营业报表/客房营业统计.tab", {QStringLiteral("散客"), QStringLiteral("协议")}},
            {2162, "营业报表/商品销售排行.tab", {QStringLiteral("啤酒"), QStringLiteral("果盘")}},
            {2160, "营业报表/收款方式统计.tab", {QStringLiteral("现金"), QStringLiteral("银行卡"), QStringLiteral("合计")}},
            {2161, "营业报表/客房使用统计.tab", {QStringLiteral("标间"), QStringLiteral("合计")}},
            {2163, "库存报表/库存结构图.tab", {QStringLiteral("主仓"), QStringLiteral("合计")}},
        };
        for (const auto &a : analyses) {
            const QString file = QString::fromUtf8(a.file);
            const UnknownNames unknown;
            auto w = run(a.id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(file + env.msg.LastText()));
            QVERIFY2(w->Result() && w->Result()->RecordCount() > 0, qPrintable(file + w->LastQuery()));

            // The list page (an analysis with a chart opens on its chart page).
            w->tabRpt->setCurrentIndex(1);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, qPrintable(file));
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(file + env.msg.LastText()));
            const ReportSheet &sheet = p->Sheet();
            QCOMPARE(QFileInfo(sheet.FilePath()).dir().dirName() + QLatin1Char('/') + QFileInfo(sheet.FilePath()).fileName(), file);
            // The header rows, then one row per result row.
            const int rows = w->Result()->RecordCount();
            const int header = sheet.Page().headerRows;
            QVERIFY2(header >= 4 && sheet.Rows() >= header + rows, qPrintable(file));
            RecordsetPtr rs = w->Result();
            rs->MoveFirst();
            for (int r = header + 1; !rs->Eof(); rs->MoveNext(), ++r)
                QVERIFY2(sheet.Text(r, 1) == Vb::CStr(rs->Value(QStringLiteral("Name"))), qPrintable(file + sheet.Text(r, 1)));
            const QStringList texts = sheetTexts(sheet);
            for (const QString &e : a.expected)
                QVERIFY2(texts.contains(e), qPrintable(file + QLatin1Char(' ') + e));
            QCOMPARE(sheet.Text(2, 1), QStringLiteral("海滨浴场"));
            QVERIFY2(texts.contains(QStringLiteral("收银甲")), qPrintable(file));
            // The period from its first to its last moment, each in a cell it fits; the stock
            // as it stands up to the moment printed.
            QCOMPARE(sheet.Text(3, 1), QStringLiteral("统计期间："));
            QVERIFY2(fitsItsCell(sheet, 3, 2), qPrintable(file));
            QString why;
            const QString printed = PdfText::PrintedPages(sheet, &why).value(0);
            QVERIFY2(!printed.isEmpty(), qPrintable(file + why));
            if (a.id == 2163) {
                QVERIFY2(sheet.Text(3, 2).startsWith(Clock::Now().date().toString(Qt::ISODate)), qPrintable(sheet.Text(3, 2)));
                QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("统计期间：\\s*") + QRegularExpression::escape(sheet.Text(3, 2)))),
                         qPrintable(printed));
            } else {
                QCOMPARE(sheet.Text(3, 2), QStringLiteral("2024-03-01 00:00:00"));
                QCOMPARE(sheet.Text(4, 1), QStringLiteral("至"));
                QCOMPARE(sheet.Text(4, 2), QStringLiteral("2024-03-31 23:59:59"));
                QVERIFY2(fitsItsCell(sheet, 4, 2), qPrintable(file));
                QVERIFY2(printed.contains(QRegularExpression(QStringLiteral("统计期间：\\s*2024-03-01 00:00:00\\s*\\n\\s*至\\s*2024-03-31 23:59:59\\s*\\n"))),
                         qPrintable(printed));
            }
            QVERIFY2(printed.contains(QStringLiteral("制表人：")), qPrintable(printed));
            QVERIFY2(unknown.names.isEmpty(), unknown.Said());
            FrmReportTest::DeletePrintWindows();
        }
    }

    // A printed analysis totals what its screen totals: each column the window's 合计： row
    // adds has its sum in the template's 合计 row, the same figure, on the page (收款方式统计's
    // 笔数 among them); a column the window leaves without a total has none on paper either.
    void printedTotalsAsOnScreen_data() { TestDb::AddKinds(); }
    void printedTotalsAsOnScreen()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        QVERIFY(stockAndRooms(*env.Db()));
        int totalled = 0;
        for (const int id : {2160, 2161, 2162, 2163}) {
            const QString analysis = QString::number(id);
            auto w = run(id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            const FlexGrid &g = w->grdPage;
            const int screenTotal = g.Rows() - 1;
            QVERIFY2(g.RowTexts(screenTotal).contains(QStringLiteral("合计：")), qPrintable(analysis));
            w->tabRpt->setCurrentIndex(1);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, qPrintable(analysis));
            const ReportSheet &sheet = p->Sheet();
            ReportSheet shipped;
            QVERIFY(shipped.Load(sheet.FilePath()));
            int paperTotal = 0;
            for (int r = sheet.Rows(); r >= 1 && !paperTotal; --r)
                if (sheet.Text(r, 1) == QStringLiteral("合计"))
                    paperTotal = r;
            QVERIFY2(paperTotal > 0, qPrintable(analysis));
            QString why;
            const QStringList pages = PdfText::PrintedPages(sheet, &why);
            QVERIFY2(!pages.isEmpty(), qPrintable(why));
            QString totalLine;
            for (const QString &line : pages.join(QString()).split(QLatin1Char('\n')))
                if (line.trimmed().startsWith(QStringLiteral("合计")))
                    totalLine = line;
            // The column of the template's detail band that prints each field.
            for (int c = 1; c <= shipped.Cols(); ++c)
                for (int r = 1; r <= shipped.Rows(); ++r) {
                    static const QRegularExpression field(QStringLiteral("^\\{detail\\.(\\w+)\\}$"));
                    const QRegularExpressionMatch m = field.match(shipped.Text(r, c));
                    if (!m.hasMatch())
                        continue;
                    const int col = g.ColIndex(m.captured(1));
                    QVERIFY2(col > 0, qPrintable(analysis + QLatin1Char(' ') + m.captured(1)));
                    if (!IsGridNumericCol(g, col))
                        continue;  // the label column: "合计：" on screen, "合计" on paper
                    const QString where = analysis + QLatin1Char(' ') + m.captured(1);
                    const QString printed = sheet.Text(paperTotal, c);
                    if (!IsGridSummedCol(g, col)) {
                        QVERIFY2(printed.isEmpty(), qPrintable(where + QStringLiteral(" printed ") + printed));
                        continue;
                    }
                    ++totalled;
                    QVERIFY2(!printed.isEmpty(), qPrintable(where + QStringLiteral(" has no printed total")));
                    QCOMPARE(Vb::Val(printed), Vb::Val(g.TextMatrix(screenTotal, col)));
                    QVERIFY2(totalLine.contains(printed), qPrintable(where + QStringLiteral(": ") + printed + QStringLiteral(" not in ") + totalLine));
                }
            FrmReportTest::DeletePrintWindows();
        }
        QVERIFY(totalled > 0);
    }

    // Every shipped analysis template repeats its title, period and captions at the top of
    // each page: the header rows run down to the caption row above the detail band. A list
    // longer than its paper (120 goods sold, payment modes, warehouses) prints them on every
    // page, and each line's name, Chinese with letters and digits, reads as typed.
    void captionsOnEveryPage_data() { TestDb::AddKinds(); }
    void captionsOnEveryPage()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        for (const QString &file : {QStringLiteral("营业报表/消费结算排行.tab"), QStringLiteral("营业报表/客房营业统计.tab"),
                                    QStringLiteral("营业报表/商品销售排行.tab"), QStringLiteral("营业报表/收款方式统计.tab"),
                                    QStringLiteral("营业报表/客房使用统计.tab"), QStringLiteral("库存报表/库存结构图.tab")}) {
            ReportSheet t;
            QVERIFY2(t.Load(QDir(dir.path()).filePath(file)), qPrintable(file));
            int detail = 0;
            for (int r = t.Rows(); r >= 1; --r)
                for (int c = 1; c <= t.Cols(); ++c)
                    if (t.Text(r, c).contains(QStringLiteral("{detail.")))
                        detail = r;
            QVERIFY2(detail > 1 && t.Page().headerRows == detail - 1, qPrintable(file));
        }
        const int lines = 120;
        const auto name = [](int i) { return QStringLiteral("毛巾A%1").arg(i, 3, 10, QLatin1Char('0')); };
        const QString day = lit(kDay);
        // One statement a table: the goods lines of a stay that left, the settlements by
        // mode, the stock by warehouse.
        QStringList goods, settled, stock;
        for (int i = 1; i <= lines; ++i) {
            goods << QStringLiteral("(%1, 'K1', '%2', 1, %3, %3, %4, 0)").arg(100 + i).arg(name(i)).arg(1000 - i).arg(day);
            settled << QStringLiteral("(%1, 'S%1', '%2', 10, 10, 10, '已结账', %3)").arg(100 + i).arg(name(i), day);
            stock << QStringLiteral("(%1, '%2', 'A', 5)").arg(i).arg(name(i));
        }
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLName, Amount, OriginPrice, SumP, XFDate, "
                                               "IsRoom) Values ") + goods.join(QStringLiteral(", "))));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_SFB (ID, BillCode, SKMode, TotalPrice, TotalSumHK, SSMoney, "
                                               "JSState, BillDate) Values ") + settled.join(QStringLiteral(", "))));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount) Values ")
                                    + stock.join(QStringLiteral(", "))));
        const struct
        {
            int id;
            QStringList captions;
        } analyses[] = {
            {2162, {QStringLiteral("商品销售排行"), QStringLiteral("商品名称"), QStringLiteral("销售数量"), QStringLiteral("销售金额")}},
            {2160, {QStringLiteral("收款方式统计"), QStringLiteral("收款方式"), QStringLiteral("笔数"), QStringLiteral("收款金额")}},
            {2163, {QStringLiteral("库存结构图"), QStringLiteral("仓库"), QStringLiteral("库存数量"), QStringLiteral("库存金额")}},
        };
        for (const auto &a : analyses) {
            const QByteArray analysis = QByteArray::number(a.id);
            auto w = run(a.id);
            QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
            QVERIFY2(w->Result() && w->Result()->RecordCount() >= lines, analysis);
            w->tabRpt->setCurrentIndex(1);
            w->RunCommand(QStringLiteral("printpreview"));
            frmPreview *p = shownPreview();
            QVERIFY2(p, analysis);
            QString why;
            const QStringList pages = PdfText::PrintedPages(p->Sheet(), &why);
            QVERIFY2(pages.size() >= 3, qPrintable(analysis + why));
            QString all;
            for (int i = 0; i < pages.size(); ++i) {
                for (const QString &caption : a.captions + QStringList{QStringLiteral("统计期间："), QStringLiteral("制表人：")})
                    QVERIFY2(pages.at(i).contains(caption),
                             qPrintable(QStringLiteral("%1 page %2 lacks %3:\n").arg(a.id).arg(i + 1).arg(caption) + pages.at(i)));
                all += pages.at(i);
            }
            for (int i = 1; i <= lines; ++i)
                QVERIFY2(all.contains(name(i) + QLatin1Char(' ')), qPrintable(analysis + QLatin1Char(' ') + name(i)));
            FrmReportTest::DeletePrintWindows();
        }
    }

    // A routine that fails says so in the window rather than leave it blank or stale; the
    // engine's text stays in the log.
    // Every shipped template prints its times whole: a cell that prints the moment printed
    // (=Now()), a period's first or last moment or a bill's date and time holds the widest
    // such text in its drawn width, so the page shows what the PDF's text says.
    void timesFitTheirCells()
    {
        const QString shipped = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
        static const QRegularExpression timeField(QStringLiteral("\\{(?:main\\.|detail\\.)?\\w*(?:date|time)\\w*\\}"),
                                                  QRegularExpression::CaseInsensitiveOption);
        int times = 0;
        for (QDirIterator it(shipped, {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = it.next();
            ReportSheet t;
            QVERIFY2(t.Load(file), qPrintable(file));
            for (int r = 1; r <= t.Rows(); ++r)
                for (int c = 1; c <= t.Cols(); ++c) {
                    if (t.IsCovered(r, c))
                        continue;
                    // A time of the widest digits of the cell's font.
                    const ReportFont f = t.FontOf(r, c);
                    QFont font(f.family);
                    font.setPixelSize(qRound(f.size * 96 / 72));
                    font.setBold(f.bold);
                    const QFontMetricsF metrics(ReportRenderer::PrintFont(font));
                    QChar wide = QLatin1Char('0');
                    for (char d = '1'; d <= '9'; ++d)
                        if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(wide))
                            wide = QLatin1Char(d);
                    QString time = QStringLiteral("0000-00-00 00:00:00");
                    time.replace(QLatin1Char('0'), wide);
                    const ReportCell &cell = t.Cell(r, c);
                    const QStringList keys = cell.userString.trimmed().toLower().split(QLatin1Char('|'), Qt::SkipEmptyParts);
                    QString printed;
                    if (cell.text.trimmed().compare(QLatin1String("=Now()"), Qt::CaseInsensitive) == 0)
                        printed = time;
                    else if (!keys.isEmpty() && keys.size() == keys.filter(QRegularExpression(QStringLiteral("^(begin|end)date$"))).size())
                        printed = time.repeated(keys.size());
                    else if (cell.text.contains(timeField))
                        printed = QString(cell.text).replace(timeField, time);
                    if (printed.isEmpty())
                        continue;
                    ++times;
                    QVERIFY2(fitsItsCell(t, r, c, printed),
                             qPrintable(QDir(shipped).relativeFilePath(file) + QLatin1Char(' ') + ReportSheet::ColumnLetters(c)
                                        + QString::number(r) + QStringLiteral(" cuts ") + printed));
                }
        }
        QVERIFY(times > 0);
    }

    void failedRoutineSaysSo_data() { TestDb::AddKinds(); }
    void failedRoutineSaysSo()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        QVERIFY(theDay(*env.Db()));
        QVERIFY(exec(*env.Db(), QStringLiteral("Alter Table Hotel_SFB Rename To Hotel_SFB_Gone")));
        auto w = run(2147);
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.LastText(), QStringLiteral("“消费结算排行”统计失败，详情已写入错误日志。"));
        QVERIFY(!w->Result());
    }
};

SPADESK_TEST_MAIN(TstRptShippedPrint)
} // namespace tst_rptshippedprint
#include "tst_rptshippedprint.moc"
