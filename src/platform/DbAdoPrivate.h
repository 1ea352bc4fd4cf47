#pragma once
// Internals shared by DbAdo.cpp and Recordset.cpp; nothing outside the database component
// includes this header.

#include "DbAdo.h"
#include "Recordset.h"

#include <QBitArray>
#include <QSqlDatabase>
#include <QVector>
#include <memory>

struct sqlite3;

struct DbAdo::Private
{
    int kind = KindLocal;
    QString dataSource;
    QString databaseName;
    QString loginUser;
    QString password;

    QString connName;
    QSqlDatabase db;
    sqlite3 *handle = nullptr;  // the SQLite connection under db (kind 0)
    bool open = false;

    QString lastError;
    int rowsAffected = 0;
    int transDepth = 0;
    bool rollbackOnly = false;

    // Recordsets keep a weak reference, so that one outliving its connection fails
    // cleanly instead of touching a dead object.
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    bool isServer() const { return kind == KindServer; }
    QString convert(const QString &sql) const;

    bool openLocal();
    bool openServer();
    void closeDb();

    // Runs engine SQL (already converted). With rs the rows and fields of the (single)
    // statement go there; without, several statements may follow one another. On the server
    // inside a transaction each statement runs under a savepoint. False with lastError set.
    bool run(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool runSqlite(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool runServer(const QString &sql, const QVariantList *params, Recordset::Private *rs);
    bool serverPlain(const QString &sql);  // a control statement, no savepoint

    // Real name and columns of a table (letter case ignored); false when it does not exist.
    bool tableInfo(const QString &name, QString *realName, QStringList *columns);
};

struct RsField
{
    QString name;
    int type = Recordset::adEmpty;
    int conv = 0;  // how values of an SQLite column are read (see Recordset.cpp)
};

struct Recordset::Private
{
    DbAdo *db = nullptr;
    std::weak_ptr<int> alive;
    bool open = false;

    QVector<RsField> fields;
    int cols = 0;
    QVector<QVariant> values;  // row after row, cols values each
    int rows = 0;
    int pos = 0;               // 0-based; -1 is before the first row (Bof), rows is Eof
    bool afterDelete = false;  // the current row was deleted: the next MoveNext stays

    // The edit of the current row: 0 none, 1 changing an existing row, 2 a new row.
    int editMode = 0;
    QVector<QVariant> original;
    QBitArray dirty;
    int posBeforeAdd = 0;

    // The table that added and changed rows go back to.
    QString sourceTable;      // as the query names it; empty when not updatable
    bool sourceResolved = false;
    QString tableName;        // as the engine knows it
    QVector<QString> fieldColumn;  // per field: the table column it writes, or empty
    QString idColumn;              // the table's ID column, empty when it has none
    int idField = -1;              // the field that holds it, -1 when none does

    QString lastError;

    QVariant *row(int r) { return values.data() + qsizetype(r) * cols; }
    const QVariant *row(int r) const { return values.data() + qsizetype(r) * cols; }
};

namespace DbAdoText
{
// "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd", with "T" or fractions, "HH:mm:ss"; invalid otherwise.
QDateTime ParseDateTime(const char *text, int len);
QDateTime ParseDateTime(const QString &text);
// A value as it is bound to a statement: dates as "yyyy-MM-dd HH:mm:ss" text.
QVariant BindValue(const QVariant &v);
// The statements of a text, split at the semicolons outside quotes, comments and
// dollar-quoted bodies; blank pieces are left out.
QStringList SplitStatements(const QString &sql);
// The source table of a single-table "Select ... From Table [Where/Order ...]"; empty
// when the text reads several tables, groups, joins or unions.
QString SourceTableOf(const QString &sql);
}
