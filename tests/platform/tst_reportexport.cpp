#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "clsExcel.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace
{
// A receipt filled from two lines: Chinese texts, a join and a sum.
ReportSheet FilledReceipt(int lines = 2)
{
    ReportSheet s;
    s.SetText(1, 1, QStringLiteral("消费清单"));
    s.Join(1, 1, 1, 3);
    s.CellRef(1, 1).align = Qt::AlignCenter;
    s.SetText(2, 1, QStringLiteral("{detail.CLName}"));
    s.SetText(2, 2, QStringLiteral("{detail.Amount}"));
    s.SetText(2, 3, QStringLiteral("={detail.Amount}*{detail.Price}"));
    s.CellRef(2, 3).decimals = 2;
    s.SetText(3, 1, QStringLiteral("合计"));
    s.SetText(3, 3, QStringLiteral("=SUM(detail.Amount)*10"));
    s.SetColWidth(1, 160);
    ReportTable t;
    t.fields = {QStringLiteral("CLName"), QStringLiteral("Amount"), QStringLiteral("Price")};
    for (int i = 0; i < lines; ++i)
        t.rows.append({i % 2 ? QStringLiteral("足浴套餐") : QStringLiteral("桑拿门票"), i + 1, 58.0});
    if (!s.Fill(nullptr, &t, ReportParams()))
        qWarning("fill failed");
    return s;
}

QString Run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}
}  // namespace

class TestReportExport : public QObject
{
    Q_OBJECT

private slots:
    void pdfCarriesChineseText()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("小票.pdf"));
        QString error;
        QVERIFY2(ReportRenderer::ExportPdf(FilledReceipt(), path, &error), qPrintable(error));
        // Glyphs shared with radicals read back as radicals: compare the compatibility form,
        // and only characters without a radical twin.
        const QString text = Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
                                 .normalized(QString::NormalizationForm_KC);
        QVERIFY2(text.contains(QStringLiteral("消费清单")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("桑拿")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("足浴套餐")));
        QVERIFY(text.contains(QStringLiteral("116.00")));
        QVERIFY(text.contains(QStringLiteral("30")));
    }

    void longDetailRunsOverPages()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pdf"));
        const ReportSheet s = FilledReceipt(120);
        QVERIFY(ReportRenderer::ExportPdf(s, path));
        const QString info = Run(QStringLiteral("pdfinfo"), {path});
        const QVector<int> starts = ReportRenderer::PageStarts(
            s, ReportRenderer::LayoutOf(s.Page()).paintRect(QPageLayout::Millimeter).height() / 25.4 * 96);
        QVERIFY(starts.size() > 1);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(starts.size()))), qPrintable(info));
        // The last page ends with the total.
        const QString last = Run(QStringLiteral("pdftotext"),
                                 {QStringLiteral("-f"), QString::number(starts.size()), path, QStringLiteral("-")});
        QVERIFY(last.contains(QStringLiteral("合计")));
    }

    void failedWritesAreReported()
    {
        QString error;
        QVERIFY(!ReportRenderer::ExportPdf(FilledReceipt(), QStringLiteral("/nonexistent/dir/a.pdf"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!clsExcel::ExportReport(FilledReceipt(), QStringLiteral("/nonexistent/dir/a.xlsx"), &error));
        QVERIFY(!error.isEmpty());
    }

    void xlsxHoldsTheFilledCells()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("清单.xlsx"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QString error;
        QVERIFY2(clsExcel::ExportReport(FilledReceipt(), path, &error), qPrintable(error));
        const QString strings = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
        QVERIFY2(strings.contains(QStringLiteral("消费清单")), qPrintable(strings));
        QVERIFY(strings.contains(QStringLiteral("桑拿门票")));
        const QString sheet = Run(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/worksheets/sheet1.xml")});
        QVERIFY(sheet.contains(QStringLiteral("<mergeCell ref=\"A1:C1\"/>")));
        QVERIFY2(sheet.contains(QStringLiteral("<c r=\"C3\"")) && sheet.contains(QStringLiteral("<v>116</v>")), qPrintable(sheet));
        QVERIFY(sheet.contains(QStringLiteral("<v>30</v>")));
        // No temporary file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("清单.xlsx")});
    }

    void workbookWorksOnItsOwnBook()
    {
        QTemporaryDir dir;
        clsExcel a, b;
        QVERIFY(!a.OpenExcelBook(dir.filePath(QStringLiteral("a.xls"))));  // not a book this class writes
        QCOMPARE(a.SheetCount(), 0);
        a.WriteToCell(QStringLiteral("lost"), 1, QStringLiteral("A"), 1);  // no book: nothing happens
        QVERIFY(a.OpenExcelBook(dir.filePath(QStringLiteral("a.xlsx"))));
        QVERIFY(b.OpenExcelBook(dir.filePath(QStringLiteral("b.xlsx"))));
        a.WriteToCell(QStringLiteral("甲"), 1, QStringLiteral("AB"), 2);
        b.SetCell(1, QStringLiteral("3"), 28, 7);
        QCOMPARE(a.GetCellByColumn(1, 2, 28).toString(), QStringLiteral("甲"));
        QVERIFY(!b.GetCell(1, 2, QStringLiteral("AB")).isValid());
        a.SetColumnWidth(1, QStringLiteral("B"), QStringLiteral("C"), 1500);
        QVERIFY(qAbs(a.GetColumnWidth(1, QStringLiteral("C")) - 1500) < 1e-6);
        QVERIFY(a.CloseExcel(false));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("a.xlsx"))));
        QCOMPARE(b.GetCell(1, 3, QStringLiteral("AB")).toInt(), 7);
        QVERIFY(b.CloseExcel(true));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.xlsx"))));
    }
};

QTEST_MAIN(TestReportExport)
#include "tst_reportexport.moc"
