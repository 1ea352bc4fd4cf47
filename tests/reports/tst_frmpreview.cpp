/*
 * Runs the preview window through filling a template, exporting it to Excel or PDF, printing at
 * once, designing, and keeping its place on screen. Most tests write a template to a temporary
 * folder, pass it to frmPreview with Init, add parameters or an export or print order, and then
 * call Load, which carries out the whole job. The outcome is read from the filled sheet,
 * LastError(), ClosedByJob() and the recorded messages. One recorder, m_msgs, serves the whole
 * class and is installed and emptied before each test; tests that open a database can read
 * messages from that environment instead. Two further tests check the shipped templates, and the
 * last one checks the folder names made from report nodes.
 */
#include "FileDialogService.h"
#include "FrmPreviewPrintTest.h"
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
using FrmPreviewTest::Command;

// A purchase-bill template: header row, detail band with a line total, grand total, and
// a minimum of 10 lines per page.
QString WriteBillTemplate(const QTemporaryDir &dir, const QString &name = QStringLiteral("采购单.tab"))
{
    // The template has four rows. Row 2 holds the {detail...} fields and is repeated for each
    // record, so the rows below it move down when the sheet is filled.
    ReportSheet s;
    // Template settings travel in the userNumber of the first cells; the 10 is the line minimum
    // per page. mainSubFlag() finds the main/detail flag set for this template and clear for one
    // that has neither number.
    s.CellRef(1, 1).userNumber = 1;
    s.CellRef(1, 2).userNumber = 10;
    s.SetText(1, 1, QStringLiteral("采购单 {main.BillCode}"));
    s.SetText(2, 1, QStringLiteral("{detail.CLName}"));
    // A text starting with "=" is calculated for each line: amount 13 at price 2.5 gives 32.5,
    // shown as "32.50" because of the two decimals set below.
    s.SetText(2, 2, QStringLiteral("={detail.Amount}*{detail.Price}"));
    s.CellRef(2, 2).decimals = 2;
    s.SetText(3, 1, QStringLiteral("合计"));
    s.SetText(3, 2, QStringLiteral("=SUM(detail.Amount)"));
    // The cell has no text of its own. Its userString names a parameter whose value is filled in,
    // and the name matches without regard to case: "billman" here takes the "BillMan" added by the
    // test.
    s.CellRef(4, 1).userString = QStringLiteral("billman");
    const QString path = dir.filePath(name);
    s.Save(path);
    return path;
}

// Builds detail lines as plain SELECTs, so no table is needed. Line i has amount i, which makes
// the sum easy to know: 13 lines give 91. At least one row must be asked for, or the SQL is empty.
QString DetailSql(int rows)
{
    QStringList parts;
    for (int i = 1; i <= rows; ++i)
        parts << QStringLiteral("SELECT '货品%1' AS CLName, %1 AS Amount, 2.5 AS Price").arg(i);
    return parts.join(QStringLiteral(" UNION ALL "));
}

class TestFrmPreview : public QObject
{
    Q_OBJECT

    RecordingMsgService m_msgs;

private slots:
    // The recorder lives as long as the test object, so messages of the previous test have to be
    // cleared here.
    void init() { MsgService::Install(&m_msgs); m_msgs.calls.clear(); }
    // Takes the pointer back, so that none to m_msgs is left installed once the test object is
    // gone.
    void cleanup() { MsgService::Install(nullptr); }

    void fillsBillFromRecordsets_data() { TestDb::AddKinds(); }
    void fillsBillFromRecordsets()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QTemporaryDir dir;
        const QString path = WriteBillTemplate(dir);
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral("SELECT 'CG-001' AS BillCode"));
        // Thirteen lines are more than one page of 10, so the detail has to be padded to two full
        // pages.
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
            // The filled sheet has the heading in row 1, the 13 lines in rows 2 to 14, blank lines
            // in rows 15 to 21, the total in row 22 and the bill man in row 23.
            const ReportSheet &s = frm.Sheet();
            QCOMPARE(s.Text(1, 1), QStringLiteral("采购单 CG-001"));
            QCOMPARE(s.Text(2, 1), QStringLiteral("货品1"));
            QCOMPARE(s.Text(14, 2), QStringLiteral("32.50"));
            QCOMPARE(s.Text(15, 1), QString());  // padding to 20 lines
            // The sum 1 + 2 + ... + 13 is 91. This cell has no decimals set, so none are shown.
            QCOMPARE(s.Text(22, 2), QStringLiteral("91"));
            QCOMPARE(s.Text(23, 1), QStringLiteral("张三"));
            // The blank lines belong to the sheet alone. If they were added to the recordset, the
            // second pass would start with 20 records.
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
        // The answer is laid down before the command is triggered, so the file dialog returns this
        // path at once instead of waiting for a user.
        ScriptedFileDialogService files;
        const QString pdf = dir.filePath(QStringLiteral("采购单.pdf"));
        files.Answer(pdf);
        QAction *exportPdf = Command(frm, QStringLiteral("导出PDF(&D)"));
        QVERIFY(exportPdf);
        exportPdf->trigger();
        // The message is read from the recorder of the opened database environment, not from
        // m_msgs.
        QCOMPARE(db.msg.LastText(), QStringLiteral("导出成功！"));
        const QString text = PdfText::PagesOf(pdf).join(QString());
        // The last two are line totals: 1 at 2.5 gives "2.50" and 2 at 3 gives "6.00". A PDF that
        // breaks a code into separate pieces of text would fail here.
        for (const QString &code : {QStringLiteral("采购单 CG-A01"), QStringLiteral("A01"), QStringLiteral("Room 101"),
                                    QStringLiteral("2.50"), QStringLiteral("6.00")})
            QVERIFY2(text.contains(code), qPrintable(code + QStringLiteral(" not in: ") + text));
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
        // The ranking has no main record, only detail lines, so the main recordset is null.
        frm.Init(0, dir.filePath(QStringLiteral("营业报表/商品销售排行.tab")), QString(), nullptr, detail);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        const QString pdf = dir.filePath(QStringLiteral("排行.pdf"));
        QVERIFY(ReportRenderer::ExportPdf(frm.Sheet(), pdf));
        const QList<PdfText::PlacedWord> words = PdfText::WordsOf(pdf);
        // Returns the box of the first word that matches exactly, or a null rectangle if there is
        // none. The callers check for null first, since a null box would take part in the position
        // checks as if it were a real place.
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
            // The sum has to stand on the same line as the word 合计; comparing centres allows for
            // small differences in the height of the words.
            QVERIFY(qAbs(sum.center().y() - total.center().y()) < 2);
            for (const QString &figure : column.mid(0, 2)) {
                const QRectF above = find(figure);
                // Vertical positions grow downwards on the page, so a figure is above the sum when
                // its bottom edge is not below the sum's top edge.
                QVERIFY2(!above.isNull() && above.bottom() <= sum.top(), qPrintable(figure));
                // Right-aligned figures share their right edge whatever their length, so that edge
                // is compared and not the left one. The small tolerance leaves room for glyph
                // widths.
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
        // Row 0 would mean that no total was found, and row 1 would leave no row above it to
        // compare with.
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
            // Starts at row 2, because a total needs at least one row above it to sum.
            for (int r = 2; r <= s.Rows(); ++r)
                for (int c = 1; c <= s.Cols(); ++c) {
                    const ReportCell &sum = s.Cell(r, c);
                    if (!sum.text.startsWith(QStringLiteral("=SUM("), Qt::CaseInsensitive))
                        continue;
                    // Climbs in the same column to the nearest cell with a detail field, which is
                    // the figure the total belongs to. Rows between the two, such as captions, are
                    // passed over.
                    int d = r - 1;
                    while (d >= 1 && !s.Cell(d, c).text.contains(QStringLiteral("{detail.")))
                        --d;
                    // No detail field stands above this sum, so there is no column format it could
                    // be held to.
                    if (d < 1)
                        continue;
                    const ReportCell &figure = s.Cell(d, c);
                    // Names the template and the cell, such as "C7", so a failure points straight
                    // to the place to correct.
                    const QString where = shipped.relativeFilePath(path) + QStringLiteral(" ") + ReportSheet::ColumnLetters(c)
                                          + QString::number(r);
                    ++totals;
                    QVERIFY2(sum.borders == figure.borders, qPrintable(where));
                    // Only the horizontal part of the alignment is compared; the vertical part may
                    // differ.
                    QVERIFY2((sum.align & Qt::AlignHorizontal_Mask) == (figure.align & Qt::AlignHorizontal_Mask), qPrintable(where));
                    // A negative value means the detail cell sets no decimals, and then the total
                    // is free to set its own.
                    QVERIFY2(figure.decimals < 0 || sum.decimals == figure.decimals, qPrintable(where));
                }
        }
        // Without this the test would pass with nothing checked, for example when
        // SPADESK_RESOURCES is not set and the folder yields no templates.
        QVERIFY(totals > 10);
    }

    // "是否为主从" shows the template's main/detail flag as loaded, without a word; a change
    // by the user warns and sets the flag, which the design page then asks to save.
    void mainSubFlag()
    {
        QTemporaryDir dir;
        const QString bill = WriteBillTemplate(dir);
        // A sheet with a detail field but none of the settings that WriteBillTemplate() puts in
        // the first cells.
        ReportSheet plain;
        plain.SetText(1, 1, QStringLiteral("{detail.CLName}"));
        const QString list = dir.filePath(QStringLiteral("列表.tab"));
        QVERIFY(plain.Save(list));
        frmPreview frm;
        frm.Init(0, bill);
        QVERIFY(frm.Load());
        QVERIFY(frm.chkMainSub()->isChecked());
        // The same window is used again, so the tick left by the first template has to be taken
        // away by this load.
        frm.Init(1, list);
        QVERIFY(frm.Load());
        QVERIFY(!frm.chkMainSub()->isChecked());
        // Loading changed the box twice, on and then off. Neither change came from the user, so
        // neither may bring up the warning.
        QVERIFY(m_msgs.calls.isEmpty());
        // setChecked emits the same toggled signal as a click and so stands in for the user's
        // change.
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
        // A good template is loaded first, so that there is an earlier sheet which could wrongly
        // stay in view.
        frm.Init(0, good);
        QVERIFY(frm.Load());
        QVERIFY(frm.Sheet().Rows() > 1);

        const QString bad = dir.filePath(QStringLiteral("旧格式.tab"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file exists and has the right ending but is no template, so the failure comes from
        // reading it and not from looking for it.
        f.write("\xd0\xcf\x11\xe0 not ours");
        f.close();
        frm.Init(0, bad);
        QVERIFY(!frm.Load());
        QVERIFY(frm.LastError().contains(QStringLiteral("打开报表文件出错!")));
        // After the failure the window holds one blank row instead of the purchase bill.
        QCOMPARE(frm.Sheet().Rows(), 1);
        QCOMPARE(frm.Sheet().Text(1, 1), QString());

        // A missing file is reported with its full path in mode 0. In mode 1, further down, the
        // same situation is the normal start of a new template.
        frm.Init(0, dir.filePath(QStringLiteral("没有.tab")));
        QVERIFY(!frm.Load());
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("报表文件") + dir.filePath(QStringLiteral("没有.tab")) + QStringLiteral("不存在!")));

        // The design page starts a template that is not there yet; its Save makes the file
        // (and its folder).
        const QString fresh = dir.filePath(QStringLiteral("新建/新表.tab"));
        // Emptied so that the check after the load sees only what this load reports.
        m_msgs.Clear();
        frm.Init(1, fresh);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        QVERIFY(m_msgs.calls.isEmpty());
        QCOMPARE(frm.tabRpt()->currentIndex(), 1);
        QCOMPARE(frm.Sheet().Text(1, 1), QString());
        // The folder 新建 does not exist yet either, so Save has to create it before it can write
        // the file.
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
            // The workbook is made here and has to be closed with saving before the window opens
            // the same path.
            clsExcel x;
            QVERIFY(x.OpenExcelBook(path));
            x.WriteToCell(QStringLiteral("单号 {BillCode}"), 1, QStringLiteral("A"), 1);
            QVERIFY(x.CloseExcel(true));
        }
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral("SELECT 'XS-009' AS BillCode"));
        QVERIFY(head);
        frmPreview frm;
        // The head record is passed in the place of the detail lines, with no main record. The
        // field {BillCode}, written without a prefix, takes its value from there.
        frm.Init(0, path, QString(), nullptr, head);
        QVERIFY2(frm.Load(), qPrintable(frm.LastError()));
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("单号 XS-009"));
        // In design mode the placeholder has to stay as written, so that saving the template
        // cannot replace it with one bill's number.
        frm.Init(1, path);
        QVERIFY(frm.Load());
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("单号 {BillCode}"));
        QCOMPARE(frm.tabRpt()->currentIndex(), 1);

        const QString broken = dir.filePath(QStringLiteral("坏.xlsx"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // An .xlsx file is a zip archive. This one begins with the letters of a zip but has no
        // archive behind them, so opening it has to fail.
        f.write("PK not a zip");
        f.close();
        frm.Init(0, broken);
        QVERIFY(!frm.Load());
        QVERIFY(frm.LastError().startsWith(QStringLiteral("打开报表文件出错!")));
        // The sheet from the load before is gone here as well, as with a broken .tab file.
        QCOMPARE(frm.Sheet().Text(1, 1), QString());
    }

    void exportWritesWorkbookAndStaysOpenOnNo()
    {
        QTemporaryDir dir;
        frmPreview frm;
        frm.Init(0, WriteBillTemplate(dir));
        // An .xls name is asked for, but the file is written as .xlsx; the check below looks for
        // the new ending.
        frm.SetExportExcel(1, dir.filePath(QStringLiteral("导出.xls")));
        // Set before Load, because the question after the export is asked while Load is still
        // running. With No the window stays open, which ClosedByJob() confirms.
        m_msgs.Answer(MsgService::No);
        QVERIFY(frm.Load());
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("导出.xlsx"))));
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("已成功导出")));
        QVERIFY(!frm.ClosedByJob());

        // A path that cannot be written is reported, not announced as a success.
        frm.Init(0, WriteBillTemplate(dir));
        // The folders no/such do not exist, and the export does not create them. Load itself still
        // succeeds, since the template was filled; only the message tells of the failed export.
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
        // Kept ready in case the export question is asked after all; the loop below makes sure
        // that no success was announced.
        m_msgs.Answer(MsgService::No);
        QVERIFY(!frm.Load());
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("导出.xlsx"))));
        for (const auto &call : m_msgs.calls)
            QVERIFY2(!call.text.startsWith(QStringLiteral("已成功导出")), qPrintable(call.text));

        // Cleared so that the count below covers the print job alone.
        m_msgs.calls.clear();
        frm.Init(0, bad);
        frm.SetDirectToPrint(1);
        QVERIFY(!frm.Load());
        // Exactly one message: the failed load is reported and the print step adds nothing of its
        // own.
        QCOMPARE(m_msgs.calls.size(), 1);
        QVERIFY(m_msgs.LastText().startsWith(QStringLiteral("打开报表文件出错!")));
        QVERIFY(!frm.ClosedByJob());

        // The texts include the & that marks the shortcut letter, so they must match the menu
        // captions exactly.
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
        // Gives 0 when the variable is not set or is not a number, so an ordinary run skips this
        // test.
        const int seconds = qEnvironmentVariableIntValue("SPADESK_PREVIEW_SHOW");
        if (seconds <= 0)
            QSKIP("a look on the display: set SPADESK_PREVIEW_SHOW");
        TESTDB_OPEN(db, TestDb::Local);
        RecordsetPtr head = db.Db()->OpenRecordset(QStringLiteral(
            "SELECT 'JZ-20261212-007' AS BillCode, '2026-12-12 15:40' AS BillDate, 486 AS TotalSumHK, 437.4 AS TotalPrice, "
            "0 AS YJMoney, 0 AS GZMoney, 0 AS QDMoney, 0 AS CZKMoney, 437.4 AS SSMoney, '微信支付' AS SKMode, "
            "'已结账' AS JSState, '' AS CustomerCode, '' AS Customer, '张三' AS BillMan"));
        // In a UNION the column names come from the first SELECT, so the later ones list values
        // only. The line sums 176, 256 and 54 add up to the 486 in the head record.
        RecordsetPtr lines = db.Db()->OpenRecordset(QStringLiteral(
            "SELECT '桑拿门票' AS CLName, 2 AS Amount, 88 AS CJPrice, 176 AS SumP UNION ALL "
            "SELECT '中式足疗 60分钟', 2, 128, 256 UNION ALL SELECT '果盘', 1, 54, 54"));
        QVERIFY(head && lines);
        ReportParams p;
        p.Add(QStringLiteral("l_corpname"), QStringLiteral("明澜洗浴中心"));
        p.Add(QStringLiteral("l_corptel"), QStringLiteral("0571-88888888"));
        p.Add(QStringLiteral("placecodes"), QStringLiteral("豪华包间 201"));
        p.Add(QStringLiteral("begindate"), QStringLiteral("2026-12-12 13:05"));
        // The amounts fit together as on a real receipt: 440 paid against 437.4 due leaves 2.6 in
        // change.
        p.Add(QStringLiteral("bkzfmoney"), QStringLiteral("440"));
        p.Add(QStringLiteral("zlmoney"), QStringLiteral("2.6"));
        frmPreview frm;
        frm.Init(0, qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report/酒店管理/宾客结账.tab"), QString(),
                 head, lines);
        frm.SetParms(p);
        frm.resize(520, 760);
        // Load is not called here, because showing the window starts it. The wait keeps events
        // running, which both the load and the drawing need, and errors are checked only
        // afterwards.
        frm.show();
        QTest::qWait(seconds * 1000);
        QVERIFY2(frm.LastError().isEmpty(), qPrintable(frm.LastError()));
    }

    // A print at once with no printer on the machine says so, and the window stays.
    void directPrintWithoutPrinterSaysSo()
    {
        // The test needs a machine without a default printer; with one, it would really print.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("a printer is installed here");
        QTemporaryDir dir;
        frmPreview frm;
        frm.Init(0, WriteBillTemplate(dir));
        frm.SetDirectToPrint(1);
        // The load counts as successful because the template was filled. That nothing was printed
        // shows only in the message and in LastError(), so a caller has to look there.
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
        // Sets the registry path and the names used for settings, before the first window is
        // opened, so that each of the ten windows works with the same stored place.
        InitRegPath(QStringLiteral("SOFTWARE\\Tarvel\\spadesk"), QStringLiteral("Postion"), QStringLiteral("Setting"));
        QTemporaryDir dir;
        const QString path = WriteBillTemplate(dir);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Set in from the corner of the free screen area, which leaves room for the frame and the
        // title bar around the window's inner area.
        const QRect left(area.x() + 60, area.y() + 50, 500, 400);
        for (int open = 0; open < 10; ++open) {
            // Created on the heap, because WA_DeleteOnClose makes the window delete itself; on the
            // stack it would be destroyed twice.
            auto *frm = new frmPreview;
            frm->setAttribute(Qt::WA_DeleteOnClose);
            // Becomes null when the window is deleted, which the end of the loop waits for.
            QPointer<frmPreview> alive(frm);
            frm->Init(0, path);
            frm->show();
            QVERIFY(QTest::qWaitForWindowExposed(frm));
            QCoreApplication::processEvents();  // the load that follows the show
            // Only the first round places the window. The other nine must get the same rectangle
            // from what was stored at closing; an error of one title bar per opening would add up.
            if (open == 0)
                frm->setGeometry(left);  // where the user leaves it
            // Repeats the comparison for a while, since a window system may apply a move after the
            // call has returned.
            QTRY_COMPARE(frm->geometry(), left);
            frm->close();
            // Deletion after closing is carried out later by the event loop. Waiting for it keeps
            // two windows from being alive at once.
            QTRY_VERIFY(!alive);
        }
    }

    void folderNamesAreSafe_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "销售报表" << "销售报表";
        // Each character that separates folders or drives becomes "_", so one node name always
        // gives one folder and not a nested path.
        QTest::newRow("separators") << "进/销\\存:汇总" << "进_销_存_汇总";
        QTest::newRow("wildcards") << "a*b?c\"d<e>f|g" << "a_b_c_d_e_f_g";
        // As a folder name ".." would lead to the parent folder, so it becomes "_", just as an
        // empty name does.
        QTest::newRow("dots") << ".." << "_";
        // Windows drops a dot at the end of a folder name, so it is removed here and the path
        // stays the same as the folder on disk.
        QTest::newRow("trailing dot") << "报表." << "报表";
        QTest::newRow("empty") << "" << "_";
    }
    void folderNamesAreSafe()
    {
        QFETCH(QString, node);
        QFETCH(QString, folder);
        QCOMPARE(frmPreview::ReportFolderName(node), folder);
        // Of the template's path only the file name is kept: "x/销售.tab" loses its "x" and lands
        // directly in the node's folder under /r.
        QCOMPARE(frmPreview::ReportFilePath(QStringLiteral("/r"), node, QStringLiteral("x/销售.tab")),
                 QStringLiteral("/r/") + folder + QStringLiteral("/销售.tab"));
    }
};

SPADESK_TEST_MAIN(TestFrmPreview)
} // namespace tst_frmpreview
#include "tst_frmpreview.moc"
