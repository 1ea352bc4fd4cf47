// Reading workbooks into clsExcel's sheets: .xls through FreeXL, .xlsx as the zipped XML
// parts of the Office Open format (zlib and QXmlStreamReader). Values come out typed:
// numbers as numbers, dates as dates, texts as texts.
//
// The zip container is read here with zlib rather than QuaZip: QuaZip exports its own
// minizip functions under the names libxlsxwriter calls, and in one process the writer
// then ends up in QuaZip's incompatible versions.

#include "clsExcel.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

namespace
{
// ---------------------------------------------------------------- .xls

QVariant XlsValue(const FreeXL_CellValue &v)
{
    switch (v.type) {
    case FREEXL_CELL_INT:
        return v.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return v.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QString::fromUtf8(v.value.text_value);
    case FREEXL_CELL_DATE:
        return QDate::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd"));
    case FREEXL_CELL_DATETIME:
        return QDateTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case FREEXL_CELL_TIME:
        return QTime::fromString(QString::fromLatin1(v.value.text_value), QStringLiteral("HH:mm:ss"));
    default:
        return {};
    }
}

// ---------------------------------------------------------------- .xlsx

// Parts larger than this are refused rather than unpacked into memory.
constexpr qint64 MaxPartBytes = 256LL * 1024 * 1024;

// The members of a zip archive: names and where their data lie. Stored and deflated
// members only, as the Office Open files use; no Zip64.
class ZipArchive
{
public:
    bool Open(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || f.size() > 2 * MaxPartBytes)
            return false;
        m_data = f.readAll();
        // The end-of-central-directory record, searched from the end (a comment may follow).
        const qsizetype minPos = qMax<qsizetype>(0, m_data.size() - 22 - 0xffff);
        for (qsizetype p = m_data.size() - 22; p >= minPos; --p) {
            if (U32(p) != 0x06054b50)
                continue;
            const quint32 count = U16(p + 10), dirSize = U32(p + 12), dirOffset = U32(p + 16);
            if (qsizetype(dirOffset) + qsizetype(dirSize) > m_data.size())
                return false;
            qsizetype q = dirOffset;
            for (quint32 i = 0; i < count; ++i) {
                if (q + 46 > m_data.size() || U32(q) != 0x02014b50)
                    return false;
                Entry e;
                e.method = U16(q + 10);
                e.packed = U32(q + 20);
                e.size = U32(q + 24);
                const quint32 nameLen = U16(q + 28), extraLen = U16(q + 30), commentLen = U16(q + 32);
                e.local = U32(q + 42);
                if (q + 46 + nameLen > m_data.size())
                    return false;
                m_entries.insert(QString::fromUtf8(m_data.mid(q + 46, nameLen)).toLower(), e);
                q += 46 + nameLen + extraLen + commentLen;
            }
            return true;
        }
        return false;
    }

    bool Read(const QString &name, QByteArray *out) const
    {
        const auto it = m_entries.constFind(name.toLower());
        if (it == m_entries.constEnd() || qint64(it->size) > MaxPartBytes)
            return false;
        const qsizetype h = it->local;
        if (h + 30 > m_data.size() || U32(h) != 0x04034b50)
            return false;
        const qsizetype start = h + 30 + U16(h + 26) + U16(h + 28);
        if (start + qsizetype(it->packed) > m_data.size())
            return false;
        if (it->method == 0) {
            *out = m_data.mid(start, it->packed);
            return out->size() == qsizetype(it->size);
        }
        if (it->method != 8)
            return false;
        out->resize(qsizetype(it->size));
        z_stream z;
        std::memset(&z, 0, sizeof z);
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return false;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_data.constData() + start));
        z.avail_in = uInt(it->packed);
        z.next_out = reinterpret_cast<Bytef *>(out->data());
        z.avail_out = uInt(it->size);
        const int rc = inflate(&z, Z_FINISH);
        const bool ok = rc == Z_STREAM_END && z.total_out == it->size;
        inflateEnd(&z);
        return ok;
    }

private:
    struct Entry
    {
        quint32 method = 0, packed = 0, size = 0, local = 0;
    };
    quint32 U16(qsizetype p) const
    {
        return quint8(m_data[p]) | (quint32(quint8(m_data[p + 1])) << 8);
    }
    quint32 U32(qsizetype p) const { return U16(p) | (U16(p + 2) << 16); }

    QByteArray m_data;
    QHash<QString, Entry> m_entries;
};

// "AB12" as row 12, column 28; "$C:$C" as column 3 with rows 0.
bool ParseCellRef(QStringView ref, int *row, int *col)
{
    int i = 0;
    QString letters;
    while (i < ref.size() && (ref[i] == u'$' || ref[i].isLetter())) {
        if (ref[i] != u'$')
            letters += ref[i];
        ++i;
    }
    *col = clsExcel::ColumnNumber(letters);
    bool ok = true;
    const QStringView digits = ref.mid(i);
    *row = digits.isEmpty() ? 0 : digits.toInt(&ok);
    return *col > 0 && ok;
}

bool IsDateFormat(int id, const QHash<int, QString> &custom)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    if (!custom.contains(id))
        return false;
    // Quoted texts, escapes and colours say nothing about dates.
    QString code = custom.value(id);
    code.remove(QRegularExpression(QStringLiteral("\"[^\"]*\"|\\\\.|\\[[^\\]]*\\]")));
    return code.contains(QRegularExpression(QStringLiteral("[ymdhs]"), QRegularExpression::CaseInsensitiveOption));
}

QVariant SerialToDate(double serial, bool date1904)
{
    const QDateTime base(date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30), QTime(0, 0));
    const qint64 ms = qRound64(serial * 86400000.0);
    const QDateTime t = base.addMSecs(ms);
    if (ms % 86400000 == 0)
        return t.date();
    return t;
}

// The next token of a workbook part. A part that declares a document type is refused: no
// workbook has one, and its entities could make a small file expand without end.
QXmlStreamReader::TokenType NextToken(QXmlStreamReader &x)
{
    const QXmlStreamReader::TokenType t = x.readNext();
    if (t == QXmlStreamReader::DTD)
        x.raiseError(QStringLiteral("含有文档类型（实体）声明"));
    return x.tokenType();
}

// Why a part that was read cannot be used: malformed XML with its line, or empty when it is
// sound.
QString PartError(const QXmlStreamReader &x, const QString &part)
{
    if (!x.hasError())
        return {};
    return part + QStringLiteral(" 第%1行：").arg(x.lineNumber()) + x.errorString();
}

// A text as the Office Open format stores it (ST_Xstring): "_xHHHH_" stands for the UTF-16
// unit HHHH, so that characters XML cannot hold (a carriage return kept as such, control
// characters) survive; "_x005F_" escapes an underscore that would otherwise start one. A
// U+0000 is dropped: no database column holds it.
QString DecodeXString(const QString &s)
{
    if (!s.contains(QLatin1String("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n;) {
        if (s[i] == u'_' && i + 6 < n && s[i + 1] == u'x' && s[i + 6] == u'_') {
            uint unit = 0;
            bool hex = true;
            for (qsizetype k = i + 2; k < i + 6 && hex; ++k) {
                const int d = QStringView(s).mid(k, 1).toInt(&hex, 16);
                unit = unit * 16 + uint(d);
            }
            if (hex) {
                if (unit != 0)
                    out += QChar(char16_t(unit));
                i += 7;
                continue;
            }
        }
        out += s[i++];
    }
    return out;
}

QString TextOf(QXmlStreamReader &x)
{
    // The text runs of a shared or inline string; phonetic runs are not part of the value.
    QString s;
    int depth = 1;
    while (depth > 0 && !x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("rPh"))
                x.skipCurrentElement();
            else if (x.name() == QLatin1String("t"))
                s += DecodeXString(x.readElementText());
            else
                ++depth;
        } else if (x.isEndElement()) {
            --depth;
        }
    }
    return s;
}

// Empty, or why the part cannot be read.
QString ReadSheetPart(const QByteArray &xml, const QString &part, clsExcel::Sheet *s, const QStringList &strings,
                      const QVector<bool> &dateStyle, bool date1904)
{
    QXmlStreamReader x(xml);
    int row = 0;
    while (!x.atEnd()) {
        NextToken(x);
        if (!x.isStartElement())
            continue;
        const QStringView n = x.name();
        const QXmlStreamAttributes a = x.attributes();
        if (n == QLatin1String("col")) {
            // The stored width counts characters of the default font with the cell padding;
            // the pixel width is the spreadsheet programs' own rounding of it.
            const double w = a.value(QLatin1String("width")).toDouble();
            const int c1 = a.value(QLatin1String("min")).toInt(), c2 = a.value(QLatin1String("max")).toInt();
            if (a.value(QLatin1String("customWidth")) == QLatin1String("1") && c1 > 0 && c2 >= c1 && c2 - c1 < 1024)
                for (int c = c1; c <= c2; ++c)
                    s->colPixels.insert(c, std::trunc((256 * w + std::trunc(128.0 / 7)) / 256 * 7));
        } else if (n == QLatin1String("row")) {
            row = a.value(QLatin1String("r")).toInt();
            if (row > 0 && a.hasAttribute(QLatin1String("ht")) && a.value(QLatin1String("customHeight")) == QLatin1String("1"))
                s->rowPixels.insert(row, a.value(QLatin1String("ht")).toDouble() / 0.75);
            if (row > 0 && (a.value(QLatin1String("hidden")) == QLatin1String("1") || a.value(QLatin1String("hidden")) == QLatin1String("true")))
                s->hiddenRows.append(row);
        } else if (n == QLatin1String("c")) {
            int r = row, c = 0;
            if (!ParseCellRef(a.value(QLatin1String("r")), &r, &c) || r < 1)
                continue;
            const QString type = a.value(QLatin1String("t")).toString();
            const int style = a.value(QLatin1String("s")).toInt();
            QVariant v;
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("v")) {
                    const QString t = x.readElementText();
                    if (type == QLatin1String("s")) {
                        const int i = t.toInt();
                        v = i >= 0 && i < strings.size() ? strings.at(i) : QString();
                    } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                        v = DecodeXString(t);
                    } else if (type == QLatin1String("b")) {
                        v = t == QLatin1String("1");
                    } else {
                        bool ok = false;
                        const double d = t.toDouble(&ok);
                        if (ok)
                            v = style >= 0 && style < dateStyle.size() && dateStyle.at(style) ? SerialToDate(d, date1904)
                                                                                             : QVariant(d);
                    }
                } else if (x.name() == QLatin1String("is")) {
                    v = TextOf(x);
                } else {
                    x.skipCurrentElement();
                }
            }
            if (v.isValid())
                s->Put(r, c, v);
        } else if (n == QLatin1String("mergeCell")) {
            const QStringList ends = a.value(QLatin1String("ref")).toString().split(QLatin1Char(':'));
            int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
            if (ends.size() == 2 && ParseCellRef(ends[0], &r1, &c1) && ParseCellRef(ends[1], &r2, &c2) && r1 > 0 && r2 > 0)
                s->merges.append({r1, c1, r2, c2});
        } else if (n == QLatin1String("pageMargins")) {
            const char *keys[6] = {"header", "footer", "top", "bottom", "left", "right"};
            for (int i = 0; i < 6; ++i)
                if (a.hasAttribute(QLatin1String(keys[i])))
                    s->margins[i] = a.value(QLatin1String(keys[i])).toDouble() * 72;
        } else if (n == QLatin1String("rowBreaks") || n == QLatin1String("colBreaks")) {
            const bool rows = n == QLatin1String("rowBreaks");
            while (x.readNextStartElement()) {
                if (x.name() == QLatin1String("brk"))
                    (rows ? s->breakRows : s->breakCols).append(x.attributes().value(QLatin1String("id")).toInt() + 1);
                x.skipCurrentElement();
            }
        }
    }
    return PartError(x, part);
}

// A defined name's reference "'Sheet 1'!$C:$C" or "Sheet1!$B$5" as a sheet name and range.
bool ParseNameRef(const QString &ref, QString *sheet, clsExcel::Range *range)
{
    const int bang = ref.lastIndexOf(QLatin1Char('!'));
    if (bang < 0)
        return false;
    QString sh = ref.left(bang);
    if (sh.startsWith(QLatin1Char('=')))
        sh.remove(0, 1);
    if (sh.size() >= 2 && sh.startsWith(QLatin1Char('\'')) && sh.endsWith(QLatin1Char('\'')))
        sh = sh.mid(1, sh.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    *sheet = sh;
    const QStringList ends = ref.mid(bang + 1).split(QLatin1Char(':'));
    if (ends.isEmpty() || ends.size() > 2)
        return false;
    int r1 = 0, c1 = 0;
    if (!ParseCellRef(ends[0], &r1, &c1))
        return false;
    int r2 = r1, c2 = c1;
    if (ends.size() == 2 && !ParseCellRef(ends[1], &r2, &c2))
        return false;
    *range = {r1, c1, r2, c2};
    return true;
}
}  // namespace

void clsExcel::Sheet::Put(int r, int c, const QVariant &v)
{
    values.insert(Key(r, c), v);
    maxRow = qMax(maxRow, r);
    maxCol = qMax(maxCol, c);
}

bool ReadXlsBook(const QString &path, QVector<clsExcel::Sheet> *sheets, QString *error)
{
    const void *handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    int rc = freexl_open(name.constData(), &handle);
    unsigned int count = 0, password = 0;
    if (rc == FREEXL_OK)
        rc = freexl_get_info(handle, FREEXL_BIFF_PASSWORD, &password);
    if (rc == FREEXL_OK && password == FREEXL_BIFF_OBFUSCATED)
        rc = FREEXL_BIFF_OBFUSCATED;
    if (rc == FREEXL_OK)
        rc = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &count);
    for (unsigned int i = 0; rc == FREEXL_OK && i < count && i < 0xffff; ++i) {
        clsExcel::Sheet s;
        const char *sheetName = nullptr;
        unsigned int rows = 0;
        unsigned short cols = 0;
        rc = freexl_get_worksheet_name(handle, (unsigned short)i, &sheetName);
        if (rc == FREEXL_OK)
            rc = freexl_select_active_worksheet(handle, (unsigned short)i);
        if (rc == FREEXL_OK)
            rc = freexl_worksheet_dimensions(handle, &rows, &cols);
        if (rc != FREEXL_OK)
            break;
        s.name = QString::fromUtf8(sheetName);
        for (unsigned int r = 0; r < rows && rc == FREEXL_OK; ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                rc = freexl_get_cell_value(handle, r, c, &v);
                if (rc != FREEXL_OK)
                    break;
                const QVariant value = XlsValue(v);
                if (value.isValid())
                    s.Put(int(r) + 1, int(c) + 1, value);
            }
        }
        sheets->append(s);
    }
    if (handle)
        freexl_close(handle);
    if (rc != FREEXL_OK || count == 0) {
        if (error)
            *error = (rc == FREEXL_BIFF_OBFUSCATED ? QStringLiteral("工作簿有密码保护，无法读取：")
                                                   : QStringLiteral("不是可以读取的 Excel 工作簿："))
                     + path;
        sheets->clear();
        return false;
    }
    return true;
}

bool ReadXlsxBook(const QString &path, QVector<clsExcel::Sheet> *sheets, QString *error)
{
    // The file named, with the reason when one is known.
    auto fail = [&](const QString &why = QString()) {
        if (error)
            *error = QStringLiteral("不是可以读取的 Excel 工作簿：") + path
                     + (why.isEmpty() ? QString() : QStringLiteral("（") + why + QStringLiteral("）"));
        sheets->clear();
        return false;
    };
    if (QFileInfo(path).size() > 2 * MaxPartBytes)
        return fail(QStringLiteral("文件太大，最多读取 %1 MB").arg(2 * MaxPartBytes / (1024 * 1024)));
    ZipArchive zip;
    if (!zip.Open(path))
        return fail(QStringLiteral("不是完好的 Office Open 压缩文件"));
    QByteArray workbook, rels, sharedStrings, styles;
    if (!zip.Read(QStringLiteral("xl/workbook.xml"), &workbook)
        || !zip.Read(QStringLiteral("xl/_rels/workbook.xml.rels"), &rels))
        return fail(QStringLiteral("缺少工作簿目录或无法解压"));
    const bool hasStrings = zip.Read(QStringLiteral("xl/sharedStrings.xml"), &sharedStrings);
    const bool hasStyles = zip.Read(QStringLiteral("xl/styles.xml"), &styles);

    QHash<QString, QString> targets;
    {
        QXmlStreamReader x(rels);
        while (!x.atEnd()) {
            if (NextToken(x) == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")) {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                t = t.startsWith(QLatin1Char('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(), t);
            }
        }
        if (const QString why = PartError(x, QStringLiteral("xl/_rels/workbook.xml.rels")); !why.isEmpty())
            return fail(why);
    }

    QStringList strings;
    if (hasStrings) {
        QXmlStreamReader x(sharedStrings);
        while (!x.atEnd()) {
            if (NextToken(x) == QXmlStreamReader::StartElement && x.name() == QLatin1String("si"))
                strings.append(TextOf(x));
        }
        if (const QString why = PartError(x, QStringLiteral("xl/sharedStrings.xml")); !why.isEmpty())
            return fail(why);
    }

    QHash<int, QString> customFormats;
    QVector<bool> dateStyle;
    bool inCellXfs = false;
    QXmlStreamReader sx(hasStyles ? styles : QByteArray("<styleSheet/>"));
    for (QXmlStreamReader &x = sx; !x.atEnd();) {
        NextToken(x);
        if (x.isStartElement() && x.name() == QLatin1String("numFmt"))
            customFormats.insert(x.attributes().value(QLatin1String("numFmtId")).toInt(),
                                 x.attributes().value(QLatin1String("formatCode")).toString());
        else if (x.isStartElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = true;
        else if (x.isEndElement() && x.name() == QLatin1String("cellXfs"))
            inCellXfs = false;
        else if (inCellXfs && x.isStartElement() && x.name() == QLatin1String("xf"))
            dateStyle.append(IsDateFormat(x.attributes().value(QLatin1String("numFmtId")).toInt(), customFormats));
    }
    if (const QString why = PartError(sx, QStringLiteral("xl/styles.xml")); !why.isEmpty())
        return fail(why);

    bool date1904 = false;
    QStringList sheetParts;
    struct DefinedName
    {
        QString name, ref;
        int localSheet = -1;
    };
    QList<DefinedName> names;
    QXmlStreamReader wx(workbook);
    for (QXmlStreamReader &x = wx; !x.atEnd();) {
        if (NextToken(x) != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = x.attributes();
        if (x.name() == QLatin1String("workbookPr")) {
            date1904 = a.value(QLatin1String("date1904")) == QLatin1String("1")
                       || a.value(QLatin1String("date1904")) == QLatin1String("true");
        } else if (x.name() == QLatin1String("sheet")) {
            clsExcel::Sheet s;
            s.name = a.value(QLatin1String("name")).toString();
            QString id;
            for (const QXmlStreamAttribute &attr : a)
                if (attr.name() == QLatin1String("id"))
                    id = attr.value().toString();
            sheets->append(s);
            sheetParts.append(targets.value(id));
        } else if (x.name() == QLatin1String("definedName")) {
            DefinedName d;
            d.name = a.value(QLatin1String("name")).toString();
            d.localSheet = a.hasAttribute(QLatin1String("localSheetId")) ? a.value(QLatin1String("localSheetId")).toInt() : -1;
            d.ref = x.readElementText();
            names.append(d);
        }
    }
    if (const QString why = PartError(wx, QStringLiteral("xl/workbook.xml")); !why.isEmpty())
        return fail(why);
    if (sheets->isEmpty())
        return fail(QStringLiteral("没有工作表"));
    for (int i = 0; i < sheets->size(); ++i) {
        QByteArray xml;
        if (sheetParts.at(i).isEmpty() || !zip.Read(sheetParts.at(i), &xml))
            return fail(QStringLiteral("工作表“%1”缺失或无法解压").arg(sheets->at(i).name));
        if (const QString why = ReadSheetPart(xml, sheetParts.at(i), &(*sheets)[i], strings, dateStyle, date1904);
            !why.isEmpty())
            return fail(why);
    }
    for (const DefinedName &d : names) {
        QString sheetName;
        clsExcel::Range range;
        if (d.name.startsWith(QLatin1String("_xlnm."), Qt::CaseInsensitive) || !ParseNameRef(d.ref, &sheetName, &range))
            continue;
        for (int i = 0; i < sheets->size(); ++i) {
            clsExcel::Sheet &s = (*sheets)[i];
            if (s.name.compare(sheetName, Qt::CaseInsensitive) == 0 && (d.localSheet < 0 || d.localSheet == i)) {
                s.names.insert(d.name.toLower(), range);
                s.nameSpelling.insert(d.name.toLower(), d.name);
            }
        }
    }
    return true;
}
