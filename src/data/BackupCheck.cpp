#include "BackupCheck.h"

#include "ImportLimits.h"
#include "StoredValue.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include "Gzip.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace BackupCheck
{
namespace
{
const QByteArray kBom = "\xEF\xBB\xBF";
const QByteArray kSignature = "-- spadesk data backup ";
const QByteArray kVersion = "1";
const QByteArray kEnd = "-- end of backup";
const QByteArray kDumpHead = "-- PostgreSQL database dump";
const QByteArray kDumpEnd = "-- PostgreSQL database dump complete";

QString notABackup() { return QStringLiteral("备份文件无法读取：文件不是本系统的备份文件"); }
QString incomplete() { return QStringLiteral("备份文件不完整，不能恢复！"); }
QString badLine(qint64 lineNo, const QString &why)
{
    return QStringLiteral("备份文件格式不正确：第 %1 行%2，不能恢复").arg(lineNo).arg(why);
}

// A packed file unpacked as it is read; it owns the file the reader reads.
class PackedFile : public Gzip::Reader
{
  public:
    explicit PackedFile(std::unique_ptr<QFile> file) : Gzip::Reader(*file), m_file(std::move(file)) {}

  private:
    std::unique_ptr<QFile> m_file;
};

// "-- spadesk data backup N" (after a byte-order mark an editor may have put in front).
bool signatureLine(QByteArray line, QByteArray *version)
{
    if (line.startsWith(kBom))
        line.remove(0, kBom.size());
    if (!line.startsWith(kSignature))
        return false;
    *version = line.mid(kSignature.size());
    return true;
}

bool blank(const QByteArray &line) { return line.trimmed().isEmpty(); }

// A whole number as the server reads one: blanks around it, a sign, decimal digits.
bool parseInteger(const QString &text, qint64 *out, bool *overflow)
{
    const QString t = text.trimmed();
    *overflow = false;
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    if (i == t.size())
        return false;
    quint64 v = 0;
    const quint64 limit = negative ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        const quint64 d = quint64(c.unicode() - '0');
        if (v > (limit - d) / 10)
            *overflow = true;
        else
            v = v * 10 + d;
    }
    if (!*overflow)
        *out = negative ? qint64(0 - v) : qint64(v);
    return true;
}

// A decimal number as the server reads one: digits with a point, an exponent.
bool decimalSyntax(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("\\A\\s*[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?\\s*\\z"));
    return number.match(text).hasMatch();
}

bool truthText(const QString &text)
{
    static const QStringList words{QStringLiteral("t"),   QStringLiteral("true"), QStringLiteral("y"),
                                   QStringLiteral("yes"), QStringLiteral("on"),   QStringLiteral("1"),
                                   QStringLiteral("f"),   QStringLiteral("false"), QStringLiteral("n"),
                                   QStringLiteral("no"),  QStringLiteral("off"),  QStringLiteral("0")};
    return words.contains(text.trimmed().toLower());
}

QString shown(const QString &text) { return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text; }

QString integerRange(Kind kind, qint64 v)
{
    const qint64 lo = kind == Kind::Int16 ? -32768 : kind == Kind::Int32 ? qint64(INT_MIN) : std::numeric_limits<qint64>::min();
    const qint64 hi = kind == Kind::Int16 ? 32767 : kind == Kind::Int32 ? qint64(INT_MAX) : std::numeric_limits<qint64>::max();
    if (v < lo || v > hi)
        return QStringLiteral("整数【%1】超出范围（%2 到 %3）").arg(v).arg(lo).arg(hi);
    return {};
}

// A value given as text (of a block of rows, or a local file's text) for a column of kind.
QString checkText(Kind kind, const QString &text, bool server, QVariant *value)
{
    switch (kind) {
    case Kind::Any:
    case Kind::Text: {
        const QString why = UnstorableText(text);
        if (!why.isEmpty())
            return QStringLiteral("文字") + why;
        *value = text;
        return {};
    }
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: {
        qint64 v = 0;
        bool overflow = false;
        if (!parseInteger(text, &v, &overflow))
            return QStringLiteral("【%1】不是整数").arg(shown(text));
        if (overflow)
            return QStringLiteral("整数【%1】超出范围").arg(shown(text));
        if (const QString why = integerRange(kind, v); !why.isEmpty())
            return why;
        *value = v;
        return {};
    }
    case Kind::Number:
    case Kind::Decimal: {
        if (!decimalSyntax(text))
            return QStringLiteral("【%1】不是有限的数值").arg(shown(text));
        if (kind == Kind::Decimal) { // the server's numeric keeps any number of digits
            *value = text.trimmed();
            return {};
        }
        const QByteArray latin = text.trimmed().toLatin1();
        errno = 0;
        const double d = std::strtod(latin.constData(), nullptr);
        if (!std::isfinite(d) || (errno == ERANGE && (d == 0 || std::fabs(d) >= HUGE_VAL)))
            return QStringLiteral("数值【%1】超出范围").arg(shown(text));
        *value = d;
        return {};
    }
    case Kind::Date: {
        QDate date;
        QTime time;
        if (!ParseStoredDateTime(text.toUtf8(), &date, &time))
            return QStringLiteral("【%1】不是有效的日期时间").arg(shown(text));
        if (time.msec() != 0)
            return QStringLiteral("日期时间【%1】含有毫秒，数据库只保存到秒").arg(shown(text));
        *value = QDateTime(date, time).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return {};
    }
    case Kind::Bool:
        if (!truthText(text))
            return QStringLiteral("【%1】不是是否值").arg(shown(text));
        *value = text.trimmed();
        return {};
    case Kind::Blob: {
        static const QRegularExpression hex(QStringLiteral("\\A\\\\x(?:[0-9A-Fa-f]{2})*\\z"));
        if (!hex.match(text).hasMatch())
            return QStringLiteral("二进制数据【%1】不是 \\x 加成对的十六进制数字").arg(shown(text));
        *value = server ? QVariant(text) : QVariant(QByteArray::fromHex(text.mid(2).toLatin1()));
        return {};
    }
    }
    return {};
}
} // namespace

Source Open(const QString &path)
{
    Source s;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        s.error = QStringLiteral("备份文件无法读取：") + file->errorString();
        return s;
    }
    if (Gzip::IsGzip(file->peek(2))) {
        s.packed = true;
        s.in = std::make_unique<PackedFile>(std::move(file));
    } else {
        s.in = std::move(file);
    }
    const QByteArray head = s.in->peek(64);
    QByteArray version;
    if (head.startsWith(QByteArray("SQLite format 3\0", 16)))
        s.format = Format::Sqlite;
    else if (!s.packed && head.startsWith("PGDMP"))
        s.format = Format::CustomDump;
    else if (signatureLine(head, &version))
        s.format = Format::Ours;
    else if (head.startsWith("--\n" + kDumpHead) || head.startsWith("--\r\n" + kDumpHead))
        s.format = Format::PlainDump;
    else
        s.error = notABackup();
    return s;
}

bool ReadWhole(QIODevice &in)
{
    const auto *gz = dynamic_cast<const Gzip::Reader *>(&in);
    return !gz || (gz->atEnd() && !gz->Failed());
}

TextStructure::Line TextStructure::Next(const QByteArray &line, qint64 lineNo, QString *error)
{
    if (m_inData) {
        if (line == "\\.") {
            m_inData = false;
            return Line::BlockEnd;
        }
        return Line::Row;
    }
    const bool ours = m_format == Format::Ours;
    if (m_first) {
        m_first = false;
        QByteArray version;
        if (ours) {
            if (!signatureLine(line, &version))
                *error = notABackup();
            else if (version != kVersion)
                *error = QStringLiteral("备份文件的格式版本【%1】不是本版本能读的（本版本读 %2），不能恢复")
                             .arg(QString::fromUtf8(version.left(40)), QString::fromLatin1(kVersion));
            return Line::Skip;
        }
    }
    const bool header = line.startsWith("COPY ") || line.startsWith("copy ");
    if (ours) {
        if (blank(line))
            return Line::Skip;
        if (m_ended) {
            *error = badLine(lineNo, QStringLiteral("在备份的结束行之后"));
            return Line::Skip;
        }
        if (line == kEnd) {
            m_ended = true;
            return Line::Skip;
        }
        if (!header) {
            *error = badLine(lineNo, QStringLiteral("不在任何表的数据中"));
            return Line::Skip;
        }
    } else {
        if (line == kDumpEnd) {
            m_ended = true;
            return Line::Skip;
        }
        if (!header)
            return Line::Skip; // a statement of the dump: never run, never read
        if (m_ended) {
            *error = badLine(lineNo, QStringLiteral("在备份的结束行之后"));
            return Line::Skip;
        }
    }
    m_inData = true;
    return Line::Header;
}

QString TextStructure::Finish() const
{
    if (m_first)
        return notABackup();
    return m_inData || !m_ended ? incomplete() : QString();
}

Kind KindOfColumn(const QString &type, bool server)
{
    const QString t = type.trimmed().toLower();
    if (server) {
        if (t == QLatin1String("smallint"))
            return Kind::Int16;
        if (t == QLatin1String("integer"))
            return Kind::Int32;
        if (t == QLatin1String("bigint"))
            return Kind::Int64;
        if (t == QLatin1String("double precision") || t == QLatin1String("real"))
            return Kind::Number;
        if (t == QLatin1String("numeric"))
            return Kind::Decimal;
        if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date"))
            return Kind::Date;
        if (t == QLatin1String("boolean"))
            return Kind::Bool;
        if (t == QLatin1String("bytea"))
            return Kind::Blob;
        return Kind::Text;
    }
    // A local file's column takes the kind its declared type gives it (SQLite's affinity
    // rules); a column without a type keeps whatever it is given.
    if (t.isEmpty())
        return Kind::Any;
    if (t.contains(QLatin1String("int")))
        return Kind::Int64;
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("clob")) || t.contains(QLatin1String("text")))
        return Kind::Text;
    if (t.contains(QLatin1String("blob")))
        return Kind::Blob;
    if (t.contains(QLatin1String("date")) || t.contains(QLatin1String("time")))
        return Kind::Date;
    if (t.contains(QLatin1String("real")) || t.contains(QLatin1String("floa")) || t.contains(QLatin1String("doub")))
        return Kind::Number;
    return Kind::Any;
}

bool Utf8Text(const QByteArray &bytes, QString *text)
{
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    *text = decode(bytes);
    return !decode.hasError();
}

QString CheckField(Kind kind, const QByteArray &bytes, bool server, QVariant *value)
{
    QString text;
    if (!Utf8Text(bytes, &text))
        return QStringLiteral("不是有效的 UTF-8 文字");
    return checkText(kind, text, server, value);
}

QString CheckValue(Kind kind, const QVariant &in, bool badText, bool server, QVariant *value)
{
    if (badText)
        return QStringLiteral("不是有效的 UTF-8 文字");
    if (!in.isValid() || in.isNull()) {
        *value = QVariant();
        return {};
    }
    const bool whole = in.typeId() == QMetaType::LongLong;
    const bool real = in.typeId() == QMetaType::Double;
    if (in.typeId() == QMetaType::QString) {
        if (kind == Kind::Blob) { // the text of a binary column: its bytes
            *value = server ? QVariant(QStringLiteral("\\x") + QString::fromLatin1(in.toString().toUtf8().toHex()))
                            : QVariant(in.toString().toUtf8());
            return {};
        }
        return checkText(kind, in.toString(), server, value);
    }
    if (in.typeId() == QMetaType::QByteArray) {
        if (kind == Kind::Blob || kind == Kind::Any) {
            *value = server ? QVariant(QStringLiteral("\\x") + QString::fromLatin1(in.toByteArray().toHex())) : in;
            return {};
        }
        return CheckField(kind, in.toByteArray(), server, value);
    }
    switch (kind) {
    case Kind::Any:
    case Kind::Text:
        *value = in.toString();
        return {};
    case Kind::Int16:
    case Kind::Int32:
    case Kind::Int64: {
        if (real) {
            const double d = in.toDouble();
            if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18)
                return QStringLiteral("【%1】不是整数").arg(in.toString());
        }
        const qint64 v = whole ? in.toLongLong() : qint64(in.toDouble());
        if (const QString why = integerRange(kind, v); !why.isEmpty())
            return why;
        *value = v;
        return {};
    }
    case Kind::Number:
    case Kind::Decimal:
        if (real && !std::isfinite(in.toDouble()))
            return QStringLiteral("数值【%1】不是有限的数值").arg(in.toString());
        *value = in;
        return {};
    case Kind::Bool:
        *value = in.toString();
        return truthText(in.toString()) ? QString() : QStringLiteral("【%1】不是是否值").arg(in.toString());
    case Kind::Date: return QStringLiteral("【%1】不是有效的日期时间").arg(in.toString());
    case Kind::Blob: return QStringLiteral("【%1】不是二进制数据").arg(in.toString());
    }
    return {};
}

QString ValuePlace(const QString &table, qint64 row, const QString &column, qint64 line)
{
    QString place = QStringLiteral("备份文件中表【%1】第 %2 行的【%3】列").arg(table).arg(row).arg(column);
    if (line > 0)
        place += QStringLiteral("（文件第 %1 行）").arg(line);
    return place + QStringLiteral("：");
}
} // namespace BackupCheck
