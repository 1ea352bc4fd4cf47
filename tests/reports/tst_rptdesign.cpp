// The print window's design page: a template changed there is saved and printed as changed;
// changes are asked about when the page is left or the window closed; a failed save says so
// and keeps the edits; the column sum it writes is counted when the template is filled.

#include "Clock.h"
#include "FileDialogService.h"
#include "MsgService.h"
#include "ReportRenderer.h"
#include "RptDesign.h"
#include "RptWizard.h"
#include "TestDb.h"
#include "TestMain.h"
#include "frmPreview.h"
#include "mdlSoftParm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QInputDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_rptdesign
{
QString CopyGuestBill(const QTemporaryDir &dir)
{
    const QString from = QDir(TestDb::SourceDbFolder()).filePath(QStringLiteral("../report/酒店管理/宾客结账.tab"));
    const QString to = dir.filePath(QStringLiteral("宾客结账.tab"));
    return QFile::copy(from, to) ? to : QString();
}

// The template on the design page with the text of its first cell changed as typed.
bool OpenEdited(frmPreview &frm, const QString &path, const QString &firstCell)
{
    frm.Init(1, path);
    if (!frm.Load())
        return false;
    frm.Design()->grid()->item(0, 0)->setText(firstCell);
    return true;
}

// A template of rows × cols (t's cells and joins) saved as t.tab in dir and opened on the
// design page; its path, or nothing when it did not open.
QString OpenBlank(frmPreview &frm, const QTemporaryDir &dir, int rows, int cols, ReportSheet t = ReportSheet())
{
    t.SetRows(rows);
    t.SetCols(cols);
    const QString path = dir.filePath(QStringLiteral("t.tab"));
    if (!t.Save(path))
        return QString();
    frm.Init(1, path);
    return frm.Load() ? path : QString();
}

// Every text of the sheet, row by row.
QString AllText(const ReportSheet &s)
{
    QStringList out;
    for (int r = 1; r <= s.Rows(); ++r)
        for (int c = 1; c <= s.Cols(); ++c)
            if (!s.Text(r, c).isEmpty())
                out << ReportSheet::ColumnLetters(c) + QString::number(r) + QLatin1Char('=') + s.Text(r, c);
    return out.join(QLatin1Char('\n'));
}

class TstRptDesign : public QObject
{
    Q_OBJECT

private slots:
    // The settlement receipt's template changed on the design page and saved: the next receipt
    // prints the new closing line and the column sum added under the quantities.
    void changedTemplatePrints()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        const QString path = CopyGuestBill(dir);
        QVERIFY(!path.isEmpty());
        {
            frmPreview design;
            design.Init(1, path);
            QVERIFY(design.Load());
            QCOMPARE(design.tabRpt()->currentIndex(), 1);
            RptDesign *d = design.Design();
            d->grid()->item(21, 0)->setText(QStringLiteral("周三会员八折"));
            d->SetSelection(14, 3, 14, 3);
            d->MenuClick(QStringLiteral("Now"));
            d->SetSelection(8, 2, 8, 2);
            d->MenuClick(QStringLiteral("SumVert"));
            QCOMPARE(design.Sheet().Text(9, 2), QStringLiteral("=Sum(B8:B8)"));
            QVERIFY(d->IsModified());
            d->ButtonClick(QStringLiteral("Save"));
            QCOMPARE(env.msg.LastText(), QStringLiteral("保存文件【") + path + QStringLiteral("】成功！"));
            QVERIFY(!d->IsModified());
            env.msg.Clear();
            design.reject();
            QVERIFY(env.msg.calls.isEmpty());
        }
        RecordsetPtr head = env.Db()->OpenRecordset(QStringLiteral("SELECT 'JZ-001' AS BillCode"));
        RecordsetPtr lines = env.Db()->OpenRecordset(
            QStringLiteral("SELECT '茶' AS CLName, 2 AS Amount, 10 AS CJPrice UNION ALL SELECT '果盘', 3, 20"));
        QVERIFY(head && lines);
        Clock::SetFixed(QDateTime(QDate(2026, 5, 6), QTime(21, 30, 5)));
        frmPreview receipt;
        receipt.Init(0, path, QString(), head, lines);
        QVERIFY2(receipt.Load(), qPrintable(receipt.LastError()));
        const QString printed = AllText(receipt.Sheet());
        QVERIFY2(printed.contains(QStringLiteral("=周三会员八折")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("B10=5\n")), qPrintable(printed));
        QVERIFY2(printed.contains(QStringLiteral("C15=2026-05-06 21:30:05")), qPrintable(printed));
        Clock::UseSystem();
    }

    // Leaving the design page with changes: No goes back to the template as saved, Yes
    // writes it; closing with changes can be cancelled; nothing changed asks nothing.
    void leavingAsks()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        const QString path = CopyGuestBill(dir);
        frmPreview frm;
        QVERIFY(OpenEdited(frm, path, QStringLiteral("改过")));
        RptDesign *d = frm.Design();
        env.msg.Answer(MsgService::No);
        frm.tabRpt()->setCurrentIndex(0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("报表已经修改,是否保存更改?"));
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("宾客结账单"));
        ReportSheet onDisk;
        QVERIFY(onDisk.Load(path));
        QCOMPARE(onDisk.Text(1, 1), QStringLiteral("宾客结账单"));

        frm.tabRpt()->setCurrentIndex(1);
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("宾客结账单"));
        d->grid()->item(0, 0)->setText(QStringLiteral("改过"));
        env.msg.Clear();
        env.msg.Answer(MsgService::Cancel);
        frm.show();
        QVERIFY(!frm.close());
        QVERIFY(frm.isVisible());
        env.msg.Answer(MsgService::Yes);
        frm.reject();
        QVERIFY(!frm.isVisible());
        QVERIFY(onDisk.Load(path));
        QCOMPARE(onDisk.Text(1, 1), QStringLiteral("改过"));
    }

    // Save As writes a copy under the chosen name; the window's own template and its
    // buffer stay, so a later Save writes the template the window was opened with.
    void saveAsKeepsTemplate()
    {
        TESTDB_OPEN(env, TestDb::Local);
        ScriptedFileDialogService files;
        QTemporaryDir dir;
        const QString path = CopyGuestBill(dir);
        const QString copy = dir.filePath(QStringLiteral("副本.tab"));
        frmPreview frm;
        QVERIFY(OpenEdited(frm, path, QStringLiteral("副本标题")));
        RptDesign *d = frm.Design();
        files.Answer(copy);
        d->ButtonClick(QStringLiteral("SaveAs"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("另存为文件【") + copy + QStringLiteral("】成功！"));
        QCOMPARE(d->TemplatePath(), path);
        QVERIFY(d->IsModified());
        ReportSheet saved;
        QVERIFY(saved.Load(copy));
        QCOMPARE(saved.Text(1, 1), QStringLiteral("副本标题"));
        // A cell still being typed in when Save is clicked is saved as typed.
        frm.show();
        d->grid()->editItem(d->grid()->item(1, 1));
        QLineEdit *editor = d->grid()->viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("正在输入"));
        d->ButtonClick(QStringLiteral("Save"));
        QVERIFY(saved.Load(path));
        QCOMPARE(saved.Text(1, 1), QStringLiteral("副本标题"));
        QCOMPARE(saved.Text(2, 2), QStringLiteral("正在输入"));
        QVERIFY(!d->IsModified());
    }

    // A save that cannot write says so, keeps the edits and keeps the window open.
    void failedSaveKeepsEdits()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        const QString path = CopyGuestBill(dir);
        frmPreview frm;
        QVERIFY(OpenEdited(frm, path, QStringLiteral("改过")));
        RptDesign *d = frm.Design();
        // A folder now stands where the template was: the file cannot be written.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkdir(path));
        d->grid()->item(0, 0)->setText(QStringLiteral("再改"));
        QVERIFY(!d->Save());
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("保存文件【") + path + QStringLiteral("】失败！")));
        QVERIFY(d->IsModified());
        env.msg.Answer(MsgService::Yes);
        frm.show();
        QVERIFY(!frm.close());
        QCOMPARE(frm.Sheet().Text(1, 1), QStringLiteral("再改"));
        env.msg.Answer(MsgService::No);
        QVERIFY(frm.close());
    }

    // A template declaring 100,000 × 26 cells is refused at once with a message naming it,
    // and the design page holds no table of that size.
    void oversizedTemplateRefused()
    {
        TESTDB_OPEN(env, TestDb::Local);
        RecordingMsgService msgs;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("大表.tab"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"format": "spadesk-report", "version": 1, "rows": 100000, "cols": 26})");
        f.close();
        frmPreview frm;
        frm.Init(1, path);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!frm.Load());
        QVERIFY(timer.elapsed() < 5000);
        QVERIFY2(msgs.LastText().contains(path) && msgs.LastText().contains(QStringLiteral("报表模板太大")),
                 qPrintable(msgs.LastText()));
        QVERIFY(frm.Design()->grid()->rowCount() * qint64(frm.Design()->grid()->columnCount()) <= ReportSheet::MaxCells);
    }

    // The formatting commands work on the whole selection; the option prompts refuse what
    // is not a count; commands not built say so and change nothing.
    void formatting()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        frmPreview frm;
        QVERIFY(!OpenBlank(frm, dir, 4, 3).isEmpty());
        RptDesign *d = frm.Design();
        const ReportSheet &s = frm.Sheet();
        d->SetSelection(1, 1, 2, 2);
        d->ButtonClick(QStringLiteral("Bold"));
        QVERIFY(s.FontOf(1, 1).bold && s.FontOf(2, 2).bold && !s.FontOf(3, 1).bold);
        // The buttons follow the current cell.
        QVERIFY(d->Action(QStringLiteral("Bold"))->isChecked());
        d->SetSelection(3, 1, 3, 1);
        QVERIFY(!d->Action(QStringLiteral("Bold"))->isChecked());
        QVERIFY(d->Action(QStringLiteral("Horz Left"))->isChecked());
        d->SetSelection(1, 1, 2, 2);
        d->ButtonClick(QStringLiteral("Bold"));
        QVERIFY(!s.FontOf(2, 2).bold);
        d->ButtonClick(QStringLiteral("Horz Right"));
        QCOMPARE(s.Cell(2, 1).align, Qt::AlignRight | Qt::AlignVCenter);
        d->BorderMenuClick(QStringLiteral("DrawLine"), 1);
        QCOMPARE(s.Cell(1, 1).borders, int(Qt::TopEdge | Qt::LeftEdge));
        QCOMPARE(s.Cell(2, 2).borders, int(Qt::BottomEdge | Qt::RightEdge));
        d->BorderMenuClick(QStringLiteral("ClearCellBorder"), 2);
        QCOMPARE(s.Cell(1, 1).borders, int(Qt::LeftEdge));
        d->ButtonClick(QStringLiteral("cell combination"));
        QCOMPARE(s.Merges().size(), 1);
        d->ButtonClick(QStringLiteral("cell uncombination"));
        QVERIFY(s.Merges().isEmpty());
        d->SetSelection(3, 2, 3, 2);
        env.msg.AnswerInput(QStringLiteral("billman|l_tel"));
        d->ButtonClick(QStringLiteral("OnSetCellUserStringValue"));
        QCOMPARE(s.UserString(3, 2), QStringLiteral("billman|l_tel"));

        env.msg.AnswerInput(QStringLiteral("12"));
        d->MenuClick(QStringLiteral("SetMinRows"));
        QCOMPARE(s.MinDetailRows(), 12);
        for (const QString &bad : {QStringLiteral("abc"), QStringLiteral("2.5"), QStringLiteral("-1")}) {
            env.msg.AnswerInput(bad);
            d->MenuClick(QStringLiteral("SetMinRows"));
            QCOMPARE(s.MinDetailRows(), 12);
            QVERIFY(env.msg.LastText().contains(QStringLiteral("每页最少打印记录数")));
        }
        env.msg.AnswerInput(QString());
        d->MenuClick(QStringLiteral("SetMinRows"));
        QCOMPARE(s.MinDetailRows(), 12);

        // Rows and columns move with their cells, parameters and joins.
        d->grid()->item(1, 0)->setText(QStringLiteral("二"));
        d->grid()->item(2, 0)->setText(QStringLiteral("三"));
        d->SetSelection(2, 1, 2, 1);
        d->ButtonClick(QStringLiteral("insert row"));
        QCOMPARE(s.Rows(), 5);
        QVERIFY(s.Text(2, 1).isEmpty());
        QCOMPARE(s.Text(3, 1), QStringLiteral("二"));
        QCOMPARE(s.UserString(4, 2), QStringLiteral("billman|l_tel"));
        d->SetSelection(2, 1, 3, 1);
        d->ButtonClick(QStringLiteral("DeleteRow"));
        QCOMPARE(s.Rows(), 3);
        QCOMPARE(s.Text(2, 1), QStringLiteral("三"));
        d->SetSelection(1, 1, 1, 2);
        d->ButtonClick(QStringLiteral("cell combination"));
        d->SetSelection(2, 2, 2, 2);
        d->ButtonClick(QStringLiteral("insert col"));
        QCOMPARE(s.Cols(), 4);
        QCOMPARE(s.UserString(2, 3), QStringLiteral("billman|l_tel"));
        QCOMPARE(s.Merges(), (QVector<ReportMerge>{{1, 1, 1, 3}}));
        d->SetSelection(1, 3, 1, 3);
        d->ButtonClick(QStringLiteral("DeleteCol"));
        QCOMPARE(s.Cols(), 3);
        QVERIFY(s.Merges().isEmpty());
        QCOMPARE(s.UserString(2, 3), QString());

        env.msg.Answer(MsgService::No);
        QVERIFY(frm.close());
    }

    // A floating picture keeps its own size over the sheet from the chosen cell's corner,
    // travels with the template and is drawn by the print.
    void floatingPicture()
    {
        TESTDB_OPEN(env, TestDb::Local);
        ScriptedFileDialogService files;
        QTemporaryDir dir;
        QImage green(40, 20, QImage::Format_RGB32);
        green.fill(Qt::green);
        const QString picture = dir.filePath(QStringLiteral("logo.png"));
        QVERIFY(green.save(picture));
        frmPreview frm;
        const QString path = OpenBlank(frm, dir, 4, 4);
        QVERIFY(!path.isEmpty());
        RptDesign *d = frm.Design();
        d->SetSelection(2, 2, 2, 2);
        files.Answer(picture);
        d->MenuClick(QStringLiteral("InsertImageFile"));
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(frm.Sheet().Pictures().size(), 1);
        const ReportPicture p = frm.Sheet().Pictures().first();
        QCOMPARE(p.file, QStringLiteral("logo.png"));
        QCOMPARE(QSize(p.width, p.height), QSize(40, 20));
        QCOMPARE(p.row, 2);
        QCOMPARE(p.col, 2);
        // Saved and read back; a row inserted above moves it down with its cell.
        QVERIFY(frm.Design()->Save());
        ReportSheet back;
        QVERIFY(back.Load(path));
        QCOMPARE(back.Pictures(), frm.Sheet().Pictures());
        back.InsertRowsBefore(1);
        QCOMPARE(back.Pictures().first().row, 3);
        // Drawn at its place, over the cells: the pixel inside it is green.
        QImage page(400, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            ReportRenderer::PaintRows(painter, frm.Sheet(), 1, frm.Sheet().Rows());
        }
        const QPoint inside(ReportSheet::DefaultColWidth + 20, ReportSheet::DefaultRowHeight + 10);
        QCOMPARE(page.pixelColor(inside), QColor(Qt::green));
    }

    // Page set-up: A4 landscape with 15 mm margins and two title columns is kept by the
    // template and printed so; a margin that leaves no paper is refused with a reason and the
    // dialog stays open.
    void pageSetup()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        ReportSheet t;
        t.Page().paper = QStringLiteral("A5");
        t.Page().left = t.Page().right = t.Page().top = t.Page().bottom = 5;
        frmPreview frm;
        const QString path = OpenBlank(frm, dir, 3, 3, t);
        QVERIFY(!path.isEmpty());
        bool refused = false;
        QTimer::singleShot(0, [&] {
            auto *dlg = qobject_cast<RptPageSetup *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QCOMPARE(dlg->cmbPaper->currentText(), QStringLiteral("A5"));
            dlg->cmbPaper->setCurrentText(QStringLiteral("A4"));
            dlg->optLandscape->setChecked(true);
            dlg->txtMargin[1]->setValue(100);
            dlg->txtMargin[3]->setValue(100);
            QMetaObject::invokeMethod(dlg->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), "click");
            refused = dlg->isVisible() && env.msg.LastText().contains(QStringLiteral("边距"));
            for (QDoubleSpinBox *m : dlg->txtMargin)
                m->setValue(15);
            dlg->txtTitleCols->setValue(2);
            dlg->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        });
        frm.Design()->ButtonClick(QStringLiteral("PrintPaperSet"));
        QVERIFY(refused);
        const ReportPage &page = frm.Sheet().Page();
        QCOMPARE(page.paper, QStringLiteral("A4"));
        QVERIFY(page.landscape);
        QCOMPARE(QList<double>({page.left, page.top, page.right, page.bottom}), QList<double>({15, 15, 15, 15}));
        QVERIFY(frm.Design()->IsModified());
        QVERIFY(frm.Design()->Save());

        ReportSheet back;
        QVERIFY(back.Load(path));
        const QPageLayout layout = ReportRenderer::LayoutOf(back.Page());
        QCOMPARE(layout.orientation(), QPageLayout::Landscape);
        QCOMPARE(layout.pageSize().id(), QPageSize::A4);
        QCOMPARE(layout.margins(QPageLayout::Millimeter), QMarginsF(15, 15, 15, 15));
        QCOMPARE(back.Page().titleCols, 2);
        // The PDF's page is A4 turned: 842 by 595 points.
        const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
        QString why;
        QVERIFY2(ReportRenderer::ExportPdf(back, pdf, &why), qPrintable(why));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QRegularExpressionMatch box =
            QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(QString::fromLatin1(f.readAll()));
        QVERIFY(box.hasMatch());
        QCOMPARE(qRound(box.captured(1).toDouble()), 842);
        QCOMPARE(qRound(box.captured(2).toDouble()), 595);
    }

    // The data wizard lays the chosen fields of the job's data at the current cell (a main
    // row's field beside its label, the detail fields as captions over a band, rows inserted
    // so that nothing is written over), and the template then prints their values. Without
    // data to take from it says so and changes nothing.
    void dataWizard_data() { TestDb::AddKinds(); }
    void dataWizard()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        DbAdo &db = *env.Db();
        QVERIFY(db.ExecuteSql("Insert Into Pub_CJB (ID, Code, Name, Unit, SalePrice) Values (1, '01', '毛巾', '条', 5), "
                              "(2, '02', '拖鞋', '双', 8)"));
        QVERIFY(db.ExecuteSql("Update Sys_Info Set Cont = '海滨浴场' Where Code = 'CorpName'"));
        QTemporaryDir dir;
        ReportSheet t;
        t.SetText(1, 1, QStringLiteral("商品清单"));
        t.SetText(2, 1, QStringLiteral("页脚"));
        const QString path = dir.filePath(QStringLiteral("清单.tab"));
        QVERIFY(t.Save(path));

        // Nothing to take from: told, nothing laid.
        frmPreview bare;
        bare.Init(1, path);
        QVERIFY(bare.Load());
        int asked = 0;
        const auto ask = RptWizard::AskFields;
        RptWizard::AskFields = [&asked](QWidget *, const QStringList &offered, QStringList &chosen) {
            ++asked;
            chosen.clear();
            for (const QString &e : offered)
                // The server gives the field names in lower case.
                if (QStringList{"主表.cont", "明细.name", "明细.saleprice"}.contains(e.toLower()))
                    chosen << e;
            return true;
        };
        bare.Design()->ButtonClick(QStringLiteral("databasewizard"));
        QCOMPARE(asked, 0);
        QVERIFY(env.msg.LastText().contains(QStringLiteral("没有可以取数的数据")));

        RecordsetPtr main = db.OpenRecordset("Select Cont From Sys_Info Where Code = 'CorpName'");
        RecordsetPtr lines = db.OpenRecordset("Select Code, Name, SalePrice From Pub_CJB Order By Code");
        frmPreview frm;
        frm.Init(1, path, QString(), main, lines);
        QVERIFY(frm.Load());
        RptDesign *d = frm.Design();
        d->SetSelection(2, 1, 2, 1);
        d->MenuClick(QStringLiteral("databasewizard"));
        QCOMPARE(asked, 1);
        const ReportSheet &s = frm.Sheet();
        QCOMPARE(s.Text(1, 1), QStringLiteral("商品清单"));
        QCOMPARE(s.Text(2, 1).toLower(), QStringLiteral("cont："));
        QCOMPARE(s.Text(2, 2).toLower(), QStringLiteral("{main.cont}"));
        QCOMPARE(s.Text(3, 1).toLower(), QStringLiteral("name"));
        QCOMPARE(s.Text(4, 2).toLower(), QStringLiteral("{detail.saleprice}"));
        QCOMPARE(s.Text(5, 1), QStringLiteral("页脚"));
        QVERIFY(s.IsMainDetail());
        QVERIFY(d->Save());

        // Printed: the main row's value, then one line per goods.
        frm.Init(0, path, QString(), main, lines);
        QVERIFY(frm.Load());
        const QString printed = AllText(frm.Sheet());
        for (const QString &v : {QStringLiteral("B2=海滨浴场"), QStringLiteral("A4=毛巾"), QStringLiteral("B5=8"),
                                 QStringLiteral("A6=页脚")})
            QVERIFY2(printed.contains(v), qPrintable(printed));
        RptWizard::AskFields = ask;
    }

    // Line styles and diagonals: the border items draw with the chosen style, "线型设置"
    // restyles the selection's lines, "斜线设置" turns through both diagonals and back; all
    // travel with the template.
    void lineStylesAndSlash()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        frmPreview frm;
        const QString path = OpenBlank(frm, dir, 4, 4);
        QVERIFY(!path.isEmpty());
        RptDesign *d = frm.Design();
        const ReportSheet &s = frm.Sheet();
        d->SetSelection(1, 1, 2, 2);
        QCOMPARE(d->LineStyleBox()->currentIndex(), -1);
        QStringList styles;
        for (int i = 0; i < d->LineStyleBox()->count(); ++i)
            styles << d->LineStyleBox()->itemText(i);
        QCOMPARE(styles, (QStringList{"细线", "中线", "粗线", "点线", "虚线", "点划线", "点点划线"}));
        d->BorderMenuClick(QStringLiteral("DrawLine"), 0);
        QCOMPARE(s.Cell(2, 2).lineStyle, int(LineThin));
        d->LineStyleBox()->setCurrentIndex(LineDash);
        d->BorderMenuClick(QStringLiteral("DrawLine"), 1);
        QCOMPARE(s.Cell(1, 1).lineStyle, int(LineDash));
        d->LineStyleBox()->setCurrentIndex(LineDashDotDot);
        d->SetSelection(2, 2, 2, 2);
        d->ButtonClick(QStringLiteral("Line Style"));
        QCOMPARE(s.Cell(2, 2).lineStyle, int(LineDashDotDot));
        QCOMPARE(s.Cell(1, 1).lineStyle, int(LineDash));
        for (int expected : {1, 2, 0, 1}) {
            d->ButtonClick(QStringLiteral("SlashLine"));
            QCOMPARE(s.Cell(2, 2).slash, expected);
        }
        QVERIFY(d->Save());
        ReportSheet back;
        QVERIFY(back.Load(path));
        QCOMPARE(back.Cell(1, 1).lineStyle, int(LineDash));
        QCOMPARE(back.Cell(2, 2).lineStyle, int(LineDashDotDot));
        QCOMPARE(back.Cell(2, 2).slash, 1);
        QVERIFY2(env.msg.calls.size() == 1, qPrintable(env.msg.LastText()));  // the save's message
    }

    // Cells inserted and deleted within a row move the row's other cells; 求和 sums each
    // selected column below the selection; 单元设置 sets the digits after the point (a bad
    // answer is refused naming the field); the formula list writes the chosen formula.
    void cellsSumsAndFormats()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        ReportSheet t;
        for (int c = 1; c <= 3; ++c)
            t.SetText(1, c, QString(QChar(u'A' + c - 1)));
        frmPreview frm;
        QVERIFY(!OpenBlank(frm, dir, 5, 3, t).isEmpty());
        RptDesign *d = frm.Design();
        const ReportSheet &s = frm.Sheet();
        auto row1 = [&] {
            QStringList out;
            for (int c = 1; c <= s.Cols(); ++c)
                out << s.Text(1, c);
            return out;
        };
        d->SetSelection(1, 2, 1, 2);
        d->ButtonClick(QStringLiteral("insert cell"));
        QCOMPARE(row1(), (QStringList{"A", "", "B", "C"}));
        d->SetSelection(1, 1, 1, 2);
        d->ButtonClick(QStringLiteral("DeleteCell"));
        QCOMPARE(row1(), (QStringList{"B", "C", "", ""}));

        d->SetSelection(2, 2, 4, 3);
        d->ButtonClick(QStringLiteral("Sum"));
        QCOMPARE(s.Text(5, 2), QStringLiteral("=Sum(B2:B4)"));
        QCOMPARE(s.Text(5, 3), QStringLiteral("=Sum(C2:C4)"));

        env.msg.AnswerInput(QStringLiteral("2"));
        d->ButtonClick(QStringLiteral("CellSet"));
        QCOMPARE(s.Cell(3, 3).decimals, 2);
        env.msg.AnswerInput(QStringLiteral("两位"));
        d->ButtonClick(QStringLiteral("CellSet"));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("小数位数")));
        QCOMPARE(s.Cell(3, 3).decimals, 2);

        d->SetSelection(1, 4, 1, 4);
        QTimer::singleShot(0, [] {
            auto *dlg = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            dlg->setTextValue(dlg->comboBoxItems().last());
            dlg->accept();
        });
        d->ButtonClick(QStringLiteral("function"));
        QCOMPARE(s.Text(1, 4), QStringLiteral("=Now()"));
    }

    // 打开 asks about changes, then the chosen template becomes the window's.
    void openOther()
    {
        TESTDB_OPEN(env, TestDb::Local);
        ScriptedFileDialogService files;
        QTemporaryDir dir;
        const QString other = CopyGuestBill(dir);
        frmPreview frm;
        QVERIFY(!OpenBlank(frm, dir, 3, 3).isEmpty());
        frm.Design()->grid()->item(0, 0)->setText(QStringLiteral("改过"));
        env.msg.Answer(MsgService::No);
        files.Answer(other);
        frm.Design()->ButtonClick(QStringLiteral("Open"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("报表已经修改,是否保存更改?"));
        QCOMPARE(frm.Sheet().FilePath(), other);
        QCOMPARE(frm.Design()->TemplatePath(), other);
        QCOMPARE(frm.tabRpt()->currentIndex(), 1);
        QCOMPARE(frmPreview::PreviewCaption(), gSoftBrand + QStringLiteral("打印预览"));
    }

    // The page-number formula written on the design page outlives filling and shows each
    // page's number and the count when printed.
    void pageNumbers_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("page2of3");
        QTest::newRow("the design page's") << QString::fromUtf16(RptDesign::PageFormula) << "第2页  共3页";
        QTest::newRow("letter case, quotes") << "= \"p\"\"\" & page() &\"/\"&MAXPAGE()" << "p\"2/3";
        QTest::newRow("texts alone") << "=\"第\"&\"页\"" << "";
        QTest::newRow("unclosed") << "=\"第&Page()" << "";
        QTest::newRow("other function") << "=Page()+1" << "";
        QTest::newRow("not a formula") << "Page()" << "";
    }
    void pageNumbers()
    {
        QFETCH(QString, formula);
        QFETCH(QString, page2of3);
        const std::optional<QString> text = ReportSheet::PageText(formula, 2, 3);
        QCOMPARE(text.value_or(QString()), page2of3);
        if (!text)
            return;
        ReportSheet s;
        s.SetText(1, 1, formula);
        QString why;
        QVERIFY2(s.Fill(nullptr, nullptr, ReportParams(), nullptr, QString(), &why), qPrintable(why));
        QCOMPARE(s.Text(1, 1), formula);
    }

    void pageNumberCommand()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        const QString path = CopyGuestBill(dir);
        frmPreview frm;
        frm.Init(1, path);
        QVERIFY(frm.Load());
        frm.Design()->SetSelection(4, 2, 5, 3);
        frm.Design()->MenuClick(QStringLiteral("PAGE"));
        QCOMPARE(frm.Sheet().Text(4, 2), QStringLiteral("=\"第\"&Page()&\"页  共\"& MaxPage()&\"页\""));
        QVERIFY(frm.Design()->Save());
        ReportSheet saved;
        QVERIFY(saved.Load(path));
        QCOMPARE(saved.Text(4, 2), frm.Sheet().Text(4, 2));
    }

    // Header rows: set up to the current row (not over rows joined across lines), kept in
    // the template, printed again at the top of each further page; set again, removed.
    void headerRows()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        ReportSheet t;
        t.Join(3, 4, 1, 1);
        frmPreview frm;
        const QString path = OpenBlank(frm, dir, 10, 2, t);
        QVERIFY(!path.isEmpty());
        RptDesign *d = frm.Design();
        QAction *button = d->Action(QStringLiteral("SetRowLabel"));
        d->SetSelection(5, 2, 5, 2);
        d->ButtonClick(QStringLiteral("SetRowLabel"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("设置固定表头失败，不能选择具有组合行的单元设置,请选择没有组合行的行设置！"));
        QCOMPARE(frm.Sheet().Page().headerRows, 0);
        QVERIFY(!button->isChecked());
        d->SetSelection(2, 2, 2, 2);
        d->ButtonClick(QStringLiteral("SetRowLabel"));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功设置将前【2】行固定行表头！"));
        QVERIFY(button->isChecked());
        QVERIFY(d->Save());
        ReportSheet saved;
        QVERIFY(saved.Load(path));
        QCOMPARE(saved.Page().headerRows, 2);

        // Rows of 22 pixels on pages of 100 (and 22 for the page number a print of several
        // pages gets below its rows): the later pages hold two header rows and two others.
        QCOMPARE(ReportRenderer::PageStarts(saved, 122), (QVector<int>{1, 5, 7, 9}));
        QCOMPARE(ReportRenderer::HeaderRows(saved, 122), 2);
        // Header rows that leave no room for a row are not repeated.
        QCOMPARE(ReportRenderer::HeaderRows(saved, 82), 0);
        QCOMPARE(ReportRenderer::PageStarts(saved, 82), (QVector<int>{1, 3, 5, 7, 9}));
        const QString pdf = dir.filePath(QStringLiteral("t.pdf"));
        QVERIFY(ReportRenderer::ExportPdf(saved, pdf));

        env.msg.Clear();
        d->ButtonClick(QStringLiteral("SetRowLabel"));
        QVERIFY(env.msg.calls.isEmpty());
        QCOMPARE(frm.Sheet().Page().headerRows, 0);
        QVERIFY(!button->isChecked());
        env.msg.Answer(MsgService::No);
        QVERIFY(frm.close());
    }

    // The page's row counts: asked with their value offered, refused when not a count,
    // kept in the template; the print closes every page with the footer rows.
    void pageRows()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        frmPreview frm;
        const QString path = OpenBlank(frm, dir, 10, 2);
        QVERIFY(!path.isEmpty());
        RptDesign *d = frm.Design();
        const ReportPage &page = frm.Sheet().Page();
        env.msg.AnswerInput(QStringLiteral("3"));
        d->MenuClick(QStringLiteral("SetOnePrintPageDetailZoneRows"));
        QCOMPARE(page.detailRows, 3);
        QCOMPARE(env.msg.calls.last().title, QStringLiteral("设置每页打印的行数"));
        env.msg.AnswerInput(QStringLiteral("2"));
        d->MenuClick(QStringLiteral("SetPageFooterRows"));
        QVERIFY(env.msg.LastText().contains(QStringLiteral("第19,20行。                 请输入")));
        env.msg.AnswerInput(QStringLiteral("1"));
        d->MenuClick(QStringLiteral("SetPagePreFooterRows"));
        for (const QString &answer : {QStringLiteral("abc"), QStringLiteral("1.5"), QStringLiteral("40000"), QString()}) {
            env.msg.Clear();
            env.msg.AnswerInput(answer);
            d->MenuClick(QStringLiteral("SetPageFooterRows"));
            QCOMPARE(env.msg.calls.first().text.left(3), QStringLiteral("说明："));
            QCOMPARE(page.footerRows, 2);
            QCOMPARE(env.msg.calls.size(), answer.isEmpty() ? 1 : 2);
            if (!answer.isEmpty())
                QVERIFY(env.msg.LastText().contains(QStringLiteral("设置打印页脚行数")));
        }
        QVERIFY(d->Save());
        ReportSheet saved;
        QVERIFY(saved.Load(path));
        QCOMPARE(saved.Page().detailRows, 3);
        QCOMPARE(saved.Page().footerRows, 2);
        QCOMPARE(saved.Page().preFooterRows, 1);

        // Rows 8 to 10 close each page of three rows; a header row comes on top of them.
        ReportRenderer::PagePlan plan = ReportRenderer::Plan(saved, 1000);
        QCOMPARE(plan.closingFirst, 8);
        QCOMPARE(plan.pages, (QVector<QPair<int, int>>{{1, 3}, {4, 6}, {7, 7}}));
        saved.Page().headerRows = 1;
        plan = ReportRenderer::Plan(saved, 1000);
        QCOMPARE(plan.pages, (QVector<QPair<int, int>>{{1, 4}, {5, 7}}));
        // Closing rows that leave no room for a row are printed once, in their place.
        plan = ReportRenderer::Plan(saved, 80);
        QCOMPARE(plan.closingFirst, 0);
        QVERIFY(ReportRenderer::ExportPdf(saved, dir.filePath(QStringLiteral("t.pdf"))));
        env.msg.Answer(MsgService::No);
        QVERIFY(frm.close());
    }

    // A page subtotal adds up its field over the detail rows of each printed page; the
    // design page writes it with the comma it is read with.
    void pageSubtotals_data()
    {
        QTest::addColumn<QString>("formula");
        QTest::addColumn<QString>("pages");  // each page's subtotal; empty: the fill fails
        QTest::newRow("half-width comma") << "=FieldPageCount(\"@SumP\",0)" << "1 5 9";
        QTest::newRow("full-width comma") << "=FieldPageCount(\"@SumP\"，0)" << "1 5 9";
        QTest::newRow("letter case") << "= fieldpagecount( \"@sump\" , 0 )" << "1 5 9";
        QTest::newRow("unknown field") << "=FieldPageCount(\"@Nope\",0)" << "";
    }
    void pageSubtotals()
    {
        QFETCH(QString, formula);
        QFETCH(QString, pages);
        ReportSheet s;
        s.SetText(1, 1, QStringLiteral("标题"));
        s.SetText(2, 1, QStringLiteral("{detail.SumP}"));
        s.SetText(3, 1, formula);
        s.Page().detailRows = 2;
        s.Page().footerRows = 1;
        ReportTable detail;
        detail.fields = {QStringLiteral("SumP")};
        detail.rows = {{1}, {2}, {3}, {4}, {5}};
        QString why;
        const bool filled = s.Fill(nullptr, &detail, ReportParams(), nullptr, QString(), &why);
        QCOMPARE(filled, !pages.isEmpty());
        if (!filled)
            return;
        QCOMPARE(s.Text(7, 1), formula);
        const ReportRenderer::PagePlan plan = ReportRenderer::Plan(s, 1000);
        QCOMPARE(plan.closingFirst, 7);
        QStringList sums;
        for (const auto &[first, last] : plan.pages)
            sums << s.PageSubtotalText(formula, first, last).value_or(QStringLiteral("?"));
        QCOMPARE(sums.join(QLatin1Char(' ')), pages);
        QTemporaryDir dir;
        QVERIFY(ReportRenderer::ExportPdf(s, dir.filePath(QStringLiteral("p.pdf"))));
    }

    void pageSubtotalCommand()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QTemporaryDir dir;
        frmPreview frm;
        QVERIFY(!OpenBlank(frm, dir, 3, 2).isEmpty());
        frm.Design()->SetSelection(3, 2, 3, 2);
        frm.Design()->MenuClick(QStringLiteral("FieldPageCount"));
        QCOMPARE(frm.Sheet().Text(3, 2), QStringLiteral("=FieldPageCount(\"@SumP\",0)"));
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("已经成功设置缺省对SumP字段做分页小计，如果要对其他字段做分页小计，请修改SumP"));
        env.msg.Answer(MsgService::No);
        QVERIFY(frm.close());
    }

    // Colours and a picture chosen on the design page are kept in the template and drawn
    // by the print; a cancelled dialog or a file that is no picture changes nothing.
    void coloursAndPicturePrint()
    {
        TESTDB_OPEN(env, TestDb::Local);
        ScriptedFileDialogService files;
        QTemporaryDir dir;
        ReportSheet t;
        t.SetText(2, 2, QStringLiteral("███"));
        QImage green(8, 8, QImage::Format_RGB32);
        green.fill(Qt::green);
        QVERIFY(QDir().mkdir(dir.filePath(QStringLiteral("pic"))));
        const QString picture = dir.filePath(QStringLiteral("pic/logo.png"));
        QVERIFY(green.save(picture));
        const QString notPicture = dir.filePath(QStringLiteral("note.png"));
        QFile bad(notPicture);
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("text") == 4);
        bad.close();

        frmPreview frm;
        const QString path = OpenBlank(frm, dir, 3, 3, t);
        QVERIFY(!path.isEmpty());
        RptDesign *d = frm.Design();
        d->SetSelection(1, 1, 2, 2);
        files.AnswerColor(0x0000FF);  // BGR: red
        d->ButtonClick(QStringLiteral("cell backcolor"));
        files.AnswerColor(0xFF0000);  // blue
        d->ButtonClick(QStringLiteral("text color"));
        d->ButtonClick(QStringLiteral("cell backcolor"));  // cancelled
        QCOMPARE(files.requests.size(), 3);
        QCOMPARE(files.Last().mode, FileDialogRequest::Color);
        d->SetSelection(3, 3, 3, 3);
        files.Answer(notPicture);
        d->MenuClick(QStringLiteral("InsertImageFileCell"));
        QVERIFY(env.msg.LastText().contains(notPicture));
        QVERIFY(frm.Sheet().Cell(3, 3).picture.isEmpty());
        files.Answer(picture);
        d->MenuClick(QStringLiteral("InsertImageFileCell"));
        QVERIFY(d->Save());

        ReportSheet saved;
        QVERIFY(saved.Load(path));
        QCOMPARE(saved.Cell(1, 1).backColor, 0x0000FF);
        QCOMPARE(saved.Cell(2, 2).foreColor, 0xFF0000);
        QCOMPARE(saved.Cell(3, 1).backColor, -1);
        QCOMPARE(saved.Cell(3, 3).picture, QStringLiteral("pic/logo.png"));

        QImage page(saved.ColWidth(1) * 3, saved.RowHeight(1) * 3, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        ReportRenderer::PaintRows(painter, saved, 1, 3);
        painter.end();
        const int w = saved.ColWidth(1), h = saved.RowHeight(1);
        QCOMPARE(page.pixelColor(w / 2, h / 2), QColor(Qt::red));
        QCOMPARE(page.pixelColor(w / 2, h + h / 2), QColor(Qt::red));
        QCOMPARE(page.pixelColor(w / 2, 2 * h + h / 2), QColor(Qt::white));
        QCOMPARE(page.pixelColor(2 * w + w / 2, 2 * h + h / 2), QColor(Qt::green));
        // The text of the second cell is drawn in blue on red.
        bool blue = false;
        for (int x = w; x < 2 * w && !blue; ++x)
            for (int y = h; y < 2 * h && !blue; ++y)
                blue = page.pixelColor(x, y).blue() > 200 && page.pixelColor(x, y).red() < 60;
        QVERIFY(blue);
        env.msg.Answer(MsgService::No);
        QVERIFY(frm.close());
    }

    void sumFormula_data()
    {
        QTest::addColumn<int>("row1");
        QTest::addColumn<int>("row2");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("formula");
        QTest::newRow("one cell") << 5 << 5 << 3 << "=Sum(C5:C5)";
        QTest::newRow("range") << 5 << 9 << 3 << "=Sum(C5:C9)";
        QTest::newRow("past Z") << 2 << 4 << 27 << "=Sum(AA2:AA4)";
    }
    void sumFormula()
    {
        QFETCH(int, row1);
        QFETCH(int, row2);
        QFETCH(int, col);
        QTEST(RptDesign::SumVertFormula(row1, row2, col), "formula");
    }

    // A column sum counts every copy of a detail row in its range and the rows around it;
    // a malformed one is a template error.
    void columnSumFilled()
    {
        ReportSheet s;
        s.SetText(1, 1, QStringLiteral("7"));
        s.SetText(2, 1, QStringLiteral("{detail.Amount}"));
        s.SetText(3, 1, QStringLiteral("=Sum(A1:A2)"));
        s.SetText(3, 2, QStringLiteral("=Sum(A2:A2)+1"));
        ReportTable detail;
        detail.fields = {QStringLiteral("Amount")};
        detail.rows = {{2}, {3}, {4}};
        QString why;
        ReportSheet filled = s;
        QVERIFY(!filled.Fill(nullptr, &detail, ReportParams(), nullptr, QString(), &why));
        s.SetText(3, 2, QString());
        filled = s;
        QVERIFY2(filled.Fill(nullptr, &detail, ReportParams(), nullptr, QString(), &why), qPrintable(why));
        QCOMPARE(filled.Text(5, 1), QStringLiteral("16"));
    }
};

SPADESK_TEST_MAIN(TstRptDesign)
} // namespace tst_rptdesign
#include "tst_rptdesign.moc"
