#include "ReportSheet.h"

#include "Clock.h"

#include "ExprEval.h"
#include "FlexGrid.h"
#include "ImportLimits.h"
#include "Recordset.h"
#include "Twips.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

// ---------------------------------------------------------------- data of a print job

ReportTable ReportTable::FromRecordset(Recordset *rs)
{
    ReportTable t;
    if (!rs || !rs->IsOpen())
        return t;
    t.fields = rs->FieldNames();
    const int keep = rs->AbsolutePosition();
    if (rs->RecordCount() > 0) {
        rs->MoveFirst();
        while (!rs->Eof()) {
            QVector<QVariant> row;
            row.reserve(t.fields.size());
            for (int i = 0; i < t.fields.size(); ++i)
                row.append(rs->Value(i));
            t.rows.append(row);
            rs->MoveNext();
        }
        if (keep > 0)
            rs->Move(keep);
    }
    return t;
}

int ReportTable::FieldIndex(const QString &name) const
{
    for (int i = 0; i < fields.size(); ++i)
        if (fields.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ReportTable::Value(int row, const QString &field) const
{
    const int i = FieldIndex(field);
    if (i < 0 || row < 0 || row >= rows.size())
        return {};
    return rows.at(row).value(i);
}

bool ReportParams::Add(const QString &key, const QVariant &value)
{
    const QString k = key.toLower();
    if (m_values.contains(k))
        return false;
    m_keys.append(k);
    m_values.insert(k, value);
    return true;
}

void ReportParams::Set(const QString &key, const QVariant &value)
{
    const QString k = key.toLower();
    if (!m_values.contains(k))
        m_keys.append(k);
    m_values.insert(k, value);
}

bool ReportParams::Contains(const QString &key) const { return m_values.contains(key.toLower()); }
QVariant ReportParams::Value(const QString &key) const { return m_values.value(key.toLower()); }

// ---------------------------------------------------------------- cells and layout

namespace
{
const ReportCell &EmptyCell()
{
    static const ReportCell cell;
    return cell;
}

// A value as the sheet shows it: dates as "yyyy-MM-dd HH:mm:ss" (the date alone at
// midnight), numbers without exponent.
QString ValueText(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("yyyy-MM-dd"))
                                        : dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::Double:
    case QMetaType::Float: {
        QString s = QString::number(v.toDouble(), 'f', 6);
        while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
            s.chop(1);
        return s == QLatin1String("-0") ? QStringLiteral("0") : s;
    }
    default:
        return v.toString();
    }
}

// A padding row: every field empty.
bool IsBlankRow(const QVector<QVariant> &row)
{
    return std::none_of(row.begin(), row.end(), [](const QVariant &x) { return x.isValid() && !x.isNull(); });
}

// =FieldPageCount("@Field",0), its comma half- or full-width.
const QRegularExpression &PageSubtotalPattern()
{
    static const QRegularExpression re(QStringLiteral("^=\\s*FieldPageCount\\(\\s*\"@?([^\"]+)\"\\s*[,，]\\s*\\d+\\s*\\)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString NumberText(double v, int decimals)
{
    if (decimals >= 0)
        return QString::number(v, 'f', decimals);
    return ValueText(QVariant(v));
}

QString AlignName(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

Qt::Alignment AlignFrom(const QString &h, const QString &v)
{
    Qt::Alignment a = h == QLatin1String("center") ? Qt::AlignHCenter
                    : h == QLatin1String("right")  ? Qt::AlignRight
                                                   : Qt::AlignLeft;
    a |= v == QLatin1String("top") ? Qt::AlignTop : v == QLatin1String("bottom") ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

QString VAlignName(Qt::Alignment a)
{
    if (a & Qt::AlignTop)
        return QStringLiteral("top");
    if (a & Qt::AlignBottom)
        return QStringLiteral("bottom");
    return QStringLiteral("middle");
}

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

ReportFont FontFrom(const QJsonObject &o, const ReportFont &base)
{
    ReportFont f = base;
    if (o.contains(QStringLiteral("family")))
        f.family = o.value(QStringLiteral("family")).toString();
    if (o.contains(QStringLiteral("size")))
        f.size = o.value(QStringLiteral("size")).toDouble(base.size);
    f.bold = o.value(QStringLiteral("bold")).toBool();
    f.italic = o.value(QStringLiteral("italic")).toBool();
    f.underline = o.value(QStringLiteral("underline")).toBool();
    return f;
}

const char *const EdgeNames[] = {"left", "top", "right", "bottom"};
const Qt::Edge EdgeBits[] = {Qt::LeftEdge, Qt::TopEdge, Qt::RightEdge, Qt::BottomEdge};
}  // namespace

const ReportCell &ReportSheet::Cell(int row, int col) const
{
    const auto it = m_cells.constFind(Key(row, col));
    return it == m_cells.constEnd() ? EmptyCell() : *it;
}

ReportCell &ReportSheet::CellRef(int row, int col)
{
    if (row > m_rows)
        m_rows = row;
    if (col > m_cols)
        m_cols = col;
    return m_cells[Key(row, col)];
}

void ReportSheet::SetRows(int rows)
{
    m_rows = qMax(1, rows);
    for (auto it = m_cells.begin(); it != m_cells.end();)
        it = int(it.key() >> 32) > m_rows ? m_cells.erase(it) : std::next(it);
}

void ReportSheet::SetCols(int cols)
{
    m_cols = qMax(1, cols);
    for (auto it = m_cells.begin(); it != m_cells.end();)
        it = int(quint32(it.key())) > m_cols ? m_cells.erase(it) : std::next(it);
}

int ReportSheet::ColWidth(int col) const { return m_colWidths.value(col, DefaultColWidth); }
void ReportSheet::SetColWidth(int col, int pixels) { m_colWidths.insert(col, qMax(0, pixels)); }
int ReportSheet::RowHeight(int row) const { return m_rowHeights.value(row, DefaultRowHeight); }
void ReportSheet::SetRowHeight(int row, int pixels) { m_rowHeights.insert(row, qMax(0, pixels)); }

void ReportSheet::Split(int row1, int row2, int col1, int col2)
{
    const ReportMerge m{qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2)};
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                  [&](const ReportMerge &o) {
                                      return o.row1 <= m.row2 && m.row1 <= o.row2 && o.col1 <= m.col2 && m.col1 <= o.col2;
                                  }),
                   m_merges.end());
}

void ReportSheet::Join(int row1, int row2, int col1, int col2)
{
    ReportMerge m{qMin(row1, row2), qMin(col1, col2), qMax(row1, row2), qMax(col1, col2)};
    if (m.row1 == m.row2 && m.col1 == m.col2)
        return;
    // A new join replaces the joins it overlaps.
    m_merges.erase(std::remove_if(m_merges.begin(), m_merges.end(),
                                  [&](const ReportMerge &o) {
                                      return o.row1 <= m.row2 && m.row1 <= o.row2 && o.col1 <= m.col2 && m.col1 <= o.col2;
                                  }),
                   m_merges.end());
    m_merges.append(m);
    CellRef(m.row2, m.col2);
}

const ReportMerge *ReportSheet::MergeAt(int row, int col) const
{
    for (const ReportMerge &m : m_merges)
        if (m.row1 == row && m.col1 == col)
            return &m;
    return nullptr;
}

bool ReportSheet::IsCovered(int row, int col) const
{
    for (const ReportMerge &m : m_merges)
        if (m.Contains(row, col) && !(m.row1 == row && m.col1 == col))
            return true;
    return false;
}

ReportFont ReportSheet::FontOf(int row, int col) const
{
    const ReportCell &c = Cell(row, col);
    return c.hasFont ? c.font : m_font;
}

int ReportSheet::ColumnNumber(const QString &letters)
{
    int n = 0;
    for (const QChar ch : letters.toUpper()) {
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z') || n > 100000)
            return 0;
        n = n * 26 + (ch.unicode() - 'A' + 1);
    }
    return n;
}

QString ReportSheet::ColumnLetters(int col)
{
    QString s;
    for (int n = col; n > 0; n = (n - 1) / 26)
        s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

// ---------------------------------------------------------------- template file

QByteArray ReportSheet::ToBytes() const
{
    QJsonObject page{{QStringLiteral("paper"), m_page.paper},
                     {QStringLiteral("landscape"), m_page.landscape},
                     {QStringLiteral("margins"), QJsonArray{m_page.left, m_page.top, m_page.right, m_page.bottom}}};
    for (const auto &[key, rows] : {std::pair{"headerRows", m_page.headerRows}, std::pair{"detailRows", m_page.detailRows},
                                    std::pair{"footerRows", m_page.footerRows},
                                    std::pair{"preFooterRows", m_page.preFooterRows}})
        if (rows > 0)
            page.insert(QLatin1String(key), rows);
    if (m_page.width > 0 || m_page.height > 0) {
        page.insert(QStringLiteral("width"), m_page.width);
        page.insert(QStringLiteral("height"), m_page.height);
    }
    QJsonArray widths;
    for (int c = 1; c <= m_cols; ++c)
        widths.append(ColWidth(c));
    QJsonObject heights;
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it)
        if (it.key() <= m_rows)
            heights.insert(QString::number(it.key()), it.value());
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
    std::sort(keys.begin(), keys.end());
    QJsonArray cells;
    for (quint64 k : keys) {
        const ReportCell &c = m_cells.value(k);
        const int r = int(k >> 32), col = int(quint32(k));
        if (r > m_rows || col > m_cols)
            continue;
        QJsonObject o{{QStringLiteral("cell"), ColumnLetters(col) + QString::number(r)}};
        if (!c.text.isEmpty())
            o.insert(QStringLiteral("text"), c.text);
        if (!c.userString.isEmpty())
            o.insert(QStringLiteral("userString"), c.userString);
        if (c.userNumber != 0)
            o.insert(QStringLiteral("userNumber"), c.userNumber);
        if (c.hasFont)
            o.insert(QStringLiteral("font"), FontJson(c.font));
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
        if (c.decimals >= 0)
            o.insert(QStringLiteral("decimals"), c.decimals);
        if (c.wrap)
            o.insert(QStringLiteral("wrap"), true);
        if (!c.picture.isEmpty())
            o.insert(QStringLiteral("picture"), c.picture);
        if (c.backColor >= 0)
            o.insert(QStringLiteral("back"), c.backColor);
        if (c.foreColor >= 0)
            o.insert(QStringLiteral("fore"), c.foreColor);
        if (o.size() > 1)
            cells.append(o);
    }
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
    QJsonObject withPictures = root;
    if (!pictures.isEmpty())
        withPictures.insert(QStringLiteral("pictures"), pictures);
    return QJsonDocument(withPictures).toJson(QJsonDocument::Indented);
}

QString ReportSheet::SizeRefusal(double rows, double cols)
{
    if (rows <= MaxRows && cols <= MaxCols && rows * cols <= double(MaxCells))
        return {};
    return QStringLiteral("报表模板太大（%1行 × %2列），最多%3行、%4列、共%5个单元格")
        .arg(QString::number(rows, 'f', 0), QString::number(cols, 'f', 0))
        .arg(MaxRows)
        .arg(MaxCols)
        .arg(MaxCells);
}

bool ReportSheet::LoadFromBytes(const QByteArray &bytes, QString *error)
{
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
    const int version = root.value(QStringLiteral("version")).toInt();
    if (version < 1 || version > FormatVersion)
        return fail(QStringLiteral("报表模板的版本 %1 不受支持").arg(version));

    // The declared size is checked before anything of that size is made.
    const double declaredRows = root.value(QStringLiteral("rows")).toDouble(1);
    const double declaredCols = root.value(QStringLiteral("cols")).toDouble(1);
    if (const QString why = SizeRefusal(declaredRows, declaredCols); !why.isEmpty())
        return fail(why);
    ReportSheet s;
    s.m_rows = declaredRows >= 1 ? int(declaredRows) : 1;
    s.m_cols = declaredCols >= 1 ? int(declaredCols) : 1;
    if (root.contains(QStringLiteral("font")))
        s.m_font = FontFrom(root.value(QStringLiteral("font")).toObject(), s.m_font);
    const QJsonObject page = root.value(QStringLiteral("page")).toObject();
    s.m_page.paper = page.value(QStringLiteral("paper")).toString(QStringLiteral("A4"));
    s.m_page.landscape = page.value(QStringLiteral("landscape")).toBool();
    for (const auto &[key, rows] : {std::pair{"headerRows", &s.m_page.headerRows}, std::pair{"detailRows", &s.m_page.detailRows},
                                    std::pair{"footerRows", &s.m_page.footerRows},
                                    std::pair{"preFooterRows", &s.m_page.preFooterRows}})
        *rows = qMax(0, page.value(QLatin1String(key)).toInt());
    const QJsonArray margins = page.value(QStringLiteral("margins")).toArray();
    if (margins.size() == 4) {
        s.m_page.left = margins.at(0).toDouble();
        s.m_page.top = margins.at(1).toDouble();
        s.m_page.right = margins.at(2).toDouble();
        s.m_page.bottom = margins.at(3).toDouble();
    }
    s.m_page.width = page.value(QStringLiteral("width")).toDouble();
    s.m_page.height = page.value(QStringLiteral("height")).toDouble();
    const QJsonArray widths = root.value(QStringLiteral("colWidths")).toArray();
    for (int i = 0; i < widths.size(); ++i)
        s.SetColWidth(i + 1, widths.at(i).toInt(DefaultColWidth));
    const QJsonObject heights = root.value(QStringLiteral("rowHeights")).toObject();
    for (auto it = heights.constBegin(); it != heights.constEnd(); ++it)
        s.SetRowHeight(it.key().toInt(), it.value().toInt(DefaultRowHeight));

    static const QRegularExpression ref(QStringLiteral("^([A-Z]{1,3})([0-9]{1,7})$"));
    const QJsonArray cells = root.value(QStringLiteral("cells")).toArray();
    for (const QJsonValue &v : cells) {
        const QJsonObject o = v.toObject();
        const QRegularExpressionMatch m = ref.match(o.value(QStringLiteral("cell")).toString());
        if (!m.hasMatch())
            return fail(QStringLiteral("报表模板的单元格地址无效：%1").arg(o.value(QStringLiteral("cell")).toString()));
        int col = 0;
        for (QChar ch : m.captured(1))
            col = col * 26 + (ch.unicode() - u'A' + 1);
        const int row = m.captured(2).toInt();
        if (row < 1 || col < 1)
            return fail(QStringLiteral("报表模板的单元格地址无效：%1").arg(m.captured(0)));
        // A cell outside the declared size makes the sheet larger: by as much as it may be.
        if (const QString why = SizeRefusal(qMax(row, s.m_rows), qMax(col, s.m_cols)); !why.isEmpty())
            return fail(why);
        ReportCell &c = s.CellRef(row, col);
        c.text = o.value(QStringLiteral("text")).toString();
        c.userString = o.value(QStringLiteral("userString")).toString();
        c.userNumber = o.value(QStringLiteral("userNumber")).toDouble();
        if (o.contains(QStringLiteral("font"))) {
            c.hasFont = true;
            c.font = FontFrom(o.value(QStringLiteral("font")).toObject(), s.m_font);
        }
        c.align = AlignFrom(o.value(QStringLiteral("align")).toString(), o.value(QStringLiteral("valign")).toString());
        const QJsonValue lines = o.value(QStringLiteral("lines"));
        if (lines.toString() == QLatin1String("all"))
            c.borders = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
        for (const QJsonValue &l : lines.toArray())
            for (int i = 0; i < 4; ++i)
                if (l.toString() == QLatin1String(EdgeNames[i]))
                    c.borders |= EdgeBits[i];
        int style = o.value(QStringLiteral("lineStyle")).toInt(0);
        if (version == 1) {
            static constexpr int v1[] = {LineThin, LineThick, LineDash, LineDot, LineDouble};
            style = style >= 0 && style < 5 ? v1[style] : LineThin;
        }
        c.lineStyle = style >= 0 && style < LineStyleCount ? style : 0;
        const int slash = o.value(QStringLiteral("slash")).toInt(0);
        c.slash = slash == 1 || slash == 2 ? slash : 0;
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
    if (merges.size() > MaxCells / 2)
        return fail(QStringLiteral("报表模板的合并单元格太多（%1个）").arg(merges.size()));
    for (const QJsonValue &v : merges) {
        const QJsonArray a = v.toArray();
        if (a.size() != 4)
            continue;
        const int r1 = a.at(0).toInt(), c1 = a.at(1).toInt(), r2 = a.at(2).toInt(), c2 = a.at(3).toInt();
        if (qMin(qMin(r1, r2), qMin(c1, c2)) < 1)
            continue;
        if (const QString why = SizeRefusal(qMax(qMax(r1, r2), s.m_rows), qMax(qMax(c1, c2), s.m_cols)); !why.isEmpty())
            return fail(why);
        s.Join(r1, r2, c1, c2);
    }
    // Floating pictures: a file and an anchor cell inside the sheet; sizes of 1 to 4000 pixels.
    for (const QJsonValue &v : root.value(QStringLiteral("pictures")).toArray()) {
        const QJsonObject o = v.toObject();
        const QRegularExpressionMatch m = ref.match(o.value(QStringLiteral("cell")).toString());
        ReportPicture p;
        p.file = o.value(QStringLiteral("file")).toString();
        if (!m.hasMatch() || p.file.isEmpty())
            continue;
        p.col = ColumnNumber(m.captured(1).toUpper());
        p.row = m.captured(2).toInt();
        p.x = qBound(0, o.value(QStringLiteral("x")).toInt(), 4000);
        p.y = qBound(0, o.value(QStringLiteral("y")).toInt(), 4000);
        p.width = qBound(1, o.value(QStringLiteral("width")).toInt(1), 4000);
        p.height = qBound(1, o.value(QStringLiteral("height")).toInt(1), 4000);
        if (p.col >= 1 && p.col <= s.m_cols && p.row >= 1 && p.row <= s.m_rows)
            s.m_pictures.append(p);
    }
    *this = std::move(s);
    return true;
}

bool ReportSheet::Load(const QString &path, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("打开报表文件出错!") + QStringLiteral(" ") + f.errorString();
        return false;
    }
    QString why;
    if (f.size() > MaxFileBytes)
        why = QStringLiteral("文件太大（%1），报表模板最多%2").arg(MegabytesText(f.size()), MegabytesText(MaxFileBytes));
    if (!why.isEmpty() || !LoadFromBytes(f.readAll(), &why)) {
        if (error)
            *error = QStringLiteral("打开报表文件出错!") + QStringLiteral(" ") + path + QStringLiteral("：") + why;
        return false;
    }
    m_path = path;
    return true;
}

bool ReportSheet::Save(const QString &path, QString *error) const
{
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

// ---------------------------------------------------------------- filling

ReportSheet::Binding ReportSheet::BindingKind() const
{
    // The code is compared as it stands: " 1000" binds recordsets like any other text.
    const QString code = UserString(1, 1);
    if (code == QLatin1String("1001") || code == QLatin1String("1003"))
        return BindingNone;
    if (code == QLatin1String("1000"))
        return BindingGrid;
    return BindingRecordsets;
}

int ReportSheet::PaddingRows(int rowCount, int minPerPage)
{
    if (minPerPage <= 0 || rowCount <= minPerPage || rowCount % minPerPage == 0)
        return 0;
    return minPerPage - rowCount % minPerPage;
}

void ReportSheet::BindRecordsets(const ReportTable *main, const ReportTable *detail)
{
    m_bound = true;
    m_main = {};
    m_detail = detail ? *detail : ReportTable{};
    m_hasMain = false;
    if (!IsMainDetail() || !main)
        return;
    m_main = *main;
    m_hasMain = true;
    const int pad = PaddingRows(m_detail.rows.size(), MinDetailRows());
    for (int i = 0; i < pad; ++i)
        m_detail.rows.append(QVector<QVariant>(m_detail.fields.size()));
}

void ReportSheet::ApplyParams(const ReportParams &params)
{
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const QString names = it->userString.trimmed().toLower();
        if (names.isEmpty())
            continue;
        if (!names.contains(QLatin1Char('|'))) {
            if (params.Contains(names)) {
                it->text = ValueText(params.Value(names));
                // A money parameter is shown with the cell's decimals, as a field would be.
                bool isNumber = false;
                const double d = it->text.toDouble(&isNumber);
                if (isNumber && it->decimals >= 0)
                    it->text = NumberText(d, it->decimals);
            }
            continue;
        }
        QString text;
        for (const QString &k : names.split(QLatin1Char('|')))
            if (params.Contains(k))
                text += ValueText(params.Value(k));
        it->text = text;
    }
}

bool ReportSheet::BuildFromGrid(const FlexGrid *grid, const QString &title, const ReportParams &params)
{
    if (!grid)
        return false;
    QVector<int> cols;
    for (int c = grid->FixedCols(); c < grid->Cols(); ++c)
        if (!grid->ColHidden(c))
            cols.append(c);
    m_cells.clear();
    m_merges.clear();
    m_colWidths.clear();
    m_rows = grid->Rows() + 2;
    m_cols = qMax(1, int(cols.size()));
    if (grid->Rows() < 1)
        return true;
    Join(1, 1, 1, m_cols);
    Join(2, 2, 1, m_cols);
    if (!title.isEmpty()) {
        ReportCell &t = CellRef(1, 1);
        t.text = title;
        t.align = Qt::AlignCenter;
        t.hasFont = true;
        t.font = m_font;
        t.font.bold = true;
        t.font.size = m_font.size + 4;
    }
    SetText(2, 1, QStringLiteral("汇总日期 ") + ValueText(params.Value(QStringLiteral("begindate"))) + QStringLiteral("  ")
                      + ValueText(params.Value(QStringLiteral("enddate"))));
    for (int i = 0; i < cols.size(); ++i) {
        SetColWidth(i + 1, int(std::lround(Twips::ToPixels(grid->ColWidth(cols.at(i)), 96))));
        for (int r = 0; r < grid->Rows(); ++r) {
            ReportCell &c = CellRef(r + 3, i + 1);
            // As the grid shows it: money with the column's decimals, not the stored number.
            c.text = grid->DisplayText(r, cols.at(i));
            c.borders = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
            if (r < grid->FixedRows())
                c.align = Qt::AlignCenter;
        }
    }
    return true;
}

QVariant ReportSheet::FieldValue(const QString &ref, int detailRow, bool *found) const
{
    const int dot = ref.indexOf(QLatin1Char('.'));
    const QString scope = dot < 0 ? QString() : ref.left(dot).toLower();
    const QString field = dot < 0 ? ref : ref.mid(dot + 1);
    *found = true;
    if (scope == QLatin1String("detail")) {
        if (m_detail.FieldIndex(field) >= 0)
            return m_detail.Value(detailRow, field);
    } else if (scope == QLatin1String("main") || scope.isEmpty()) {
        if (m_hasMain && m_main.FieldIndex(field) >= 0)
            return m_main.Value(0, field);
        if (m_detail.FieldIndex(field) >= 0)
            return m_detail.Value(scope.isEmpty() && detailRow >= 0 ? detailRow : 0, field);
    }
    *found = false;
    return {};
}

QString ReportSheet::Substitute(const QString &text, int detailRow, bool numeric, QString *error) const
{
    static const QRegularExpression field(QStringLiteral("\\{([^{}]+)\\}"));
    // SUM(detail.Field), SUM(an expression of detail fields) and COUNT(detail).
    static const QRegularExpression agg(QStringLiteral("\\b(SUM|COUNT)\\(([^()]*)\\)"),
                                        QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    if (numeric) {
        // Aggregates over the detail rows first; blank (padding) rows add nothing.
        QRegularExpressionMatch m;
        while ((m = agg.match(s)).hasMatch()) {
            const bool isSum = m.captured(1).compare(QLatin1String("SUM"), Qt::CaseInsensitive) == 0;
            QString name = m.captured(2).trimmed();
            if (name.startsWith(QLatin1String("detail."), Qt::CaseInsensitive))
                name = name.mid(7);
            double v = 0;
            if (isSum && name.contains(QLatin1Char('{'))) {
                for (int r = 0; r < m_detail.rows.size(); ++r) {
                    if (IsBlankRow(m_detail.rows.at(r)))
                        continue;
                    const QString term = Substitute(name, r, true, error);
                    const std::optional<double> t = term.isEmpty() ? std::nullopt : ExprEval::Evaluate(term, error);
                    if (!t)
                        return {};
                    v += *t;
                }
            } else if (isSum) {
                // Without bound rows a sum is 0; with rows, a field they lack is a template error.
                if (m_detail.FieldIndex(name) < 0 && !m_detail.fields.isEmpty()) {
                    if (error)
                        *error = QStringLiteral("没有字段 %1").arg(name);
                    return {};
                }
                for (int r = 0; r < m_detail.rows.size(); ++r)
                    v += m_detail.Value(r, name).toDouble();
            } else {
                for (const QVector<QVariant> &row : m_detail.rows)
                    if (!IsBlankRow(row))
                        v += 1;
            }
            s.replace(m.capturedStart(), m.capturedLength(), QLatin1Char('(') + NumberText(v, -1) + QLatin1Char(')'));
        }
    }
    QString out;
    qsizetype last = 0;
    auto it = field.globalMatch(s);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += s.mid(last, m.capturedStart() - last);
        bool found = false;
        const QVariant v = FieldValue(m.captured(1).trimmed(), detailRow, &found);
        if (!found && numeric && !(m_main.fields.isEmpty() && m_detail.fields.isEmpty())) {
            if (error)
                *error = QStringLiteral("没有字段 %1").arg(m.captured(1));
            return {};
        }
        if (numeric)
            out += QLatin1Char('(') + NumberText(v.toDouble(), -1) + QLatin1Char(')');
        else
            out += ValueText(v);
        last = m.capturedEnd();
    }
    out += s.mid(last);
    return out;
}

void ReportSheet::InsertRows(int before, int count)
{
    if (count <= 0)
        return;
    QHash<quint64, ReportCell> cells;
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        const int r = int(it.key() >> 32), c = int(quint32(it.key()));
        cells.insert(Key(r >= before ? r + count : r, c), it.value());
    }
    m_cells = cells;
    QHash<int, int> heights;
    for (auto it = m_rowHeights.constBegin(); it != m_rowHeights.constEnd(); ++it)
        heights.insert(it.key() >= before ? it.key() + count : it.key(), it.value());
    m_rowHeights = heights;
    for (ReportMerge &m : m_merges) {
        if (m.row1 >= before) {
            m.row1 += count;
            m.row2 += count;
        }
    }
    m_rows += count;
}

void ReportSheet::InsertCell(int row, int col)
{
    if (row < 1 || col < 1 || row > m_rows || col > m_cols)
        return;
    Split(row, row, 1, m_cols);
    // The row's last cell keeps its content in a new last column.
    if (m_cells.contains(Key(row, m_cols)))
        SetCols(m_cols + 1);
    for (int c = m_cols; c > col; --c) {
        const ReportCell left = Cell(row, c - 1);
        m_cells.insert(Key(row, c), left);
    }
    m_cells.remove(Key(row, col));
}

void ReportSheet::DeleteCells(int row1, int col1, int row2, int col2)
{
    if (row1 < 1 || col1 < 1 || row2 < row1 || col2 < col1)
        return;
    Split(row1, row2, 1, m_cols);
    const int width = col2 - col1 + 1;
    for (int r = row1; r <= qMin(row2, m_rows); ++r) {
        for (int c = col1; c <= m_cols; ++c) {
            const ReportCell right = Cell(r, c + width);
            if (c + width <= m_cols && m_cells.contains(Key(r, c + width)))
                m_cells.insert(Key(r, c), right);
            else
                m_cells.remove(Key(r, c));
        }
    }
}

void ReportSheet::ShiftLines(bool rows, int at, int delta)
{
    if (delta == 0 || at < 1)
        return;
    // delta > 0 inserts lines before `at`; delta < 0 removes lines at .. at - delta - 1.
    const int gone2 = delta < 0 ? at - delta - 1 : 0;
    auto moved = [&](int n) { return n < at ? n : (delta < 0 && n <= gone2 ? 0 : n + delta); };
    QHash<quint64, ReportCell> cells;
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        int r = int(it.key() >> 32), c = int(quint32(it.key()));
        int &n = rows ? r : c;
        n = moved(n);
        if (n > 0)
            cells.insert(Key(r, c), it.value());
    }
    m_cells = cells;
    QHash<int, int> &sizes = rows ? m_rowHeights : m_colWidths;
    QHash<int, int> shifted;
    for (auto it = sizes.constBegin(); it != sizes.constEnd(); ++it)
        if (const int n = moved(it.key()); n > 0)
            shifted.insert(n, it.value());
    sizes = shifted;
    QVector<ReportMerge> merges;
    for (ReportMerge m : std::as_const(m_merges)) {
        int &a = rows ? m.row1 : m.col1;
        int &b = rows ? m.row2 : m.col2;
        if (delta < 0 && a <= gone2 && b >= at)
            continue;  // a join that loses lines is undone
        if (delta > 0 && a < at && b >= at)
            b += delta;  // lines inserted inside a join widen it
        else {
            a = moved(a);
            b = moved(b);
        }
        merges.append(m);
    }
    m_merges = merges;
    QVector<ReportPicture> pictures;
    for (ReportPicture p : std::as_const(m_pictures)) {
        int &n = rows ? p.row : p.col;
        n = moved(n);
        if (n > 0)
            pictures.append(p);
    }
    m_pictures = pictures;
    int &count = rows ? m_rows : m_cols;
    count = qMax(1, count + (delta > 0 ? delta : -qMax(0, qMin(gone2, count) - at + 1)));
}

bool ReportSheet::Compute(QString *error)
{
    static const QRegularExpression detailRef(QStringLiteral("\\{\\s*detail\\."), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression aggregate(QStringLiteral("\\b(SUM|COUNT)\\([^()]*\\)"), QRegularExpression::CaseInsensitiveOption);
    // The detail band: the rows from the first to the last that name a detail field.
    int band1 = 0, band2 = 0;
    if (m_bound) {
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
            // Sums and counts over the lines do not make a row part of the band.
            if (!QString(it->text).remove(aggregate).contains(detailRef))
                continue;
            const int r = int(it.key() >> 32);
            band1 = band1 ? qMin(band1, r) : r;
            band2 = qMax(band2, r);
        }
    }
    // Which template row each sheet row came from, and its detail row (-1 outside the band).
    QVector<int> detailOf(m_rows + 1, -1);
    if (band1) {
        const int height = band2 - band1 + 1;
        const int copies = int(m_detail.rows.size());
        if (copies == 0) {
            // No rows: the band stays once, blank.
            for (int r = band1; r <= band2; ++r)
                for (int c = 1; c <= m_cols; ++c)
                    if (m_cells.contains(Key(r, c)))
                        m_cells[Key(r, c)].text.clear();
        } else {
            InsertRows(band2 + 1, height * (copies - 1));
            QVector<ReportMerge> bandMerges;
            for (const ReportMerge &m : std::as_const(m_merges))
                if (m.row1 >= band1 && m.row2 <= band2)
                    bandMerges.append(m);
            for (int k = 1; k < copies; ++k) {
                for (int r = band1; r <= band2; ++r) {
                    const int to = r + k * height;
                    for (int c = 1; c <= m_cols; ++c) {
                        // A copy first: inserting may rehash and move the source.
                        const auto it = m_cells.constFind(Key(r, c));
                        if (it != m_cells.constEnd()) {
                            const ReportCell cell = *it;
                            m_cells.insert(Key(to, c), cell);
                        }
                    }
                    if (m_rowHeights.contains(r))
                        m_rowHeights.insert(to, m_rowHeights.value(r));
                }
                for (ReportMerge m : bandMerges) {
                    m.row1 += k * height;
                    m.row2 += k * height;
                    m_merges.append(m);
                }
            }
            detailOf.resize(m_rows + 1);
            detailOf.fill(-1);
            for (int k = 0; k < copies; ++k)
                for (int r = 0; r < height; ++r)
                    detailOf[band1 + k * height + r] = k;
        }
    }

    const QRegularExpression &pageSubtotal = PageSubtotalPattern();
    m_pageValues.clear();
    // Column sums over template rows wait until every other cell has its value.
    static const QRegularExpression columnSum(QStringLiteral("^=\\s*SUM\\(\\s*([A-Z]+)(\\d+)\\s*:\\s*([A-Z]+)(\\d+)\\s*\\)\\s*$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const int bandHeight = band1 ? band2 - band1 + 1 : 0;
    const int extra = band1 && !m_detail.rows.isEmpty() ? bandHeight * (int(m_detail.rows.size()) - 1) : 0;
    // The sheet rows a template row became.
    auto sheetRows = [&](int t) -> QPair<int, int> {
        if (!band1 || t < band1)
            return {t, t};
        if (t > band2)
            return {t + extra, t + extra};
        return {t, t + extra};
    };
    QList<QPair<quint64, QRegularExpressionMatch>> sums;
    bool ok = true;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const QString text = it->text;
        const int r = int(it.key() >> 32);
        const int drow = r < detailOf.size() ? detailOf.at(r) : -1;
        if (const QRegularExpressionMatch m = columnSum.match(text); m.hasMatch()) {
            sums.append({it.key(), m});
            continue;
        }
        // The print time.
        if (text.trimmed().compare(QLatin1String("=Now()"), Qt::CaseInsensitive) == 0) {
            it->text = Clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            continue;
        }
        if (PageText(text, 1, 1))
            continue;  // page numbers are known only when the sheet is printed
        if (const QRegularExpressionMatch m = pageSubtotal.match(text); m.hasMatch()) {
            // The field's value on each row of a detail copy's first line, for the print.
            const QString field = m.captured(1).toLower();
            if (m_pageValues.contains(field))
                continue;
            const bool known = m_detail.fields.isEmpty() || m_detail.FieldIndex(field) >= 0;
            if (!known) {
                if (ok && error)
                    *error = QStringLiteral("%1%2：%3").arg(ColumnLetters(int(quint32(it.key())))).arg(r).arg(text);
                ok = false;
                it->text = QStringLiteral("#ERR");
                continue;
            }
            QVector<double> values(m_rows + 1, 0);
            for (int row = 1, previous = -1; row <= m_rows && row < detailOf.size(); ++row) {
                const int d = detailOf.at(row);
                if (d >= 0 && d != previous && !IsBlankRow(m_detail.rows.at(d)))
                    values[row] = m_detail.Value(d, field).toDouble();
                previous = d;
            }
            m_pageValues.insert(field, values);
            continue;
        }
        if (text.startsWith(QLatin1Char('='))) {
            // A formula on a padding row stays blank.
            if (drow >= 0 && IsBlankRow(m_detail.rows.at(drow))) {
                it->text.clear();
                continue;
            }
            QString why;
            const QString expr = Substitute(text.mid(1), drow, true, &why);
            const std::optional<double> v = why.isEmpty() ? ExprEval::Evaluate(expr, &why) : std::nullopt;
            if (!v) {
                if (ok && error)
                    *error = QStringLiteral("%1%2：%3").arg(ColumnLetters(int(quint32(it.key())))).arg(r).arg(why);
                ok = false;
                it->text = QStringLiteral("#ERR");
                continue;
            }
            it->text = NumberText(*v, it->decimals);
        } else if (text.contains(QLatin1Char('{'))) {
            const QString s = Substitute(text, drow, false, nullptr);
            bool isNumber = false;
            const double d = s.toDouble(&isNumber);
            it->text = isNumber && it->decimals >= 0 ? NumberText(d, it->decimals) : s;
        }
    }
    for (const auto &[key, m] : std::as_const(sums)) {
        const int col1 = ColumnNumber(m.captured(1)), col2 = ColumnNumber(m.captured(3));
        const int t1 = m.captured(2).toInt(), t2 = m.captured(4).toInt();
        ReportCell &cell = m_cells[key];
        if (col1 < 1 || col1 != col2 || t1 < 1 || t2 < t1) {
            if (ok && error)
                *error = QStringLiteral("%1%2：%3").arg(ColumnLetters(int(quint32(key)))).arg(int(key >> 32)).arg(cell.text);
            ok = false;
            cell.text = QStringLiteral("#ERR");
            continue;
        }
        double v = 0;
        const int from = sheetRows(t1).first, to = sheetRows(t2).second;
        for (int r = from; r <= to; ++r)
            if (Key(r, col1) != key)
                v += Cell(r, col1).text.toDouble();
        cell.text = NumberText(v, cell.decimals);
    }
    return ok;
}

bool ReportSheet::Fill(const ReportTable *main, const ReportTable *detail, const ReportParams &params,
                       const FlexGrid *grid, const QString &title, QString *error)
{
    m_bound = false;
    switch (BindingKind()) {
    case BindingNone:
        break;
    case BindingGrid:
        if (!BuildFromGrid(grid, title, params)) {
            if (error)
                *error = QStringLiteral("没有可打印的网格");
            return false;
        }
        break;
    case BindingRecordsets:
        BindRecordsets(main, detail);
        break;
    }
    ApplyParams(params);
    return Compute(error);
}

std::optional<QString> ReportSheet::PageText(const QString &text, int page, int pages)
{
    if (!text.startsWith(QLatin1Char('=')))
        return std::nullopt;
    QString out;
    bool pageTerm = false;
    qsizetype i = 1;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && text.at(i).isSpace())
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i < n && text.at(i) == QLatin1Char('"')) {
            ++i;
            for (;; ++i) {
                if (i >= n)
                    return std::nullopt;  // no closing quote
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        out += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                out += text.at(i);
            }
        } else {
            bool matched = false;
            for (const auto &[name, value] : {std::pair{QLatin1String("MaxPage()"), pages}, std::pair{QLatin1String("Page()"), page}}) {
                if (QStringView(text).mid(i).startsWith(name, Qt::CaseInsensitive)) {
                    out += QString::number(value);
                    i += name.size();
                    matched = pageTerm = true;
                    break;
                }
            }
            if (!matched)
                return std::nullopt;
        }
        skipBlanks();
        if (i >= n)
            break;
        if (text.at(i) != QLatin1Char('&'))
            return std::nullopt;
        ++i;
    }
    // Texts alone are no page formula.
    return pageTerm ? std::optional<QString>(out) : std::nullopt;
}

std::optional<QString> ReportSheet::PageSubtotalText(const QString &text, int firstRow, int lastRow, int decimals) const
{
    const QRegularExpression &pageSubtotal = PageSubtotalPattern();
    if (!text.startsWith(QLatin1Char('=')))
        return std::nullopt;
    const QRegularExpressionMatch m = pageSubtotal.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QVector<double> values = m_pageValues.value(m.captured(1).toLower());
    double sum = 0;
    for (int r = qMax(firstRow, 1); r <= lastRow && r < values.size(); ++r)
        sum += values.at(r);
    return NumberText(sum, decimals);
}
