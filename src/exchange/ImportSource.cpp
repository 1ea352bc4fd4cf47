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
}  // namespace

QString ImportSizeRefusal(qint64 bytes, qint64 cells)
{
    if (bytes > kMaxImportFileBytes)
        return QStringLiteral("文件太大（%1 MB），一次最多导入 %2 MB，请分成几个文件导入")
            .arg(bytes / (1024 * 1024))
            .arg(kMaxImportFileBytes / (1024 * 1024));
    if (cells > kMaxImportCells)
        return QStringLiteral("数据太多（超过 %1 个单元格），请分成几个文件导入").arg(kMaxImportCells);
    return {};
}

QString DecodeImportText(const QByteArray &bytes, QString *error)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    if (QByteArrayView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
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
        QStringDecoder gbk("GB18030");
        if (gbk.isValid())
            return gbk(bytes);
    }
    return QString::fromLatin1(bytes);
}

QList<QStringList> ParseCsvText(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    auto endRecord = [&] {
        record << field;
        field.clear();
        bool blank = true;
        for (const QString &f : record)
            blank = blank && f.isEmpty();
        if (!blank)
            records << record;
        record.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (quoted) {
            if (ch == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += ch;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += ch;
            }
        } else if (ch == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (ch == QLatin1Char(',')) {
            record << field;
            field.clear();
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            if (ch == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty() || !record.isEmpty())
        endRecord();
    return records;
}
