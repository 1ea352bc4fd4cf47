// Shipped analyses that print more than a page holds, as a user prints them on one business
// day of the front desk: the stock summary longer and wider than the paper with every column
// printed, the room statistics' counters in the template's parameter cells, and the room use
// over a chosen month. The print path itself: tst_rptshippedprint.cpp.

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
#include "clsExcel.h"
#include "frmPreview.h"
#include "frmReport.h"
#include "mdlDbConn.h"
#include "mdlGrid.h"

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
#include <QHash>
#include <QSet>
#include <QProcess>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace tst_rptshippedwide
{
using namespace RptShippedPrintTest;

// Goods lines whose summary prints on 12 pages of A4 (its rows on 4, each in 3 bands of columns).
constexpr int GoodsForTwelvePages = 150;

class TstRptShippedWide : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }
    void cleanup() { FrmReportTest::DeletePrintWindows(); }

    // The room statistics hand their counters to the print; the template shows them, and a
    // run of another analysis releases them.
    void roomCounters_data() { TestDb::AddKinds(); }
    void roomCounters()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        auto w = run(2146);
        QCOMPARE(w->PrintValues().value(QStringLiteral("skrz")).toDouble(), 2.0);
        QCOMPARE(w->PrintValues().value(QStringLiteral("ldzs")).toDouble(), 2.0);
        QCOMPARE(w->PrintValues().value(QStringLiteral("dxf")).toDouble(), 1.0);
        ReportParams params;
        QVERIFY(w->PrintParams(params));
        // The counters come first, then the period and the operator, then the company.
        QCOMPARE(params.Keys().indexOf(QStringLiteral("begindate")), w->PrintValues().size());
        QVERIFY(params.Keys().indexOf(QStringLiteral("billman")) < params.Keys().indexOf(QStringLiteral("l_corpname")));

        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        const ReportSheet &sheet = p->Sheet();
        // The counter rows below the detail: "散客入住" beside its count.
        int row = 0;
        for (int r = 1; r <= sheet.Rows() && !row; ++r)
            if (sheet.Text(r, 1) == QStringLiteral("散客入住"))
                row = r;
        QVERIFY(row > 5);
        QCOMPARE(sheet.Text(row, 2).toDouble(), 2.0);
        QCOMPARE(sheet.Text(row + 2, 2).toDouble(), 1.0);

        // Another analysis' run leaves nothing of them.
        w->InitAnlyInfo(2147);
        w->RunCommand(QStringLiteral("find"));
        QVERIFY(w->PrintValues().isEmpty());
        QVERIFY(w->PrintParams(params));
        QVERIFY(!params.Contains(QStringLiteral("skrz")));
    }

    // The stock summary of 90 goods is longer and wider than its paper: its columns go on
    // further pages, every one of them printed, in the grid's order (down, then over: the
    // first band of columns on every row page before the next band). Every page reads on its
    // own: the captions head it, and each goods line starts with its code and name.
    void wideReportPrintsEveryColumn_data() { TestDb::AddKinds(); }
    void wideReportPrintsEveryColumn()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'P1', 31, %1)")
                                    .arg(lit(kDay))));
        const int goods = 90;
        const auto code = [](int i) { return QStringLiteral("A%1").arg(i, 2, 10, QLatin1Char('0')); };
        const auto name = [](int i) { return QStringLiteral("饮料%1号").arg(i, 2, 10, QLatin1Char('0')); };
        for (int i = 1; i <= goods; ++i)
            QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, "
                                                   "Amount, CostPrice, Price, CJPrice, SumP) Values (%1, 'P1', 1, '主仓', '%2', "
                                                   "'%3', '个', 12, 2, 2, 2, 24)")
                                        .arg(i)
                                        .arg(code(i), name(i))));
        // No template of its own: the generic one, every name it holds supplied.
        const UnknownNames unknown;
        auto w = run(73);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QVERIFY(w->Result() && w->Result()->RecordCount() == goods);
        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        const ReportSheet &sheet = p->Sheet();
        QCOMPARE(QFileInfo(sheet.FilePath()).fileName(), QStringLiteral("通用报表.tab"));
        QVERIFY2(unknown.names.isEmpty(), unknown.Said());
        // The header row of the grid's captions (sheet row 3).
        QStringList captions;
        for (int c = 1; c <= sheet.Cols(); ++c)
            if (!sheet.Text(3, c).trimmed().isEmpty())
                captions << sheet.Text(3, c).trimmed();
        QCOMPARE(captions.mid(0, 2), (QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称")}));
        QVERIFY(captions.contains(QStringLiteral("期末金额")));
        const QRectF paper = ReportRenderer::LayoutOf(sheet.Page()).paintRect(QPageLayout::Millimeter);
        const int bands = int(ReportRenderer::ColumnBands(sheet, paper.width() / 25.4 * 96).size());
        QVERIFY2(bands > 1, "the summary fits its paper: no test of the split");

        QString why;
        const QStringList pages = PdfText::PrintedPages(sheet, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        QVERIFY(pages.size() > bands);
        QCOMPARE(pages.size() % bands, 0);
        // Each caption on some page, after the one before it.
        int page = 0, at = 0;
        for (const QString &caption : std::as_const(captions)) {
            int found = -1;
            for (int i = page; i < pages.size() && found < 0; ++i) {
                found = pages.at(i).indexOf(caption, i == page ? at : 0);
                if (found >= 0) {
                    page = i;
                    at = found + int(caption.size());
                }
            }
            QVERIFY2(found >= 0, qPrintable(caption + QStringLiteral(" is not printed in its place")));
        }
        // Every page: the captions, and its goods lines by code and name; every goods line
        // once in each band of columns.
        QHash<QString, int> printed;
        for (int i = 0; i < pages.size(); ++i) {
            const QString &text = pages.at(i);
            for (const QString &c : {QStringLiteral("商品编号"), QStringLiteral("商品名称")})
                QVERIFY2(text.contains(c), qPrintable(QStringLiteral("page %1 lacks %2: ").arg(i + 1).arg(c) + text));
            int lines = 0;
            for (const QString &line : text.split(QLatin1Char('\n'))) {
                for (int g = 1; g <= goods; ++g)
                    if (line.contains(name(g))) {
                        QVERIFY2(line.contains(code(g) + QLatin1Char(' ')), qPrintable(line));
                        ++printed[code(g)];
                        ++lines;
                    }
            }
            QVERIFY2(lines > 0, qPrintable(QStringLiteral("page %1 names no goods: ").arg(i + 1) + text));
        }
        QCOMPARE(printed.size(), goods);
        for (auto it = printed.cbegin(); it != printed.cend(); ++it)
            QVERIFY2(it.value() == bands, qPrintable(it.key()));
    }

    // Printed through the generic template, a goods code column is as wide as its longest
    // code: a 13-digit bar code prints whole, clear of the name beside it, however narrow the
    // grid shows it. The print window's 导出Excel writes numbers as numbers and rates as
    // their fractions in a percent format; codes stay texts.
    void goodsCodesPrintWhole_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("analysis");
        QTest::addColumn<bool>("rates");
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            QTest::addRow("库存上下限报警 %s", engine) << kind << 406 << false;
            QTest::addRow("商品购销汇总 %s", engine) << kind << 65 << true;
        }
    }
    void goodsCodesPrintWhole()
    {
        QFETCH(int, kind);
        QFETCH(int, analysis);
        QFETCH(bool, rates);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        // The grid shows its columns' formats ("50.00%") as the program's does.
        InstallGridFormatter();
        const QString code = QStringLiteral("6901234567892");
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_CKCJB (ID, CKName, CLCode, Amount, DownAmount) Values (2, '主仓', "
                                               "'%1', 1, 5)")
                                    .arg(code)));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'P1', 31, %1)")
                                    .arg(lit(kDay))));
        // Bought 12 and sold 6 of them: a rate of sales of 50%.
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (2, 'S1', 41, %1)")
                                    .arg(lit(kDay))));
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, Amount,"
                                               " CostPrice, Price, CJPrice, SumP) Values (1, 'P1', 1, '主仓', '%1', '矿泉水', '瓶',"
                                               " 12, 2, 2, 2, 24), (2, 'S1', -1, '主仓', '%1', '矿泉水', '瓶', 6, 2, 5, 5, 30)")
                                    .arg(code)));
        auto w = run(analysis);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        const ReportSheet &sheet = p->Sheet();
        QCOMPARE(QFileInfo(sheet.FilePath()).fileName(), QStringLiteral("通用报表.tab"));
        const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(sheet, pdf, &why), qPrintable(why));
        const QList<PdfText::PlacedWord> words = PdfText::WordsOf(pdf);
        QString crowded;
        QVERIFY2(PdfText::WholeAndClear(words, code, &crowded) > 0, qPrintable(PdfText::PagesOf(pdf).join(QLatin1Char('\f'))));
        QVERIFY2(crowded.isEmpty(), qPrintable(crowded));
        // Within its column's lines: the right edge of the column that shows it, in points.
        int column = 0;
        for (int r = 1; r <= sheet.Rows() && !column; ++r)
            for (int c = 1; c <= sheet.Cols() && !column; ++c)
                if (sheet.Text(r, c) == code)
                    column = c;
        double edge = ReportRenderer::LayoutOf(sheet.Page()).paintRect(QPageLayout::Point).left();
        for (int c = 1; c <= column; ++c)
            edge += sheet.ColWidth(c) * 72.0 / 96.0;
        for (const PdfText::PlacedWord &printed : words)
            if (printed.text == code)
                QVERIFY2(printed.box.right() <= edge,
                         qPrintable(QStringLiteral("%1 ends at %2, its column at %3").arg(code).arg(printed.box.right()).arg(edge)));

        const QString book = dir.filePath(QStringLiteral("导出.xlsx"));
        p->SetExportExcel(1, book);
        env.msg.Answer(MsgService::No);
        QVERIFY(p->Load());
        QVERIFY2(env.msg.LastText().startsWith(QStringLiteral("已成功导出")), qPrintable(env.msg.LastText()));
        clsExcel x;
        QVERIFY(x.OpenExcelBook(book));
        int shownRates = 0, codes = 0;
        for (int r = 4; r <= p->Sheet().Rows(); ++r)
            for (int c = 1; c <= p->Sheet().Cols(); ++c) {
                const QString text = p->Sheet().Text(r, c).trimmed();
                const QVariant cell = x.GetCellByColumn(1, r, c);
                if (text.endsWith(QLatin1Char('%'))) {
                    ++shownRates;
                    QVERIFY2(cell.typeId() == QMetaType::Double, qPrintable(text));
                    QCOMPARE(cell.toDouble(), Vb::Val(text.chopped(1).remove(QLatin1Char(','))) / 100);
                } else if (text == code) {
                    ++codes;
                    QCOMPARE(cell, QVariant(code));
                } else if (text == QStringLiteral("12.00")) {
                    QCOMPARE(cell.typeId(), QMetaType::Double);
                    QCOMPARE(cell.toDouble(), 12.0);
                }
            }
        QVERIFY(codes > 0);
        QCOMPARE(shownRates > 0, rates);
    }

    // 商品购销汇总 of many goods prints on the pages its rows need: a goods named =Page() reads
    // as its name, once, and 合计 once; a 40-character name prints whole, at 6 pt at least, on
    // lines of a row grown for it.
    void goodsNamesPrintAsTheyRead_data() { TestDb::AddKinds(); }
    void goodsNamesPrintAsTheyRead()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        QTemporaryDir dir;
        QVERIFY(dayReady(*env.Db(), dir));
        const QString longName = QStringLiteral("精选特级长白山野生人参灵芝枸杞红枣桂圆莲子百合银耳燕窝养生滋补足浴药包礼盒装特惠");
        QCOMPARE(longName.size(), 40);
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCK (ID, Code, OrderType, BillDate) Values (1, 'P1', 31, %1)")
                                    .arg(lit(kDay))));
        QStringList lines;
        const int goods = GoodsForTwelvePages;
        for (int i = 1; i <= goods; ++i) {
            const QString name = i == 7 ? QStringLiteral("=Page()") : i == 9 ? longName : QStringLiteral("商品%1").arg(i);
            lines << QStringLiteral("(%1, 'P1', 1, '主仓', 'G%2', '%3', '瓶', 1, 2, 2, 2, 2)").arg(i).arg(i, 4, 10, QLatin1Char('0')).arg(name);
        }
        QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into JXC_IOCKCJB (ID, BillCode, IOType, CKName, CLCode, CLName, Unit, Amount,"
                                               " CostPrice, Price, CJPrice, SumP) Values ")
                                    + lines.join(QLatin1Char(','))));
        auto w = run(65);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        w->RunCommand(QStringLiteral("printpreview"));
        frmPreview *p = shownPreview();
        QVERIFY(p);
        const QString pdf = dir.filePath(QStringLiteral("goods.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(p->Sheet(), pdf, &why), qPrintable(why));
        const QStringList pages = PdfText::PagesOf(pdf);
        QCOMPARE(pages.size(), 12);
        // As often as a plain name: once in each band of columns that shows the names.
        QHash<QString, int> times;
        QString read;
        QSet<int> rows;
        for (int page = 1; page <= pages.size(); ++page)
            for (const PdfText::PlacedWord &word : PdfText::WordsOf(pdf, page)) {
                ++times[word.text];
                if (word.text.size() < 3 || !longName.contains(word.text))
                    continue;
                read += word.text;
                rows.insert(qRound(word.box.top()));
                QVERIFY2(PdfText::PointSize(word) >= 5.95, qPrintable(QStringLiteral("%1 at %2 pt").arg(word.text).arg(PdfText::PointSize(word))));
            }
        QVERIFY(times.value(QStringLiteral("商品8")) > 0);
        QCOMPARE(read, longName.repeated(times.value(QStringLiteral("商品8"))));
        QVERIFY2(rows.size() >= 2, "the name on one line");
        QCOMPARE(times.value(QStringLiteral("=Page()")), times.value(QStringLiteral("商品8")));
        QCOMPARE(times.value(QStringLiteral("合计：")) + times.value(QStringLiteral("合计")), times.value(QStringLiteral("商品8")));
    }

    // The room use over a chosen month: the stays that left in it, by the type of their room,
    // however many fee lines a stay had; stays that left before or after it are not counted.
    void roomUseByTypeOverChosenMonth_data() { TestDb::AddKinds(); }
    void roomUseByTypeOverChosenMonth()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        FrmReportTest::AsShippedAdministrator();
        struct Stay
        {
            const char *bill, *room, *type;
            QDate left;
        };
        const Stay stays[] = {{"K11", "101", "标准间", QDate(2024, 3, 5)},   {"K12", "102", "标准间", QDate(2024, 3, 20)},
                              {"K13", "201", "豪华包间", QDate(2024, 3, 10)}, {"K14", "101", "标准间", QDate(2024, 2, 25)},
                              {"K15", "201", "豪华包间", QDate(2024, 4, 2)}};
        QVERIFY(exec(*env.Db(), QStringLiteral("Delete From Hotel")));
        for (const char *room : {"101", "102", "201"})
            QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel (ID, Code, Name, GroupName, State) Values (%1, '%2', '%2', '%3', 0)")
                                        .arg(QString::fromLatin1(room).toInt())
                                        .arg(QString::fromLatin1(room), room[0] == '1' ? QStringLiteral("标准间") : QStringLiteral("豪华包间"))));
        int line = 0;
        for (const Stay &st : stays) {
            const QString left = lit(QDateTime(st.left, QTime(11, 0)));
            QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_BKKD (ID, BillCode, Code, GroupName, TotalPrice, RZState, "
                                                   "EndDate, BillDate, IsHotel) Values (%1, '%2', '%3', '%4', 200, '已经离店', %5, %5, 1)")
                                        .arg(++line)
                                        .arg(QString::fromUtf8(st.bill), QString::fromUtf8(st.room), QString::fromUtf8(st.type), left)));
            // The first fee line of a stay, and a second one for another day of it.
            for (const QString &fee : {QStringLiteral("主房间费"), QStringLiteral("房间费")})
                QVERIFY(exec(*env.Db(), QStringLiteral("Insert Into Hotel_XFMX (ID, BillCode, CLCode, CLName, GroupName, Amount, SumP, "
                                                       "XFDate, IsRoom) Values (%1, '%2', '%3', '%4', '%5', 1, 100, %6, 1)")
                                            .arg(line * 10 + int(fee.size()))
                                            .arg(QString::fromUtf8(st.bill), QString::fromUtf8(st.room), fee,
                                                 QString::fromUtf8(st.type), left)));
        }
        auto w = run(2161);
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        RecordsetPtr rs = w->Result();
        QVERIFY2(rs, qPrintable(w->LastQuery()));
        QStringList got;
        for (rs->MoveFirst(); !rs->Eof(); rs->MoveNext())
            got << Vb::CStr(rs->Value(QStringLiteral("Name"))) + QLatin1Char(':') + Vb::CStr(rs->Value(QStringLiteral("SumCount")))
                       + QLatin1Char(':') + Vb::CStr(rs->Value(QStringLiteral("SumPrice")));
        got.sort();
        QCOMPARE(got, (QStringList{QStringLiteral("标准间:2:400"), QStringLiteral("豪华包间:1:200")}));
    }
};

SPADESK_TEST_MAIN(TstRptShippedWide)
} // namespace tst_rptshippedwide
#include "tst_rptshippedwide.moc"
