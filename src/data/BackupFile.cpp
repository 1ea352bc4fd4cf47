#include "BackupFile.h"

#include "BackupCheck.h"
#include "BackupFilePrivate.h"
#include "DbAdo.h"
#include "DbErrors.h"
#include "Gzip.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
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
// Loading: the rows of a table block go into the target's table, a batch at a time, by the
// connection's bulk insert (COPY on the server, a prepared insert on a local file) of the
// columns both know.

class Loader
{
  public:
    // With load false the rows are checked as they would be loaded, and nothing is written;
    // with lean too, only the values of the columns not vouched for (Column::vouched).
    Loader(DbAdo &target, QHash<QString, Table> tables, Loaded &out, bool load = true, bool lean = false)
        : m_db(target), m_tables(std::move(tables)), m_out(out), m_load(load), m_lean(lean && !load)
    {
    }

    // Whether no value of the block's rows is read: only their widths count.
    bool WidthsOnly() const { return !m_owning && (m_skip || (m_lean && !m_unvouched)); }

    // A block of rows of table with these columns begins; false with the error set.
    bool Begin(const QString &table, const QStringList &columns)
    {
        if (!flush() || !owned())
            return false;
        m_skip = true;
        m_columns = columns.size();
        if (table.compare(QLatin1String(kOwnedTable), Qt::CaseInsensitive) == 0) {
            // The description of the owner's own tables and columns: read whole, then they
            // are made, before the first block of rows.
            if (columns != kOwnedColumns || m_described) {
                m_out.error = QStringLiteral("备份文件格式不正确：自建的表和列的说明不能读懂，不能恢复");
                return false;
            }
            m_owning = m_described = true;
            return true;
        }
        m_map.clear();
        m_names.clear();
        m_vouched.clear();
        m_unvouched = false;
        const auto t = m_tables.constFind(table.toLower());
        if (t == m_tables.constEnd()) {
            // Not a table of this version: its rows are passed over, and the caller told.
            if (!bookkeeping(table))
                m_out.foreign.append({table, QString()});
            return true;
        }
        m_table = t->name;
        const QString key = table.toLower();
        if (!m_out.tables.contains(key)) {
            m_out.tables.insert(key);
            // A check touches nothing of the connection: it may run on a thread of its own.
            if (m_load) {
                QSqlQuery del(m_db.Database());
                if (!del.exec(QStringLiteral("DELETE FROM ") + quoted(t->name)))
                    return fail(del.lastError().text());
            }
        }
        QSet<QString> seen;
        const auto given = qScopeGuard([&] {
            // A column counts as given when every block of its table gave it.
            const auto had = m_out.columns.constFind(key);
            m_out.columns.insert(key, had == m_out.columns.constEnd() ? seen : QSet<QString>(*had).intersect(seen));
        });
        for (int i = 0; i < columns.size(); ++i) {
            const QString c = columns.at(i).toLower();
            const auto col = t->columns.constFind(c);
            if (col == t->columns.constEnd()) {
                m_out.foreign.append({table, columns.at(i)}); // not a column of this version
                continue;
            }
            if (seen.contains(c)) {
                m_out.error = QStringLiteral("备份文件格式不正确：表【%1】的列【%2】出现两次").arg(m_table, col->name);
                return false;
            }
            seen.insert(c);
            m_map.append({i, col->kind});
            m_names << col->name;
            m_vouched << (m_lean && col->vouched);
            m_unvouched = m_unvouched || !col->vouched;
        }
        m_skip = m_map.isEmpty();
        return true;
    }

    // Whether a row of the block may have this many values; false with the error set.
    bool Width(qsizetype values)
    {
        if (values == m_columns)
            return true;
        m_out.error = QStringLiteral("备份文件格式不正确：表【%1】的一行有 %2 个值，应有 %3 个")
                          .arg(m_table)
                          .arg(values)
                          .arg(m_columns);
        return false;
    }

    // One row of the block, line its line in the file (0: a local file's row); false with the
    // error set. Every value is checked as the server checks it for its column: those of a
    // text block are its bytes (escapes undone), those of a local file as typed.
    bool Row(const QVariantList &values, qint64 line = 0)
    {
        if (!Width(values.size()))
            return false;
        if (m_owning) {
            QStringList row;
            for (const QVariant &v : values)
                row << QString::fromUtf8(v.toByteArray());
            m_ownedRows << row;
            return true;
        }
        if (m_skip)
            return true;
        const bool server = m_db.DbKind() == DbAdo::KindServer;
        const qint64 rowNo = ++m_out.rows[m_table.toLower()];
        QVariantList row;
        row.reserve(m_map.size());
        for (qsizetype c = 0; c < m_map.size(); ++c) {
            if (m_vouched.at(c))
                continue;
            const auto &[index, kind] = m_map.at(c);
            const QVariant &in = values.at(index);
            QVariant v;
            const QString why = !in.isValid() ? QString() : check(kind, in, line > 0, server, &v);
            if (!why.isEmpty()) {
                m_out.error = BackupCheck::ValuePlace(m_table, rowNo, m_names.at(c), line) + why + QStringLiteral("，不能恢复");
                return false;
            }
            if (!m_load)
                continue;  // a check keeps nothing of what it read
            m_batchBytes += batchBytes(v);
            row.append(std::move(v));
        }
        if (!m_load)
            return true;
        m_batch.append(std::move(row));
        return m_batch.size() < 1000 && m_batchBytes < (8 << 20) ? true : flush();
    }

    // What a value holds the batch to, near enough to keep a batch within its bytes: a number
    // is not written out as text to be counted.
    static qsizetype batchBytes(const QVariant &v)
    {
        switch (v.typeId()) {
        case QMetaType::QByteArray: return v.toByteArray().size();
        case QMetaType::QString: return v.toString().size() * 2;
        default: return 16;
        }
    }

    // The rows still held go in. The records of what was shipped follow the file: a file
    // without them (made before they were kept) leaves them empty, so that the next opening
    // upgrades its rows.
    bool Finish()
    {
        if (!flush() || !owned())
            return false;
        if (!m_load)
            return true;
        if (const QString why = finishOwned(m_db, m_owned); !why.isEmpty()) {
            m_out.error = why;
            return false;
        }
        for (const char *t : {"sys_upgrade", "sys_shipped"}) {
            const auto table = m_tables.constFind(QString::fromLatin1(t));
            if (table == m_tables.constEnd() || m_out.tables.contains(QString::fromLatin1(t)))
                continue;
            QSqlQuery del(m_db.Database());
            if (!del.exec(QStringLiteral("DELETE FROM ") + quoted(table->name)))
                return fail(del.lastError().text());
        }
        return true;
    }

    // A table no set has that files hold: the records of a backup of this format, the file
    // password of a local set, the engine's own.
    static bool bookkeeping(const QString &table)
    {
        const QString t = table.toLower();
        return t == QLatin1String(BackupCheck::kBlocksTable) || t == QLatin1String(BackupCheck::kCheckTable) ||
               t == QLatin1String(kOwnedTable) || t == QLatin1String("dbado_pwd") || t.startsWith(QLatin1String("sqlite_"));
    }

  private:
    // The description read, the owner's tables and columns it gives are made in the target
    // (in its transaction) and taken as its own; a check only reads the description.
    bool owned()
    {
        if (!m_owning)
            return true;
        m_owning = false;
        QString why = parseOwned(m_ownedRows, &m_owned);
        m_ownedRows.clear();
        static const QHash<QString, QString> words{{QStringLiteral("function"), QStringLiteral("函数")},
                                                   {QStringLiteral("view"), QStringLiteral("视图")},
                                                   {QStringLiteral("index"), QStringLiteral("索引")},
                                                   {QStringLiteral("trigger"), QStringLiteral("触发器")}};
        for (const OwnedCode &c : std::as_const(m_owned.code))
            m_out.code.append({words.value(c.kind) + QStringLiteral("【%1】").arg(c.name), c.sql});
        m_out.codeProven = m_owned.proven && m_owned.server == (m_db.DbKind() == DbAdo::KindServer);
        if (why.isEmpty() && m_load && (why = makeOwned(m_db, m_owned)).isEmpty()) {
            QString err;
            QHash<QString, Table> tables = knownTables(m_db, &err);
            if (!err.isEmpty()) {
                logRaw(m_db.DatabaseName(), err);
                why = QStringLiteral("不能读取新建数据库的表（详见错误日志）");
            }
            m_tables = std::move(tables);
        }
        if (!why.isEmpty())
            m_out.error = why;
        return why.isEmpty();
    }

    // Why a value of a block of rows (its bytes, when text) or of a local file (typed) cannot
    // go into a column of kind, as the server checks it; empty when it can, *value then what
    // is loaded. A server's date column also takes back the server's own dates the program
    // does not read: an infinite one and one of an era before the first year. A text
    // column does not take a binary value of a local file as a text.
    static QString check(BackupCheck::Kind kind, const QVariant &in, bool text, bool server, QVariant *value)
    {
        using BackupCheck::Kind;
        if (!text) {
            if (kind == Kind::Text && in.typeId() == QMetaType::QByteArray)
                return blobNotText(in.toByteArray());
            const QString why = BackupCheck::CheckValue(kind, in, false, server, value);
            if (why.isEmpty() && !server && kind == Kind::Date && in.typeId() == QMetaType::QString)
                *value = in;
            return why;
        }
        const QByteArray bytes = in.toByteArray();
        if (server && kind == Kind::Date) {
            if (bytes == "infinity" || bytes == "-infinity") {
                *value = QString::fromLatin1(bytes);
                return {};
            }
            if (bytes.endsWith(" BC")) {
                const QString why = BackupCheck::CheckField(kind, bytes.chopped(3), server, value);
                if (why.isEmpty())
                    *value = QString::fromLatin1(bytes);
                return why;
            }
        }
        const QString why = BackupCheck::CheckField(kind, bytes, server, value);
        // A local file keeps a date's text as it was written ("2025/3/4" is not made
        // "2025-03-04 00:00:00"): the program reads both alike, but it is not the same value.
        if (why.isEmpty() && !server && kind == Kind::Date)
            *value = QString::fromUtf8(bytes);
        // A column of no type keeps what it was given: a binary value goes back as one.
        if (why.isEmpty() && !server && kind == Kind::Any && bytes.startsWith("\\x") && bytes.size() % 2 == 0
            && std::all_of(bytes.cbegin() + 2, bytes.cend(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }))
            *value = QByteArray::fromHex(bytes.mid(2));
        return why;
    }

    bool flush()
    {
        if (m_batch.isEmpty())
            return true;
        if (!m_load) {
            m_batch.clear();
            m_batchBytes = 0;
            return true;
        }
        const bool ok = m_db.BulkInsert(m_table, m_names, m_batch);
        m_batch.clear();
        m_batchBytes = 0;
        return ok || fail(m_db.LastError());
    }

    bool fail(const QString &raw)
    {
        logRaw(m_table, raw);
        // A refusal of the program's own names what it refused (a value the connection
        // refuses: its table, row, column and value); an engine's text stays in the log.
        const QString words = UserDbMessage(raw, m_db.LastErrorCode());
        // A full disk, a file that cannot be written, a broken connection: named as such, not
        // as the backup's data.
        if (IsDbPlaceFailure(raw, m_db.LastErrorCode())) {
            m_out.error = QStringLiteral("不能恢复表【%1】的数据：").arg(m_table) + words;
            return false;
        }
        m_out.error = QStringLiteral("备份文件中表【%1】的数据不能恢复").arg(m_table)
                      + (words == raw && !raw.isEmpty() ? QStringLiteral("：") + words : QStringLiteral("（详见错误日志）"));
        return false;
    }

    DbAdo &m_db;
    QHash<QString, Table> m_tables;
    Loaded &m_out;
    const bool m_load;
    const bool m_lean;
    QList<bool> m_vouched;   // the block's columns whose values are not read (lean)
    bool m_unvouched = false; // the block has a column not vouched for
    QString m_table;
    QStringList m_names;
    int m_columns = 0;
    bool m_skip = true;
    QList<QPair<int, BackupCheck::Kind>> m_map; // the block's column index, and the kind of its values
    QList<QVariantList> m_batch;
    qint64 m_batchBytes = 0;
    bool m_owning = false;    // the rows are the description's
    bool m_described = false; // the file gave it
    QList<QStringList> m_ownedRows;
    Owned m_owned;
};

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

// ---------------------------------------------------------------------------------------
// Local database copies of earlier versions

struct SqliteCloser {
    void operator()(sqlite3 *h) const { sqlite3_close_v2(h); }
};
struct StmtCloser {
    void operator()(sqlite3_stmt *s) const { sqlite3_finalize(s); }
};
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtCloser>;

StmtPtr prepare(sqlite3 *h, const QString &sql)
{
    sqlite3_stmt *s = nullptr;
    const QByteArray u = sql.toUtf8();
    if (sqlite3_prepare_v2(h, u.constData(), int(u.size()), &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return nullptr;
    }
    return StmtPtr(s);
}

QVariant valueOf(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(s, i);
        return QVariant(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(s, i)));
    }
    default: return QVariant();
    }
}

// With lean, only the columns not vouched for are read (Column::vouched), and the tables that
// have one.
QString readSqlite(const QString &file, const QHash<QString, Table> &known, Loader &loader, bool *sawBlock,
                   QList<QPair<QString, QString>> *foreign, bool lean = false)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    std::unique_ptr<sqlite3, SqliteCloser> h(raw);
    // The engine's text goes to the log; the user is told in the program's words.
    const auto unreadable = [&]() {
        logRaw(file, h ? QString::fromUtf8(sqlite3_errmsg(h.get())) : QStringLiteral("sqlite3_open_v2"));
        return QStringLiteral("备份文件无法读取：文件已损坏或不是本系统的备份文件");
    };
    if (rc != SQLITE_OK)
        return unreadable();
    // Nothing the file's schema names may run: no function of its views, triggers or
    // defaults, and the connection reads only.
    sqlite3_db_config(h.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(h.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_exec(h.get(), "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    {
        StmtPtr check = prepare(h.get(), QStringLiteral("PRAGMA quick_check"));
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW)
            return unreadable();
        const QString result = valueOf(check.get(), 0).toString();
        if (result != QLatin1String("ok")) {
            logRaw(file, result);
            return QStringLiteral("备份文件无法读取：文件已损坏");
        }
    }
    // Only real tables are read: a view, a virtual table or anything else under a table's
    // name is not the table.
    QStringList tables;
    {
        StmtPtr list = prepare(h.get(), QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table'"));
        if (!list)
            return unreadable();
        static const QRegularExpression plain(QStringLiteral("\\A\\s*CREATE\\s+TABLE\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
        while (sqlite3_step(list.get()) == SQLITE_ROW) {
            const QString name = valueOf(list.get(), 0).toString();
            if (!plain.match(valueOf(list.get(), 1).toString()).hasMatch())
                continue;
            if (known.contains(name.toLower()))
                tables << name;
            else if (!Loader::bookkeeping(name))
                foreign->append({name, QString()});
        }
    }
    for (const QString &name : tables) {
        const Table &t = known.value(name.toLower());
        QStringList columns;
        {
            StmtPtr info = prepare(h.get(), QStringLiteral("PRAGMA table_info(%1)").arg(quoted(name)));
            if (!info)
                return unreadable();
            while (sqlite3_step(info.get()) == SQLITE_ROW) {
                const QString c = valueOf(info.get(), 1).toString();
                if (!t.columns.contains(c.toLower()))
                    foreign->append({name, c});
                else if (!columns.contains(c, Qt::CaseInsensitive) && !(lean && t.columns.value(c.toLower()).vouched))
                    columns << c;
            }
        }
        if (lean && columns.isEmpty())
            continue;
        *sawBlock = true;
        if (!loader.Begin(name, columns))
            return QString();
        if (columns.isEmpty())
            continue;
        QStringList names;
        for (const QString &c : columns)
            names << quoted(c);
        StmtPtr rows = prepare(h.get(), QStringLiteral("SELECT %1 FROM %2").arg(names.join(QLatin1Char(',')), quoted(name)));
        if (!rows)
            return unreadable();
        int step;
        qint64 rowNo = 0;
        while ((step = sqlite3_step(rows.get())) == SQLITE_ROW) {
            ++rowNo;
            QVariantList values;
            for (int i = 0; i < columns.size(); ++i) {
                if (sqlite3_column_type(rows.get(), i) != SQLITE_TEXT) {
                    values << valueOf(rows.get(), i);
                    continue;
                }
                // A text is read exactly: bytes that are no UTF-8 are refused, not replaced.
                const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(rows.get(), i));
                QString text;
                if (!BackupCheck::Utf8Text(QByteArray(p, sqlite3_column_bytes(rows.get(), i)), &text))
                    return BackupCheck::ValuePlace(t.name, rowNo, columns.at(i)) +
                           QStringLiteral("不是有效的 UTF-8 文字，不能恢复");
                values << text;
            }
            if (!loader.Row(values))
                return QString();
        }
        if (step != SQLITE_DONE)
            return unreadable();
    }
    return QString();
}

// Deflate's best: 258 bytes repeated for a code of about two bits, so no gzip stream unpacks
// to more than about 1,032 times its own size.
constexpr quint64 kDeflateRatio = 1032;

// Why a temporary file could not be written, naming the temporary folder where it had no room
// (not the disk of the database or of the backups).
QString tempWriteFailure(const QString &path, const QFileDevice &file)
{
    if (file.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EDQUOT)
        return QStringLiteral("临时文件夹【%1】的磁盘空间不足，不能写入临时文件").arg(QFileInfo(path).absolutePath());
    return QStringLiteral("不能写入临时文件【%1】：%2").arg(path, file.errorString());
}

// A gzip-compressed database file, unpacked to path whole (or, with path empty, only measured
// and checked): the file the size its header gives (page size times page count), no larger
// than its packed size can hold, measured while it is unpacked, and the stream read to its
// end; an image that ends with its record must be as that says. Runs of zeros are not written
// but left as holes of the file, so that a file refused costs no disk for them. Empty text on
// success.
QString unpackImage(QIODevice &in, qint64 packedSize, const QString &path)
{
    const QString damaged = QStringLiteral("备份文件无法读取：文件已损坏");
    // The header's page count holds when its "valid for" number is the change counter.
    constexpr int kHeader = 100;
    const QByteArray head = in.peek(kHeader);
    const auto be = [&](int at, int bytes) {
        quint64 v = 0;
        for (int i = 0; i < bytes; ++i)
            v = (v << 8) | quint8(head.at(at + i));
        return v;
    };
    if (head.size() < kHeader || be(92, 4) != be(24, 4))
        return damaged;
    const quint64 expected = (be(16, 2) == 1 ? 65536 : be(16, 2)) * be(28, 4);
    if (expected > quint64(qMax<qint64>(packedSize, 0)) * kDeflateRatio) {
        logRaw(path, QStringLiteral("header: %1 bytes, packed: %2").arg(expected).arg(packedSize));
        return damaged;
    }
    const bool unpack = !path.isEmpty();
    QFile out(path);
    if (unpack && !out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return tempWriteFailure(path, out);
    if (unpack)
        SetOwnerOnly(path);
    quint64 size = 0;
    quint32 crc = 0;
    QByteArray buf(1 << 20, Qt::Uninitialized);
    constexpr qint64 kPiece = 64 * 1024; // what is written, or left as a hole, at a time
    static const QByteArray zeros(kPiece, '\0');
    qint64 n;
    while ((n = in.read(buf.data(), buf.size())) > 0) {
        size += quint64(n);
        if (size > expected)
            break;
        crc = Gzip::Crc32(crc, buf.constData(), n);
        for (qint64 at = 0; unpack && at < n; at += kPiece) {
            const char *piece = buf.constData() + at;
            const qint64 len = qMin(kPiece, n - at);
            const bool hole = std::memcmp(piece, zeros.constData(), size_t(len)) == 0;
            if (hole ? !out.seek(out.pos() + len) : out.write(piece, len) != len)
                return tempWriteFailure(path, out);
        }
    }
    const bool sized = !unpack || (out.resize(qint64(qMin(size, expected))) && out.flush());
    if (unpack && !sized)
        return tempWriteFailure(path, out);
    out.close();
    if (n < 0 || !BackupCheck::ReadWhole(in)) {
        logRaw(path, QStringLiteral("the stream broke after %1 bytes").arg(size));
        return BackupCheck::Incomplete();
    }
    if (!sized || size != expected) {
        logRaw(path, QStringLiteral("unpacked %1 bytes or more, header: %2").arg(size).arg(expected));
        return damaged;
    }
    const auto *gz = dynamic_cast<const Gzip::Reader *>(&in);
    const QByteArray record = gz ? gz->Comment() : QByteArray();
    if (record.startsWith(kImageRecord) && record != imageRecord(size, crc)) {
        logRaw(path, QStringLiteral("%1, unpacked: %2").arg(QString::fromLatin1(record), QString::fromLatin1(imageRecord(size, crc))));
        return BackupCheck::Incomplete() + QStringLiteral("数据库文件与备份时不符");
    }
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
