// The print window's 打印 and its preview's, through Qt's print dialog: what prints reads as
// drawn, the dialog's choices are what prints, and a print that gives nothing says why.

#include "FileSizeLimit.h"
#include "FrmPreviewPrintTest.h"
#include "MsgService.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <optional>

namespace tst_frmpreview_print
{
using namespace FrmPreviewTest;

class TestFrmPreviewPrint : public QObject
{
    Q_OBJECT

private slots:
    // A report printed through the print dialog to a PDF file reads as printed, like one
    // exported: a search for 金额 or a goods code finds it, on every page of a long analysis
    // and on a bill. The file is read back exactly as pdftotext reads it.
    void printedToFileReadsAsDrawn_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QStringList>("texts");
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            QTest::addRow("analysis %s", engine) << kind << QStringLiteral("营业报表/商品销售排行.tab")
                                                 << QStringList{QStringLiteral("销售金额"), QStringLiteral("制表人："),
                                                                QStringLiteral("日式拉面A001"), QStringLiteral("日式拉面A120")};
            QTest::addRow("bill %s", engine) << kind << QStringLiteral("销售单.tab")
                                             << QStringList{QStringLiteral("金额"), QStringLiteral("制单："), QStringLiteral("张三"),
                                                            QStringLiteral("A001"), QStringLiteral("日式拉面A001")};
        }
    }
    void printedToFileReadsAsDrawn()
    {
        QFETCH(int, kind);
        QFETCH(QString, report);
        QFETCH(QStringList, texts);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        const QStringList lines = LineSelects(120);
        RecordsetPtr head = db.Db()->OpenRecordset(
            QStringLiteral("SELECT 'XS-001' AS Code, '2026-12-15 10:00:00' AS BillDate, '海滨客户' AS Customer, '总仓' AS OutCK"));
        RecordsetPtr detail = db.Db()->OpenRecordset(lines.mid(0, report.contains(QLatin1Char('/')) ? 120 : 3).join(
            QStringLiteral(" UNION ALL ")));
        QVERIFY(head && detail);
        frmPreview frm;
        frm.Init(0, QDir(dir.path()).filePath(report), QString(), report.contains(QLatin1Char('/')) ? nullptr : head, detail);
        ReportParams p;
        p.Add(QStringLiteral("billman"), QStringLiteral("张三"));
        frm.SetParms(p);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        const QString pdf = dir.filePath(QStringLiteral("打印.pdf"));
        QString why;
        QVERIFY2(PrintToFile(frm, pdf, &why), qPrintable(why));
        QVERIFY2(frm.LastError().isEmpty(), qPrintable(frm.LastError()));
        const QStringList pages = PdfText::PagesOf(pdf);
        QVERIFY(!pages.isEmpty());
        const QString all = pages.join(QLatin1Char('\f'));
        for (const QString &text : texts)
            QVERIFY2(all.contains(text), qPrintable(text + QStringLiteral(" not in: ") + all));
        for (QChar ch : all)
            QVERIFY2(ch.unicode() < 0x2E80 || ch.unicode() > 0x2FDF,
                     qPrintable(QStringLiteral("U+%1 read in: ").arg(ch.unicode(), 4, 16) + all));
        // Every page of the analysis carries its captions.
        if (report.contains(QLatin1Char('/'))) {
            QVERIFY(pages.size() >= 3);
            for (const QString &page : pages)
                QVERIFY2(page.contains(QStringLiteral("销售金额")) && page.contains(QStringLiteral("制表人：")), qPrintable(page));
        }
    }

    // What the user picks in the print dialog is what prints: the pages of the range (of a
    // four-page analysis), the paper turned under 属性, the copies and their order.
    void printDialogChoicesArePrinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("from");  // 0: every page
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<bool>("reverse");
        QTest::addColumn<QList<int>>("pages");  // of the report as the paper chosen prints it; empty: all
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            QTest::addRow("pages 2-3 %s", engine) << kind << 2 << 3 << false << 1 << true << false << QList<int>{2, 3};
            QTest::addRow("landscape %s", engine) << kind << 0 << 0 << true << 1 << true << false << QList<int>{};
            QTest::addRow("landscape page 2 %s", engine) << kind << 2 << 2 << true << 1 << true << false << QList<int>{2};
            QTest::addRow("two copies collated %s", engine) << kind << 2 << 3 << false << 2 << true << false
                                                            << QList<int>{2, 3, 2, 3};
            QTest::addRow("two copies uncollated %s", engine) << kind << 2 << 3 << false << 2 << false << false
                                                              << QList<int>{2, 2, 3, 3};
            QTest::addRow("last page first %s", engine) << kind << 2 << 4 << false << 1 << true << true << QList<int>{4, 3, 2};
        }
    }
    void printDialogChoicesArePrinted()
    {
        QFETCH(int, kind);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, landscape);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(bool, reverse);
        QFETCH(QList<int>, pages);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        frmPreview frm;
        QVERIFY(OpenRanking(frm, *db.Db(), dir));

        // The report as the paper chosen prints it, page by page.
        ReportSheet turned = frm.Sheet();
        turned.Page().landscape = landscape;
        QString why;
        const QStringList whole = PdfText::PrintedPages(turned, &why);
        QVERIFY2(!whole.isEmpty(), qPrintable(why));
        if (pages.isEmpty())
            for (int p = 1; p <= whole.size(); ++p)
                pages << p;
        QList<QStringList> expected;
        for (int p : std::as_const(pages))
            expected << GoodsOn(whole.at(p - 1));

        const QString pdf = dir.filePath(QStringLiteral("打印.pdf"));
        QVERIFY2(PrintToFile(frm, pdf, &why,
                             [&](QPrintDialog &dialog) {
                                 if (landscape)
                                     ChooseLandscape(dialog);
                                 if (from > 0) {
                                     Child<QRadioButton>(dialog, "printRange")->setChecked(true);
                                     Child<QSpinBox>(dialog, "from")->setValue(from);
                                     Child<QSpinBox>(dialog, "to")->setValue(to);
                                 }
                                 Child<QSpinBox>(dialog, "copies")->setValue(copies);
                                 Child<QCheckBox>(dialog, "collate")->setChecked(collate);
                                 Child<QCheckBox>(dialog, "reverse")->setChecked(reverse);
                             }),
                 qPrintable(why));
        QVERIFY2(frm.LastError().isEmpty(), qPrintable(frm.LastError()));
        QList<QStringList> printed;
        for (const QString &page : PdfText::PagesOf(pdf))
            printed << GoodsOn(page);
        QCOMPARE(printed, expected);
        const QList<QSizeF> sizes = PdfText::PageSizesOf(pdf);
        QCOMPARE(sizes.size(), pages.size());
        for (const QSizeF &size : sizes)
            QVERIFY2((size.width() > size.height()) == landscape, qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    }

    // The window's print and its preview's are one: both open the dialog at the report's pages
    // (1 to 4) and say what the renderer answered when nothing could be printed: a range
    // holding none of the pages, a file that cannot be written (the system refuses its bytes,
    // as on a full disk), with the reason. Nothing is left behind, and a second print from
    // the same preview writes its file whole (every page, its text as drawn) and closes the
    // preview without a word.
    void printSaysWhyNothingPrinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("viaPreview");
        QTest::addColumn<bool>("outOfRange");
        QTest::addColumn<bool>("thenGood");  // then printed again from the preview, to a good file
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            for (const bool preview : {false, true}) {
                const char *from = preview ? "preview" : "window";
                QTest::addRow("%s pages 7-9 %s", from, engine) << kind << preview << true << false;
                QTest::addRow("%s unwritable file %s", from, engine) << kind << preview << false << false;
            }
            QTest::addRow("preview unwritable file, then a good one %s", engine) << kind << true << false << true;
        }
    }
    void printSaysWhyNothingPrinted()
    {
        QFETCH(int, kind);
        QFETCH(bool, viaPreview);
        QFETCH(bool, outOfRange);
        QFETCH(bool, thenGood);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        frmPreview frm;
        QVERIFY(OpenRanking(frm, *db.Db(), dir));
        db.msg.calls.clear();
        const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

        const QString pdf = dir.filePath(outOfRange ? QStringLiteral("打印.pdf") : QStringLiteral("不能写入.pdf"));
        const QString good = dir.filePath(QStringLiteral("收款方式统计.pdf"));
        int offeredFrom = 0, offeredTo = 0;
        QString why;
        std::optional<FileSizeLimit> limit;
        const auto choose = [&](QPrintDialog &dialog) {
            if (!outOfRange && Child<QLineEdit>(dialog, "filename")->text() == pdf)
                limit.emplace(512);
            else
                limit.reset();
            offeredFrom = Child<QSpinBox>(dialog, "from")->value();
            offeredTo = Child<QSpinBox>(dialog, "to")->value();
            if (outOfRange) {
                Child<QRadioButton>(dialog, "printRange")->setChecked(true);
                Child<QSpinBox>(dialog, "to")->setValue(9);
                Child<QSpinBox>(dialog, "from")->setValue(7);
            }
        };
        if (thenGood) {
            bool closed = false;
            QCOMPARE(PrintFromPreview(frm, {pdf, good}, &why, choose, &closed), 2);
            QVERIFY(closed);
        } else {
            PrintToFile(frm, pdf, &why, choose, viaPreview);
        }
        limit.reset();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(offeredFrom, 1);
        QCOMPARE(offeredTo, 4);
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.LastText(), outOfRange ? QStringLiteral("所选的页码范围内没有可以打印的页。")
                                               : QStringLiteral("打印失败：文件") + pdf + QStringLiteral("不能写入：文件超过了文件系统允许的大小。"));
        QCOMPARE(frm.LastError(), db.msg.LastText());
        QStringList filesAfter = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(filesAfter.removeAll(QFileInfo(good).fileName()), thenGood ? 1 : 0);
        QCOMPARE(filesAfter, filesBefore);
        if (!thenGood)
            return;
        const QStringList pages = PdfText::PagesOf(good);
        QCOMPARE(pages.size(), 4);
        QCOMPARE(PdfText::PageSizesOf(good).size(), 4);
        QStringList names;
        for (const QString &page : pages) {
            QVERIFY2(page.contains(QStringLiteral("销售金额")), qPrintable(page));
            names += GoodsOn(page);
        }
        QCOMPARE(names.size(), kRankingRows);
        QCOMPARE(names.first(), QStringLiteral("日式拉面A001"));
        QCOMPARE(names.last(), QStringLiteral("日式拉面A%1").arg(kRankingRows));
    }

    // A bill printed over several pages carries its page number and the count on every page,
    // each line of it once, in order.
    void everyPageOfABillIsNumbered_data() { KindRows(); }
    void everyPageOfABillIsNumbered()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        RecordsetPtr detail =
            db.Db()->OpenRecordset(LineSelects(100, QStringLiteral(", 'XS-001' AS BillCode, 28 AS Price")).join(QStringLiteral(" UNION ALL ")));
        QVERIFY(detail);
        frmPreview frm;
        frm.Init(0, dir.filePath(QStringLiteral("单据套打.tab")), QString(), nullptr, detail);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        QCOMPARE(ReportRenderer::PageCount(frm.Sheet(), ReportRenderer::LayoutOf(frm.Sheet().Page())), 3);
        const QString pdf = dir.filePath(QStringLiteral("套打.pdf"));
        QString why;
        QVERIFY2(PrintToFile(frm, pdf, &why), qPrintable(why));
        QVERIFY2(frm.LastError().isEmpty(), qPrintable(frm.LastError()));
        const QStringList pages = PdfText::PagesOf(pdf);
        QCOMPARE(pages.size(), 3);
        QStringList names;
        for (int p = 1; p <= 3; ++p) {
            QStringList words;
            for (const PdfText::PlacedWord &w : PdfText::WordsOf(pdf, p))
                words << w.text;
            QVERIFY2(words.contains(QStringLiteral("第%1页").arg(p)) && words.contains(QStringLiteral("共3页")),
                     qPrintable(words.join(QLatin1Char(' '))));
            names += GoodsOn(pages.at(p - 1));
        }
        QCOMPARE(names.size(), 100);
        QCOMPARE(names.first(), QStringLiteral("日式拉面A001"));
        QCOMPARE(names.last(), QStringLiteral("日式拉面A100"));
    }
};

SPADESK_TEST_MAIN(TestFrmPreviewPrint)
} // namespace tst_frmpreview_print
#include "tst_frmpreview_print.moc"
