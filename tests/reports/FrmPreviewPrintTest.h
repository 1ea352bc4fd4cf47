#pragma once
// The print window's print tests' own pieces (tst_frmpreview_print.cpp): the shipped sales
// ranking on four pages, and Qt's print dialog answered as a user answers it.

#include "PdfText.h"
#include "ReportRenderer.h"
#include "ShippedReports.h"
#include "TestDb.h"
#include "frmPreview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace FrmPreviewTest
{
// Lines of the sales ranking that print on four pages of A4 upright.
constexpr int kRankingRows = 150;

// The sales ranking's lines, best sold first, as the analysis gives them.
inline RecordsetPtr RankingLines(DbAdo &db)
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
inline bool OpenRanking(frmPreview &frm, DbAdo &db, const QTemporaryDir &dir)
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

// The selects of count bill lines (goods 日式拉面A001 on), each a row of literals, with the
// columns extra adds.
inline QStringList LineSelects(int count, const QString &extra = {})
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("SELECT 'A%1' AS CLCode, '日式拉面A%1' AS CLName, '日式拉面A%1' AS Name, '碗' AS Unit, "
                                "%2 AS Amount, 28 AS CJPrice, %3 AS SumP, %2 AS SumAmount, %3 AS SumCount")
                     .arg(i, 3, 10, QLatin1Char('0'))
                     .arg(200 - i)
                     .arg((200 - i) * 28)
                 + extra;
    return lines;
}

// A test's rows of nothing but the engine: column "kind", one row for each engine wanted.
inline void KindRows()
{
    QTest::addColumn<int>("kind");
    for (const auto &[kind, engine] : {std::pair{int(TestDb::Local), "sqlite"}, std::pair{int(TestDb::Server), "postgres"}})
        if (TestDb::KindWanted(kind))
            QTest::addRow("%s", engine) << kind;
}

inline QAction *Command(QWidget &window, const QString &text)
{
    for (QAction *a : window.findChildren<QAction *>())
        if (a->text() == text)
            return a;
    return nullptr;
}

// Qt's print dialog, the modal window now, answered as a user does on a machine without a
// printer: its print to file (PDF), the file named, what choose picks besides, 打印 pressed.
// False with *why when no such dialog is open.
inline bool AnswerPrintDialog(const QString &pdf, QString *why, const std::function<void(QPrintDialog &)> &choose = {})
{
    auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
    auto *printers = dialog ? dialog->findChild<QComboBox *>(QStringLiteral("printers")) : nullptr;
    auto *file = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("filename")) : nullptr;
    auto *buttons = dialog ? dialog->findChild<QDialogButtonBox *>() : nullptr;
    if (!printers || !file || !buttons) {
        *why = QStringLiteral("no print dialog with a printer list, a file name and buttons");
        if (dialog)
            dialog->reject();
        return false;
    }
    // The print to file comes last, after the printers the machine has.
    printers->setCurrentIndex(printers->count() - 1);
    file->setText(pdf);
    if (choose)
        choose(*dialog);
    buttons->button(QDialogButtonBox::Ok)->click();
    return true;
}

// The window's 打印 of its 打印预览 pressed once for each file, in the one preview, each print
// answered in the print dialog (AnswerPrintDialog, choose for each), while the preview stays
// open; then the preview closed as its user closes it. The prints answered; *why: what went
// amiss; *previewClosed: whether the last print closed the preview.
inline int PrintFromPreview(frmPreview &frm, const QStringList &pdfs, QString *why,
                            const std::function<void(QPrintDialog &)> &choose = {}, bool *previewClosed = nullptr)
{
    QAction *command = Command(frm, QStringLiteral("打印预览(&V)"));
    if (!command) {
        *why = QStringLiteral("no 打印预览");
        return 0;
    }
    int answered = 0;
    QTimer::singleShot(0, &frm, [&] {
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
        for (const QString &pdf : pdfs) {
            if (!preview->isVisible())
                break;
            QTimer::singleShot(0, preview, [&] { answered += AnswerPrintDialog(pdf, why, choose) ? 1 : 0; });
            print->trigger();
        }
        if (previewClosed)
            *previewClosed = !preview->isVisible();
        if (preview->isVisible())
            preview->reject();
    });
    command->trigger();
    return answered;
}

// The window's 打印 (or 打印 of its 打印预览) answered in Qt's print dialog (AnswerPrintDialog).
// *why: what went amiss.
inline bool PrintToFile(frmPreview &frm, const QString &pdf, QString *why, const std::function<void(QPrintDialog &)> &choose = {},
                        bool viaPreview = false)
{
    if (viaPreview)
        return PrintFromPreview(frm, {pdf}, why, choose) == 1 && QFile::exists(pdf);
    QAction *command = Command(frm, QStringLiteral("打印(&P)"));
    if (!command) {
        *why = QStringLiteral("no 打印");
        return false;
    }
    bool answered = false;
    QTimer::singleShot(0, &frm, [&] { answered = AnswerPrintDialog(pdf, why, choose); });
    command->trigger();
    return answered && QFile::exists(pdf);
}

template <class W>
W *Child(QWidget &parent, const char *name)
{
    return parent.findChild<W *>(QLatin1String(name));
}

// 横向 chosen under 属性 of the print dialog: the properties dialog's landscape, then its OK.
inline void ChooseLandscape(QPrintDialog &dialog)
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
inline QStringList GoodsOn(const QString &page)
{
    static const QRegularExpression name(QStringLiteral("日式拉面A\\d{3}"));
    QStringList out;
    for (auto it = name.globalMatch(page); it.hasNext();)
        out << it.next().captured();
    return out;
}
}  // namespace FrmPreviewTest
