#include "BackupFile.h"

#include "BackupCheck.h"
#include "BackupFileLoader.h"
#include "BackupFilePrivate.h"
#include "DbAdo.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <cctype>
#include <memory>
#include <thread>

namespace BackupFile
{
namespace
{
using namespace Shared;

// The longest header of a block of rows read (a table of the program's has a few hundred
// columns at most).
const qsizetype kMaxHeader = 64 * 1024;

// ---------------------------------------------------------------------------------------
// Text files: COPY blocks

// Undoes the escapes of a value of a COPY text block.
QByteArray unescape(const QByteArray &field)
{
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field.at(i);
        if (c != '\\' || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const char n = field.at(++i);
        switch (n) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'v': out += '\v'; break;
        case 'x': {
            int v = 0, digits = 0;
            while (digits < 2 && i + 1 < field.size() && std::isxdigit(static_cast<unsigned char>(field.at(i + 1)))) {
                v = v * 16 + QByteArray(1, field.at(++i)).toInt(nullptr, 16);
                ++digits;
            }
            if (digits == 0)
                out += 'x';
            else
                out += char(v);
            break;
        }
        default:
            if (n >= '0' && n <= '7') {
                int v = n - '0';
                for (int k = 0; k < 2 && i + 1 < field.size() && field.at(i + 1) >= '0' && field.at(i + 1) <= '7'; ++k)
                    v = v * 8 + (field.at(++i) - '0');
                out += char(v & 0xff);
            } else {
                out += n;
            }
        }
    }
    return out;
}

// The name of a COPY header, unquoted ("x" keeps its case, x is folded as the server folds).
QString identName(const QString &raw)
{
    const QString s = raw.trimmed();
    if (s.size() >= 2 && s.startsWith(QLatin1Char('"')) && s.endsWith(QLatin1Char('"')))
        return s.mid(1, s.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return s.toLower();
}

// The header of a block of rows: COPY [public.]table (columns) FROM stdin;
bool copyHeader(const QString &line, QString *table, QStringList *columns)
{
    static const QString ident = QStringLiteral("(?:\"(?:[^\"]|\"\")+\"|[A-Za-z_][A-Za-z0-9_$]*)");
    static const QRegularExpression head(
        QStringLiteral("\\ACOPY\\s+(?:(?:public|\"public\")\\.)?(%1)\\s*\\(((?:\\s*%1\\s*,)*\\s*%1\\s*)\\)\\s+FROM\\s+"
                       "stdin\\s*;\\s*\\z")
            .arg(ident),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression column(ident);
    const QRegularExpressionMatch m = head.match(line);
    if (!m.hasMatch())
        return false;
    *table = identName(m.captured(1));
    columns->clear();
    for (auto it = column.globalMatch(m.captured(2)); it.hasNext();)
        *columns << identName(it.next().captured(0));
    return true;
}

// The lines of a stream, read from it a piece at a time.
class LineReader
{
  public:
    explicit LineReader(QIODevice &in) : m_in(in) {}
    // The next line into line, without its line feed (*ended: it had one); false when it is
    // longer than max, before more of it is held. Empty and not ended: the stream ended.
    bool Next(QByteArray &line, qint64 max, bool *ended)
    {
        line.resize(0);
        *ended = false;
        for (;;) {
            if (m_at == m_buf.size() && !fill())
                return true;
            const char *from = m_buf.constData() + m_at;
            const qsizetype left = m_buf.size() - m_at;
            const auto *feed = static_cast<const char *>(std::memchr(from, '\n', size_t(left)));
            const qsizetype take = feed ? feed - from : left;
            if (line.size() + take > max + 1)
                return false;
            line.append(from, take);
            m_at += take + (feed ? 1 : 0);
            if (feed) {
                *ended = true;
                return line.size() - (line.endsWith('\r') ? 1 : 0) <= max;
            }
        }
    }

  private:
    bool fill()
    {
        m_buf.resize(1 << 20);
        const qint64 n = m_in.read(m_buf.data(), m_buf.size());
        m_buf.resize(n > 0 ? qsizetype(n) : 0);
        m_at = 0;
        return n > 0;
    }
    QIODevice &m_in;
    QByteArray m_buf;
    qsizetype m_at = 0;
};

// Reads a text backup of format (this version's, or a plain dump) whole, checking its
// structure as it goes (BackupCheck::TextStructure): its blocks of rows go to the loader, the
// rest is passed over unread; nothing of a file is ever run.
QString readText(QIODevice &in, BackupCheck::Format format, Loader &loader, bool *sawBlock, QStringList *listed)
{
    // Lines are taken a piece of the stream at a time, not through the device's line reading,
    // which copies each line twice more (the reading of a whole backup to prove it is most of
    // its cost).
    LineReader lines(in);
    BackupCheck::TextStructure structure(format);
    BackupCheck::Contents contents;
    const bool ours = format == BackupCheck::Format::Ours;
    qint64 lineNo = 0;
    QString err;
    QByteArray line;
    for (;;) {
        ++lineNo;
        bool ended = false;
        if (!lines.Next(line, kMaxLine, &ended))
            return QStringLiteral("备份文件无法读取：第 %1 行过长").arg(lineNo);
        if (line.isEmpty() && !ended)
            break; // the stream ended (a packed one may not know before)
        if (!ended && !BackupCheck::ReadWhole(in))
            return BackupCheck::Incomplete(); // the last line, cut off where the stream broke
        if (line.endsWith('\r'))
            line.chop(1);
        const auto kind = structure.Next(line, lineNo, &err);
        if (!err.isEmpty())
            return err;
        if (kind == BackupCheck::TextStructure::Line::Row) {
            if (ours && !(err = contents.Next(kind, line, lineNo, QString())).isEmpty())
                return err;
            // The width is counted before the line is taken apart.
            if (!loader.Width(line.count('\t') + 1))
                return QString();
            if (loader.WidthsOnly())
                continue;
            QVariantList values;
            for (const QByteArray &field : line.split('\t'))
                values << (field == "\\N" ? QVariant() : QVariant(unescape(field)));
            if (!loader.Row(values, lineNo))
                return QString(); // the loader said why
            continue;
        }
        if (kind != BackupCheck::TextStructure::Line::Header) {
            if (ours && !(err = contents.Next(kind, line, lineNo, QString())).isEmpty())
                return err;
            continue;
        }
        QString table;
        QStringList columns;
        if (line.size() > kMaxHeader || !copyHeader(QString::fromUtf8(line), &table, &columns)) {
            if (ours)
                return QStringLiteral("备份文件格式不正确：第 %1 行不是表的数据头，不能恢复").arg(lineNo);
            structure.NotAHeader(); // a statement of a dump that starts with the word
            continue;
        }
        if (ours && !(err = contents.Next(kind, line, lineNo, table)).isEmpty())
            return err;
        *sawBlock = true;
        if (!loader.Begin(table, columns))
            return QString();
    }
    if (!BackupCheck::ReadWhole(in))
        return BackupCheck::Incomplete();
    err = structure.Finish();
    if (err.isEmpty())
        err = contents.Finish();
    if (err.isEmpty() && contents.Lists())
        *listed = contents.Listed();
    return err;
}

// ---------------------------------------------------------------------------------------
// The tables a backup lists

// The sources a database records it was built or last upgraded from, by database key (lower
// case); empty where it keeps no such record.
QHash<QString, QStringList> sourceRecords(DbAdo &db)
{
    QHash<QString, QStringList> out;
    QSqlQuery q(db.Database());
    if (q.exec(QStringLiteral("SELECT dbkey, sourcehash FROM sys_upgrade")))
        while (q.next())
            out[q.value(0).toString().toLower()] << q.value(1).toString();
    return out;
}

// A backup of this version lists every table of its set: one of a set that records this
// version's sources (as the target, just built, records them) lists every table the target
// has, and lacking one it is no file this version writes: the first missing is named. A set of
// an earlier version, backed up before its upgrade, had fewer tables: those it lacks stay
// empty, and the restored set, recording the earlier sources, is upgraded when next opened.
QString missingTable(DbAdo &target, const QHash<QString, Table> &known, const QStringList &listed,
                     const QHash<QString, QStringList> &builtWith, const Loaded &loaded)
{
    const QString records = QStringLiteral("sys_upgrade");
    if (builtWith.isEmpty() || !known.contains(records) || !loaded.tables.contains(records))
        return QString();
    const QHash<QString, QStringList> recorded = sourceRecords(target);
    for (auto it = builtWith.constBegin(); it != builtWith.constEnd(); ++it)
        if (recorded.value(it.key()) != it.value())
            return QString();
    QSet<QString> names;
    for (const QString &t : listed)
        names.insert(t.toLower());
    QStringList tables = known.keys();
    tables.sort();
    for (const QString &t : std::as_const(tables))
        if (!names.contains(t))
            return QStringLiteral("备份文件格式不正确：备份开头所列的表中缺少表【%1】，不能恢复").arg(known.value(t).name);
    return QString();
}

// A custom-format dump of an earlier version, as the plain text of its data (made without
// a server; nothing of it runs). Empty text on success.
QString customToText(const QString &file, const QString &text)
{
    const QString tool = PgToolPath(QStringLiteral("pg_restore"));
    if (tool.isEmpty())
        return QStringLiteral("找不到数据库程序 pg_restore");
    QProcess p;
    p.start(tool, {QStringLiteral("--data-only"), QStringLiteral("-f"), text, file});
    if (!p.waitForStarted(30000))
        return QStringLiteral("不能启动 pg_restore");
    if (!p.waitForFinished(600 * 1000)) {
        p.kill();
        p.waitForFinished(5000);
        return QStringLiteral("pg_restore 超时");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        logRaw(file, QString::fromUtf8(p.readAllStandardError()));
        return QStringLiteral("备份文件无法读取：文件已损坏");
    }
    return QString();
}
} // namespace

namespace
{
// Reads file whole as Load does; with load false nothing is written to target (whose tables
// and engine the values are checked for).
Loaded read(const QString &file, DbAdo &target, const QString &work, bool load)
{
    Loaded out;
    // What the file is, by its structure (BackupCheck): nothing is read into the target
    // from a file that is none of the known formats.
    BackupCheck::Source source = BackupCheck::Open(file);
    if (!source.in || source.format == BackupCheck::Format::Unknown) {
        out.error = source.error;
        return out;
    }
    QString err;
    const QHash<QString, Table> known = knownTables(target, &err);
    if (!err.isEmpty() || known.isEmpty()) {
        logRaw(target.DatabaseName(), err);
        out.error = QStringLiteral("不能读取新建数据库的表（详见错误日志）");
        return out;
    }
    for (auto it = known.constBegin(); it != known.constEnd(); ++it) {
        out.known.insert(it.key(), it->name);
        for (auto c = it->columns.constBegin(); c != it->columns.constEnd(); ++c)
            out.knownColumns[it.key()].insert(c.key(), c->name);
    }
    // What the target was built from, before the file's records of its own set replace it.
    const QHash<QString, QStringList> builtWith = load && known.contains(QStringLiteral("sys_upgrade"))
                                                       ? sourceRecords(target)
                                                       : QHash<QString, QStringList>();
    if (load && !target.BeginTrans()) {
        logRaw(target.DatabaseName(), target.LastError());
        out.error = QStringLiteral("不能开始恢复（详见错误日志）");
        return out;
    }
    Loader loader(target, known, out, load);
    bool sawBlock = false;
    QStringList listed;
    switch (source.format) {
    case BackupCheck::Format::Sqlite:
        if (source.packed) {
            const QString image = work + QStringLiteral("/image.sqlite");
            err = unpackImage(*source.in, QFileInfo(file).size(), image);
            source.in.reset();
            if (err.isEmpty())
                err = readSqlite(image, known, loader, &sawBlock, &out.foreign);
            QFile::remove(image);
            break;
        }
        source.in.reset();
        err = readSqlite(file, known, loader, &sawBlock, &out.foreign);
        break;
    case BackupCheck::Format::CustomDump: {
        source.in.reset();
        const QString text = work + QStringLiteral("/data.sql");
        err = customToText(file, text);
        if (err.isEmpty()) {
            BackupCheck::Source plain = BackupCheck::Open(text);
            if (!plain.in || plain.format != BackupCheck::Format::PlainDump)
                err = plain.error.isEmpty() ? QStringLiteral("备份文件无法读取：文件已损坏") : plain.error;
            else
                err = readText(*plain.in, plain.format, loader, &sawBlock, &listed);
            plain.in.reset();
            QFile::remove(text);
        }
        break;
    }
    default:
        err = readText(*source.in, source.format, loader, &sawBlock, &listed);
        // A stream broken where the text went wrong is told as such: what was read of it
        // came from a member that fails its check or was cut off.
        if ((!err.isEmpty() || !out.error.isEmpty()) && !BackupCheck::WholeSoFar(*source.in)) {
            err = BackupCheck::Incomplete();
            out.error.clear();
        }
        break;
    }
    // A text without a single block of rows is no backup (a database file without one of
    // the program's tables is told apart by the caller: it is not an account set).
    if (err.isEmpty() && out.error.isEmpty() && !sawBlock && source.format != BackupCheck::Format::Sqlite)
        err = QStringLiteral("备份文件无法读取：文件不是本系统的备份文件");
    if (err.isEmpty() && out.error.isEmpty() && !listed.isEmpty() && load)
        err = missingTable(target, known, listed, builtWith, out);
    if (err.isEmpty() && out.error.isEmpty() && loader.Finish() && load && known.contains(QStringLiteral("sys_upgrade")))
        out.records = sourceRecords(target);
    if (out.error.isEmpty())
        out.error = err;
    if (!load)
        return out;
    if (!out.error.isEmpty()) {
        target.RollbackTrans();
        return out;
    }
    if (!target.CommitTrans()) {
        logRaw(target.DatabaseName(), target.LastError());
        out.error = QStringLiteral("恢复的数据不能写入数据库（详见错误日志）");
    }
    return out;
}
} // namespace

Loaded Load(const QString &file, DbAdo &target, const QString &work) { return read(file, target, work, true); }

QString Check(const QString &file, DbAdo &db, const QString &work) { return read(file, db, work, false).error; }

namespace
{
// The check of the pages of db's local file as its read transaction holds them: a PRAGMA
// quick_check and the values of the columns the check before a backup cannot vouch for, read
// on a connection of its own (known: db's tables).
QString checkPages(DbAdo &db, const QHash<QString, Table> &known)
{
    Loaded out;
    Loader loader(db, known, out, false, true);
    bool sawBlock = false;
    QList<QPair<QString, QString>> foreign;
    const QString err = readSqlite(db.DataSource(), known, loader, &sawBlock, &foreign, true);
    return out.error.isEmpty() ? err : out.error;
}

QString unreadTables(DbAdo &db, const QString &err)
{
    logRaw(db.DatabaseName(), err);
    return QStringLiteral("不能读取数据库的表（详见错误日志）");
}
} // namespace

class PagesCheck
{
  public:
    explicit PagesCheck(DbAdo &db)
    {
        QString err;
        QHash<QString, Table> known = knownTables(db, &err);
        if (!err.isEmpty() || known.isEmpty()) {
            m_error = unreadTables(db, err);
            return;
        }
        m_thread = std::thread([this, &db, known = std::move(known)] { m_error = checkPages(db, known); });
    }
    ~PagesCheck() { Wait(); }
    PagesCheck(const PagesCheck &) = delete;
    PagesCheck &operator=(const PagesCheck &) = delete;
    QString Wait()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_error;
    }

  private:
    QString m_error;
    std::thread m_thread;
};

std::shared_ptr<PagesCheck> StartPagesCheck(DbAdo &db) { return std::make_shared<PagesCheck>(db); }

QString Prove(QIODevice &file, DbAdo &db, const Written *written)
{
    const qint64 packedSize = file.size();
    BackupCheck::Source source = BackupCheck::OpenPacked(file);
    if (!source.in || source.format == BackupCheck::Format::Unknown)
        return source.error;
    QString err;
    const QHash<QString, Table> known = knownTables(db, &err);
    if (!err.isEmpty() || known.isEmpty())
        return unreadTables(db, err);
    Loaded out;
    Loader loader(db, known, out, false, true);
    bool sawBlock = false;
    QStringList listed;
    switch (source.format) {
    case BackupCheck::Format::Sqlite: {
        if (db.DbKind() == DbAdo::KindServer)
            return QStringLiteral("备份文件无法读取：文件已损坏");
        // The stream is inflated and measured beside the check of the snapshot's pages, which
        // the read transaction of db holds as they were copied: no writer commits meanwhile.
        // The writer may have started that check beside its copy of the pages.
        QString measured;
        if (written && written->pages) {
            measured = unpackImage(*source.in, packedSize, QString());
            err = written->pages->Wait();
        } else {
            std::thread inflate([&] { measured = unpackImage(*source.in, packedSize, QString()); });
            err = checkPages(db, known);
            inflate.join();
        }
        return measured.isEmpty() ? err : measured;
    }
    case BackupCheck::Format::Ours:
        err = readText(*source.in, source.format, loader, &sawBlock, &listed);
        if ((!err.isEmpty() || !out.error.isEmpty()) && !BackupCheck::WholeSoFar(*source.in)) {
            err = BackupCheck::Incomplete();
            out.error.clear();
        }
        if (err.isEmpty() && out.error.isEmpty() && !sawBlock)
            err = QStringLiteral("备份文件无法读取：文件不是本系统的备份文件");
        break;
    default: return QStringLiteral("备份文件无法读取：文件不是本系统的备份文件"); // no file this version writes
    }
    return out.error.isEmpty() ? err : out.error;
}
} // namespace BackupFile
