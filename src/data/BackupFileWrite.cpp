// Writing backups: the rows of every table as COPY text in gzip members (Write), or a local
// file's pages as they stand (WriteImage); see BackupFile.h.
#include "BackupFile.h"

#include "BackupCheck.h"
#include "BackupFilePrivate.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Gzip.h"
#include "SqlDialect.h"
#include "mdlFile.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <limits>
#include <mutex>
#include <thread>

#include <unistd.h>

namespace BackupFile
{
namespace Shared
{
namespace
{
QString owner() { return QStringLiteral("mdlSystem"); }
} // namespace

void logRaw(const QString &where, const QString &raw) { WriteErrLog(owner(), QStringLiteral("BackupFile"), where, raw); }

QString quoted(const QString &name) { return SqlIdent(name); }

QByteArray crcText(quint32 crc) { return QByteArray::number(crc, 16).rightJustified(8, '0'); }

QByteArray recordText(const QString &name)
{
    QByteArray out;
    for (const char c : name.toUtf8()) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
    return out;
}

QString blobNotText(const QByteArray &bytes)
{
    return QStringLiteral("【\\x%1%2】是二进制数据，不是文字")
        .arg(QString::fromLatin1(bytes.left(32).toHex()), bytes.size() > 32 ? QStringLiteral("…") : QString());
}

// The tables of the database db is connected to, in name order.
QStringList tablesOf(DbAdo &db, QString *error)
{
    QSqlQuery q(db.Database());
    const bool server = db.DbKind() == DbAdo::KindServer;
    const QString sql = server ? QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = "
                                                "'public' AND table_type = 'BASE TABLE' ORDER BY 1")
                               : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                                "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY 1");
    QStringList names;
    if (!q.exec(sql)) {
        *error = q.lastError().text();
        return names;
    }
    while (q.next()) {
        const QString n = q.value(0).toString();
        if (n.compare(QLatin1String("DbAdo_Pwd"), Qt::CaseInsensitive) != 0)  // the file's password, not data
            names << n;
    }
    return names;
}

// What a page image says of itself at its end (an empty member's comment): its size and the
// CRC-32 of its bytes.
QByteArray imageRecord(quint64 size, quint32 crc)
{
    return kImageRecord + "size=" + QByteArray::number(size) + " crc32=" + crcText(crc);
}
} // namespace Shared

namespace
{
using namespace Shared;

// What Write puts first and last (BackupCheck reads them).
const QByteArray kSignature = "-- spadesk data backup 1";
const QByteArray kEnd = "-- end of backup";
// zlib's level for backups: its fastest. A backup is made before every upgrade, while the
// user waits; on the rows of a set (many alike values) the fastest level takes less than half
// the time of zlib's default and its file is about a tenth larger.
constexpr int kLevel = 1;

QByteArray packMember(const QByteArray &data) { return Gzip::Member(data, kLevel); }

// What the records of a file say of a piece of its text: its lines, the CRC-32 and size of
// its bytes. A piece packed on a helper thread travels to the writer with it in front.
struct Counted {
    qint64 rows = 0;
    qint64 size = 0;
    quint32 crc = 0;
};
QByteArray packCounted(const QByteArray &lines)
{
    const Counted c{lines.count('\n'), lines.size(), Gzip::Crc32(0, lines.constData(), lines.size())};
    return QByteArray(reinterpret_cast<const char *>(&c), sizeof c) + packMember(lines);
}
Counted counted(const QByteArray &packed)
{
    Counted c;
    std::memcpy(&c, packed.constData(), sizeof c);
    return c;
}

// Why a write failed, in the user's words, from the system's error number.
QString writeCause(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("磁盘空间不足");
    case EFBIG: return QStringLiteral("文件超过了文件系统或系统设置允许的大小");
    case EACCES:
    case EPERM:
    case EROFS: return QStringLiteral("没有写入的权限");
    case EIO: return QStringLiteral("磁盘读写出错");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// The file a backup is written to, a megabyte at a time: gzip members as they are made. The
// bytes go to the file's descriptor directly, so that a write the system cuts short is tried
// again and the error of the one it refuses says why (disk full, file too large).
class PackedOut
{
  public:
    explicit PackedOut(const QString &path, Written *written = nullptr) : m_file(path), m_written(written)
    {
        if (m_written)
            *m_written = {};
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            m_cause = writeCause(errno);
    }
    bool IsOpen() const { return m_file.isOpen(); }
    bool Add(const QByteArray &packed)
    {
        m_buf += packed;
        return m_buf.size() < (1 << 20) || Flush();
    }
    // Writes out what is held.
    bool Flush()
    {
        const char *at = m_buf.constData();
        qint64 left = m_buf.size();
        while (left > 0 && m_cause.isEmpty()) {
            const ssize_t n = ::write(m_file.handle(), at, size_t(left));
            if (n > 0) {
                if (m_written) { // what the proof of the file compares it with
                    m_written->size += n;
                    m_written->crc = Gzip::Crc32(m_written->crc, at, n);
                }
                at += n;
                left -= n;
            } else if (n < 0 && errno != EINTR) {
                m_cause = writeCause(errno);
            } else if (n == 0) {
                m_cause = writeCause(EIO);
            }
        }
        m_buf.clear();
        return m_cause.isEmpty();
    }
    QString Failure() const
    {
        return QStringLiteral("不能写入文件【%1】").arg(m_file.fileName()) +
               (m_cause.isEmpty() ? QString() : QStringLiteral("：") + m_cause);
    }

  private:
    QFile m_file;
    Written *m_written;
    QByteArray m_buf;
    QString m_cause;
};

// Which rows of a server's column may hold a value the engine keeps but a restore refuses
// (BackupCheck): a number's NaN and infinities, a date past the years a date column keeps (its
// dates are written as the driver reads them, to the second, an infinite one as none). Empty for
// a column of another kind. (A local file's values are judged with its whole numbers,
// DbAdo::RangeRefusal.)
QString suspectTest(const Column &column)
{
    const QString c = quoted(column.name);
    using BackupCheck::Kind;
    // Plain comparisons, which the engine makes without a function call or a conversion per
    // value: the test reads the whole table before every backup. The server sorts NaN above
    // every number, Infinity included, in double precision and numeric columns alike.
    if (column.kind == Kind::Number || column.kind == Kind::Decimal)
        return QStringLiteral("(%1 >= 'Infinity' OR %1 <= '-Infinity')").arg(c);
    if (column.kind == Kind::Date)
        return QStringLiteral("(%1 > '9999-12-31 23:59:59' AND %1 <> 'infinity')").arg(c);
    return QString();
}

// One of `of` equal parts of every table's rows by their local row number, read on a
// connection of its own: the test below reads the whole table, most of a local backup's time.
struct Span
{
    int at = 0;
    int of = 1;
};

// Span's rows of table by their local row number, as {from, before} with -1 where there is no
// bound; false when the span holds nothing of it (a table without row numbers is read whole in
// the first span).
bool spanBounds(DbAdo &db, const QString &table, Span span, std::pair<qint64, qint64> *rows)
{
    *rows = {-1, -1};
    if (span.of <= 1)
        return true;
    QSqlQuery q(db.Database());
    if (!q.exec(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoted(table))) || !q.next())
        return span.at == 0;
    const qint64 step = qMax<qint64>(1, q.value(0).toLongLong() / span.of + 1);
    *rows = {span.at == 0 ? -1 : span.at * step, span.at == span.of - 1 ? -1 : (span.at + 1) * step};
    return true;
}

// The first value of a server's table its restore would refuse, as the place (table, the row's
// ID, column) and what is wrong; empty when there is none. False when it cannot be read.
bool refusedValue(DbAdo &db, const Table &table, QString *refusal)
{
    QList<const Column *> columns;
    QStringList shown, tests;
    for (const Column &c : table.columns) {
        const QString test = suspectTest(c);
        if (test.isEmpty())
            continue;
        columns << &c;
        shown << quoted(c.name) + QStringLiteral("::text");
        tests << test;
    }
    if (tests.isEmpty())
        return true;
    const auto id = table.columns.constFind(QStringLiteral("id"));
    const Column *key = id == table.columns.constEnd() ? nullptr : &*id;
    QSqlQuery q(db.Database());
    if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 LIMIT 1")
                    .arg(key ? quoted(key->name) : QStringLiteral("NULL"), shown.join(QStringLiteral(", ")),
                         quoted(table.name), tests.join(QStringLiteral(" OR "))))) {
        logRaw(table.name, q.lastError().text());
        return false;
    }
    if (!q.next())
        return true;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant v = q.value(int(i) + 1);
        if (v.isNull())
            continue;
        QVariant loaded;
        const QString why = BackupCheck::CheckField(columns.at(i)->kind, v.toString().toUtf8(), true, &loaded);
        if (!why.isEmpty()) {
            *refusal = DbFieldPlace(table.name, key ? key->name : QString(), q.value(0), columns.at(i)->name) +
                       QStringLiteral("：") + why;
            return true;
        }
    }
    return true;
}

// The first of tables whose values a scan below finds refused: its place in tables
// (tables.size() when none) and what the user is told.
struct Found
{
    qsizetype at;
    QString why;
};

// The values of a local file its restore would refuse, in span's rows: its whole numbers out
// of the server's ranges, and every value its tests take in (a number column's infinity, text
// or blob, a text column's blob or text of bytes no restore takes back, a binary column's number
// or text, a date column's non-date; DbAdo::RangeRefusal).
Found outOfRange(DbAdo &db, const QStringList &tables, Span span = {})
{
    for (qsizetype i = 0; i < tables.size(); ++i) {
        QString refusal;
        std::pair<qint64, qint64> rows;
        if (!spanBounds(db, tables.at(i), span, &rows))
            continue;
        if (!db.RangeRefusal(tables.at(i), &refusal, rows)) {
            logRaw(tables.at(i), db.LastError());
            return {i, QStringLiteral("不能读取表【%1】（详见错误日志）").arg(tables.at(i))};
        }
        if (!refusal.isEmpty())
            return {i, refusal + QStringLiteral("。这个值是早期版本存入的，备份恢复时不能存入，所以没有备份。"
                                                "请把它改为能保存的值（或删除这一行）后再备份！")};
    }
    return {tables.size(), QString()};
}

// The server's numbers that are not finite and dates past the years a date column keeps.
Found notANumber(DbAdo &db, const QStringList &tables)
{
    QString err;
    const QHash<QString, Table> known = knownTables(db, &err);
    if (!err.isEmpty()) {
        logRaw(db.DatabaseName(), err);
        return {0, QStringLiteral("不能读取数据库的表（详见错误日志）")};
    }
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const auto t = known.constFind(tables.at(i).toLower());
        if (t == known.constEnd())
            continue;
        QString refusal;
        if (!refusedValue(db, *t, &refusal))
            return {i, QStringLiteral("不能读取表【%1】（详见错误日志）").arg(tables.at(i))};
        if (!refusal.isEmpty())
            return {i, refusal + QStringLiteral("。这个值备份恢复时不能存入，所以没有备份。"
                                                "请改正这个值（或删除这一行）后再备份！")};
    }
    return {tables.size(), QString()};
}

// The first value of db's tables its restore would refuse (one an earlier release, or another
// program, stored), as what the user is told: a backup holding it could not be restored, so
// none is written. Empty when there is none.
QString unrestorable(DbAdo &db, const QStringList &tables)
{
    return (db.DbKind() == DbAdo::KindServer ? notANumber(db, tables) : outOfRange(db, tables)).why;
}

// The same for a file whose rows or pages are written meanwhile on db, read on connections of
// their own that see what db's transaction does: a local file's in spans side by side (its
// writer waits for every reader's lock); a server's on one connection in the snapshot db's read
// transaction exported (snapshot), or, when that connection cannot take it, on db once the
// writing is done (Checked).
class UnrestorableBeside
{
  public:
    UnrestorableBeside(const DbAdo &db, const QStringList &tables, const QString &snapshot = QString())
    {
        const int cores = int(std::thread::hardware_concurrency());
        const int spans = snapshot.isEmpty() ? qBound(1, cores - 1, 4) : 1;
        m_found.resize(size_t(spans), Found{0, QString()});
        const auto scan = [this, kind = db.DbKind(), source = db.DataSource(), name = db.DatabaseName(),
                           user = db.LoginUser(), password = db.Password(), tables, snapshot,
                           spans](int which, Found *found) {
            DbAdo own;
            own.SetDbKind(kind);
            own.SetDataSource(source);
            own.SetDatabaseName(name);
            own.SetLoginUser(user);
            own.SetPassword(password);
            if (!own.OpenConnection() && !snapshot.isEmpty()) {
                m_unchecked = true;
                return;
            }
            if (!own.IsOpen()) {
                logRaw(name, own.LastError());
                *found = {0, QStringLiteral("不能读取数据库的表（详见错误日志）")};
                return;
            }
            if (snapshot.isEmpty()) {
                *found = outOfRange(own, tables, Span{which, spans});
            } else if (QSqlQuery q(own.Database());
                       q.exec(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"))
                       && q.exec(QStringLiteral("SET TRANSACTION SNAPSHOT ") + SqlText(snapshot))) {
                *found = notANumber(own, tables);
                q.exec(QStringLiteral("ROLLBACK"));
            } else {
                m_unchecked = true;
            }
            own.CloseConnection();
        };
        for (int i = 0; i < spans; ++i)
            m_threads.emplace_back(scan, i, &m_found[size_t(i)]);
    }
    ~UnrestorableBeside() { Wait(); }
    UnrestorableBeside(const UnrestorableBeside &) = delete;
    UnrestorableBeside &operator=(const UnrestorableBeside &) = delete;
    // Whether the values were read (a server's connection took the snapshot); after Wait.
    bool Checked() const { return !m_unchecked; }
    QString Wait()
    {
        for (std::thread &t : m_threads)
            if (t.joinable())
                t.join();
        // The earliest table's finding; in one table the first span's.
        Found found{std::numeric_limits<qsizetype>::max(), QString()};
        for (const Found &f : m_found)
            if (!f.why.isEmpty() && f.at < found.at)
                found = f;
        return found.why;
    }

  private:
    std::atomic<bool> m_unchecked{false};
    std::vector<Found> m_found;
    std::vector<std::thread> m_threads;
};

// Whether other connections to db's local file read what its read transaction (one that has
// read and written nothing) reads: with a rollback journal a writer waits for every reader's
// lock; in WAL mode each reads a snapshot of its own.
bool sharesSnapshot(DbAdo &db, bool snapshot)
{
    if (!snapshot || db.DbKind() == DbAdo::KindServer)
        return false;
    QSqlQuery q(db.Database());
    return q.exec(QStringLiteral("PRAGMA main.journal_mode")) && q.next() &&
           q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0;
}

// The snapshot of a server's read transaction (a backup's, in repeatable read) that other
// connections may take; empty where there is none.
QString exportedSnapshot(DbAdo &db, bool snapshot)
{
    if (!snapshot || db.DbKind() != DbAdo::KindServer)
        return QString();
    QSqlQuery q(db.Database());
    return q.exec(QStringLiteral("SELECT CASE WHEN current_setting('transaction_isolation') = 'repeatable read' "
                                 "THEN pg_export_snapshot() END"))
                   && q.next()
               ? q.value(0).toString()
               : QString();
}

QString writeBlocks(DbAdo &db, const QString &path, const QStringList &tables, Written *wrote, const Owned &owned);

// Writes every table of db to path; with checked, a value its restore would refuse refuses
// the backup, naming it. In db's read transaction (snapshot) the check reads beside the
// writing, on connections of their own, and a value it finds refuses the file written
// (removed); elsewhere it reads first, on db. snapshot: db reads in a read transaction that
// has read and written nothing.
QString writeRows(DbAdo &db, const QString &path, bool checked, Written *wrote, bool snapshot = false)
{
    QString err;
    const QStringList tables = tablesOf(db, &err);
    if (!err.isEmpty()) {
        logRaw(path, err);
        return QStringLiteral("不能读取数据库的表（详见错误日志）");
    }
    // The owner's own tables and columns are described for the restore to make them again.
    Owned owned;
    if (!describeOwned(db, &owned, &err))
        return err;
    if (!checked)
        return writeBlocks(db, path, tables, wrote, owned);
    const QString exported = exportedSnapshot(db, snapshot);
    if (exported.isEmpty() && !sharesSnapshot(db, snapshot))
        return (err = unrestorable(db, tables)).isEmpty() ? writeBlocks(db, path, tables, wrote, owned) : err;
    UnrestorableBeside checks(db, tables, exported);
    err = writeBlocks(db, path, tables, wrote, owned);
    // What the check found tells more than a write that failed meanwhile.
    QString found = checks.Wait();
    if (!checks.Checked())
        found = unrestorable(db, tables);
    if (found.isEmpty())
        return err;
    QFile::remove(path);
    return found;
}

// The blocks of every table of tables of db, written to path; the description of the owner's
// own tables and columns first, where the set has any.
QString writeBlocks(DbAdo &db, const QString &path, const QStringList &tables, Written *wrote, const Owned &owned)
{
    PackedOut out(path, wrote);
    if (!out.IsOpen())
        return out.Failure();
    // The file is one gzip stream in members: the rows of a table come compressed from the
    // threads that read them, the few lines around them are compressed here.
    QByteArray plain = kSignature + '\n';
    const auto flush = [&](bool always) {
        if (!plain.isEmpty() && !out.Add(Gzip::Member(plain, kLevel)))
            return false;
        plain.clear();
        return !always || out.Flush();
    };
    // What the file says it holds (BackupCheck::Contents): the blocks listed first, each
    // one's rows counted and summed as they go out, the whole summed line by line.
    quint32 whole = 0;
    const auto line = [&](const QByteArray &text) {
        plain += text + '\n';
        whole = Gzip::Crc32(Gzip::Crc32(whole, text.constData(), text.size()), "\n", 1);
    };
    const bool describes = !owned.IsEmpty();
    line(QByteArray("COPY \"") + BackupCheck::kBlocksTable + "\" (\"block\", \"name\") FROM stdin;");
    if (describes)
        line(QByteArray("1\t") + kOwnedTable);
    for (qsizetype i = 0; i < tables.size(); ++i)
        line(QByteArray::number(i + 1 + (describes ? 1 : 0)) + '\t' + recordText(tables.at(i)));
    line("\\.");
    plain += '\n';
    QByteArray check = QByteArray("COPY \"") + BackupCheck::kCheckTable + "\" (\"record\", \"name\", \"rows\", \"crc32\") FROM stdin;\n";
    qint64 allRows = 0;
    if (describes) {
        QStringList names;
        for (const QString &c : kOwnedColumns)
            names << quoted(c);
        line(QStringLiteral("COPY %1 (%2) FROM stdin;").arg(quoted(QString::fromLatin1(kOwnedTable)), names.join(QStringLiteral(", "))).toUtf8());
        const QList<QByteArray> rows = ownedLines(owned);
        quint32 crc = 0;
        for (const QByteArray &r : rows) {
            line(r);
            crc = Gzip::Crc32(Gzip::Crc32(crc, r.constData(), r.size()), "\n", 1);
        }
        line("\\.");
        plain += '\n';
        allRows += rows.size();
        check += QByteArray("block\t") + kOwnedTable + '\t' + QByteArray::number(rows.size()) + '\t' + crcText(crc) + '\n';
    }
    // Each table's rows come as COPY text from the connection and go to the file as they
    // come, after the block's header (written once the table's columns are known). On the
    // server what each table is was read for all of them at once.
    const auto catalog = db.ReadCopyCatalog(tables);
    for (const QString &table : tables) {
        QStringList columns;
        bool headed = false, written = true;
        qint64 rows = 0;
        quint32 crc = 0;
        const auto head = [&] {
            if (headed)
                return;
            headed = true;
            QStringList names;
            for (const QString &c : std::as_const(columns))
                names << quoted(c);
            line(QStringLiteral("COPY %1 (%2) FROM stdin;").arg(quoted(table), names.join(QStringLiteral(", "))).toUtf8());
        };
        const bool read = db.CopyOut(
            table, &columns,
            [&](const QByteArray &packed) {
                head();
                const Counted c = counted(packed);
                rows += c.rows;
                crc = Gzip::Crc32Combine(crc, c.crc, c.size);
                whole = Gzip::Crc32Combine(whole, c.crc, c.size);
                written = flush(false) && out.Add(packed.mid(sizeof(Counted)));
                return written;
            },
            packCounted, catalog.get());
        if (!written)
            return out.Failure();
        if (!read) {
            logRaw(table, db.LastError());
            return QStringLiteral("不能读取表【%1】（详见错误日志）").arg(table);
        }
        head();
        line("\\.");
        plain += '\n';
        allRows += rows;
        check += "block\t" + recordText(table) + '\t' + QByteArray::number(rows) + '\t' + crcText(crc) + '\n';
    }
    plain += check + "whole\t" + QByteArray::number(tables.size() + (describes ? 1 : 0)) + '\t' + QByteArray::number(allRows) + '\t' +
             crcText(whole) + "\n\\.\n\n";
    plain += kEnd + '\n';
    if (!flush(true))
        return out.Failure();
    return QString();
}

} // namespace

namespace
{
std::mutex g_startLock;
std::function<void()> g_start;

void started()
{
    const std::lock_guard<std::mutex> lock(g_startLock);
    if (g_start)
        g_start();
}
} // namespace

void SetStartHook(std::function<void()> hook)
{
    const std::lock_guard<std::mutex> lock(g_startLock);
    g_start = std::move(hook);
}

QString Write(DbAdo &db, const QString &path, Written *wrote, bool snapshot)
{
    started();
    return writeRows(db, path, true, wrote, snapshot);
}

QString WriteImage(DbAdo &db, const QString &path, Written *wrote)
{
    started();
    // A file in WAL mode keeps committed pages outside the file, and every other connection
    // reads a moment of its own: its rows are written, checked first on db, in the moment its
    // read transaction holds.
    if (!sharesSnapshot(db, true))
        return writeRows(db, path, true, wrote);
    {
        // A set with tables or columns of the owner's own is written as its rows, with their
        // description: a restore takes an image's tables of the program's only.
        Owned owned;
        QString err;
        if (!describeOwned(db, &owned, &err))
            return err;
        if (!owned.IsEmpty())
            return writeRows(db, path, true, wrote, true);
    }
    {
        // The image is restored as any backup is: its values are checked first.
        QString err;
        const QStringList tables = tablesOf(db, &err);
        if (!err.isEmpty()) {
            logRaw(path, err);
            return QStringLiteral("不能读取数据库的表（详见错误日志）");
        }
        UnrestorableBeside checks(db, tables);
        PackedOut out(path, wrote);
        if (!out.IsOpen()) {
            checks.Wait();
            return out.Failure();
        }
        // The proof's check of the pages reads the snapshot the copy reads: it runs beside.
        if (wrote)
            wrote->pages = StartPagesCheck(db);
        bool written = true;
        quint64 size = 0;
        quint32 crc = 0;
        const bool read = db.CopyImage(
            [&](const QByteArray &packed) {
                const Counted c = counted(packed);
                crc = Gzip::Crc32Combine(crc, c.crc, c.size);
                size += quint64(c.size);
                return written = out.Add(packed.mid(sizeof(Counted)));
            },
            packCounted);
        if (!(err = checks.Wait()).isEmpty())
            return err;
        if (!written)
            return out.Failure();
        // The image ends with what it holds, in a member that holds nothing.
        if (read)
            return out.Add(Gzip::CommentMember(imageRecord(size, crc))) && out.Flush() ? QString() : out.Failure();
    }
    // Pages that could not be read so: the rows, whose values the checks beside have judged.
    logRaw(path, db.LastError());
    return writeRows(db, path, false, wrote);
}
} // namespace BackupFile
