#include "BackupCheck.h"

#include "DbErrors.h"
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
QString Incomplete() { return QStringLiteral("备份文件不完整，不能恢复！"); }

namespace
{
const QByteArray kBom = "\xEF\xBB\xBF";
const QByteArray kSignature = "-- spadesk data backup ";
const QByteArray kVersion = "1";
const QByteArray kEnd = "-- end of backup";
const QByteArray kDumpHead = "-- PostgreSQL database dump";
const QByteArray kDumpEnd = "-- PostgreSQL database dump complete";

QString notABackup() { return QStringLiteral("备份文件无法读取：文件不是本系统的备份文件"); }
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
        switch (ReadWholeNumberText(text, &v)) {
        case WholeText::Whole: break;
        case WholeText::Past64Bits: return QStringLiteral("整数【%1】超出范围").arg(shown(text));
        case WholeText::NotWhole: return NotWholeNumberText(text);
        }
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

bool WholeSoFar(QIODevice &in)
{
    auto *gz = dynamic_cast<Gzip::Reader *>(&in);
    return !gz || gz->CheckRead();
}

TextStructure::Line TextStructure::Next(const QByteArray &line, qint64 lineNo, QString *error)
{
    const Line kind = next(line, lineNo, error);
    // Lines that are no rows cost as much as rows: only so many may stand together.
    const bool outside = kind == Line::Skip && (m_format != Format::Ours || blank(line));
    m_outside = outside ? m_outside + 1 : 0;
    const qint64 most = m_format == Format::Ours ? kMaxBlankLines : kMaxLinesOutside;
    if (error->isEmpty() && m_outside > most)
        *error = badLine(lineNo, m_format == Format::Ours ? QStringLiteral("处连续的空行过多")
                                                          : QStringLiteral("处连续的非数据行过多"));
    if (error->isEmpty() && kind == Line::Header && ++m_blocks > kMaxBlocks)
        *error = badLine(lineNo, QStringLiteral("处表的数据块过多"));
    return kind;
}

TextStructure::Line TextStructure::next(const QByteArray &line, qint64 lineNo, QString *error)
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
    return m_inData || !m_ended ? Incomplete() : QString();
}

namespace
{
quint32 lineCrc(quint32 crc, const QByteArray &line)
{
    return Gzip::Crc32(Gzip::Crc32(crc, line.constData(), line.size()), "\n", 1);
}

// The values of a row of records, the escapes of text undone.
QList<QByteArray> recordValues(const QByteArray &line)
{
    QList<QByteArray> values = line.split('\t');
    for (QByteArray &v : values) {
        if (!v.contains('\\'))
            continue;
        QByteArray out;
        for (qsizetype i = 0; i < v.size(); ++i) {
            const char c = v.at(i);
            const char n = c == '\\' && i + 1 < v.size() ? v.at(++i) : 0;
            out += c != '\\' ? c : n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        }
        v = out;
    }
    return values;
}

// A count or a check sum of a record: decimal digits, or eight hex digits.
bool recordNumber(const QByteArray &text, qint64 *out)
{
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const char c : text)
        if (c < '0' || c > '9')
            return false;
    *out = text.toLongLong();
    return true;
}
bool recordCrc(const QByteArray &text, quint32 *out)
{
    bool ok = text.size() == 8;
    *out = ok ? text.toUInt(&ok, 16) : 0;
    return ok;
}
} // namespace

QString Contents::Next(TextStructure::Line kind, const QByteArray &line, qint64 lineNo, const QString &table)
{
    using Line = TextStructure::Line;
    if (kind == Line::Skip)
        return {};
    if (kind == Line::Header) {
        const QString why = header(table, lineNo);
        if (m_in != In::Check && m_checked)
            m_whole = lineCrc(m_whole, line);
        return why;
    }
    if (!m_checked)
        return {};
    if (kind == Line::BlockEnd) {
        if (m_in == In::Check) {
            if (!m_wholeRead)
                return Incomplete() + QStringLiteral("文件的记录不全");
            m_closed = true;
        } else {
            m_whole = lineCrc(m_whole, line);
        }
        m_in = In::None;
        return {};
    }
    switch (m_in) {
    case In::Table: {
        Block &b = m_read.last();
        ++b.rows;
        b.crc = lineCrc(b.crc, line);
        m_whole = lineCrc(m_whole, line);
        ++m_rows;
        return {};
    }
    case In::Blocks: {
        m_whole = lineCrc(m_whole, line);
        const QList<QByteArray> values = recordValues(line);
        qint64 n = 0;
        if (values.size() != 2 || !recordNumber(values.at(0), &n) || n != m_listed.size() + 1 || m_listed.size() >= kMaxBlocks)
            return badLine(lineNo, QStringLiteral("不是正确的备份记录"));
        QString name;
        if (!Utf8Text(values.at(1), &name) || name.isEmpty())
            return badLine(lineNo, QStringLiteral("不是正确的备份记录"));
        const QString key = name.toLower();
        if (m_listedKeys.contains(key))
            return badLine(lineNo, QStringLiteral("列出的表【%1】在备份开头列了两次").arg(shown(name)));
        m_listedKeys.insert(key);
        m_listed << name;
        return {};
    }
    case In::Check: return record(recordValues(line), lineNo);
    case In::None: return {};
    }
    return {};
}

QString Contents::header(const QString &table, qint64 lineNo)
{
    const bool first = !m_started;
    m_started = true;
    if (first && table.compare(QLatin1String(kBlocksTable), Qt::CaseInsensitive) == 0) {
        m_checked = true;
        m_in = In::Blocks;
        return {};
    }
    if (!m_checked)
        return {};
    if (m_closed)
        return badLine(lineNo, QStringLiteral("在备份的记录之后"));
    const qsizetype next = m_read.size();
    if (table.compare(QLatin1String(kCheckTable), Qt::CaseInsensitive) == 0) {
        m_in = In::Check;
        return next < m_listed.size() ? Incomplete() + QStringLiteral("缺少表【%1】的数据").arg(m_listed.at(next)) : QString();
    }
    if (next < m_listed.size() && table.compare(m_listed.at(next), Qt::CaseInsensitive) == 0) {
        m_read.append({m_listed.at(next), 0, 0});
        m_in = In::Table;
        return {};
    }
    for (qsizetype i = next; i < m_listed.size(); ++i)
        if (table.compare(m_listed.at(i), Qt::CaseInsensitive) == 0)
            return Incomplete() + QStringLiteral("缺少表【%1】的数据").arg(m_listed.at(next));
    return badLine(lineNo, QStringLiteral("的表【%1】不在备份开头所列的表中").arg(shown(table)));
}

// A row of the closing record: compared at once with the block it stands for.
QString Contents::record(const QList<QByteArray> &values, qint64 lineNo)
{
    const QString bad = badLine(lineNo, QStringLiteral("不是正确的备份记录"));
    qint64 rows = 0;
    quint32 crc = 0;
    if (m_wholeRead || values.size() != 4 || !recordNumber(values.at(2), &rows) || !recordCrc(values.at(3), &crc))
        return bad;
    QString name;
    if (!Utf8Text(values.at(1), &name))
        return bad;
    if (values.at(0) == "whole") {
        qint64 blocks = 0;
        if (!recordNumber(values.at(1), &blocks))
            return bad;
        if (blocks != m_listed.size() || m_compared != m_read.size())
            return m_compared < m_read.size() ? Incomplete() + QStringLiteral("文件的记录不全") : bad;
        if (rows != m_rows || crc != m_whole)
            return Incomplete() + QStringLiteral("文件的内容与备份时不符");
        m_wholeRead = true;
        return {};
    }
    if (values.at(0) != "block" || m_compared >= m_read.size())
        return bad;
    const Block &b = m_read.at(m_compared++);
    if (name.compare(b.name, Qt::CaseInsensitive) != 0)
        return bad;
    if (rows != b.rows)
        return Incomplete() + QStringLiteral("表【%1】备份时有 %2 行，文件中有 %3 行").arg(b.name).arg(rows).arg(b.rows);
    if (crc != b.crc)
        return Incomplete() + QStringLiteral("表【%1】的数据与备份时不符").arg(b.name);
    return {};
}

QString Contents::Finish() const { return m_checked && !m_closed ? Incomplete() : QString(); }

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
    // The whole-number columns keep the server's ranges (DbAdoRanges.cpp): a 32-bit integer,
    // a yes/no field's smallint, BIGINT.
    if (qint64 lo = 0, hi = 0; DeclaredIntegerRange(t, &lo, &hi))
        return hi == std::numeric_limits<qint16>::max() ? Kind::Int16 : hi == std::numeric_limits<qint32>::max() ? Kind::Int32 : Kind::Int64;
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
