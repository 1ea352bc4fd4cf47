#include "mdlDbKeys.h"

#include "DbAdo.h"
#include "mdlFile.h"

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>

namespace
{
struct UniqueKey
{
    const char *index;     // the key's index name
    const char *table;
    const char *columns;
    const char *dedupe;    // statement that leaves one row per key, or nullptr
    const char *replaces;  // an older plain index on the same columns, or nullptr
};

const UniqueKey kAccountKeys[] = {
    {"ux_Sys_Users_Name", "Sys_Users", "Name", nullptr, nullptr},
    {"ux_Sys_Permission_User", "Sys_Permission", "UserID, RoleID",
     "DELETE FROM Sys_Permission WHERE EXISTS (SELECT 1 FROM Sys_Permission p "
     "WHERE p.UserID = Sys_Permission.UserID AND p.RoleID = Sys_Permission.RoleID AND p.ID < Sys_Permission.ID)",
     "ix_Sys_Permission_User"},
    // One code per bill header table: the lines of a bill are found by its code alone.
    {"ux_JXC_Order_Code", "JXC_Order", "Code", nullptr, nullptr},
    {"ux_JXC_IOCK_Code", "JXC_IOCK", "Code", nullptr, nullptr},
    {"ux_JXC_SFB_Code", "JXC_SFB", "Code", nullptr, nullptr},
    {"ux_SC_JHD_Code", "SC_JHD", "Code", nullptr, nullptr},
    {"ux_SC_JGD_Code", "SC_JGD", "Code", nullptr, nullptr},
    {"ux_SC_FYD_Code", "SC_FYD", "Code", nullptr, nullptr},
    {"ux_SC_YSD_Code", "SC_YSD", "Code", nullptr, nullptr},
    {"ux_CW_Cert_Code", "CW_Cert", "Code", nullptr, nullptr},
    // The codes that name front-desk rows: guest bills and take-aways, deposits, payments
    // and expenses, reservations (one row per place).
    {"ux_Hotel_BKKD_BillCode", "Hotel_BKKD", "BillCode", nullptr, nullptr},
    {"ux_Hotel_YJGL_BillCode", "Hotel_YJGL", "BillCode", nullptr, nullptr},
    {"ux_Hotel_SFB_BillCode", "Hotel_SFB", "BillCode", nullptr, "ix_Hotel_SFB_BillCode"},
    {"ux_Hotel_Order_BillCode", "Hotel_Order", "BillCode, Code", nullptr, "ix_Hotel_Order_BillCode"},
    // One handover per department and shift start.
    {"ux_Hotel_JBGL_Shift", "Hotel_JBGL", "OutDepartMent, BeginDate", nullptr, nullptr},
};

// The bill header tables, each with its version column (RowVer).
const char *const kVersionedTables[] = {"JXC_Order", "SC_JHD", "SC_JGD", "SC_FYD", "SC_YSD", "CW_Cert", "JXC_IOCK", "JXC_SFB"};

const UniqueKey kManagerKeys[] = {
    {"ux_DBList_DBName", "DBList", "DBName", nullptr, nullptr},
};

// A statement on the connection's own driver: index DDL and catalogue reads are no part of
// the system's SQL dialect.
bool raw(DbAdo &db, const QString &sql, QString *error, int *count = nullptr)
{
    QSqlQuery q(db.Database());
    if (!q.exec(sql)) {
        *error = q.lastError().text().trimmed();
        return false;
    }
    if (count)
        *count = q.next() ? q.value(0).toInt() : 0;
    return true;
}

bool indexExists(DbAdo &db, const QString &index, QString *error, bool *exists)
{
    const QString sql = db.DbKind() == DbAdo::KindServer
        ? QStringLiteral("SELECT count(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = '%1'")
              .arg(index.toLower())
        : QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = '%1' COLLATE NOCASE")
              .arg(index);
    int n = 0;
    if (!raw(db, sql, error, &n))
        return false;
    *exists = n > 0;
    return true;
}

bool ensureKey(DbAdo &db, const UniqueKey &k, QString *error)
{
    bool exists = false;
    if (!indexExists(db, QString::fromLatin1(k.index), error, &exists))
        return false;
    if (exists || !db.TableExists(QString::fromLatin1(k.table)))
        return true;
    // The clean-up and the key go together or not at all.
    if (!db.BeginTrans()) {
        *error = db.LastError();
        return false;
    }
    const bool ok = (!k.dedupe || raw(db, QString::fromLatin1(k.dedupe), error))
                    && raw(db, QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                                   .arg(QLatin1String(k.index), QLatin1String(k.table), QLatin1String(k.columns)),
                           error)
                    && (!k.replaces || raw(db, QStringLiteral("DROP INDEX IF EXISTS %1").arg(QLatin1String(k.replaces)), error));
    if (!ok) {
        db.RollbackTrans();
        return false;
    }
    if (!db.CommitTrans()) {
        *error = db.LastError();
        return false;
    }
    return true;
}

template <std::size_t N>
bool ensureKeys(DbAdo &db, const UniqueKey (&keys)[N], const QString &proc, QString *error)
{
    bool all = true;
    QString first;
    for (const UniqueKey &k : keys) {
        QString why;
        if (ensureKey(db, k, &why))
            continue;
        WriteErrLog(QStringLiteral("mdlSystem"), proc, QString::fromLatin1(k.index),
                    QStringLiteral("唯一键未能建立：") + why);
        if (all)
            first = why;
        all = false;
    }
    if (error)
        *error = first;
    return all;
}
// A column the writes of several workstations rely on, added where an older set lacks it.
bool ensureColumn(DbAdo &db, const QString &table, const QString &column, const QString &type, QString *error)
{
    if (!db.TableExists(table))
        return true;
    const QStringList columns = db.TableColumns(table);
    for (const QString &c : columns)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return raw(db, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, type), error);
}
}  // namespace

bool EnsureAccountKeys(DbAdo &db, QString *error)
{
    bool all = true;
    QString first;
    const auto addColumn = [&](const QString &table, const QString &column) {
        QString why;
        if (ensureColumn(db, table, column, QStringLiteral("INTEGER DEFAULT 0"), &why))
            return;
        WriteErrLog(QStringLiteral("mdlSystem"), QStringLiteral("EnsureAccountKeys"), table + QLatin1Char('.') + column,
                    QStringLiteral("版本列未能建立：") + why);
        if (all)
            first = why;
        all = false;
    };
    // The version a rewrite claims: of every bill header, and of a guest bill.
    for (const char *t : kVersionedTables)
        addColumn(QString::fromLatin1(t), QStringLiteral("RowVer"));
    addColumn(QStringLiteral("Hotel_BKKD"), QStringLiteral("Version"));
    QString keysWhy;
    all = ensureKeys(db, kAccountKeys, QStringLiteral("EnsureAccountKeys"), &keysWhy) && all;
    if (first.isEmpty())
        first = keysWhy;
    if (error)
        *error = first;
    return all;
}

bool EnsureManagerKeys(DbAdo &db, QString *error)
{
    return ensureKeys(db, kManagerKeys, QStringLiteral("EnsureManagerKeys"), error);
}
