/*
 * Recognises a backup by its first bytes and checks its text as a stream, holding no rows in
 * memory. Open or OpenPacked gives the unpacked stream and its format; TextStructure then sorts
 * each line into header, row, block end or skipped line. Contents takes that kind with the same
 * line, in file order, and compares running counts and check sums with the file's own closing
 * record. Both keep state between calls, so one object serves one file, and both need Finish after
 * the last line, since a missing ending shows only there.
 */
#include "BackupCheck.h"

#include "StoredValue.h"

#include <QFile>

#include "Gzip.h"

namespace BackupCheck
{
QString Incomplete() { return QStringLiteral("备份文件不完整，不能恢复！"); }

namespace
{
const QByteArray kBom = "\xEF\xBB\xBF";
// The trailing space belongs to the signature, so what remains of the line after it is the bare
// version number.
const QByteArray kSignature = "-- spadesk data backup ";
const QByteArray kVersion = "1";
const QByteArray kEnd = "-- end of backup";
const QByteArray kDumpHead = "-- PostgreSQL database dump";
const QByteArray kDumpEnd = "-- PostgreSQL database dump complete";

QString notABackup() { return QStringLiteral("备份文件无法读取：文件不是本系统的备份文件"); }
QString badLine(qint64 lineNo, const QString &why)
{
    // The reason is joined straight to the line number, so callers pass the rest of a sentence and
    // not a full one.
    return QStringLiteral("备份文件格式不正确：第 %1 行%2，不能恢复").arg(lineNo).arg(why);
}

// A packed file unpacked as it is read; it owns the file the reader reads.
class PackedFile : public Gzip::Reader
{
  public:
    // The base takes a reference to the file before the pointer moves into m_file; moving a
    // unique_ptr leaves the QFile itself where it was, so the reference stays good.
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


// What the stream of s is, by its first bytes.
void formatOf(Source &s)
{
    // Peeking leaves the bytes in the stream, so the signature line is still there as the first
    // line for TextStructure, which is what judges the version; the version cut out here is
    // ignored.
    const QByteArray head = s.in->peek(64);
    QByteArray version;
    // The explicit length of 16 takes in the zero byte after the 15 visible characters, which the
    // plain literal would drop.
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
    formatOf(s);
    return s;
}

Source OpenPacked(QIODevice &device)
{
    Source s;
    if (!Gzip::IsGzip(device.peek(2))) {
        s.error = Incomplete();
        return s;
    }
    s.packed = true;
    s.in = std::make_unique<Gzip::Reader>(device);
    formatOf(s);
    return s;
}

bool ReadWhole(QIODevice &in)
{
    // PackedFile derives from Gzip::Reader, so this cast finds the reader of Open's packed files
    // as well as that of OpenPacked.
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
    // The line is classified first and the limits are applied after it; they set an error only
    // where none stands yet, so the first reason found is the one reported.
    const Line kind = next(line, lineNo, error);
    // Lines that are no rows cost as much as rows: only so many may stand together.
    const bool outside = kind == Line::Skip && (m_format != Format::Ours || blank(line));
    // Consecutive lines count, not the total: a header, row or block end starts again at 0. With
    // kMaxBlankLines at 1000, the 1001st blank line in a row is refused.
    m_outside = outside ? m_outside + 1 : 0;
    const qint64 most = m_format == Format::Ours ? kMaxBlankLines : kMaxLinesOutside;
    if (error->isEmpty() && m_outside > most)
        *error = badLine(lineNo, m_format == Format::Ours ? QStringLiteral("处连续的空行过多")
                                                          : QStringLiteral("处连续的非数据行过多"));
    // The increment stands last in the condition, so a header already refused is not counted.
    if (error->isEmpty() && kind == Line::Header && ++m_blocks > kMaxBlocks)
        *error = badLine(lineNo, QStringLiteral("处表的数据块过多"));
    return kind;
}

TextStructure::Line TextStructure::next(const QByteArray &line, qint64 lineNo, QString *error)
{
    // Inside a block the content of a line means nothing until "\." closes it: a blank line or one
    // reading "-- end of backup" is a row there. This test must therefore come before the others.
    if (m_inData) {
        if (line == "\\.") {
            m_inData = false;
            return Line::BlockEnd;
        }
        return Line::Row;
    }
    const bool ours = m_format == Format::Ours;
    if (m_first) {
        // Cleared for a dump too, because Finish takes a flag still set to mean that no line was
        // read.
        m_first = false;
        QByteArray version;
        if (ours) {
            // The version must match exactly, so "10" is refused as well as "2"; the message shows
            // at most 40 bytes of it.
            if (!signatureLine(line, &version))
                *error = notABackup();
            else if (version != kVersion)
                *error = QStringLiteral("备份文件的格式版本【%1】不是本版本能读的（本版本读 %2），不能恢复")
                             .arg(QString::fromUtf8(version.left(40)), QString::fromLatin1(kVersion));
            return Line::Skip;
        }
    }
    // In a dump this is a guess from the first word; the caller takes it back with NotAHeader when
    // the statement brings no rows.
    const bool header = line.startsWith("COPY ") || line.startsWith("copy ");
    if (ours) {
        // Tested before m_ended, which is what lets blank lines follow the closing line.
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
        // After this line a dump may still hold other lines, which are skipped; a further block
        // header is refused below.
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
    // A block still open at the end of the file means a cut file even if a closing line was seen.
    return m_inData || !m_ended ? Incomplete() : QString();
}

namespace
{
quint32 lineCrc(quint32 crc, const QByteArray &line)
{
    // The line feed is added by hand because lines arrive without their ends; the second call
    // carries on from the first one's sum.
    return Gzip::Crc32(Gzip::Crc32(crc, line.constData(), line.size()), "\n", 1);
}

// The values of a row of records, the escapes of text undone.
QList<QByteArray> recordValues(const QByteArray &line)
{
    // Splitting comes before the escapes are undone, so a tab written as "\t" inside a value does
    // not divide it.
    QList<QByteArray> values = line.split('\t');
    for (QByteArray &v : values) {
        if (!v.contains('\\'))
            continue;
        QByteArray out;
        for (qsizetype i = 0; i < v.size(); ++i) {
            const char c = v.at(i);
            // Stepping over the escaped character keeps "\\t" a backslash and a "t", not a tab. A
            // character without a meaning of its own stands for itself.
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
    // Eighteen digits always fit a qint64, so the conversion below cannot overflow.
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
        // This runs before the sum is taken because it sets m_checked and m_in for the new block.
        // The list's own header is thus summed, while that of the closing record is left out.
        const QString why = header(table, lineNo);
        if (m_in != In::Check && m_checked)
            m_whole = lineCrc(m_whole, line);
        return why;
    }
    // A file that does not begin with the list has nothing to compare with, so its rows pass
    // unchecked here.
    if (!m_checked)
        return {};
    if (kind == Line::BlockEnd) {
        if (m_in == In::Check) {
            // The closing block must have reached its "whole" row; otherwise the last blocks could
            // be missing from the record unnoticed.
            if (!m_wholeRead)
                return Incomplete() + QStringLiteral("文件的记录不全");
            m_closed = true;
        } else {
            // The rows of a table's block count in the whole at its end, as one piece.
            if (m_in == In::Table)
                m_whole = Gzip::Crc32Combine(m_whole, m_read.last().crc, m_read.last().bytes);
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
        b.bytes += line.size() + 1;
        ++m_rows;
        return {};
    }
    case In::Blocks: {
        m_whole = lineCrc(m_whole, line);
        const QList<QByteArray> values = recordValues(line);
        qint64 n = 0;
        // Entries must be numbered 1, 2, 3 without a gap: with two tables listed, the next row
        // must carry 3. The size test bounds the memory a long list can take.
        if (values.size() != 2 || !recordNumber(values.at(0), &n) || n != m_listed.size() + 1 || m_listed.size() >= kMaxBlocks)
            return badLine(lineNo, QStringLiteral("不是正确的备份记录"));
        QString name;
        if (!Utf8Text(values.at(1), &name) || name.isEmpty())
            return badLine(lineNo, QStringLiteral("不是正确的备份记录"));
        const QString key = name.toLower();
        if (m_listedKeys.contains(key))
            return badLine(lineNo, QStringLiteral("列出的表【%1】在备份开头列了两次").arg(ShownStoredText(name)));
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
    // The list counts as such in first place alone; a file opening with another table stays
    // unchecked even if a block of this name comes later.
    if (first && table.compare(QLatin1String(kBlocksTable), Qt::CaseInsensitive) == 0) {
        m_checked = true;
        m_in = In::Blocks;
        return {};
    }
    if (!m_checked)
        return {};
    if (m_closed)
        return badLine(lineNo, QStringLiteral("在备份的记录之后"));
    // Blocks are read in list order, so the number already read is also the index of the one
    // expected now.
    const qsizetype next = m_read.size();
    if (table.compare(QLatin1String(kCheckTable), Qt::CaseInsensitive) == 0) {
        m_in = In::Check;
        return next < m_listed.size() ? Incomplete() + QStringLiteral("缺少表【%1】的数据").arg(m_listed.at(next)) : QString();
    }
    if (next < m_listed.size() && table.compare(m_listed.at(next), Qt::CaseInsensitive) == 0) {
        m_read.append({m_listed.at(next), 0, 0, 0});
        m_in = In::Table;
        return {};
    }
    // A table found further on in the list means the expected one was left out. With a, b, c
    // listed and a read, a header for c reports b as missing.
    for (qsizetype i = next; i < m_listed.size(); ++i)
        if (table.compare(m_listed.at(i), Qt::CaseInsensitive) == 0)
            return Incomplete() + QStringLiteral("缺少表【%1】的数据").arg(m_listed.at(next));
    return badLine(lineNo, QStringLiteral("的表【%1】不在备份开头所列的表中").arg(ShownStoredText(table)));
}

// A row of the closing record: compared at once with the block it stands for.
QString Contents::record(const QList<QByteArray> &values, qint64 lineNo)
{
    const QString bad = badLine(lineNo, QStringLiteral("不是正确的备份记录"));
    qint64 rows = 0;
    quint32 crc = 0;
    // Nothing may follow the "whole" row, so a further row is refused whatever it says.
    if (m_wholeRead || values.size() != 4 || !recordNumber(values.at(2), &rows) || !recordCrc(values.at(3), &crc))
        return bad;
    QString name;
    if (!Utf8Text(values.at(1), &name))
        return bad;
    if (values.at(0) == "whole") {
        qint64 blocks = 0;
        if (!recordNumber(values.at(1), &blocks))
            return bad;
        // Fewer blocks compared than read means the record lost rows, reported as an incomplete
        // file; a wrong block count is a malformed record.
        if (blocks != m_listed.size() || m_compared != m_read.size())
            return m_compared < m_read.size() ? Incomplete() + QStringLiteral("文件的记录不全") : bad;
        if (rows != m_rows || crc != m_whole)
            return Incomplete() + QStringLiteral("文件的内容与备份时不符");
        m_wholeRead = true;
        return {};
    }
    if (values.at(0) != "block" || m_compared >= m_read.size())
        return bad;
    // The record has no block numbers: its rows are matched by position, and the name then
    // confirms the match.
    const Block &b = m_read.at(m_compared++);
    if (name.compare(b.name, Qt::CaseInsensitive) != 0)
        return bad;
    // The row count is compared before the sum, since lost rows would change both and the count
    // tells the user more.
    if (rows != b.rows)
        return Incomplete() + QStringLiteral("表【%1】备份时有 %2 行，文件中有 %3 行").arg(b.name).arg(rows).arg(b.rows);
    if (crc != b.crc)
        return Incomplete() + QStringLiteral("表【%1】的数据与备份时不符").arg(b.name);
    return {};
}

// A file without the list passes; TextStructure::Finish still judges its ending.
QString Contents::Finish() const { return m_checked && !m_closed ? Incomplete() : QString(); }

Kind KindOfColumn(const QString &type, bool server) { return StoredKindOfColumn(type, server); }

bool Utf8Text(const QByteArray &bytes, QString *text) { return Utf8TextExact(bytes, text); }

QString CheckField(Kind kind, const QByteArray &bytes, bool server, QVariant *value)
{
    return ColumnTextRefusal(kind, bytes, server, value);
}

QString CheckValue(Kind kind, const QVariant &in, bool badText, bool server, QVariant *value)
{
    // The flag is tested first because the type rules get the value already decoded, not the bytes
    // that were invalid.
    if (badText)
        return QStringLiteral("不是有效的 UTF-8 文字");
    return ColumnValueRefusal(kind, in, server, value);
}

QString ValuePlace(const QString &table, qint64 row, const QString &column, const QString &key, const QString &keyValue)
{
    // The record by its key where it has one (shown as the user would find it), else by its
    // place among the table's rows: never a line of the file, which no one looks at.
    if (!key.isEmpty() && key.compare(column, Qt::CaseInsensitive) != 0)
        return QStringLiteral("备份文件中表【%1】中 %2 为 %3 的行的【%4】列：").arg(table, key, ShownStoredText(keyValue), column);
    return QStringLiteral("备份文件中表【%1】第 %2 行的【%3】列：").arg(table).arg(row).arg(column);
}
} // namespace BackupCheck
