#include "ImportSource.h"

#include <QStringDecoder>

namespace
{
enum class LineCode { Ascii, Utf8, Gb, Latin1 };

// GB18030's byte structure: one byte below 0x80, two bytes (lead 0x81-0xFE, trail 0x40-0x7E
// or 0x80-0xFE) or four (0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39).
bool isGb18030(QByteArrayView b)
{
    const qsizetype n = b.size();
    for (qsizetype i = 0; i < n;) {
        const uchar c = uchar(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        if (c == 0x80 || c == 0xFF || i + 1 >= n)
            return false;
        const uchar t = uchar(b[i + 1]);
        if ((t >= 0x40 && t <= 0x7E) || (t >= 0x80 && t <= 0xFE)) {
            i += 2;
        } else if (t >= 0x30 && t <= 0x39 && i + 3 < n && uchar(b[i + 2]) >= 0x81 && uchar(b[i + 2]) <= 0xFE
                   && uchar(b[i + 3]) >= 0x30 && uchar(b[i + 3]) <= 0x39) {
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}

// Whether a GB18030 line holds a character of the common Chinese area (both bytes 0xA1-0xFE):
// Latin-1 text seldom has two such letters side by side, Chinese text nearly always does.
bool looksChinese(QByteArrayView b)
{
    for (qsizetype i = 0; i + 1 < b.size();) {
        const uchar c = uchar(b[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        const uchar t = uchar(b[i + 1]);
        if (c >= 0xA1 && c <= 0xFE && t >= 0xA1 && t <= 0xFE)
            return true;
        i += t >= 0x30 && t <= 0x39 ? 4 : 2;
    }
    return false;
}

LineCode codeOf(QByteArrayView line)
{
    bool ascii = true;
    for (const char c : line)
        ascii = ascii && uchar(c) < 0x80;
    if (ascii)
        return LineCode::Ascii;
    if (line.isValidUtf8())
        return LineCode::Utf8;
    if (isGb18030(line) && looksChinese(line))
        return LineCode::Gb;
    return LineCode::Latin1;
}

QString codeName(LineCode code)
{
    switch (code) {
    case LineCode::Utf8: return QStringLiteral("UTF-8");
    case LineCode::Gb: return QStringLiteral("GB18030");
    default: return QStringLiteral("Latin-1");
    }
}

// The comma-separated records of a text read unit by unit (at(i) gives unit i: a byte of an
// ASCII-compatible encoding, or a UTF-16 unit), told to a sink: put (a unit of the current
// field), endField, endRecord. The sink stops the walk by setting stop. Returns the line a
// quote that is never closed opened on, 0 when every quote closes.
template <typename At, typename Sink>
qint64 walkCsv(qsizetype n, At at, Sink &sink)
{
    bool quoted = false;
    qint64 line = 1, quoteLine = 0;
    for (qsizetype i = 0; i < n && !sink.stop; ++i) {
        const char16_t ch = at(i);
        // A line ends at LF, or at a CR that no LF follows (CR LF ends it at the LF).
        bool lineEnd = ch == u'\n' || (ch == u'\r' && !(i + 1 < n && at(i + 1) == u'\n'));
        if (quoted) {
            if (ch == u'"') {
                if (i + 1 < n && at(i + 1) == u'"') {
                    sink.put(ch);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                sink.put(ch);
            }
        } else if (ch == u'"' && sink.fieldEmpty()) {
            quoted = true;
            quoteLine = line;
        } else if (ch == u',') {
            sink.endField();
        } else if (ch == u'\r' || ch == u'\n') {
            if (ch == u'\r' && i + 1 < n && at(i + 1) == u'\n')
                ++i;
            lineEnd = true;
            sink.endRecord(line + 1);
        } else {
            sink.put(ch);
        }
        if (lineEnd)
            ++line;
    }
    if (quoted && !sink.stop)
        return quoteLine;
    if (!sink.stop && !sink.recordEmpty())
        sink.endRecord(line);
    return 0;
}

// Counts the cells of non-blank records, stopping past the limit.
struct CsvCounter
{
    bool stop = false;
    qint64 cells = 0;
    int fields = 0;
    bool any = false, fieldAny = false;
    void put(char16_t) { any = fieldAny = true; }
    bool fieldEmpty() const { return !fieldAny; }
    bool recordEmpty() const { return fields == 0 && !fieldAny; }
    void endField()
    {
        ++fields;
        fieldAny = false;
    }
    void endRecord(qint64)
    {
        endField();
        if (any)
            cells += fields;
        fields = 0;
        any = false;
        stop = cells > kMaxImportCells;
    }
};

// Builds the records, checking every cell's text where it stands.
struct CsvBuilder
{
    bool stop = false;
    QList<QStringList> records;
    QStringList record;
    QString field;
    qint64 recordLine = 1, cells = 0;
    QString error;
    void put(char16_t ch) { field += QChar(ch); }
    bool fieldEmpty() const { return field.isEmpty(); }
    bool recordEmpty() const { return record.isEmpty() && field.isEmpty(); }
    void endField()
    {
        if (const QString why = UnstorableText(field); !why.isEmpty() && error.isEmpty()) {
            error = TextPlace(recordLine, record.size() + 1) + QStringLiteral("：") + why;
            stop = true;
        }
        // A copy of its own size: the field grown letter by letter holds spare room, which
        // a million cells would keep. The field's buffer is used again for the next one.
        record << QString(field.constData(), field.size());
        field.resize(0);
    }
    void endRecord(qint64 nextLine)
    {
        endField();
        bool blank = true;
        for (const QString &f : std::as_const(record))
            blank = blank && f.isEmpty();
        if (!blank) {
            cells += record.size();
            records << record;
        }
        record.clear();
        recordLine = nextLine;
        if (cells > kMaxImportCells && error.isEmpty()) {
            error = ImportSizeRefusal(0, cells);
            stop = true;
        }
    }
};

QString unclosedQuote(qint64 line)
{
    return QStringLiteral("第%1行的引号没有配对：从这个引号起的内容都会被读成一个单元格，请检查文件").arg(line);
}

// The unit size and order of a file's text: 1 for the encodings that keep ASCII as bytes,
// 2 for UTF-16 (little-endian unless big), by its mark.
int unitOf(const QByteArray &bytes, bool *bigEndian)
{
    *bigEndian = bytes.startsWith("\xFE\xFF");
    return bytes.startsWith("\xFF\xFE") || *bigEndian ? 2 : 1;
}

// UTF-16 without a mark: a good share of the units of its start have a zero byte on one
// side (the ASCII letters, digits and separators of a table).
bool looksUtf16WithoutMark(const QByteArray &bytes)
{
    const qsizetype n = qMin<qsizetype>(bytes.size(), 64 * 1024) & ~qsizetype(1);
    if (n < 2)
        return false;
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        evenZeros += bytes[i] == 0;
        oddZeros += bytes[i + 1] == 0;
    }
    const qsizetype units = n / 2;
    return (evenZeros * 4 >= units) != (oddZeros * 4 >= units);
}
}  // namespace

QString DecodeImportText(const QByteArray &bytes, QString *error)
{
    // Decodes from the given byte with the mark (when there was one) already passed: a U+FEFF
    // after it belongs to the text. Bytes that do not decode refuse the file.
    auto decode = [&](QStringDecoder::Encoding encoding, qsizetype from) -> QString {
        QStringDecoder d(encoding, QStringDecoder::Flag::ConvertInitialBom);
        QString text = d(QByteArrayView(bytes).sliced(from));
        if (d.hasError()) {
            if (error)
                *error = QStringLiteral("文件不是完好的 %1 文本：有无法解码的字节")
                             .arg(QString::fromLatin1(QStringConverter::nameForEncoding(encoding)));
            return {};
        }
        return text;
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decode(QStringDecoder::Utf8, 3);
    if (bytes.startsWith("\xFF\xFE"))
        return decode(QStringDecoder::Utf16LE, 2);
    if (bytes.startsWith("\xFE\xFF"))
        return decode(QStringDecoder::Utf16BE, 2);
    if (looksUtf16WithoutMark(bytes)) {
        if (error)
            *error = QStringLiteral("文件像是没有字节顺序标记（BOM）的 UTF-16 文本，无法确定它的编码：请另存为 UTF-8 "
                                    "或带 BOM 的 UTF-16 后再导入");
        return {};
    }
    if (QByteArrayView(bytes).isValidUtf8())
        return decode(QStringDecoder::Utf8, 0);
    // One encoding for the whole file, the one its first line of other than ASCII letters is
    // written in. A line in another one would be read as garbage without a word: the file
    // is refused instead, naming the line.
    LineCode file = LineCode::Ascii;
    qsizetype start = 0;
    for (int lineNo = 1; start < bytes.size(); ++lineNo) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end + 1;
        const LineCode code = codeOf(line);
        if (code == LineCode::Ascii)
            continue;
        if (file == LineCode::Ascii) {
            file = code;
            continue;
        }
        // A Latin-1 file may have lines that GB18030 would read too ("Müller").
        const bool fits = code == file || (file == LineCode::Latin1 && code == LineCode::Gb && !looksChinese(line))
                          || (file == LineCode::Gb && code == LineCode::Latin1 && isGb18030(line));
        if (!fits) {
            if (error)
                *error = QStringLiteral("文件混用了不同的文字编码：第%1行是 %2，前面的内容是 %3")
                             .arg(lineNo)
                             .arg(codeName(code), codeName(file));
            return {};
        }
    }
    if (file == LineCode::Gb) {
        QStringDecoder gbk("GB18030", QStringDecoder::Flag::ConvertInitialBom);
        if (gbk.isValid())
            return gbk(bytes);
    }
    return QString::fromLatin1(bytes);
}

QString ImportTextShapeRefusal(const QByteArray &bytes, bool csv)
{
    bool big = false;
    const int unit = unitOf(bytes, &big);
    const qsizetype from = unit == 2 ? 2 : bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const qsizetype n = (bytes.size() - from) / unit;
    const uchar *b = reinterpret_cast<const uchar *>(bytes.constData()) + from;
    // Separators and line ends are ASCII: in the one-byte encodings (UTF-8, GB18030, Latin-1)
    // no byte of another character equals them.
    auto at = [&](qsizetype i) -> char16_t {
        if (unit == 1)
            return b[i];
        return big ? char16_t((b[2 * i] << 8) | b[2 * i + 1]) : char16_t(b[2 * i] | (b[2 * i + 1] << 8));
    };
    qint64 cells = 0;
    if (csv) {
        CsvCounter counter;
        if (const qint64 line = walkCsv(n, at, counter); line > 0)
            return unclosedQuote(line);
        cells = counter.cells;
    } else {
        // A line's cells: split by tabs, else commas, else semicolons; blank lines hold none.
        qint64 tabs = 0, commas = 0, semis = 0;
        bool any = false;
        for (qsizetype i = 0; i <= n && cells <= kMaxImportCells; ++i) {
            const char16_t ch = i < n ? at(i) : u'\n';
            if (ch == u'\n') {
                if (any)
                    cells += 1 + (tabs ? tabs : commas ? commas : semis);
                tabs = commas = semis = 0;
                any = false;
            } else {
                tabs += ch == u'\t';
                commas += ch == u',';
                semis += ch == u';';
                any = any || (ch != u' ' && ch != u'\t' && ch != u'\r');
            }
        }
    }
    return ImportSizeRefusal(0, cells);
}

QList<QStringList> ParseCsvText(const QString &text, QString *error)
{
    CsvBuilder builder;
    const qint64 line = walkCsv(text.size(), [&](qsizetype i) { return text.at(i).unicode(); }, builder);
    if (line > 0 && builder.error.isEmpty())
        builder.error = unclosedQuote(line);
    if (!builder.error.isEmpty()) {
        if (error)
            *error = builder.error;
        return {};
    }
    return builder.records;
}
