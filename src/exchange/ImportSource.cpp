#include "ImportSource.h"

#include <QStringDecoder>

#include <type_traits>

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

// Builds the records, checking every cell's text where it stands. A field gathers the units
// the walk gives (Field: QString of UTF-16 units, or QByteArray of bytes); decode makes its
// text, of its own size (a field grown letter by letter holds spare room, which a million
// cells would keep), or gives why it cannot.
template <typename Field, typename Decode>
class CsvBuilder
{
public:
    explicit CsvBuilder(Decode decode) : m_decode(decode) {}
    bool stop = false;
    QList<QStringList> records;
    QString error;

    void put(char16_t ch)
    {
        if constexpr (std::is_same_v<Field, QByteArray>)
            m_field += char(ch);
        else
            m_field += QChar(ch);
    }
    bool fieldEmpty() const { return m_field.isEmpty(); }
    bool recordEmpty() const { return m_record.isEmpty() && m_field.isEmpty(); }
    void endField()
    {
        QString why;
        const QString text = m_decode(m_field, &why);
        if (why.isEmpty())
            why = UnstorableText(text);
        if (!why.isEmpty() && error.isEmpty()) {
            error = TextPlace(m_recordLine, m_record.size() + 1) + QStringLiteral("：") + why;
            stop = true;
        }
        m_record << text;
        m_field.resize(0);  // its buffer serves the next field
    }
    void endRecord(qint64 nextLine)
    {
        endField();
        bool blank = true;
        for (const QString &f : std::as_const(m_record))
            blank = blank && f.isEmpty();
        if (!blank) {
            m_cells += m_record.size();
            records << m_record;
        }
        m_record.clear();
        m_recordLine = nextLine;
        if (m_cells > kMaxImportCells && error.isEmpty()) {
            error = ImportSizeRefusal(0, m_cells);
            stop = true;
        }
    }

private:
    Decode m_decode;
    Field m_field;
    QStringList m_record;
    qint64 m_recordLine = 1, m_cells = 0;
};

// The units of a text file's bytes, from the byte after its mark: bytes of an encoding that
// keeps ASCII as bytes (UTF-8, GB18030, Latin-1; no byte of another character equals a
// separator or line end), or UTF-16 units.
struct ByteUnits
{
    const uchar *b = nullptr;
    qsizetype n = 0;  // units
    int unit = 1;
    bool big = false;
    ByteUnits(const QByteArray &bytes, qsizetype from, int unitSize, bool bigEndian)
        : b(reinterpret_cast<const uchar *>(bytes.constData()) + from), n((bytes.size() - from) / unitSize),
          unit(unitSize), big(bigEndian)
    {
    }
    char16_t operator()(qsizetype i) const
    {
        if (unit == 1)
            return b[i];
        return big ? char16_t((b[2 * i] << 8) | b[2 * i + 1]) : char16_t(b[2 * i] | (b[2 * i + 1] << 8));
    }
};

// How a text file's bytes are read: its encoding, and the bytes its mark takes.
struct TextCoding
{
    enum Kind { Failed, Utf8, Utf16LE, Utf16BE, Gb, Latin1 } kind = Failed;
    qsizetype from = 0;
};

// Decodes bytes (the whole text or one field) in an encoding: a U+FEFF at their start is a
// character of the text (the file's mark was passed before). Empty, with *why, when they do
// not decode.
class TextDecoder
{
public:
    explicit TextDecoder(TextCoding::Kind kind) : m_kind(kind)
    {
        if (kind == TextCoding::Gb)
            m_decoder = QStringDecoder("GB18030", QStringDecoder::Flag::ConvertInitialBom);
        else if (kind != TextCoding::Latin1)
            m_decoder = QStringDecoder(kind == TextCoding::Utf8      ? QStringDecoder::Utf8
                                       : kind == TextCoding::Utf16LE ? QStringDecoder::Utf16LE
                                                                     : QStringDecoder::Utf16BE,
                                       QStringDecoder::Flag::ConvertInitialBom);
    }
    QString operator()(QByteArrayView bytes, QString *why)
    {
        if (m_kind == TextCoding::Latin1 || !m_decoder.isValid())
            return QString::fromLatin1(bytes);
        m_decoder.resetState();
        QString text = m_decoder(bytes);
        if (m_decoder.hasError()) {
            *why = QStringLiteral("有无法按 %1 解码的字节").arg(QString::fromLatin1(m_decoder.name()));
            return {};
        }
        return text;
    }

private:
    TextCoding::Kind m_kind;
    QStringDecoder m_decoder;
};

// A field of UTF-16 units as a text of its own size.
QString exactCopy(const QString &field, QString *) { return QString(field.constData(), field.size()); }
using Utf16CsvBuilder = CsvBuilder<QString, QString (*)(const QString &, QString *)>;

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

// The encoding of a file's bytes (see DecodeImportText); Failed with *error.
TextCoding codingOf(const QByteArray &bytes, QString *error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {TextCoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return {TextCoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return {TextCoding::Utf16BE, 2};
    if (looksUtf16WithoutMark(bytes)) {
        if (error)
            *error = QStringLiteral("文件像是没有字节顺序标记（BOM）的 UTF-16 文本，无法确定它的编码：请另存为 UTF-8 "
                                    "或带 BOM 的 UTF-16 后再导入");
        return {};
    }
    if (QByteArrayView(bytes).isValidUtf8())
        return {TextCoding::Utf8, 0};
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
    return {file == LineCode::Gb ? TextCoding::Gb : TextCoding::Latin1, 0};
}
}  // namespace

QString DecodeImportText(const QByteArray &bytes, QString *error)
{
    const TextCoding coding = codingOf(bytes, error);
    if (coding.kind == TextCoding::Failed)
        return {};
    QString why;
    QString text = TextDecoder(coding.kind)(QByteArrayView(bytes).sliced(coding.from), &why);
    if (!why.isEmpty() && error)
        *error = QStringLiteral("文件不是完好的文本：") + why;
    return text;
}

QString ImportTextShapeRefusal(const QByteArray &bytes, bool csv)
{
    bool big = false;
    const int unit = unitOf(bytes, &big);
    const ByteUnits at(bytes, unit == 2 ? 2 : bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0, unit, big);
    const qsizetype n = at.n;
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
    Utf16CsvBuilder builder(exactCopy);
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

QList<QStringList> ParseCsvBytes(const QByteArray &bytes, QString *error)
{
    const TextCoding coding = codingOf(bytes, error);
    if (coding.kind == TextCoding::Failed)
        return {};
    const bool utf16 = coding.kind == TextCoding::Utf16LE || coding.kind == TextCoding::Utf16BE;
    const ByteUnits at(bytes, coding.from, utf16 ? 2 : 1, coding.kind == TextCoding::Utf16BE);
    QString why;
    QList<QStringList> records;
    qint64 line = 0;
    if (utf16) {
        Utf16CsvBuilder builder(exactCopy);
        line = walkCsv(at.n, at, builder);
        why = builder.error;
        records = std::move(builder.records);
    } else {
        TextDecoder decoder(coding.kind);
        auto decode = [&decoder](const QByteArray &field, QString *fieldWhy) { return decoder(field, fieldWhy); };
        CsvBuilder<QByteArray, decltype(decode)> builder(decode);
        line = walkCsv(at.n, at, builder);
        why = builder.error;
        records = std::move(builder.records);
    }
    if (line > 0 && why.isEmpty())
        why = unclosedQuote(line);
    if (!why.isEmpty()) {
        if (error)
            *error = why;
        return {};
    }
    return records;
}
