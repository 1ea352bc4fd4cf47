// Paper keeps every value whole whatever its size: a row taller than a page goes on over the
// pages after it, headed and numbered; a value's own line breaks make its row taller; a code
// or an amount never parts inside itself. Read back from the PDF alone.

#include "FlexGrid.h"
#include "PrintedPaper.h"
#include "ReportCellText.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace tst_printwhole
{
namespace
{
QString Shipped(const QString &name)
{
    return qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report/") + name;
}

// A long remark as users type them: Chinese sentences, figures and a few Latin words.
QString Remark(int length)
{
    static const QString pool = QStringLiteral("客人要求水温四十二度左右先泡脚再按摩肩颈下次预约技师请提前电话确认");
    QString text;
    for (int i = 0; text.size() < length; ++i) {
        text += pool.at((i * 7) % pool.size());
        if (i % 97 == 96)
            text += QStringLiteral(" room%1 ").arg(i);
    }
    return text.left(length);
}

// A grid as an analysis window shows one: captions over codes, names, remarks and amounts,
// its last line the window's 合计.
void FillGrid(FlexGrid &grid, int lines)
{
    const QStringList keys = {QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Remark"), QStringLiteral("SumP")};
    const QStringList captions = {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("备注"), QStringLiteral("金额")};
    grid.SetCols(int(keys.size()));
    grid.SetRows(lines + 2);
    grid.SetFixedRows(1);
    grid.SetFixedCols(0);
    for (int c = 0; c < keys.size(); ++c) {
        grid.SetColKey(c, keys.at(c));
        grid.SetColWidth(c, c == 2 ? 3600 : 1400);
        grid.SetTextMatrix(0, c, captions.at(c));
    }
    for (int r = 1; r <= lines; ++r) {
        grid.SetTextMatrix(r, 0, QStringLiteral("G%1").arg(r, 5, 10, QLatin1Char('0')));
        grid.SetTextMatrix(r, 1, QStringLiteral("毛巾%1号").arg(r));
        grid.SetTextMatrix(r, 2, QStringLiteral("无"));
        grid.SetTextMatrix(r, 3, QStringLiteral("%1.50").arg(r));
    }
    grid.SetTextMatrix(lines + 1, 1, QStringLiteral("合计"));
}

QList<PrintedPaper::Page> PrintGrid(FlexGrid &grid, QString *why)
{
    ReportSheet sheet;
    if (!sheet.Load(Shipped(QStringLiteral("通用报表.tab"))) || !sheet.Fill(nullptr, nullptr, ReportParams(), &grid, QStringLiteral("商品备注")))
        return {};
    return PrintedPaper::Print(sheet, why);
}

// A sale of the lines given (code, name, quantity, price).
QList<PrintedPaper::Page> PrintSale(const QString &file, const QVector<std::tuple<QString, QString, int, double>> &lines, QString *why)
{
    ReportSheet sheet;
    if (!sheet.Load(Shipped(file)))
        return {};
    ReportTable main, detail;
    main.fields = {QStringLiteral("Code"), QStringLiteral("BillDate"), QStringLiteral("Customer"), QStringLiteral("OutCK")};
    main.rows.append({QStringLiteral("XC202612259000"), QStringLiteral("2026-12-25"), QStringLiteral("甲"), QStringLiteral("总仓")});
    detail.fields = {QStringLiteral("BillCode"), QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("Unit"),
                     QStringLiteral("Amount"), QStringLiteral("CJPrice"), QStringLiteral("Price"), QStringLiteral("SumP")};
    for (const auto &[code, name, amount, price] : lines)
        detail.rows.append({QStringLiteral("XC202612259000"), code, name, QStringLiteral("条"), amount, price, price, amount * price});
    if (!sheet.Fill(&main, &detail, ReportParams()))
        return {};
    return PrintedPaper::Print(sheet, why);
}

// A group's receipt on its roll (宾客结账, 宾客账单) for a merged bill of the places given:
// a room's line each, the bill's totals and what was paid.
struct Receipt
{
    ReportSheet sheet;
    QVector<double> lines;
    double total = 0;
};
Receipt FillReceipt(const QString &file, const QStringList &places)
{
    Receipt r;
    if (!r.sheet.Load(Shipped(file)))
        return r;
    ReportTable main, detail;
    detail.fields = {QStringLiteral("BillCode"), QStringLiteral("CLName"), QStringLiteral("Amount"), QStringLiteral("CJPrice"),
                     QStringLiteral("SumP")};
    for (int i = 0; i < places.size(); ++i) {
        const double fee = 1000 + i * 11.25;
        detail.rows.append({QStringLiteral("JZ202612250001"), QStringLiteral("包间费"), 1, fee, fee});
        r.lines << fee;
        r.total += fee;
    }
    main.fields = {QStringLiteral("BillCode"), QStringLiteral("BillDate"), QStringLiteral("TotalSumHK"), QStringLiteral("TotalPrice"),
                   QStringLiteral("YJMoney"), QStringLiteral("GZMoney"), QStringLiteral("QDMoney"), QStringLiteral("CZKMoney"),
                   QStringLiteral("SSMoney"), QStringLiteral("SKMode"), QStringLiteral("JSState"), QStringLiteral("CustomerCode"),
                   QStringLiteral("Customer"), QStringLiteral("BillMan"), QStringLiteral("Code"), QStringLiteral("Name"),
                   QStringLiteral("BeginDate"), QStringLiteral("CusCount")};
    main.rows.append({QStringLiteral("JZ202612250001"), QStringLiteral("2026-12-25 23:10:00"), r.total, r.total, 0, 0, 0, 0, r.total,
                      QStringLiteral("现金"), QStringLiteral("已结"), QStringLiteral("HY000123"), QStringLiteral("王小明"),
                      QStringLiteral("张三"), places.join(QLatin1Char(',')), QStringLiteral("豪华包间"),
                      QStringLiteral("2026-12-25 20:00:00"), 6});
    ReportParams params;
    params.Add(QStringLiteral("l_corpname"), QStringLiteral("泉水会所"));
    params.Add(QStringLiteral("l_corptel"), QStringLiteral("电话：0571-88886666"));
    params.Add(QStringLiteral("placecodes"), places.join(QLatin1Char(',')));
    params.Add(QStringLiteral("begindate"), QStringLiteral("2026-12-25 20:00:00"));
    params.Add(QStringLiteral("bkzfmoney"), QString::number(r.total + 100, 'f', 2));
    params.Add(QStringLiteral("zlmoney"), QStringLiteral("100.00"));
    if (!r.sheet.Fill(&main, &detail, params))
        r.sheet = ReportSheet();
    return r;
}

// The figure on the line of the label (the first word that starts with it), or none.
std::optional<double> FigureBeside(const QList<PrintedPaper::Page> &pages, const QString &label)
{
    for (const PrintedPaper::Page &page : pages)
        for (const PdfText::PlacedWord &l : page.words) {
            if (l.text != label)
                continue;
            for (const PdfText::PlacedWord &w : page.words)
                if (const auto v = PrintedPaper::Number(w.text); v && qAbs(w.box.center().y() - l.box.center().y()) < l.box.height() * 0.3)
                    return v;
        }
    return std::nullopt;
}

// Faults common to every print here: words over each other or off the page, pages unnumbered.
QString PaperFaults(const QList<PrintedPaper::Page> &pages)
{
    return (PrintedPaper::Crowded(pages) + PrintedPaper::Unnumbered(pages)).join(QStringLiteral("\n"));
}
}  // namespace

class TestPrintWhole : public QObject
{
    Q_OBJECT
private slots:
    // A 9,000-character remark in a grid print: read whole, once, its line's code, name and
    // amount with it; the rows after it follow in order; every page headed and numbered.
    void longRemarkInAGridPrint()
    {
        FlexGrid grid;
        FillGrid(grid, 12);
        const QString remark = Remark(9000);
        grid.SetTextMatrix(6, 2, remark);
        QString why;
        const QList<PrintedPaper::Page> pages = PrintGrid(grid, &why);
        QVERIFY2(pages.size() > 2, qPrintable(why + QString::number(pages.size())));
        QCOMPARE(PrintedPaper::Find(pages, remark).size(), 1);
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
        PrintedPaper::Place last;
        for (int r = 1; r <= 12; ++r) {
            const QVector<PrintedPaper::Place> code = PrintedPaper::Find(pages, grid.TextMatrix(r, 0));
            QCOMPARE(code.size(), 1);
            QVERIFY2(last < code.first(), qPrintable(grid.TextMatrix(r, 0)));
            last = code.first();
            QCOMPARE(PrintedPaper::Find(pages, grid.TextMatrix(r, 1)).size(), 1);
            QCOMPARE(PrintedPaper::NumberCount(pages, r + 0.5, 2), 1);
        }
        for (const PrintedPaper::Page &page : pages)
            for (const QString &caption : {QStringLiteral("商品编码"), QStringLiteral("商品名称"), QStringLiteral("备注"), QStringLiteral("金额")})
                QVERIFY2(PrintedPaper::PageText(page).contains(caption), qPrintable(caption));
    }

    // A member's 3,000-character 备注 on the member's print: whole, once, on numbered pages,
    // with the fields after it and who printed it.
    void longRemarkOnTheMembersPrint()
    {
        ReportSheet sheet;
        QVERIFY(sheet.Load(Shipped(QStringLiteral("会员.tab"))));
        const QString remark = Remark(3000);
        ReportTable member;
        member.fields = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Address"), QStringLiteral("Remark"),
                         QStringLiteral("CorpName"), QStringLiteral("Email")};
        member.rows.append({QStringLiteral("HY000123"), QStringLiteral("王小明"), QStringLiteral("滨江路8号"), remark,
                            QStringLiteral("泉水会所"), QStringLiteral("wang@example.com")});
        ReportParams params;
        params.Add(QStringLiteral("billman"), QStringLiteral("张三"));
        QVERIFY(sheet.Fill(&member, &member, params));
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(sheet, &why);
        QVERIFY2(pages.size() > 1, qPrintable(why));
        QCOMPARE(PrintedPaper::Find(pages, remark).size(), 1);
        for (const QString &field : {QStringLiteral("HY000123"), QStringLiteral("王小明"), QStringLiteral("滨江路8号"),
                                     QStringLiteral("泉水会所"), QStringLiteral("wang@example.com"), QStringLiteral("打印人：")})
            QCOMPARE(PrintedPaper::Find(pages, field).size(), 1);
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A sale whose line name runs over several pages: the name whole, every other line and the
    // 合计 once, every page headed and numbered.
    void longNameOnASale()
    {
        const QString name = Remark(9000);
        QVector<std::tuple<QString, QString, int, double>> lines;
        for (int i = 0; i < 20; ++i)
            lines.append({QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), i == 3 ? name : QStringLiteral("毛巾%1").arg(i), 1, 3});
        QString why;
        const QList<PrintedPaper::Page> pages = PrintSale(QStringLiteral("销售单.tab"), lines, &why);
        QVERIFY2(pages.size() > 2, qPrintable(why));
        QCOMPARE(PrintedPaper::Find(pages, name).size(), 1);
        for (const auto &line : lines)
            QCOMPARE(PrintedPaper::Find(pages, std::get<0>(line)).size(), 1);
        QCOMPARE(PrintedPaper::NumberCount(pages, 60, 2), 1);
        for (const PrintedPaper::Page &page : pages)
            QVERIFY(PrintedPaper::PageText(page).contains(QStringLiteral("单号：XC202612259000")));
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A value's own line break: its second line under its first, in its own row, over nothing.
    void lineBreakMakesTheRowTaller_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("grid cell") << QString();
        QTest::newRow("销售单") << QStringLiteral("销售单.tab");
        QTest::newRow("销售单据套打") << QStringLiteral("销售单据套打.tab");
        QTest::newRow("采购单") << QStringLiteral("采购单.tab");
    }
    void lineBreakMakesTheRowTaller()
    {
        QFETCH(QString, where);
        const QString text = QStringLiteral("第一行\n第二行");
        QString why;
        QList<PrintedPaper::Page> pages;
        if (where.isEmpty()) {
            FlexGrid grid;
            FillGrid(grid, 6);
            grid.SetTextMatrix(3, 1, text);
            pages = PrintGrid(grid, &why);
        } else {
            pages = PrintSale(where, {{QStringLiteral("G0001"), text, 1, 3}, {QStringLiteral("G0002"), QStringLiteral("毛巾"), 2, 3}}, &why);
        }
        QVERIFY2(pages.size() == 1, qPrintable(why));
        const QVector<PrintedPaper::Place> first = PrintedPaper::Find(pages, QStringLiteral("第一行"));
        const QVector<PrintedPaper::Place> second = PrintedPaper::Find(pages, QStringLiteral("第二行"));
        QCOMPARE(first.size(), 1);
        QCOMPARE(second.size(), 1);
        QVERIFY(second.first().top > first.first().top);
        // The rows around it keep theirs.
        for (const QString &code : where.isEmpty() ? QStringList{QStringLiteral("G00002"), QStringLiteral("G00003"), QStringLiteral("G00004")}
                                                   : QStringList{QStringLiteral("G0001"), QStringLiteral("G0002")})
            QCOMPARE(PrintedPaper::Find(pages, code).size(), 1);
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A 20-character code and a 17-character total read as one word each: the column widens
    // (or the print bands) rather than part them.
    void codesAndTotalsStayWhole_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("销售单") << QStringLiteral("销售单.tab");
        QTest::newRow("销售单据套打") << QStringLiteral("销售单据套打.tab");
    }
    void codesAndTotalsStayWhole()
    {
        QFETCH(QString, file);
        const QString code = QStringLiteral("ABCDEFGHJK0123456789");
        QString why;
        const QList<PrintedPaper::Page> pages =
            PrintSale(file, {{code, QStringLiteral("毛巾"), 1, 4999999999999.99}, {QStringLiteral("G2"), QStringLiteral("浴巾"), 1, 4999999999999.99}}, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        int whole = 0;
        for (const PrintedPaper::Page &page : pages)
            for (const PdfText::PlacedWord &w : page.words)
                whole += w.text == code;
        QCOMPARE(whole, 1);
        QCOMPARE(PrintedPaper::NumberCount(pages, 9999999999999.98, 2), 1);
        QVERIFY2(PrintedPaper::Crowded(pages).isEmpty(), qPrintable(PrintedPaper::Crowded(pages).join(QStringLiteral("\n"))));
    }

    // A group's receipt for a merged bill of 1 to 16 places on its 80 mm roll: one piece, its
    // columns in one band; each place's code whole, each label with its figure on its line.
    void receiptIsOnePiece_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("places");
        for (const QString &file : {QStringLiteral("酒店管理/宾客结账.tab"), QStringLiteral("酒店管理/宾客账单.tab")})
            for (int n = 1; n <= 16; ++n) {
                QStringList places;
                for (int i = 1; i <= n; ++i)
                    places << (n % 3 == 0 ? QStringLiteral("%1").arg(800 + i) : QStringLiteral("VIP%1").arg(i, 4, 10, QLatin1Char('0')));
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QFileInfo(file).baseName()).arg(n))) << file << places;
            }
    }
    void receiptIsOnePiece()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, places);
        const Receipt r = FillReceipt(file, places);
        QVERIFY(r.sheet.Rows() > 0);
        const double printable = ReportRenderer::LayoutOf(r.sheet.Page()).paintRect(QPageLayout::Millimeter).width() / 25.4 * 96;
        QCOMPARE(ReportRenderer::ColumnBands(r.sheet, printable).size(), 1);
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(r.sheet, &why);
        QVERIFY2(pages.size() == 1, qPrintable(why + QString::number(pages.size())));
        for (const QString &place : places)
            QVERIFY2(PrintedPaper::WholeIn(pages, place) == 1, qPrintable(place));
        for (const double fee : r.lines)
            QVERIFY(PrintedPaper::NumberCount(pages, fee, 2) >= 1);
        QCOMPARE(FigureBeside(pages, QStringLiteral("消费合计")), std::optional<double>(r.total));
        if (file.contains(QStringLiteral("结账"))) {
            QCOMPARE(FigureBeside(pages, QStringLiteral("应收")), std::optional<double>(r.total));
            QCOMPARE(FigureBeside(pages, QStringLiteral("实收")), std::optional<double>(r.total + 100));
        }
        QVERIFY2(PrintedPaper::Crowded(pages).isEmpty(), qPrintable(PrintedPaper::Crowded(pages).join(QStringLiteral("\n"))));
    }

    // A 3,000-character 备注 in a designed 会员 template whose F7:F8 are joined: read whole,
    // once, over numbered pages, nothing drawn over the page number or off the paper.
    void joinOverRowsGoesOnOverPages()
    {
        ReportSheet sheet;
        QVERIFY(sheet.Load(Shipped(QStringLiteral("会员.tab"))));
        sheet.Join(7, 8, 6, 6);
        const QString remark = Remark(3000);
        ReportTable member;
        member.fields = {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Remark"), QStringLiteral("CorpName"),
                         QStringLiteral("Email")};
        member.rows.append({QStringLiteral("HY000123"), QStringLiteral("王小明"), remark, QStringLiteral("泉水会所"),
                            QStringLiteral("wang@example.com")});
        QVERIFY(sheet.Fill(&member, &member, ReportParams()));
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(sheet, &why);
        QVERIFY2(pages.size() > 1, qPrintable(why));
        QCOMPARE(PrintedPaper::Find(pages, remark).size(), 1);
        QCOMPARE(PrintedPaper::Find(pages, remark).first().page, 0);
        for (const QString &field : {QStringLiteral("HY000123"), QStringLiteral("泉水会所"), QStringLiteral("wang@example.com")})
            QCOMPARE(PrintedPaper::Find(pages, field).size(), 1);
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A join over several rows goes on over pages with any tall row of it: a long 备注 in the
    // join's first row, in a row the join goes on over, or in a 3-row joined cell that starts
    // low on page 1. Read whole, once, every page closed by its number, nothing off the paper.
    void tallRowInsideAJoinGoesOnOverPages_data()
    {
        QTest::addColumn<int>("before");    // rows of short values above the join
        QTest::addColumn<int>("joinRows");  // the join's rows, in the first column
        QTest::addColumn<int>("tallRow");   // the join's row that holds the remark (0: the joined cell)
        QTest::newRow("first row") << 1 << 2 << 1;
        QTest::newRow("middle row") << 1 << 3 << 2;
        QTest::newRow("joined cell low") << 38 << 3 << 0;
    }
    void tallRowInsideAJoinGoesOnOverPages()
    {
        QFETCH(int, before);
        QFETCH(int, joinRows);
        QFETCH(int, tallRow);
        ReportSheet sheet;
        const int from = before + 2, rows = from + joinRows;
        sheet.SetRows(rows);
        sheet.SetCols(3);
        sheet.SetColWidth(1, 160);
        sheet.SetColWidth(2, 260);
        sheet.SetColWidth(3, 200);
        sheet.SetText(1, 1, QStringLiteral("会员资料"));
        sheet.Join(1, 1, 1, 3);
        ReportTable member;
        QVector<QVariant> values;
        const auto field = [&](int r, int c, const QString &value) {
            member.fields.append(QStringLiteral("F%1").arg(member.fields.size() + 1));
            values.append(value);
            sheet.SetText(r, c, QStringLiteral("{%1}").arg(member.fields.last()));
            sheet.CellRef(r, c).wrap = true;
        };
        for (int r = 2; r < from; ++r)
            field(r, 1, QStringLiteral("HY%1").arg(r, 6, 10, QLatin1Char('0')));
        const QString remark = Remark(3000);
        // The joined cell at the right of the rows it joins when it holds the remark, else at their left.
        const int joined = tallRow == 0 ? 3 : 1;
        field(from, joined, tallRow == 0 ? remark : QStringLiteral("王小明"));
        sheet.Join(from, from + joinRows - 1, joined, joined);
        for (int k = 1; k <= joinRows; ++k)
            field(from + k - 1, 2, k == tallRow ? remark : QStringLiteral("JR%1").arg(k));
        sheet.SetText(rows, 1, QString::fromUtf16(ReportSheet::PageNumberFormula));
        sheet.Join(rows, rows, 1, 3);
        member.rows.append(values);
        QVERIFY(sheet.Fill(&member, &member, ReportParams()));
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(sheet, &why);
        QVERIFY2(pages.size() > 1, qPrintable(why));
        const QVector<PrintedPaper::Place> at = PrintedPaper::Find(pages, remark);
        QCOMPARE(at.size(), 1);
        QCOMPARE(at.first().page, 0);
        for (int i = 0; i < values.size(); ++i)
            QVERIFY2(PrintedPaper::Find(pages, values.at(i).toString()).size() == 1, qPrintable(member.fields.at(i)));
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A row taller than the room a page has left starts where it comes: the member's 备注 and a
    // sale's long name begin on page 1 under the rows before them.
    void tallRowStartsWhereItFalls_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("会员") << QStringLiteral("会员.tab");
        QTest::newRow("销售单") << QStringLiteral("销售单.tab");
    }
    void tallRowStartsWhereItFalls()
    {
        QFETCH(QString, file);
        const QString text = Remark(3000);
        QString why;
        QList<PrintedPaper::Page> pages;
        QStringList before;
        if (file == QStringLiteral("会员.tab")) {
            ReportSheet sheet;
            QVERIFY(sheet.Load(Shipped(file)));
            ReportTable member;
            member.fields = {QStringLiteral("Code"), QStringLiteral("Remark")};
            member.rows.append({QStringLiteral("HY000123"), text});
            QVERIFY(sheet.Fill(&member, &member, ReportParams()));
            pages = PrintedPaper::Print(sheet, &why);
            before << QStringLiteral("HY000123");
        } else {
            QVector<std::tuple<QString, QString, int, double>> lines;
            for (int i = 0; i < 30; ++i) {
                lines.append({QStringLiteral("G%1").arg(i, 4, 10, QLatin1Char('0')), i == 20 ? text : QStringLiteral("毛巾%1").arg(i), 1, 3});
                if (i < 20)
                    before << std::get<0>(lines.last());
            }
            pages = PrintSale(file, lines, &why);
        }
        QVERIFY2(pages.size() > 1, qPrintable(why));
        const QVector<PrintedPaper::Place> at = PrintedPaper::Find(pages, text);
        QCOMPARE(at.size(), 1);
        QCOMPARE(at.first().page, 0);
        for (const QString &v : std::as_const(before))
            QVERIFY2(PrintedPaper::Find(pages, v).value(0).page == 0, qPrintable(v));
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // 销售按月统计 printed on a narrower paper than its own, picked in the print dialog: measured
    // again on it, no word over another, every line's code and the period read whole.
    void otherPaperIsMeasuredAgain_data()
    {
        QTest::addColumn<int>("paper");
        QTest::addColumn<int>("orientation");
        QTest::newRow("A6") << int(QPageSize::A6) << int(QPageLayout::Portrait);
        QTest::newRow("A6 landscape") << int(QPageSize::A6) << int(QPageLayout::Landscape);
        QTest::newRow("A5") << int(QPageSize::A5) << int(QPageLayout::Portrait);
    }
    void otherPaperIsMeasuredAgain()
    {
        QFETCH(int, paper);
        QFETCH(int, orientation);
        FlexGrid grid;
        QStringList keys{QStringLiteral("CLCode"), QStringLiteral("CLName"), QStringLiteral("XHType"), QStringLiteral("Unit")};
        for (int m = 1; m <= 12; ++m)
            keys << QStringLiteral("Amount%1").arg(m) << QStringLiteral("Sum%1").arg(m);
        grid.SetCols(int(keys.size()));
        grid.SetRows(8);
        grid.SetFixedRows(1);
        grid.SetFixedCols(0);
        for (int c = 0; c < keys.size(); ++c) {
            grid.SetColKey(c, keys.at(c));
            grid.SetColWidth(c, c == 1 ? 2000 : 1100);
            grid.SetTextMatrix(0, c, c < 4 ? QStringList{QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("规格型号"),
                                                           QStringLiteral("单位")}.at(c)
                                           : QStringLiteral("%1月%2").arg((c - 2) / 2).arg(c % 2 ? QStringLiteral("金额") : QStringLiteral("数量")));
        }
        for (int r = 1; r < 8; ++r) {
            grid.SetTextMatrix(r, 0, QStringLiteral("SP%1").arg(r, 6, 10, QLatin1Char('0')));
            grid.SetTextMatrix(r, 1, QStringLiteral("足浴药包礼盒装%1号").arg(r));
            grid.SetTextMatrix(r, 2, QStringLiteral("500g"));
            grid.SetTextMatrix(r, 3, QStringLiteral("盒"));
            for (int c = 4; c < keys.size(); ++c)
                grid.SetTextMatrix(r, c, QStringLiteral("%1.00").arg(r * 1000 + c));
        }
        ReportSheet sheet;
        QVERIFY(sheet.Load(Shipped(QStringLiteral("通用报表.tab"))));
        ReportParams params;
        params.Add(QStringLiteral("begindate"), QStringLiteral("2026-01-01 00:00:00"));
        params.Add(QStringLiteral("enddate"), QStringLiteral("2026-12-31 23:59:59"));
        QVERIFY(sheet.Fill(nullptr, nullptr, params, &grid, QStringLiteral("销售按月统计")));
        QString why;
        const QList<PrintedPaper::Page> pages =
            PrintedPaper::PrintOn(sheet, QPageSize(QPageSize::PageSizeId(paper)), QPageLayout::Orientation(orientation), &why);
        QVERIFY2(pages.size() > 1, qPrintable(why));
        for (int r = 1; r < 8; ++r)
            QVERIFY(!PrintedPaper::Find(pages, grid.TextMatrix(r, 0)).isEmpty());
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A closing row that holds the page number and a long text goes on over pages: each page
    // reads its number once.
    void pageNumberOnceAPage_data()
    {
        QTest::addColumn<bool>("footer");
        QTest::newRow("footer row") << true;
        QTest::newRow("last row") << false;
    }
    void pageNumberOnceAPage()
    {
        QFETCH(bool, footer);
        ReportSheet sheet;
        sheet.SetRows(6);
        sheet.SetCols(3);
        sheet.SetColWidth(1, 300);
        sheet.SetColWidth(2, 200);
        sheet.SetColWidth(3, 150);
        sheet.SetText(1, 1, QStringLiteral("会员备注"));
        for (int r = 2; r <= 5; ++r)
            sheet.SetText(r, 1, QStringLiteral("HY%1").arg(r, 6, 10, QLatin1Char('0')));
        sheet.SetText(6, 1, Remark(6000));
        sheet.CellRef(6, 1).wrap = true;
        sheet.CellRef(6, 1).literal = true;
        sheet.SetText(6, 3, QString::fromUtf16(ReportSheet::PageNumberFormula));
        sheet.Page().headerRows = 1;
        if (footer)
            sheet.Page().footerRows = 1;
        ReportCellText::FitRows(sheet);
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(sheet, &why);
        QVERIFY2(pages.size() > 1, qPrintable(why));
        for (int p = 0; p < pages.size(); ++p)
            QVERIFY2(PrintedPaper::PageText(pages.at(p)).count(QStringLiteral("第%1页").arg(p + 1)) == 1,
                     qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(PrintedPaper::PageText(pages.at(p)).count(QStringLiteral("页")))));
        QCOMPARE(PrintedPaper::Find(pages, Remark(6000)).size(), 1);
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // A sheet wider than its paper whose bands of columns would part a join over columns (a
    // figure joined over two columns, a note over three): the join goes whole to the next
    // band, so its text is drawn once, in its whole room, and reads whole; no band holds
    // part of a join that fits one.
    void joinOverColumnsIsNotParted()
    {
        ReportSheet sheet;
        sheet.Page().paper = QStringLiteral("A5");
        sheet.SetRows(4);
        sheet.SetCols(7);
        for (int c = 1; c <= 7; ++c) {
            sheet.SetColWidth(c, 110);
            sheet.SetText(1, c, QStringLiteral("栏%1").arg(c));
        }
        sheet.Page().headerRows = 1;
        // A5's printable width takes four columns and part of a fifth: the joins over
        // columns 4-5 and 3-6 both cross where a band would end.
        sheet.SetText(2, 4, QStringLiteral("1999999999999.99"));
        sheet.CellRef(2, 4).literal = true;
        sheet.CellRef(2, 4).align = Qt::AlignRight | Qt::AlignVCenter;
        sheet.Join(2, 2, 4, 5);
        const QString note = Remark(160);
        sheet.SetText(3, 3, note);
        sheet.CellRef(3, 3).wrap = true;
        sheet.CellRef(3, 3).literal = true;
        sheet.Join(3, 3, 3, 6);
        sheet.SetText(4, 1, QStringLiteral("G0001"));
        ReportCellText::FitRows(sheet);
        const QPageLayout layout = ReportRenderer::LayoutOf(sheet.Page());
        const QVector<QPair<int, int>> bands = ReportRenderer::ColumnBands(sheet, layout.paintRect(QPageLayout::Millimeter).width() / 25.4 * 96);
        QVERIFY(bands.size() > 1);
        for (const ReportMerge &m : sheet.Merges())
            for (const auto &[c1, c2] : bands)
                QVERIFY2(m.col1 > c2 || m.col2 < c1 || (m.col1 >= c1 && m.col2 <= c2),
                         qPrintable(QStringLiteral("columns %1-%2 parted by the band %3-%4").arg(m.col1).arg(m.col2).arg(c1).arg(c2)));
        QString why;
        const QList<PrintedPaper::Page> pages = PrintedPaper::Print(sheet, &why);
        QVERIFY2(!pages.isEmpty(), qPrintable(why));
        QCOMPARE(PrintedPaper::NumberCount(pages, 1999999999999.99, 2), 1);
        QCOMPARE(PrintedPaper::Find(pages, note).size(), 1);
        QVERIFY2(PaperFaults(pages).isEmpty(), qPrintable(PaperFaults(pages)));
    }

    // Text drawn where the paper does not show it is not read: a word cut off by the clip it
    // is drawn in, and one drawn past the printable area, are missing from the paper though
    // the PDF's text keeps them; a word drawn within both reads as printed.
    void clippedTextIsNotRead()
    {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath(QStringLiteral("clipped.pdf"));
        {
            const ReportRenderer::ShownText shown;
            {
                QPdfWriter writer(path);
                writer.setResolution(600);
                writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A6), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
                QPainter painter(&writer);
                painter.scale(600.0 / 96, 600.0 / 96);
                QFont font(QStringLiteral("Noto Sans CJK SC"));
                font.setPixelSize(13);  // 10 pt on the sheet's 96 pixels an inch
                painter.setFont(font);
                ReportRenderer::DrawText(painter, QRectF(0, 0, 200, 20), Qt::AlignLeft, QStringLiteral("SHOWNTEXT"));
                painter.save();
                painter.setClipRect(QRectF(0, 40, 200, 8));
                ReportRenderer::DrawText(painter, QRectF(0, 40, 200, 20), Qt::AlignLeft, QStringLiteral("CUTOFFTEXT"));
                painter.restore();
                // Below the printable area, in the page's bottom margin.
                ReportRenderer::DrawText(painter, QRectF(0, writer.height() * 96.0 / 600 + 4, 200, 20), Qt::AlignLeft,
                                         QStringLiteral("MARGINTEXT"));
            }
            const QList<PrintedPaper::Page> all = PrintedPaper::Read(path);
            QCOMPARE(all.size(), 1);
            for (const QString &word : {QStringLiteral("SHOWNTEXT"), QStringLiteral("CUTOFFTEXT"), QStringLiteral("MARGINTEXT")})
                QVERIFY2(PrintedPaper::WholeIn(all, word) == 1, qPrintable(word + QStringLiteral(": ") + PrintedPaper::PageText(all.first())));
            const QList<PrintedPaper::Page> paper = PrintedPaper::Shown(all, shown.drawn);
            QCOMPARE(PrintedPaper::Find(paper, QStringLiteral("SHOWNTEXT")).size(), 1);
            QCOMPARE(PrintedPaper::Find(paper, QStringLiteral("CUTOFFTEXT")).size(), 0);
            QCOMPARE(PrintedPaper::Find(paper, QStringLiteral("MARGINTEXT")).size(), 0);
        }
    }
};

SPADESK_TEST_MAIN(TestPrintWhole)
}  // namespace tst_printwhole
#include "tst_printwhole.moc"
