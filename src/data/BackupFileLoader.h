#pragma once
// What the reading of backups shares (BackupFile.cpp, BackupFileLocal.cpp): the loader of
// the rows read, and the reading of local database files; nothing else includes it.

#include "BackupFile.h"
#include "BackupFilePrivate.h"
#include "DbAdo.h"
#include "DbErrors.h"

#include <QIODevice>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cctype>

namespace BackupFile::Shared
{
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
        m_keyAt = -1;
        m_engineText = false;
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
            if (c == QLatin1String("id")) {
                m_keyAt = i;
                m_keyName = col->name;
            }
            m_map.append({i, col->kind});
            m_engineText = m_engineText || col->engineText;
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
                const QVariant key = m_keyAt >= 0 ? values.at(m_keyAt) : QVariant();
                const QString keyText = key.typeId() == QMetaType::QByteArray ? QString::fromUtf8(key.toByteArray()) : key.toString();
                m_out.error = BackupCheck::ValuePlace(m_table, rowNo, m_names.at(c), key.isValid() ? m_keyName : QString(), keyText)
                              + why + QStringLiteral("，不能恢复");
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
        const bool ok = m_db.BulkInsert(m_table, m_names, m_batch, m_engineText);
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
    bool m_engineText = false; // the block has a column of the engine's own text (Column::engineText)
    int m_keyAt = -1;         // the block's column of the rows' IDs
    QString m_keyName;
    bool m_owning = false;    // the rows are the description's
    bool m_described = false; // the file gave it
    QList<QStringList> m_ownedRows;
    Owned m_owned;
};

// The tables of a local database file read into the loader (known: the target's tables);
// those and the columns it has that the target lacks go to foreign. With lean, only the
// columns not vouched for are read (Column::vouched), and the tables that have one. Empty
// text on success (or with the loader's error set).
QString readSqlite(const QString &file, const QHash<QString, Table> &known, Loader &loader, bool *sawBlock,
                   QList<QPair<QString, QString>> *foreign, bool lean = false);

// A gzip-compressed database file, unpacked to path whole (or, with path empty, only measured
// and checked). Empty text on success.
QString unpackImage(QIODevice &in, qint64 packedSize, const QString &path);
} // namespace BackupFile::Shared
