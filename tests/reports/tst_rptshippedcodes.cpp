// Every shipped template prints the longest codes the program writes whole, inside their
// cells, at the template's own font: a bill or record number of 18 characters (a two-letter
// prefix, the date, a four-digit operator and the day's 9,999th bill, "XC2026121790009999"),
// an equipment document's number of 20 (its prefix has four letters) and a goods, part, bar
// or equipment code of 13 (an EAN-13 bar code). Each template is filled with them, printed to PDF, and its words read
// back with their places on the page.

#include "PdfText.h"
#include "ReportRenderer.h"
#include "ReportSheet.h"
#include "ShippedReports.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace tst_rptshippedcodes
{
const QString kBillNumber = QStringLiteral("XC2026121790009999");
const QString kEquipmentNumber = QStringLiteral("SBCK2026121790009999");
const QString kGoodsCode = QStringLiteral("6901234567892");

// The equipment documents, numbered with a four-letter prefix.
bool isEquipmentDocument(const QString &file)
{
    for (const char *doc : {"设备使用单", "设备出库单", "设备归还单", "设备报废单", "设备调拨单", "设备需求计划", "资产盘点"})
        if (file == QString::fromUtf8(doc) + QStringLiteral(".tab"))
            return true;
    return false;
}

// The longest value the program writes into a field a template shows ("main.Code",
// "detail.CLCode", "Code"); empty for a field that holds no code.
QString LongestOf(const QString &file, const QString &ref)
{
    const QString field = ref.section(QLatin1Char('.'), -1).toLower();
    const bool detail = ref.startsWith(QLatin1String("detail."), Qt::CaseInsensitive);
    if (field == QLatin1String("billcode"))
        return kBillNumber;
    if (field == QLatin1String("clcode") || field == QLatin1String("barcode"))
        return kGoodsCode;
    if (field == QLatin1String("code")) {
        // The lines of a document are equipment by its code; the money bills' 套打 lists bills.
        if (detail)
            return file.startsWith(QStringLiteral("收付款")) ? kBillNumber : kGoodsCode;
        return isEquipmentDocument(file) ? kEquipmentNumber : kBillNumber;
    }
    return QString();
}

// The names a template's texts read: "main.X", "detail.X" or "X" (in braces or in formulas).
QStringList NamesIn(const ReportSheet &sheet)
{
    static const QRegularExpression braced(QStringLiteral("\\{((?:main\\.|detail\\.)?\\w+)\\}"));
    static const QRegularExpression summed(QStringLiteral("(?:SUM|Sum)\\((detail\\.\\w+)\\)"));
    QStringList names;
    for (int r = 1; r <= sheet.Rows(); ++r)
        for (int c = 1; c <= sheet.Cols(); ++c)
            for (const QRegularExpression *re : {&braced, &summed})
                for (auto it = re->globalMatch(sheet.Text(r, c)); it.hasNext();) {
                    const QString name = it.next().captured(1);
                    if (!names.contains(name))
                        names << name;
                }
    return names;
}

// One row of every field the names read, the codes at their longest and a figure elsewhere.
ReportTable RowOf(const QString &file, const QStringList &names, const QString &side)
{
    ReportTable t;
    QVector<QVariant> row;
    for (const QString &name : names) {
        const QString field = name.section(QLatin1Char('.'), -1);
        if (t.fields.contains(field, Qt::CaseInsensitive))
            continue;
        t.fields << field;
        QString code = LongestOf(file, side + QLatin1Char('.') + field);
        if (code.isEmpty())
            code = LongestOf(file, name);
        row << (code.isEmpty() ? QVariant(1) : QVariant(code));
    }
    t.rows << row;
    return t;
}

// A cell of the filled sheet on the first page, in points from the page's top-left corner.
QRectF CellBox(const ReportSheet &sheet, int row, int col)
{
    const ReportMerge *m = sheet.MergeAt(row, col);
    double x = 0, y = 0, w = 0, h = 0;
    for (int c = 1; c < col; ++c)
        x += sheet.ColWidth(c);
    for (int r = 1; r < row; ++r)
        y += sheet.RowHeight(r);
    for (int c = col; c <= (m ? m->col2 : col); ++c)
        w += sheet.ColWidth(c);
    for (int r = row; r <= (m ? m->row2 : row); ++r)
        h += sheet.RowHeight(r);
    const QRectF paint = ReportRenderer::LayoutOf(sheet.Page()).paintRect(QPageLayout::Point);
    const double pt = 72.0 / 96.0;
    return QRectF(paint.left() + x * pt, paint.top() + y * pt, w * pt, h * pt);
}

class TstRptShippedCodes : public QObject
{
    Q_OBJECT
private slots:
    void codesPrintWholeInTheirCells_data()
    {
        QTest::addColumn<QString>("file");
        const QString shipped = qEnvironmentVariable("SPADESK_RESOURCES") + QStringLiteral("/report");
        QStringList files;
        for (QDirIterator it(shipped, {QStringLiteral("*.tab")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QString file = QDir(shipped).relativeFilePath(it.next());
            ReportSheet sheet;
            QVERIFY2(sheet.Load(it.filePath()), qPrintable(file));
            for (const QString &name : NamesIn(sheet))
                if (!LongestOf(file, name).isEmpty()) {
                    QTest::newRow(qPrintable(file)) << file;
                    files << file;
                    break;
                }
        }
        // The nine 套打 are among them.
        for (const char *batch : {"单据套打", "收付款单据套打", "会员消费单据套打", "采购单据套打", "采购退货单据套打",
                                  "销售单据套打", "销售退货单据套打", "领料单据套打", "调拨单据套打"})
            QVERIFY2(files.contains(QString::fromUtf8(batch) + QStringLiteral(".tab")), batch);
    }

    // Filled with the longest codes, each code cell on the first page holds its code as one
    // word within the cell's lines; the sheet still fits its paper's width.
    void codesPrintWholeInTheirCells()
    {
        QFETCH(QString, file);
        QTemporaryDir dir;
        QVERIFY(UseShippedReports(dir.path()));
        ReportSheet sheet;
        QVERIFY(sheet.Load(dir.filePath(file)));
        const QStringList names = NamesIn(sheet);
        const ReportTable main = RowOf(file, names, QStringLiteral("main"));
        // A template without a main record reads {main.X} from the record it is given.
        const ReportTable detail = RowOf(file, names, sheet.IsMainDetail() ? QStringLiteral("detail") : QStringLiteral("main"));
        // Which template cells show a code, and which one.
        QList<std::pair<QPoint, QString>> codeCells;
        static const QRegularExpression braced(QStringLiteral("\\{((?:main\\.|detail\\.)?\\w+)\\}"));
        for (int r = 1; r <= sheet.Rows(); ++r)
            for (int c = 1; c <= sheet.Cols(); ++c)
                for (auto it = braced.globalMatch(sheet.Text(r, c)); it.hasNext();)
                    if (const QString code = LongestOf(file, it.next().captured(1)); !code.isEmpty())
                        codeCells.append({QPoint(c, r), code});
        QVERIFY(!codeCells.isEmpty());
        QString why;
        QVERIFY2(sheet.Fill(&main, &detail, ReportParams(), nullptr, QString(), &why), qPrintable(why));
        const QRectF paper = ReportRenderer::LayoutOf(sheet.Page()).paintRect(QPageLayout::Millimeter);
        QCOMPARE(ReportRenderer::ColumnBands(sheet, paper.width() / 25.4 * 96).size(), 1);

        const QString pdf = dir.filePath(QStringLiteral("codes.pdf"));
        QVERIFY2(ReportRenderer::ExportPdf(sheet, pdf, &why), qPrintable(why));
        const QList<PdfText::PlacedWord> words = PdfText::WordsOf(pdf);
        QVERIFY(!words.isEmpty());
        // The filled cells of the first page that hold a code: found by the code they show
        // in the columns the template gave it.
        const int firstPageLast = ReportRenderer::Plan(sheet, paper.height() / 25.4 * 96).pages.value(0).second;
        int checked = 0;
        for (const auto &[at, code] : std::as_const(codeCells)) {
            for (int r = 1; r <= firstPageLast; ++r) {
                if (!sheet.Text(r, at.x()).contains(code))
                    continue;
                ++checked;
                const QRectF cell = CellBox(sheet, r, at.x()).adjusted(-0.5, -0.5, 0.5, 0.5);
                bool whole = false;
                QStringList near;
                for (const PdfText::PlacedWord &w : words) {
                    if (!cell.intersects(w.box))
                        continue;
                    near << QStringLiteral("%1 [%2..%3]").arg(w.text).arg(w.box.left()).arg(w.box.right());
                    whole = whole || (w.text.contains(code) && cell.contains(w.box));
                }
                QVERIFY2(whole, qPrintable(QStringLiteral("%1 row %2 col %3: %4 not whole in [%5..%6]: %7")
                                               .arg(file)
                                               .arg(r)
                                               .arg(at.x())
                                               .arg(code)
                                               .arg(cell.left())
                                               .arg(cell.right())
                                               .arg(near.join(QStringLiteral(", ")))));
            }
        }
        QVERIFY2(checked > 0, qPrintable(file));
    }
};

SPADESK_TEST_MAIN(TstRptShippedCodes)
}  // namespace tst_rptshippedcodes
#include "tst_rptshippedcodes.moc"
