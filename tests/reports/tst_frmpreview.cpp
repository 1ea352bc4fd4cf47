#include "FileDialogService.h"
#include "MsgService.h"
#include "PdfText.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsExcel.h"
#include "TestEnv.h"
#include "frmPreview.h"
#include "mdlReg.h"
#include "RptDesign.h"
#include "ShippedReports.h"
#include "ReportRenderer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace tst_frmpreview
{
// Lines of the sales ranking that print on four pages of A4 upright.
constexpr int kRankingRows = 150;

// A purchase-bill template: header row, detail band with a line total, grand total, and
// a minimum of 10 lines per page.
QString WriteBillTemplate(const QTemporaryDir &dir, const QString &name = QStringLiteral("采购单.tab"))
{
    ReportSheet s;
    s.CellRef(1, 1).userNumber = 1;
    s.CellRef(1, 2).userNumber = 10;
    s.SetText(1, 1, QStringLiteral("采购单 {main.BillCode}"));
    s.SetText(2, 1, QStringLiteral("{detail.CLName}"));
    s.SetText(2, 2, QStringLiteral("={detail.Amount}*{detail.Price}"));
    s.CellRef(2, 2).decimals = 2;
    s.SetText(3, 1, QStringLiteral("合计"));
    s.SetText(3, 2, QStringLiteral("=SUM(detail.Amount)"));
    s.CellRef(4, 1).userString = QStringLiteral("billman");
    const QString path = dir.filePath(name);
    s.Save(path);
    return path;
}

QString DetailSql(int rows)
{
    QStringList parts;
    for (int i = 1; i <= rows; ++i)
        parts << QStringLiteral("SELECT '货品%1' AS CLName, %1 AS Amount, 2.5 AS Price").arg(i);
    return parts.join(QStringLiteral(" UNION ALL "));
}

// The sales ranking's lines, best sold first, as the analysis gives them.
RecordsetPtr RankingLines(DbAdo &db)
{
    QStringList lines;
    for (int i = 1; i <= kRankingRows; ++i)
        lines << QStringLiteral("SELECT '日式拉面A%1' AS Name, %2 AS SumAmount, %3 AS SumCount")
                     .arg(i, 3, 10, QLatin1Char('0'))
                     .arg(500 - i)
                     .arg((500 - i) * 28);
    return db.OpenRecordset(lines.join(QStringLiteral(" UNION ALL ")));
}

// The print window on the shipped ranking's template, its lines on four pages of A4 upright,
// the shipped templates in dir.
bool OpenRanking(frmPreview &frm, DbAdo &db, const QTemporaryDir &dir)
{
    RecordsetPtr detail = RankingLines(db);
    if (!UseShippedReports(dir.path()) || !detail)
        return false;
    frm.Init(0, dir.filePath(QStringLiteral("营业报表/商品销售排行.tab")), QString(), nullptr, detail);
    if (!frm.Load()) {
        qWarning("%s", qPrintable(frm.LastError()));
        return false;
    }
    return ReportRenderer::PageCount(frm.Sheet(), ReportRenderer::LayoutOf(frm.Sheet().Page())) == 4;
}

QAction *Command(QWidget &window, const QString &text)
{
    for (QAction *a : window.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// The window's 打印 (or 打印 of its 打印预览) answered in Qt's print dialog as a user does on a
// machine without a printer: its print to file (PDF), the file named, what choose picks
// besides, 打印 pressed. *why: what went amiss.
bool PrintToFile(frmPreview &frm, const QString &pdf, QString *why, const std::function<void(QPrintDialog &)> &choose = {},
                 bool viaPreview = false)
{
    QAction *command = Command(frm, viaPreview ? QStringLiteral("打印预览(&V)") : QStringLiteral("打印(&P)"));
    if (!command) {
        *why = QStringLiteral("no 打印");
        return false;
    }
    bool answered = false;
    const auto answer = [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        auto *printers = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
        auto *file = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
        auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
        if (!printers || !file || !buttons) {
            *why = QStringLiteral("no print dialog with a printer list, a file name and buttons");
            if (dialog)
                dialog->reject();
            return;
        }
        // The print to file comes last, after the printers the machine has.
        printers->setCurrentIndex(printers->count() - 1);
        file->setText(pdf);
        if (choose)
            choose(*dialog);
        answered = true;
        buttons->button(QDialogButtonBox::Ok)->click();
    };
    QTimer::singleShot(0, &frm, [&] {
        if (!viaPreview)
            return answer();
        // The preview's own 打印, then the preview closed as its user closes it.
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        QAction *print = nullptr;
        for (QAction *a : preview ? preview->findChildren<QAction *>() : QList<QAction *>())
            if (a->text() == QCoreApplication::translate("QPrintPreviewDialog", "Print"))
                print = a;
        if (!print) {
            *why = QStringLiteral("no preview with its 打印");
            if (preview)
                preview->reject();
            return;
        }
        QTimer::singleShot(0, preview, answer);
        print->trigger();
        if (preview->isVisible())
            preview->reject();
    });
    command->trigger();
    return answered && QFile::exists(pdf);
}

template <class W>
W *Child(QWidget &parent, const char *name)
{
    return parent.findChild<W *>(QLatin1String(name));
}

// 横向 chosen under 属性 of the print dialog: the properties dialog's landscape, then its OK.
void ChooseLandscape(QPrintDialog &dialog)
{
    auto *properties = Child<QPushButton>(dialog, "properties");
    QVERIFY(properties && properties->isEnabled());
    bool chosen = false;
    QTimer::singleShot(0, &dialog, [&] {
        QWidget *sheet = QApplication::activeModalWidget();
        auto *landscape = sheet && sheet != &dialog ? Child<QRadioButton>(*sheet, "landscape") : nullptr;
        auto *buttons = sheet ? sheet->findChild<QDialogButtonBox *>() : nullptr;
        if (landscape && buttons) {
            landscape->click();
            chosen = true;
            buttons->button(QDialogButtonBox::Ok)->click();
        } else if (sheet && sheet != &dialog) {
            sheet->close();
        }
    });
    properties->click();
    QVERIFY(chosen);
}

// The goods names a printed page of the ranking shows, in their order.
QStringList GoodsOn(const QString &page)
{
    static const QRegularExpression name(QStringLiteral("日式拉面A\\d{3}"));
    QStringList out;
    for (auto it = name.globalMatch(page); it.hasNext();)
        out << it.next().captured();
    return out;
}

class TestFrmPreview : public QObject
{
    Q_OBJECT

    RecordingMsgService m_msgs;

private slots:
    void init() { MsgService::Install(&m_msgs); m_msgs.calls.clear(); }
    void cleanup() { MsgService::Install(nullptr); }

    void fillsBillFromRecordsets_data() { TestDb::AddKinds(); }
    void fillsBillFromRecordsets()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        const QString path = WriteBillTemplate(dir);
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral("SELECT 'CG-001' AS BillCode"));
        RecordsetPtr lines = db.Db()->OpenRecordset(DetailSql(13));
        QVERIFY(head && lines);

        frmPreview frm;
        ReportParams p;
        p.Add(QStringLiteral("BillMan"), QStringLiteral("张三"));
        // Two jobs from the same recordsets: the caller's rows are never padded.
        for (int pass = 0; pass < 2; ++pass) {
            frm.Init(0, path, QString(), head, lines);
            frm.SetParms(p);
            QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
            const ReportSheet &s = frm.Sheet();
            QCOMPARE(s.Text(1, 1), QStringLiteral("采购单 CG-001"));
            QCOMPARE(s.Text(2, 1), QStringLiteral("货品1"));
            QCOMPARE(s.Text(14, 2), QStringLiteral("32.50"));
            QCOMPARE(s.Text(15, 1), QString());  // padding to 20 lines
            QCOMPARE(s.Text(22, 2), QStringLiteral("91"));
            QCOMPARE(s.Text(23, 1), QStringLiteral("张三"));
            QCOMPARE(lines->RecordCount(), 13);
        }
    }

    // The window's 导出PDF writes a PDF whose text reads as printed: codes of letters and
    // digits are found whole, as a search or copy in a viewer finds them.
    void exportedPdfReadsCodes_data() { TestDb::AddKinds(); }
    void exportedPdfReadsCodes()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral("SELECT 'CG-A01' AS BillCode"));
        RecordsetPtr lines = db.Db()->OpenRecordset(
            QStringLiteral("SELECT 'A01' AS CLName, 1 AS Amount, 2.5 AS Price UNION ALL SELECT 'Room 101', 2, 3"));
        QVERIFY(head && lines);
        frmPreview frm;
        frm.Init(0, WriteBillTemplate(dir), QString(), head, lines);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        ScriptedFileDialogService files;
        const QString pdf = dir.filePath(QStringLiteral("采购单.pdf"));
        files.Answer(pdf);
        QAction *exportPdf = Command(frm, QStringLiteral("导出PDF(&D)"));
        QVERIFY(exportPdf);
        exportPdf->trigger();
        QCOMPARE(db.msg.LastText(), QStringLiteral("导出成功！"));
        const QString text = PdfText::PagesOf(pdf).join(QString());
        for (const QString &code : {QStringLiteral("采购单 CG-A01"), QStringLiteral("A01"), QStringLiteral("Room 101"),
                                    QStringLiteral("2.50"), QStringLiteral("6.00")})
            QVERIFY2(text.contains(code), qPrintable(code + QStringLiteral(" not in: ") + text));
    }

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
        QStringList lines;
        for (int i = 1; i <= 120; ++i)
            lines << QStringLiteral("SELECT 'A%1' AS CLCode, '日式拉面A%1' AS CLName, '日式拉面A%1' AS Name, '碗' AS Unit, "
                                    "%2 AS Amount, 28 AS CJPrice, %3 AS SumP, %2 AS SumAmount, %3 AS SumCount")
                         .arg(i, 3, 10, QLatin1Char('0'))
                         .arg(200 - i)
                         .arg((200 - i) * 28);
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
    // holding none of the pages, a file that cannot be written back (a name one temporary
    // file's suffix makes too long for the folder).
    void printSaysWhyNothingPrinted_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("viaPreview");
        QTest::addColumn<bool>("outOfRange");
        for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}}) {
            if (!TestDb::KindWanted(kind))
                continue;
            for (const bool preview : {false, true}) {
                const char *from = preview ? "preview" : "window";
                QTest::addRow("%s pages 7-9 %s", from, engine) << kind << preview << true;
                QTest::addRow("%s unwritable file %s", from, engine) << kind << preview << false;
            }
        }
    }
    void printSaysWhyNothingPrinted()
    {
        QFETCH(int, kind);
        QFETCH(bool, viaPreview);
        QFETCH(bool, outOfRange);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        frmPreview frm;
        QVERIFY(OpenRanking(frm, *db.Db(), dir));
        db.msg.calls.clear();

        const QString pdf = dir.filePath(outOfRange ? QStringLiteral("打印.pdf") : QString(82, QChar(0x6253)) + QStringLiteral(".pdf"));
        int offeredFrom = 0, offeredTo = 0;
        QString why;
        PrintToFile(frm, pdf, &why,
                    [&](QPrintDialog &dialog) {
                        offeredFrom = Child<QSpinBox>(dialog, "from")->value();
                        offeredTo = Child<QSpinBox>(dialog, "to")->value();
                        if (outOfRange) {
                            Child<QRadioButton>(dialog, "printRange")->setChecked(true);
                            Child<QSpinBox>(dialog, "to")->setValue(9);
                            Child<QSpinBox>(dialog, "from")->setValue(7);
                        }
                    },
                    viaPreview);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(offeredFrom, 1);
        QCOMPARE(offeredTo, 4);
        QCOMPARE(db.msg.calls.size(), 1);
        QCOMPARE(db.msg.LastText(), outOfRange ? QStringLiteral("所选的页码范围内没有可以打印的页。")
                                               : QStringLiteral("打印失败：文件") + pdf + QStringLiteral("不能写入。"));
        QCOMPARE(frm.LastError(), db.msg.LastText());
        if (outOfRange)
            QVERIFY(!QFile::exists(pdf));
    }

    // The printed ranking's 合计 row stands in the grid: its figures under their columns,
    // right-aligned as the column's figures are and with their decimals, its cells ruled as
    // the grid's.
    void rankingTotalStandsUnderItsColumns_data() { TestDb::AddKinds(); }
    void rankingTotalStandsUnderItsColumns()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        RecordsetPtr detail = db.Db()->OpenRecordset(QStringLiteral(
            "SELECT '啤酒' AS Name, 12 AS SumAmount, 1234.5 AS SumCount UNION ALL SELECT '果盘', 3.5, 98"));
        QVERIFY(detail);
        frmPreview frm;
        frm.Init(0, dir.filePath(QStringLiteral("营业报表/商品销售排行.tab")), QString(), nullptr, detail);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        const QString pdf = dir.filePath(QStringLiteral("排行.pdf"));
        QVERIFY(ReportRenderer::ExportPdf(frm.Sheet(), pdf));
        const QList<PdfText::PlacedWord> words = PdfText::WordsOf(pdf);
        const auto find = [&](const QString &text) {
            for (const PdfText::PlacedWord &w : words)
                if (w.text == text)
                    return w.box;
            return QRectF();
        };
        // The figures of each column end where the column's own figures end.
        const QList<QStringList> columns{{QStringLiteral("12.00"), QStringLiteral("3.50"), QStringLiteral("15.50")},
                                         {QStringLiteral("1234.50"), QStringLiteral("98.00"), QStringLiteral("1332.50")}};
        const QRectF total = find(QStringLiteral("合计"));
        QVERIFY(!total.isNull());
        for (const QStringList &column : columns) {
            const QRectF sum = find(column.last());
            QVERIFY2(!sum.isNull(), qPrintable(column.last()));
            QVERIFY(qAbs(sum.center().y() - total.center().y()) < 2);
            for (const QString &figure : column.mid(0, 2)) {
                const QRectF above = find(figure);
                QVERIFY2(!above.isNull() && above.bottom() <= sum.top(), qPrintable(figure));
                QVERIFY2(qAbs(above.right() - sum.right()) < 1.5,
                         qPrintable(QStringLiteral("%1 ends at %2, %3 at %4").arg(figure).arg(above.right()).arg(column.last()).arg(sum.right())));
            }
        }
        // The total row is ruled as the rows above it.
        const ReportSheet &s = frm.Sheet();
        int totalRow = 0;
        for (int r = 1; r <= s.Rows(); ++r)
            if (s.Text(r, 1) == QStringLiteral("合计"))
                totalRow = r;
        QVERIFY(totalRow > 1);
        for (int c = 1; c <= s.Cols(); ++c)
            QCOMPARE(s.Cell(totalRow, c).borders, s.Cell(totalRow - 1, c).borders);
    }

    // In every shipped template a total of a detail column stands as the column's figures
    // do: ruled, aligned and with the decimals of the column's detail cell.
    void shippedTotalsStandAsTheirColumns()
    {
        const QDir shipped(qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report"));
        int totals = 0;
        for (QDirIterator it(shipped.path(), {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString path = it.next();
            ReportSheet s;
            QVERIFY2(s.Load(path), qPrintable(path));
            for (int r = 2; r <= s.Rows(); ++r)
                for (int c = 1; c <= s.Cols(); ++c) {
                    const ReportCell &sum = s.Cell(r, c);
                    if (!sum.text.startsWith(QStringLiteral("=SUM("), Qt::CaseInsensitive))
                        continue;
                    int d = r - 1;
                    while (d >= 1 && !s.Cell(d, c).text.contains(QStringLiteral("{detail.")))
                        --d;
                    if (d < 1)
                        continue;
                    const ReportCell &figure = s.Cell(d, c);
                    const QString where = shipped.relativeFilePath(path) + QStringLiteral(" ") + ReportSheet::ColumnLetters(c)
                                          + QString::number(r);
                    ++totals;
                    QVERIFY2(sum.borders == figure.borders, qPrintable(where));
                    QVERIFY2((sum.align & Qt::AlignHorizontal_Mask) == (figure.align & Qt::AlignHorizontal_Mask), qPrintable(where));
                    QVERIFY2(figure.decimals < 0 || sum.decimals == figure.decimals, qPrintable(where));
                }
        }
        QVERIFY(totals > 10);
    }

    // "是否为主从" shows the template's main/detail flag as loaded, without a word; a change
    // by the user warns and sets the flag, which the design page then asks to save.
    void mainSubFlag()
    {
        QTemporaryDir dir;
        const QString bill = WriteBillTemplate(dir);
        ReportSheet plain;
        plain.SetText(1, 1, QStringLiteral("{detail.CLName}"));
        const QString list = dir.filePath(QStringLiteral("列表.tab"));
        QVERIFY(plain.Save(list));
        frmPreview frm;
        frm.Init(0, bill);
        QVERIFY(frm.Load());
        QVERIFY(frm.chkMainSub()->isChecked());
        frm.Init(1, list);
        QVERIFY(frm.Load());
        QVERIFY(!frm.chkMainSub()->isChecked());
        QVERIFY(m_msgs.calls.isEmpty());
        frm.chkMainSub()->setChecked(true);
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("对于一般的打印单个出库单")));
        QVERIFY(frm.Sheet().IsMainDetail());
        QVERIFY(frm.Design()->IsModified());
    }

    void failedTemplateNeverShowsThePreviousSheet()
    {
        QTemporaryDir dir;
        const QString good = WriteBillTemplate(dir);
        frmPreview frm;
        frm.Init(0, good);
        QVERIFY(frm.Load());
        QVERIFY(frm.Sheet().Rows() > 1);

        const QString bad = dir.filePath(QStringLiteral("旧格式.tab"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xd0\xcf\x11\xe0 not ours");
        f.close();
        frm.Init(0, bad);
        QVERIFY(!frm.Load());
        QVERIFY(frm.LastError().contains(QStringLiteral("打开报表文件出错!")));
        QCOMPARE(frm.Sheet().Rows(), 1);
        QCOMPARE(frm.Sheet().Text(1, 1), QString());

        frm.Init(0, dir.filePath(QStringLiteral("没有.tab")));
        QVERIFY(!frm.Load());
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("报表文件") + dir.filePath(QStringLiteral("没有.tab")) + QStringLiteral("不存在!")));

        // The design page starts a template that is not there yet; its Save makes the file
        // (and its folder).
        const QString fresh = dir.filePath(QStringLiteral("新建/新表.tab"));
        m_msgs.Clear();
        frm.Init(1, fresh);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        QVERIFY(m_msgs.calls.isEmpty());
        QCOMPARE(frm.tabRpt()->currentIndex(), 1);
        QCOMPARE(frm.Sheet().Text(1, 1), QString());
        QVERIFY(frm.Design()->Save());
        ReportSheet saved;
        QVERIFY(saved.Load(fresh));
    }

    // A workbook opens as a template and is filled like one; the design page shows the
    // template and says that designing is not available yet.
    void workbookTemplateIsFilled_data() { TestDb::AddKinds(); }
    void workbookTemplateIsFilled()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("小票.xlsx"));
        {
            clsExcel x;
            QVERIFY(x.OpenExcelBook(path));
            x.WriteToCell(QStringLiteral("单号 {BillCode}"), 1, QStringLiteral("A"), 1);
            QVERIFY(x.CloseExcel(true));
        }
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral("SELECT 'XS-009' AS BillCode"));
        QVERIFY(head);
        frmPreview frm;
        frm.Init(0, path, QString(), nullptr, head);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("单号 XS-009"));
        frm.Init(1, path);
        QVERIFY(frm.Load());
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("单号 {BillCode}"));
        QCOMPARE(frm.tabRpt()->currentIndex(), 1);

        const QString broken = dir.filePath(QStringLiteral("坏.xlsx"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("PK not a zip");
        f.close();
        frm.Init(0, broken);
        QVERIFY(!frm.Load());
        QVERIFY(frm.LastError().startsWith(QStringLiteral("打开报表文件出错!")));
        QCOMPARE(frm.Sheet().Text(1, 1), QString());
    }

    void exportWritesWorkbookAndStaysOpenOnNo()
    {
        QTemporaryDir dir;
        frmPreview frm;
        frm.Init(0, WriteBillTemplate(dir));
        frm.SetExportExcel(1, dir.filePath(QStringLiteral("导出.xls")));
        m_msgs.Answer(MsgService::No);
        QVERIFY(frm.Load());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("导出.xlsx"))));
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("已成功导出")));
        QVERIFY(!frm.ClosedByJob());

        // A path that cannot be written is reported, not announced as a success.
        frm.Init(0, WriteBillTemplate(dir));
        frm.SetExportExcel(1, dir.filePath(QStringLiteral("no/such/导出.xlsx")));
        QVERIFY(frm.Load());
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("导出失败")));
    }

    // A template that fails to load ends the job: no workbook, no print, no success message;
    // the window's own export and print commands say there is nothing to give.
    void failedLoadStopsTheJob()
    {
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("坏.tab"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\xd0\xcf\x11\xe0 not ours");
        f.close();
        frmPreview frm;
        frm.Init(0, bad);
        frm.SetExportExcel(1, dir.filePath(QStringLiteral("导出.xlsx")));
        m_msgs.Answer(MsgService::No);
        QVERIFY(!frm.Load());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("导出.xlsx"))));
        for (const auto &call : m_msgs.calls)
            QVERIFY2(!call.text.startsWith(QStringLiteral("已成功导出")), qPrintable(call.text));

        m_msgs.calls.clear();
        frm.Init(0, bad);
        frm.SetDirectToPrint(1);
        QVERIFY(!frm.Load());
        QCOMPARE(m_msgs.calls.size(), 1);
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("打开报表文件出错!")));
        QVERIFY(!frm.ClosedByJob());

        for (const QString &command : {QStringLiteral("导出Excel(&E)"), QStringLiteral("导出PDF(&D)"), QStringLiteral("打印(&P)")}) {
            QAction *action = nullptr;
            for (QAction *a : frm.findChildren<QAction *>())
                if (a->text() == command)
                    action = a;
            QVERIFY(action);
            m_msgs.calls.clear();
            action->trigger();
            QCOMPARE(m_msgs.LastText(), QStringLiteral("报表没有成功打开，没有可以打印或导出的内容。"));
        }
    }

    // For a look at the filled front-desk receipt on a display:
    //   QT_QPA_PLATFORM=xcb SPADESK_PREVIEW_SHOW=6 ctest -R tst_frmpreview
    void showReceipt()
    {
        const int seconds = qEnvironmentVariableIntValue("SPADESK_PREVIEW_SHOW");
        if (seconds <= 0)
            QSKIP("a look on the display: set SPADESK_PREVIEW_SHOW");
        TESTDB_OPEN(db, TestDb::Local);
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral(
            "SELECT 'JZ-20261212-007' AS BillCode, '2026-12-12 15:40' AS BillDate, 486 AS TotalSumHK, 437.4 AS TotalPrice, "
            "0 AS YJMoney, 0 AS GZMoney, 0 AS QDMoney, 0 AS CZKMoney, 437.4 AS SSMoney, '微信支付' AS SKMode, "
            "'已结账' AS JSState, '' AS CustomerCode, '' AS Customer, '张三' AS BillMan"));
        RecordsetPtr lines = db.Db()->OpenRecordset(QStringLiteral(
            "SELECT '桑拿门票' AS CLName, 2 AS Amount, 88 AS CJPrice, 176 AS SumP UNION ALL "
            "SELECT '中式足疗 60分钟', 2, 128, 256 UNION ALL SELECT '果盘', 1, 54, 54"));
        QVERIFY(head && lines);
        ReportParams p;
        p.Add(QStringLiteral("l_corpname"), QStringLiteral("明澜洗浴中心"));
        p.Add(QStringLiteral("l_corptel"), QStringLiteral("0571-88888888"));
        p.Add(QStringLiteral("placecodes"), QStringLiteral("豪华包间 201"));
        p.Add(QStringLiteral("begindate"), QStringLiteral("2026-12-12 13:05"));
        p.Add(QStringLiteral("bkzfmoney"), QStringLiteral("440"));
        p.Add(QStringLiteral("zlmoney"), QStringLiteral("2.6"));
        frmPreview frm;
        frm.Init(0, qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report/酒店管理/宾客结账.tab"), QString(),
                 head, lines);
        frm.SetParms(p);
        frm.resize(520, 760);
        frm.show();
        QTest::qWait(seconds * 1000);
        QVERIFY2(frm.LastError().isEmpty(), qPrintable(frm.LastError()));
    }

    // A print at once with no printer on the machine says so, and the window stays.
    void directPrintWithoutPrinterSaysSo()
    {
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        QTemporaryDir dir;
        frmPreview frm;
        frm.Init(0, WriteBillTemplate(dir));
        frm.SetDirectToPrint(1);
        QVERIFY(frm.Load());
        QCOMPARE(m_msgs.LastText(), QStringLiteral("没有可用的打印机，无法打印。"));
        QVERIFY(!frm.ClosedByJob());
        // The caller learns that nothing was printed (it must not count or mark the print).
        QCOMPARE(frm.LastError(), QStringLiteral("没有可用的打印机，无法打印。"));
    }

    // The print window opened ten times, as the program opens it (shown, then loaded), comes
    // back each time where its user left it: it never climbs by its title bar.
    void placeKeptOverOpens()
    {
        TestEnv env;
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"), QStringLiteral("Setting"));
        QTemporaryDir dir;
        const QString path = WriteBillTemplate(dir);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const QRect left(area.x() + 60, area.y() + 50, 500, 400);
        for (int open = 0; open < 10; ++open) {
            auto *frm = new frmPreview;
            frm->setAttribute(Qt::WA_DeleteOnClose);
            QPointer<frmPreview> alive(frm);
            frm->Init(0, path);
            frm->show();
            QVERIFY(QTest::qWaitForWindowExposed(frm));
            QCoreApplication::processEvents();  // the load that follows the show
            if (open == 0)
                frm->setGeometry(left);  // where the user leaves it
            QTRY_COMPARE(frm->geometry(), left);
            frm->close();
            QTRY_VERIFY(!alive);
        }
    }

    void folderNamesAreSafe_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "销售报表" << "销售报表";
        QTest::newRow("separators") << "进/销\\存:汇总" << "进_销_存_汇总";
        QTest::newRow("wildcards") << "a*b?c\"d<e>f|g" << "a_b_c_d_e_f_g";
        QTest::newRow("dots") << ".." << "_";
        QTest::newRow("trailing dot") << "报表." << "报表";
        QTest::newRow("empty") << "" << "_";
    }
    void folderNamesAreSafe()
    {
        QFETCH(QString, node);
        QFETCH(QString, folder);
        QCOMPARE(frmPreview::ReportFolderName(node), folder);
        QCOMPARE(frmPreview::ReportFilePath(QStringLiteral("/r"), node, QStringLiteral("x/销售.tab")),
                 QStringLiteral("/r/") + folder + QStringLiteral("/销售.tab"));
    }
};

SPADESK_TEST_MAIN(TestFrmPreview)
} // namespace tst_frmpreview
#include "tst_frmpreview.moc"
