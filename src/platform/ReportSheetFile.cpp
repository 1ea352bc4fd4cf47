// A report template's file: the sheet written as and read back from its JSON text, measured
// and refused in bounded memory.

#include "ReportSheet.h"

#include "ImportLimits.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace
{
// Center is tested first, then right; any other value, no horizontal flag included, is written as
// "left". AlignFrom knows the same words, so a word changed here has to change there too.
QString AlignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// Words that are missing or unknown fall to left and vertically centred. That is the pair ToBytes
// leaves out of a cell, so a cell without "align" and "valign" comes back as it was saved.
Qt::Alignment AlignFrom(const QString &h, const QString &v)
{
    Qt::Alignment a = h == QLatin1String("center") ? Qt::AlignHCenter
                    : h == QLatin1String("right")  ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    a |= v == QLatin1String("top") ? Qt::AlignTop : v == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

// "middle" stands for whatever is neither top nor bottom; AlignFrom has no test for that word and
// reaches the centre through its default.
QString VAlignName(Qt::Alignment a)
{
    if (a & Qt::AlignTop)
        return QStringLiteral("top");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

// Family and size are written in any case, the three styles only when set, because FontFrom reads
// a missing style as off.
QJsonObject FontJson(const ReportFont &f)
{
    QJsonObject o{{QStringLiteral("family"), f.family}, {QStringLiteral("size"), f.size}};
    if (f.bold)
        o.insert(QStringLiteral("bold"), true);
    if (f.italic)
        o.insert(QStringLiteral("italic"), true);
    if (f.underline)
        o.insert(QStringLiteral("underline"), true);
    return o;
}

// Family and size are inherited from base when missing, but bold, italic and underline are not:
// with a bold base, an object without "bold" gives a plain font. Inheriting them would turn a
// plain cell font bold on reading, since FontJson leaves out styles that are off.
ReportFont FontFrom(const QJsonObject &o, const ReportFont &base)
{
    ReportFont f = base;
    if (o.contains(QStringLiteral("family")))
        f.family = o.value(QStringLiteral("family")).toString();
    // A "size" that is present but not a number also gives the size of base.
    if (o.contains(QStringLiteral("size")))
        f.size = o.value(QStringLiteral("size")).toDouble(base.size);
    f.bold = o.value(QStringLiteral("bold")).toBool();
    f.italic = o.value(QStringLiteral("italic")).toBool();
    f.underline = o.value(QStringLiteral("underline")).toBool();
    return f;
}

// The two arrays are parallel: entry i of one names entry i of the other. ToBytes and
// LoadFromBytes walk both with one index from 0 to 3, so an order changed in one must change in
// the other.
const char *const EdgeNames[] = {"left", "top", "right", "bottom"};
const Qt::Edge EdgeBits[] = {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge};
}  // namespace
// ---------------------------------------------------------------- template file

QByteArray ReportSheet::ToBytes() const
{
    // The margins are stored by position (left, top, right, bottom), and the reader takes them
    // only when there are exactly four.
    QJsonObject page{{QStringLiteral("paper"), m_page.paper},
                     {QStringLiteral("landscape"), m_page.landscape},
                     {QStringLiteral("margins"), QJsonArray{m_page.left, m_page.top, m_page.right, m_page.bottom}}};
    // A count of 0 is left out, as the reader takes a missing one as 0.
    for (const auto &[key, rows] : {std::pair{"headerRows", m_page.headerRows}, std::pair{"titleCols", m_page.titleCols},
                                    std::pair{"detailRows", m_page.detailRows},
                                    std::pair{"footerRows", m_page.footerRows},
                                    std::pair{"preFooterRows", m_page.preFooterRows}})
        if (rows > 0)
            page.insert(QLatin1String(key), rows);
    // Width and height go together as soon as one is set; without them both read back as 0.
    if (m_page.width > 0 || m_page.height > 0) {
        page.insert(QStringLiteral("width"), m_page.width);
        page.insert(QStringLiteral("height"), m_page.height);
    }
    // A width is written for every column of the sheet, its position in the array being the column
    // less one.
    QJsonArray widths;
    for (int c = 1; c <= m_cols; ++c)
        widths.append(ColWidth(c));
    // Only rows with a height of their own are kept, under their row number as text. Heights left
    // over below the last row are dropped.
    QJsonObject heights;
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it)
        if (it.key() <= m_rows)
            heights.insert(QString::number(it.key()), it.value());
    // The order in the file is row1, col1, row2, col2, which is not the order in which Join takes
    // them.
    QJsonArray merges;
    for (const ReportMerge &m : m_merges)
        merges.append(QJsonArray{m.row1, m.col1, m.row2, m.col2});
    QJsonArray pictures;
    for (const ReportPicture &p : m_pictures)
        pictures.append(QJsonObject{{QStringLiteral("file"), p.file},
                                    {QStringLiteral("cell"), ColumnLetters(p.col) + QString::number(p.row)},
                                    {QStringLiteral("x"), p.x}, {QStringLiteral("y"), p.y},
                                    {QStringLiteral("width"), p.width}, {QStringLiteral("height"), p.height}});

    // Cells in reading order, so that a saved template diffs cleanly.
    QList<quint64> keys = m_cells.keys();
    // The row stands in the upper 32 bits of a key and the column in the lower, so sorting the
    // numbers sorts by row and then by column: B1 comes before A2. The hash itself has no
    // dependable order.
    std::sort(keys.begin(), keys.end());
    QJsonArray cells;
    for (quint64 k : keys) {
        const ReportCell &c = m_cells.value(k);
        const int r = int(k >> 32), col = int(quint32(k));
        // Cells outside the sheet's size must not be written: on loading, a cell beyond the
        // declared size would make the sheet larger again.
        if (r > m_rows || col > m_cols)
            continue;
        QJsonObject o{{QStringLiteral("cell"), ColumnLetters(col) + QString::number(r)}};
        // From here on a property is written only when it differs from what LoadFromBytes assumes
        // for a missing one. A new property needs the same default on both sides, or it changes
        // when a template is saved and opened again.
        if (!c.text.isEmpty())
            o.insert(QStringLiteral("text"), c.text);
        if (!c.userString.isEmpty())
            o.insert(QStringLiteral("userString"), c.userString);
        if (c.userNumber != 0)
            o.insert(QStringLiteral("userNumber"), c.userNumber);
        if (c.hasFont)
            o.insert(QStringLiteral("font"), FontJson(c.font));
        // Both words are written as soon as either differs from left and middle, so the pair is
        // complete or absent.
        if (!(c.align & Qt::AlignLeft) || !(c.align & Qt::AlignVCenter)) {
            o.insert(QStringLiteral("align"), AlignName(c.align));
            o.insert(QStringLiteral("valign"), VAlignName(c.align));
        }
        if (c.borders) {
            QJsonArray lines;
            for (int i = 0; i < 4; ++i)
                if (c.borders & EdgeBits[i])
                    lines.append(QLatin1String(EdgeNames[i]));
            o.insert(QStringLiteral("lines"), lines);
        }
        if (c.lineStyle > 0)
            o.insert(QStringLiteral("lineStyle"), c.lineStyle);
        if (c.slash > 0)
            o.insert(QStringLiteral("slash"), c.slash);
        // 0 is a real setting (whole numbers) and -1 means none, hence the test for >= 0 where the
        // fields above use > 0.
        if (c.decimals >= 0)
            o.insert(QStringLiteral("decimals"), c.decimals);
        if (c.wrap)
            o.insert(QStringLiteral("wrap"), true);
        if (!c.picture.isEmpty())
            o.insert(QStringLiteral("picture"), c.picture);
        // 0 is black, a colour like others; a negative number means that no colour is set.
        if (c.backColor >= 0)
            o.insert(QStringLiteral("back"), c.backColor);
        if (c.foreColor >= 0)
            o.insert(QStringLiteral("fore"), c.foreColor);
        // The address is in the object from the start, so a size of 1 means a cell with nothing of
        // its own, which needs no record.
        if (o.size() > 1)
            cells.append(o);
    }
    // The version written is the current one, so line styles are stored in today's numbering and
    // skip the conversion that the reader makes for version 1.
    const QJsonObject root{{QStringLiteral("format"), QLatin1String(FormatMarker)},
                           {QStringLiteral("version"), FormatVersion},
                           {QStringLiteral("rows"), m_rows},
                           {QStringLiteral("cols"), m_cols},
                           {QStringLiteral("font"), FontJson(m_font)},
                           {QStringLiteral("page"), page},
                           {QStringLiteral("colWidths"), widths},
                           {QStringLiteral("rowHeights"), heights},
                           {QStringLiteral("merges"), merges},
                           {QStringLiteral("cells"), cells}};
    // root is const, so the optional records go into a copy of it.
    QJsonObject withPictures = root;
    if (!pictures.isEmpty())
        withPictures.insert(QStringLiteral("pictures"), pictures);
    // Charts and a data source are optional records: a template without them reads as before.
    QJsonArray charts;
    // A chart whose cells the sheet no longer has (it was made smaller) cannot show.
    for (const ReportChart &c : m_charts)
        if (qMax(c.place.row2, c.data.row2) <= m_rows && qMax(c.place.col2, c.data.col2) <= m_cols)
            charts.append(c.ToJson());
    // The test is on what was kept: a sheet whose charts were all dropped for its size is saved
    // without the record.
    if (!charts.isEmpty())
        withPictures.insert(QStringLiteral("charts"), charts);
    if (!m_source.IsEmpty())
        withPictures.insert(QStringLiteral("source"), m_source.ToJson());
    return QJsonDocument(withPictures).toJson(QJsonDocument::Indented);
}

// An empty text means that the size fits. Rows and columns come as doubles so that a number from a
// file can be compared before it is cut to an int, and so that their product cannot overflow.
// Sizes below 1 pass here; LoadFromBytes deals with them itself.
QString ReportSheet::SizeRefusal(double rows, double cols)
{
    if (rows <= MaxRows && cols <= MaxCols && rows * cols <= double(MaxCells))
        return {};
    // Format 'f' without decimals writes a huge declared size out in full, 1e12 as 1000000000000,
    // rather than with an exponent.
    return QStringLiteral("报表模板太大（%1行 × %2列），最多%3行、%4列、共%5个单元格")
        .arg(QString::number(rows, 'f', 0), QString::number(cols, 'f', 0))
        .arg(MaxRows)
        .arg(MaxCols)
        .arg(MaxCells);
}

// Everything is read into a new sheet s, which replaces this one only at the end, so a refused
// file leaves the present sheet as it was. The order counts: the sheet's font comes before the
// cells that build on it, and cells and merges, which may enlarge the sheet, come before the
// pictures and charts that are checked against its final size.
bool ReportSheet::LoadFromBytes(const QByteArray &bytes, QString *error)
{
    // Sets the reason when the caller wants one and returns false, so that a refusal is a single
    // return statement.
    auto fail = [&](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
    if (doc.isNull() || !doc.isObject()
        || doc.object().value(QStringLiteral("format")).toString() != QLatin1String(FormatMarker))
        return fail(QStringLiteral("不是本系统的报表模板文件"));
    const QJsonObject root = doc.object();
    // A missing version reads as 0 and is refused, as is one newer than this program writes.
    const int version = root.value(QStringLiteral("version")).toInt();
    if (version < 1 || version > FormatVersion)
        return fail(QStringLiteral("报表模板的版本 %1 不受支持").arg(version));

    // The declared size is checked before anything of that size is made.
    const double declaredRows = root.value(QStringLiteral("rows")).toDouble(1);
    const double declaredCols = root.value(QStringLiteral("cols")).toDouble(1);
    if (const QString why = SizeRefusal(declaredRows, declaredCols); !why.isEmpty())
        return fail(why);
    ReportSheet s;
    // Sizes below 1 become 1 and fractions are cut, 2.7 to 2. The upper limits were checked just
    // before, so the conversion to int fits.
    s.m_rows = declaredRows >= 1 ? int(declaredRows) : 1;
    s.m_cols = declaredCols >= 1 ? int(declaredCols) : 1;
    if (root.contains(QStringLiteral("font")))
        s.m_font = FontFrom(root.value(QStringLiteral("font")).toObject(), s.m_font);
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    s.m_page.paper = page.value(QStringLiteral("paper")).toString(QStringLiteral("A4"));
    s.m_page.landscape = page.value(QStringLiteral("landscape")).toBool();
    // Each key is paired with the address of its field; a missing count gives 0 and a negative one
    // is raised to 0.
    for (const auto &[key, rows] : {std::pair{"headerRows", &s.m_page.headerRows}, std::pair{"titleCols", &s.m_page.titleCols},
                                    std::pair{"detailRows", &s.m_page.detailRows},
                                    std::pair{"footerRows", &s.m_page.footerRows},
                                    std::pair{"preFooterRows", &s.m_page.preFooterRows}})
        *rows = qMax(0, page.value(QLatin1String(key)).toInt());
    const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
    // Margins count as a full set: with any other number of entries the new sheet keeps its
    // defaults.
    if (margins.size() == 4) {
        s.m_page.left = margins.at(0).toDouble();
        s.m_page.top = margins.at(1).toDouble();
        s.m_page.right = margins.at(2).toDouble();
        s.m_page.bottom = margins.at(3).toDouble();
    }
    s.m_page.width = page.value(QStringLiteral("width")).toDouble();
    s.m_page.height = page.value(QStringLiteral("height")).toDouble();
    const QJsonArray widths = root.value(QStringLiteral("colWidths")).toArray();
    // Array index i is column i + 1; an entry that is not a whole number gives the default width.
    for (int i = 0; i < widths.size(); ++i)
        s.SetColWidth(i + 1, widths.at(i).toInt(DefaultColWidth));
    const QJsonObject heights = root.value(QStringLiteral("rowHeights")).toObject();
    for (auto it = heights.constBegin(); it != heights.constEnd(); ++it)
        s.SetRowHeight(it.key().toInt(), it.value().toInt(DefaultRowHeight));

    // Capital letters and digits only. The lengths keep both parts well within an int: ZZZ is
    // column 18278, and seven digits reach at most 9999999.
    static const QRegularExpression ref(QStringLiteral("^([A-Z]{1,3})([0-9]{1,7})$"));
    const QJsonArray cells = root.value(QStringLiteral("cells")).toArray();
    for (const QJsonValue &v : cells) {
        const QJsonObject o = v.toObject();
        const QRegularExpressionMatch m = ref.match(o.value(QStringLiteral("cell")).toString());
        if (!m.hasMatch())
            return fail(QStringLiteral("报表模板的单元格地址无效：%1").arg(o.value(QStringLiteral("cell")).toString()));
        // Letters count in base 26 without a zero: A is 1, Z is 26, AA is 27, and BC is 2 * 26 + 3
        // = 55.
        int col = 0;
        for (QChar ch : m.captured(1))
            col = col * 26 + (ch.unicode() - u'A' + 1);
        const int row = m.captured(2).toInt();
        // The pattern lets "A0" through, so row 0 is refused here. A bad address refuses the whole
        // file, unlike a bad merge or picture, which is skipped.
        if (row < 1 || col < 1)
            return fail(QStringLiteral("报表模板的单元格地址无效：%1").arg(m.captured(0)));
        // A cell outside the declared size makes the sheet larger: by as much as it may be.
        if (const QString why = SizeRefusal(qMax(row, s.m_rows), qMax(col, s.m_cols)); !why.isEmpty())
            return fail(why);
        // The size just checked is the rectangle around the sheet so far and this cell: a sheet of
        // 1000 rows that gets a cell in column 50 is measured as 1000 × 50, even if both places
        // are nearly empty.
        ReportCell &c = s.CellRef(row, col);
        c.text = o.value(QStringLiteral("text")).toString();
        c.userString = o.value(QStringLiteral("userString")).toString();
        c.userNumber = o.value(QStringLiteral("userNumber")).toDouble();
        // The presence of the key decides, so even an empty object gives the cell its own font,
        // with family and size taken from the sheet's font read above.
        if (o.contains(QStringLiteral("font"))) {
            c.hasFont = true;
            c.font = FontFrom(o.value(QStringLiteral("font")).toObject(), s.m_font);
        }
        c.align = AlignFrom(o.value(QStringLiteral("align")).toString(), o.value(QStringLiteral("valign")).toString());
        // "lines" is either the word "all" or an array of edge names. A string gives an empty
        // array and an array gives an empty string, so only one of the two readings takes effect;
        // unknown names are ignored.
        const QJsonValue lines = o.value(QStringLiteral("lines"));
        if (lines.toString() == QLatin1String("all"))
            c.borders = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        for (const QJsonValue &l : lines.toArray())
            for (int i = 0; i < 4; ++i)
                if (l.toString() == QLatin1String(EdgeNames[i]))
                    c.borders |= EdgeBits[i];
        int style = o.value(QStringLiteral("lineStyle")).toInt(0);
        // Version 1 numbered the styles differently, so its number is an index into this table of
        // today's constants: 2 becomes LineDash. A number outside 0 to 4 becomes LineThin.
        if (version == 1) {
            static constexpr int v1[] = {LineThin, LineThick, LineDash, LineDot, LineDouble};
            style = style >= 0 && style < 5 ? v1[style] : LineThin;
        }
        // Whatever the file holds, the style kept lies within 0 .. LineStyleCount - 1.
        c.lineStyle = style >= 0 && style < LineStyleCount ? style : 0;
        const int slash = o.value(QStringLiteral("slash")).toInt(0);
        c.slash = slash == 1 || slash == 2 ? slash : 0;
        // -1 stands for no fixed decimals, the value for which ToBytes writes nothing.
        c.decimals = o.value(QStringLiteral("decimals")).toInt(-1);
        c.wrap = o.value(QStringLiteral("wrap")).toBool();
        c.picture = o.value(QStringLiteral("picture")).toString();
        // A colour is a BGR number of three bytes; anything else is no colour.
        for (auto [key, color] : {std::pair{"back", &c.backColor}, std::pair{"fore", &c.foreColor}}) {
            const int number = o.value(QLatin1String(key)).toInt(-1);
            *color = number >= 0 && number <= 0xFFFFFF ? number : -1;
        }
    }
    const QJsonArray merges = root.value(QStringLiteral("merges")).toArray();
    // A join takes at least two cells, so joins that do not overlap cannot number more than half
    // the cells of the largest sheet. Checking the count first bounds the work of the loop below.
    if (merges.size() > MaxCells / 2)
        return fail(QStringLiteral("报表模板的合并单元格太多（%1个）").arg(merges.size()));
    for (const QJsonValue &v : merges) {
        const QJsonArray a = v.toArray();
        if (a.size() != 4)
            continue;
        const int r1 = a.at(0).toInt(), c1 = a.at(1).toInt(), r2 = a.at(2).toInt(), c2 = a.at(3).toInt();
        // The smallest of the four must be at least 1; the corners may come in any order, as the
        // size check below takes the larger of each pair.
        if (qMin(qMin(r1, r2), qMin(c1, c2)) < 1)
            continue;
        if (const QString why = SizeRefusal(qMax(qMax(r1, r2), s.m_rows), qMax(qMax(c1, c2), s.m_cols)); !why.isEmpty())
            return fail(why);
        // Both rows come first here, then both columns, whereas the file alternates them.
        s.Join(r1, r2, c1, c2);
    }
    // Floating pictures: a file and an anchor cell inside the sheet; sizes of 1 to 4000 pixels.
    for (const QJsonValue &v : root.value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject o = v.toObject();
        const QRegularExpressionMatch m = ref.match(o.value(QStringLiteral("cell")).toString());
        ReportPicture p;
        p.file = o.value(QStringLiteral("file")).toString();
        // A picture without a readable anchor or a file name is left out, and the rest of the
        // template still loads.
        if (!m.hasMatch() || p.file.isEmpty())
            continue;
        p.col = ColumnNumber(m.captured(1).toUpper());
        p.row = m.captured(2).toInt();
        // Offsets are held to 0 .. 4000 and sizes to 1 .. 4000: a width of 9000 becomes 4000, and
        // one of -5 becomes 1.
        p.x = qBound(0, o.value(QStringLiteral("x")).toInt(), 4000);
        p.y = qBound(0, o.value(QStringLiteral("y")).toInt(), 4000);
        p.width = qBound(1, o.value(QStringLiteral("width")).toInt(1), 4000);
        p.height = qBound(1, o.value(QStringLiteral("height")).toInt(1), 4000);
        // The anchor is compared with the size that the cells and merges have given the sheet. A
        // picture outside it is dropped and does not enlarge the sheet.
        if (p.col >= 1 && p.col <= s.m_cols && p.row >= 1 && p.row <= s.m_rows)
            s.m_pictures.append(p);
    }
    const QJsonArray charts = root.value(QStringLiteral("charts")).toArray();
    if (charts.size() > ReportChart::MaxCharts)
        return fail(QStringLiteral("报表模板的图表太多（%1个），最多%2个").arg(charts.size()).arg(ReportChart::MaxCharts));
    // One chart that cannot be read refuses the template, with the reason from FromJson. The rows
    // and columns passed are the final ones.
    for (const QJsonValue &v : charts) {
        QString why;
        const std::optional<ReportChart> c = ReportChart::FromJson(v.toObject(), s.m_rows, s.m_cols, &why);
        if (!c)
            return fail(why);
        s.m_charts.append(*c);
    }
    // The key's presence decides: a "source" that is not an object reaches FromJson as an empty
    // one, and a refusal there refuses the template.
    if (root.contains(QStringLiteral("source"))) {
        QString why;
        const std::optional<ReportSource> source = ReportSource::FromJson(root.value(QStringLiteral("source")).toObject(), &why);
        if (!source)
            return fail(why);
        s.m_source = *source;
    }
    *this = std::move(s);
    return true;
}

// Opens the file, checks its size and hands the bytes to LoadFromBytes. On failure the sheet and
// its path stay as they were, and the message names the path where the file could be opened.
bool ReportSheet::Load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("打开报表文件出错!") + QStringLiteral(" ") + f.errorString();
        return false;
    }
    QString why;
    // Measured before readAll, so that an oversized file is not taken into memory.
    if (f.size() > MaxFileBytes)
        why = QStringLiteral("文件太大（%1），报表模板最多%2").arg(MegabytesText(f.size()), MegabytesText(MaxFileBytes));
    // A reason already set skips the reading, so the message about the size is the one reported.
    if (!why.isEmpty() || !LoadFromBytes(f.readAll(), &why)) {
        if (error)
            *error = QStringLiteral("打开报表文件出错!") + QStringLiteral(" ") + path + QStringLiteral("：") + why;
        return false;
    }
    // Set after LoadFromBytes, which puts a whole new sheet in place of this one.
    m_path = path;
    return true;
}

bool ReportSheet::Save(const QString &path, QString *error) const
{
    // QSaveFile writes to a temporary file, and commit() puts it in place of the old one. Leaving
    // without a commit discards the temporary file. m_path is not changed by saving.
    QSaveFile f(path);
    const QByteArray bytes = ToBytes();
    // A short write is a failed one: the template in place is kept.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = QStringLiteral("保存报表文件出错：") + path + QStringLiteral(" ") + f.errorString();
        return false;
    }
    return true;
}
