// Reading workbooks into clsExcel's sheets: .xls through FreeXL, .xlsx as the zipped XML
// parts of the Office Open format, streamed from the file (ZipMembers, QXmlStreamReader).
// Values come out typed: numbers as numbers, dates as dates, texts as texts.
//
// A workbook is measured while it is read (ImportLimits.h): its parts as they unpack, its
// shared strings and its cells as they stream, so a small file that claims millions of
// cells is refused before they take memory. A text that cannot be stored exactly refuses the
// book, naming its sheet and cell.

#include "clsExcel.h"
#include "ImportLimits.h"
#include "VbRuntime.h"
#include "ZipMembers.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <freexl.h>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
// ---------------------------------------------------------------- .xls

// The time of a day as FreeXL writes it: to the nearest second, so that the last half second
// of a day reads "24:00:00". That is the day's last second (a time is cut, never carried into
// the next day).
QTime XlsTime(const QString &text)
{
    if (text == QLatin1String("24:00:00"))
        return QTime(23, 59, 59);
    return QTime::fromString(text, QStringLiteral("HH:mm:ss"));
}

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
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromLatin1(v.value.text_value);
        const QDate day = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
        return day.isValid() ? QVariant(QDateTime(day, XlsTime(text.mid(11)))) : QVariant();
    }
    case FREEXL_CELL_TIME:
        return XlsTime(QString::fromLatin1(v.value.text_value));
    default:
        return {};
    }
}

// ---------------------------------------------------------------- .xlsx

// The shared strings of a workbook in one block of text: a string object for each would take
// more memory than the texts themselves.
struct SharedStrings
{
    QString pool;
    std::vector<qsizetype> ends;
    qsizetype size() const { return qsizetype(ends.size()); }
    QString at(qsizetype i) const
    {
        const qsizetype from = i == 0 ? 0 : ends[size_t(i - 1)];
        return pool.mid(from, ends[size_t(i)] - from);
    }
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

// A number of a date style: a day, or a time of a day cut to the second.
QVariant SerialToDate(double serial, bool date1904)
{
    bool ok = false;
    const QDateTime t = Vb::FileSerialDate(serial, &ok, date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30));
    if (!ok)
        return serial;
    if (t.time() == QTime(0, 0))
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
// characters) survive; "_x005F_" escapes an underscore that would otherwise start one. What
// comes out is kept as it is: a U+0000 or half a surrogate pair is refused where the cell is
// read, not dropped.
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

// Stops a part's reader for a reason of this reader's own (a limit, a text that cannot be
// stored), which *stop then gives in place of the reader's error.
void StopPart(QXmlStreamReader &x, QString *stop, const QString &why)
{
    *stop = why;
    x.raiseError(why);
}

// Reads a sheet part into s, counting its cells in *cells; *stop set when it was stopped.
void ReadSheetPart(QXmlStreamReader &x, clsExcel::Sheet *s, const SharedStrings &strings,
                   const QVector<bool> &dateStyle, bool date1904, qint64 maxCells, qint64 *cells, QString *stop)
{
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
            if (!v.isValid())
                continue;
            if (v.typeId() == QMetaType::QString) {
                if (const QString why = UnstorableText(v.toString()); !why.isEmpty())
                    return StopPart(x, stop, QStringLiteral("工作表“%1”单元格 %2%3：").arg(s->name, clsExcel::ColumnLetter(c)).arg(r) + why);
            }
            if (++*cells > maxCells)
                return StopPart(x, stop, TooManyCellsRefusal(maxCells));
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
}

// Streams a part of the book through read, which gives why it stopped or failed (empty when
// it read the part); empty, or why the part cannot be used. A part that is not there is
// refused as missing when required, named by what (the part's own name when empty).
QString StreamPartBytes(const ZipMembers &zip, const QString &part, const QString &what,
                        const std::function<QString(QIODevice &)> &read, bool required = true)
{
    const QString named = what.isEmpty() ? part : what;
    const ZipMembers::Entry *e = part.isEmpty() ? nullptr : zip.Find(part);
    if (!e)
        return required ? named + QStringLiteral("缺失") : QString();
    const auto tooLarge = [&](const QString &size) {
        return QStringLiteral("%1太大：解压后%2，一个部分最多读取 %3").arg(named, size, MegabytesText(kMaxUnpackedPartBytes));
    };
    if (qint64(e->size) > kMaxUnpackedPartBytes)
        return tooLarge(QStringLiteral("有 ") + MegabytesText(e->size));
    const std::unique_ptr<QIODevice> device = zip.Stream(*e, kMaxUnpackedPartBytes);
    const QString damaged = named + QStringLiteral("无法解压（文件已损坏）");
    if (ZipMembers::Damaged(*device))
        return damaged;
    const QString why = read(*device);
    // A reader that stopped for want of data stopped because the part failed to unpack.
    if (ZipMembers::TooLarge(*device))
        return tooLarge(QStringLiteral("超过 ") + MegabytesText(kMaxUnpackedPartBytes));
    if (ZipMembers::Damaged(*device))
        return damaged;
    return why;
}

// The same for a part read as XML (read may stop it, see StopPart).
QString StreamPart(const ZipMembers &zip, const QString &part, const QString &what,
                   const std::function<void(QXmlStreamReader &, QString *)> &read, bool required = true)
{
    return StreamPartBytes(
        zip, part, what,
        [&](QIODevice &device) {
            QXmlStreamReader x(&device);
            QString stop;
            read(x, &stop);
            return stop.isEmpty() ? PartError(x, part) : stop;
        },
        required);
}

// Counts the values of a sheet part's cells (its "v" and "is" elements, whatever their
// prefix) on its bytes, far faster than parsing it: a tag's name follows "<" and ends at a
// blank, "/" or ">". A "<v" inside a comment or CDATA is counted too, which can only make
// the count larger. Stops past limit.
qint64 CountCellValues(QIODevice &device, qint64 limit)
{
    qint64 count = 0;
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    bool inName = false;
    char name[2] = {0, 0};  // the local name's first characters
    qint64 nameLen = 0;
    qint64 n = 0;
    while (count <= limit && (n = device.read(buffer.data(), buffer.size())) > 0) {
        for (qint64 i = 0; i < n; ++i) {
            const char ch = buffer[i];
            if (ch == '<') {
                inName = true;
                nameLen = 0;
            } else if (!inName) {
                continue;
            } else if (ch == ' ' || ch == '>' || ch == '/' || ch == '\t' || ch == '\r' || ch == '\n') {
                // "/" right after "<" is an end tag.
                if ((nameLen == 1 && name[0] == 'v') || (nameLen == 2 && name[0] == 'i' && name[1] == 's'))
                    ++count;
                inName = false;
            } else if (ch == ':') {
                nameLen = 0;  // a prefix: the local name follows
            } else {
                if (nameLen < 2)
                    name[nameLen] = ch;
                ++nameLen;
            }
        }
    }
    return count;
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
    // FreeXL reads the whole file and a grid of every sheet's cells: both are measured first.
    if (const QString why = ImportSizeRefusal(QFileInfo(path).size(), 0); !why.isEmpty()) {
        if (error)
            *error = path + QStringLiteral("：") + why;
        return false;
    }
    const QByteArray name = QFile::encodeName(path);
    // The sheets' dimensions from the file's directory, before FreeXL makes their grids.
    qint64 cells = 0;
    {
        const void *info = nullptr;
        unsigned int sheetCount = 0;
        if (freexl_open_info(name.constData(), &info) == FREEXL_OK
            && freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &sheetCount) == FREEXL_OK)
            for (unsigned int i = 0; i < sheetCount && i < 0xffff; ++i) {
                unsigned int rows = 0;
                unsigned short cols = 0;
                if (freexl_select_active_worksheet(info, (unsigned short)i) == FREEXL_OK
                    && freexl_worksheet_dimensions(info, &rows, &cols) == FREEXL_OK)
                    cells += qint64(rows) * cols;
            }
        if (info)
            freexl_close(info);
    }
    if (cells > kMaxImportCells) {
        if (error)
            *error = QStringLiteral("不是可以读取的 Excel 工作簿：") + path + QStringLiteral("（") + TooManyCellsRefusal(kMaxImportCells) + QStringLiteral("）");
        return false;
    }
    cells = 0;
    QString refusal;
    const void *handle = nullptr;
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
        if ((cells += qint64(rows) * cols) > kMaxImportCells) {
            refusal = ImportSizeRefusal(0, cells);
            break;
        }
        for (unsigned int r = 0; r < rows && rc == FREEXL_OK && refusal.isEmpty(); ++r) {
            for (unsigned short c = 0; c < cols; ++c) {
                FreeXL_CellValue v;
                rc = freexl_get_cell_value(handle, r, c, &v);
                if (rc != FREEXL_OK)
                    break;
                // A text that does not decode, or cannot be stored, is refused where it stands.
                QString why;
                if ((v.type == FREEXL_CELL_TEXT || v.type == FREEXL_CELL_SST_TEXT) && !QByteArrayView(v.value.text_value).isValidUtf8())
                    why = QStringLiteral("含有无法识别的字符");
                const QVariant value = XlsValue(v);
                if (why.isEmpty() && value.typeId() == QMetaType::QString)
                    why = UnstorableText(value.toString());
                if (!why.isEmpty()) {
                    refusal = QStringLiteral("工作表“%1”单元格 %2%3：").arg(s.name, clsExcel::ColumnLetter(int(c) + 1)).arg(r + 1) + why;
                    break;
                }
                if (value.isValid())
                    s.Put(int(r) + 1, int(c) + 1, value);
            }
        }
        if (!refusal.isEmpty())
            break;
        sheets->append(s);
    }
    if (handle)
        freexl_close(handle);
    if (!refusal.isEmpty()) {
        if (error)
            *error = QStringLiteral("不是可以读取的 Excel 工作簿：") + path + QStringLiteral("（") + refusal + QStringLiteral("）");
        sheets->clear();
        return false;
    }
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

bool ReadXlsxBook(const QString &path, QVector<clsExcel::Sheet> *sheets, QString *error, qint64 maxCells)
{
    // The file named, with the reason when one is known.
    auto fail = [&](const QString &why = QString()) {
        if (error)
            *error = QStringLiteral("不是可以读取的 Excel 工作簿：") + path
                     + (why.isEmpty() ? QString() : QStringLiteral("（") + why + QStringLiteral("）"));
        sheets->clear();
        return false;
    };
    ZipMembers zip;
    if (!zip.Open(path))
        return fail(QStringLiteral("不是完好的 Office Open 压缩文件"));
    if (!zip.Find(QStringLiteral("xl/workbook.xml")) || !zip.Find(QStringLiteral("xl/_rels/workbook.xml.rels")))
        return fail(QStringLiteral("缺少工作簿目录"));

    QHash<QString, QString> targets;
    QString why = StreamPart(zip, QStringLiteral("xl/_rels/workbook.xml.rels"), QString(), [&](QXmlStreamReader &x, QString *) {
        while (!x.atEnd()) {
            if (NextToken(x) == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship")) {
                QString t = x.attributes().value(QLatin1String("Target")).toString();
                t = t.startsWith(QLatin1Char('/')) ? t.mid(1) : QStringLiteral("xl/") + t;
                targets.insert(x.attributes().value(QLatin1String("Id")).toString(), t);
            }
        }
    });
    if (!why.isEmpty())
        return fail(why);

    // Each shared string is kept as one stretch of a single text; their count and length are
    // measured as they stream.
    SharedStrings strings;
    if (const ZipMembers::Entry *e = zip.Find(QStringLiteral("xl/sharedStrings.xml")))
        strings.pool.reserve(qsizetype(qMin<qint64>(e->size, kMaxSharedStringChars)));
    why = StreamPart(zip, QStringLiteral("xl/sharedStrings.xml"), QString(), [&](QXmlStreamReader &x, QString *stop) {
        while (!x.atEnd()) {
            if (NextToken(x) != QXmlStreamReader::StartElement)
                continue;
            // The count the table declares refuses it at once; the strings are counted anyway.
            if (x.name() == QLatin1String("sst") && x.attributes().value(QLatin1String("uniqueCount")).toLongLong() > maxCells)
                return StopPart(x, stop, TooManyCellsRefusal(maxCells, QStringLiteral("个共享字符串")));
            if (x.name() != QLatin1String("si"))
                continue;
            if (strings.size() >= maxCells)
                return StopPart(x, stop, TooManyCellsRefusal(maxCells, QStringLiteral("个共享字符串")));
            strings.pool += TextOf(x);
            if (strings.pool.size() > kMaxSharedStringChars)
                return StopPart(x, stop, QStringLiteral("共享字符串太长（超过 %1 个字符），请分成几个文件导入").arg(kMaxSharedStringChars));
            strings.ends.push_back(strings.pool.size());
        }
    }, false);
    if (!why.isEmpty())
        return fail(why);

    QHash<int, QString> customFormats;
    QVector<bool> dateStyle;
    why = StreamPart(zip, QStringLiteral("xl/styles.xml"), QString(), [&](QXmlStreamReader &x, QString *) {
        bool inCellXfs = false;
        while (!x.atEnd()) {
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
    }, false);
    if (!why.isEmpty())
        return fail(why);

    bool date1904 = false;
    QStringList sheetParts;
    struct DefinedName
    {
        QString name, ref;
        int localSheet = -1;
    };
    QList<DefinedName> names;
    why = StreamPart(zip, QStringLiteral("xl/workbook.xml"), QString(), [&](QXmlStreamReader &x, QString *) {
        while (!x.atEnd()) {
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
    });
    if (!why.isEmpty())
        return fail(why);
    if (sheets->isEmpty())
        return fail(QStringLiteral("没有工作表"));
    auto sheetWhat = [&](int i) { return QStringLiteral("工作表“%1”").arg(sheets->at(i).name); };

    // The cells are counted before any is kept when the sheets' unpacked size leaves room for
    // more than an import reads (a cell with a value takes at least eight bytes of XML).
    qint64 declared = 0;
    for (const QString &part : std::as_const(sheetParts))
        if (const ZipMembers::Entry *e = zip.Find(part))
            declared += e->size;
    qint64 cells = 0;
    if (declared / 8 > maxCells)
        for (int i = 0; i < sheets->size(); ++i) {
            why = StreamPartBytes(zip, sheetParts.at(i), sheetWhat(i), [&](QIODevice &device) {
                cells += CountCellValues(device, maxCells - cells);
                return cells > maxCells ? TooManyCellsRefusal(maxCells) : QString();
            });
            if (!why.isEmpty())
                return fail(why);
        }
    cells = 0;
    for (int i = 0; i < sheets->size(); ++i) {
        why = StreamPart(zip, sheetParts.at(i), sheetWhat(i), [&](QXmlStreamReader &x, QString *stop) {
            ReadSheetPart(x, &(*sheets)[i], strings, dateStyle, date1904, maxCells, &cells, stop);
        });
        if (!why.isEmpty())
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
