// glib first: mdbtools.h includes it inside extern "C", where its C++ parts cannot be.
#include <glib.h>
#include <mdbtools.h>

#include "DbErrors.h"
#include "ImportSource.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <memory>
#include <vector>

namespace
{
// The explicit length 16 takes in the zero byte that ends the 15 letters of the literal, so all 16
// header bytes are compared. A file that is shorter or cannot be opened gives false.
bool isSqliteFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// An SQLite file opened read-only under a connection of its own, closed with the object.
class SqliteSource
{
public:
    // The fresh UUID in the connection name keeps two sources open at once from replacing each
    // other's connection.
    explicit SqliteSource(const QString &path) : m_name(QStringLiteral("impsrc_") + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_open = db.open();
        if (!m_open)
            m_error = UserDbMessage(db.lastError());
    }
    ~SqliteSource()
    {
        {
            // The inner block ends this handle's life before removeDatabase, which expects no copy
            // of the connection to be in use. Queries on it must be gone by then too, so they are
            // declared after the SqliteSource.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool IsOpen() const { return m_open; }
    QString Error() const { return m_error; }
    // Looked up by name at each call; false keeps a connection that failed to open from being
    // tried again here.
    QSqlDatabase Db() const { return QSqlDatabase::database(m_name, false); }

private:
    QString m_name;
    bool m_open = false;
    QString m_error;
};

struct MdbClose
{
    void operator()(MdbHandle *h) const { mdb_close(h); }
};
using MdbPtr = std::unique_ptr<MdbHandle, MdbClose>;

MdbPtr openMdb(const QString &path, QString *error)
{
    // The encoded name is a temporary that lives until the whole expression ends, so its pointer
    // holds throughout mdb_open.
    MdbPtr h(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    if (!h && error)
        *error = QStringLiteral("请使用MS ACCESS 97数据库格式");
    return h;
}

// False, with the rows dropped and *error naming the file, once a table holds more cells than
// an import reads at once.
bool fits(const QString &path, qsizetype rowCount, int colCount, QList<QStringList> &rows, QString *error)
{
    // Widened before multiplying, so the cell count cannot overflow int: 100,000 rows of 30,000
    // columns give 3,000,000,000.
    const QString why = ImportSizeRefusal(0, qint64(rowCount) * colCount);
    if (why.isEmpty())
        return true;
    rows.clear();
    if (error)
        *error = path + QStringLiteral("：") + why;
    return false;
}

// False, with the rows dropped and *error naming the file, the record and the field, when a
// value of the row just read holds a text that cannot be stored exactly.
bool storable(const QString &path, const QStringList &header, QList<QStringList> &rows, QString *error)
{
    // Needs at least one row, so it is called right after an append. The reference points into
    // rows: the clear below must stay after the message, which also takes the record number
    // (counted from 1) from rows.size().
    const QStringList &row = rows.constLast();
    for (int i = 0; i < row.size(); ++i)
        if (const QString why = UnstorableText(row.at(i)); !why.isEmpty()) {
            if (error)
                *error = path + QStringLiteral("：第%1条记录的字段“%2”").arg(rows.size()).arg(header.value(i)) + why;
            rows.clear();
            return false;
        }
    return true;
}

// Why an Access file cannot be read, naming it.
QString damaged(const QString &path, const QString &why)
{
    return QStringLiteral("数据库文件已损坏，无法读取：") + path + QStringLiteral("（") + why + QStringLiteral("）");
}

// The catalogue entry of each ordinary table; false when the catalogue cannot be read (a
// damaged file), which is not the same as a file without tables.
bool mdbTables(MdbHandle *h, std::vector<MdbCatalogEntry *> &out)
{
    // The entries put in out still belong to the handle and are valid only while it stays open.
    out.clear();
    if (!mdb_read_catalog(h, MDB_TABLE) || !h->catalog)
        return false;
    for (guint i = 0; i < h->num_catalog; ++i) {
        auto *e = static_cast<MdbCatalogEntry *>(g_ptr_array_index(h->catalog, i));
        if (e->object_type == MDB_TABLE && !mdb_is_system_table(e))
            out.push_back(e);
    }
    return true;
}
}  // namespace

bool IsDatabaseSource(const QString &path)
{
    // The suffix is tried first, in any letter case, so a missing "Data.MDB" still counts as a
    // database source; the file is opened only when the suffix does not settle it.
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("mdb") || suffix == QLatin1String("accdb") || suffix == QLatin1String("db")
           || isSqliteFile(path);
}

bool ListSourceTables(const QString &path, QStringList &tables, QString *error)
{
    tables.clear();
    // Asked before opening, so a missing file is not reported as one of the wrong format.
    if (!QFileInfo::exists(path)) {
        if (error)
            *error = QStringLiteral("文件不存在：") + path;
        return false;
    }
    // The content picks the reader, not the suffix: an .mdb file with the SQLite header is read as
    // SQLite, and a .db file without it goes to mdbtools.
    if (isSqliteFile(path)) {
        SqliteSource src(path);
        if (!src.IsOpen()) {
            if (error)
                *error = src.Error();
            return false;
        }
        tables = src.Db().tables(QSql::Tables);
        return true;
    }
    const MdbPtr h = openMdb(path, error);
    if (!h)
        return false;
    std::vector<MdbCatalogEntry *> entries;
    if (!mdbTables(h.get(), entries)) {
        if (error)
            *error = damaged(path, QStringLiteral("数据表目录无法读取"));
        return false;
    }
    for (MdbCatalogEntry *e : entries)
        tables << QString::fromUtf8(e->object_name);
    return true;
}

bool ReadSourceTable(const QString &path, const QString &table, QStringList &header, QList<QStringList> &rows,
                     QString *error)
{
    // Emptied first, so a refusal cannot leave another table's data behind. A refusal midway
    // empties rows but leaves header filled.
    header.clear();
    rows.clear();
    if (isSqliteFile(path)) {
        SqliteSource src(path);
        // Only a table the file lists is read; its name goes quoted.
        if (!src.IsOpen() || !src.Db().tables(QSql::Tables).contains(table)) {
            if (error)
                *error = src.IsOpen() ? QStringLiteral("没有这个数据表：") + table : src.Error();
            return false;
        }
        QSqlQuery q(src.Db());
        q.setForwardOnly(true);
        // Quotes inside the name are doubled, so a"b becomes "a""b" and stays one identifier. The
        // replacement works on a copy because it edits in place.
        if (!q.exec(QStringLiteral("SELECT * FROM \"") + QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\""))
                    + QLatin1Char('"'))) {
            if (error)
                *error = UserDbMessage(q.lastError());
            return false;
        }
        // Taken before the first row is fetched, so a table without rows still gives its field
        // names.
        const QSqlRecord rec = q.record();
        for (int i = 0; i < rec.count(); ++i)
            header << rec.fieldName(i);
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < rec.count(); ++i)
                row << (q.isNull(i) ? QString() : q.value(i).toString());
            // Appended before the checks because storable looks at the last row. Checking at each
            // row stops the reading as soon as the limit is passed, not after the whole table is
            // in memory.
            rows << row;
            if (!storable(path, header, rows, error) || !fits(path, rows.size(), rec.count(), rows, error))
                return false;
        }
        return true;
    }
    const MdbPtr h = openMdb(path, error);
    if (!h)
        return false;
    std::vector<MdbCatalogEntry *> entries;
    if (!mdbTables(h.get(), entries)) {
        if (error)
            *error = damaged(path, QStringLiteral("数据表目录无法读取"));
        return false;
    }
    for (MdbCatalogEntry *e : entries) {
        // Compared in the same decoding ListSourceTables uses, so a name from its list matches
        // exactly.
        if (QString::fromUtf8(e->object_name) != table)
            continue;
        MdbTableDef *t = mdb_read_table(e);
        // The table definition has no owning pointer, so each way out from here on frees it by
        // hand, before the handle closes.
        if (!t || !mdb_read_columns(t)) {
            if (t)
                mdb_free_tabledef(t);
            if (error)
                *error = damaged(path, QStringLiteral("数据表“%1”无法读取").arg(table));
            return false;
        }
        mdb_rewind_table(t);
        const int n = int(t->num_cols);
        // mdb_fetch_row writes into these buffers through the raw pointers bound below, so neither
        // vector may be resized until the last row is read.
        std::vector<std::vector<char>> bound(n, std::vector<char>(MDB_BIND_SIZE));
        std::vector<int> lens(n, 0);
        for (int i = 0; i < n; ++i) {
            auto *col = static_cast<MdbColumn *>(g_ptr_array_index(t->columns, i));
            header << QString::fromUtf8(col->name);
            // mdbtools counts bound columns from 1, while the column array counts from 0.
            mdb_bind_column(t, i + 1, bound[i].data(), &lens[i]);
        }
        while (mdb_fetch_row(t)) {
            QStringList row;
            // The length comes from lens, which each fetch sets anew, so nothing left in the
            // buffer by a longer earlier value is read.
            for (int i = 0; i < n; ++i)
                row << QString::fromUtf8(bound[i].data(), lens[i]);
            rows << row;
            if (!storable(path, header, rows, error) || !fits(path, rows.size(), n, rows, error)) {
                mdb_free_tabledef(t);
                return false;
            }
        }
        mdb_free_tabledef(t);
        return true;
    }
    if (error)
        *error = QStringLiteral("没有这个数据表：") + table;
    return false;
}
