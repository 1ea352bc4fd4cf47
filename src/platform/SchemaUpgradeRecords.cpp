// Rows an installation lays out itself after it was built, recorded as shipped.

#include "SchemaUpgrade.h"

#include "DbAdo.h"

#include <QSqlError>
#include <QSqlQuery>

bool SchemaUpgrade::RecordRowsShipped(DbAdo &db, const QStringList &tables, QString *error)
{
    if (!db.TableExists(QStringLiteral("Sys_Shipped")))
        return true;
    QSet<QString> wanted;
    for (const QString &t : tables)
        wanted.insert(t.toLower());
    QString why;
    const QList<ShippedRow> rows = RowsOf(db, &why);
    auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    if (!why.isEmpty())
        return fail(why);
    if (!db.BeginTrans())
        return fail(db.LastError());
    QSqlQuery q(db.Database());
    bool ok = q.prepare(QStringLiteral("DELETE FROM sys_shipped WHERE tablename = ?"));
    for (const QString &t : std::as_const(wanted)) {
        q.addBindValue(t);
        ok = ok && q.exec();
    }
    ok = ok && q.prepare(QStringLiteral("INSERT INTO sys_shipped (tablename, rowkey, rowhash) VALUES (?, ?, ?)"));
    for (const ShippedRow &r : rows) {
        if (!ok || !wanted.contains(r.table))
            continue;
        q.addBindValue(r.table);
        q.addBindValue(r.key);
        q.addBindValue(r.hash);
        ok = q.exec();
    }
    if (!ok) {
        why = q.lastError().text().trimmed();
        db.RollbackTrans();
        return fail(why);
    }
    if (!db.CommitTrans())
        return fail(db.LastError());
    return true;
}
