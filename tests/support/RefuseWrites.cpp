/*
 * Turns a refusal into a trigger written in the connected engine's own SQL, so the tested code
 * meets a genuine statement error; the trigger stays on the table after the call returns.
 */
#include "RefuseWrites.h"

#include "DbAdo.h"

#include <QSqlError>
#include <QSqlQuery>

bool RefuseWrites(DbAdo &db, const QString &table, const QString &event, const QString &condition, Refusal as)
{
    const bool full = as == Refusal::FullDisk;
    // T_Pick with INSERT gives refuse_t_pick_insert, so a second refusal for the same table and
    // event clashes with the first and returns false.
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
    QStringList statements;
    if (db.DbKind() == DbAdo::KindServer) {
        // A BEFORE row trigger must return a row for the write to go on; NEW is null on DELETE,
        // which would silently skip rows the condition spares.
        const QString row = event.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OLD")
                                                                                             : QStringLiteral("NEW");
        statements << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF %2 THEN RAISE EXCEPTION %4; END IF; RETURN %3; END $$")
                          .arg(name, condition, row,
                               full ? QStringLiteral("'could not extend file \"base/1/2\": No space left on device' "
                                                     "USING ERRCODE = 'disk_full'")
                                    : QStringLiteral("'refused'"))
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                          .arg(name, event, table);
    } else {
        // ABORT undoes the failing statement but keeps earlier work of an open transaction.
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, '%5'); END")
                          .arg(name, event, table, condition,
                               full ? QStringLiteral("database or disk is full") : QStringLiteral("refused"));
    }
    // Order matters on the server: the trigger names the function, which must already exist.
    for (const QString &sql : statements) {
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            db.SetLastError(q.lastError().text());
            return false;
        }
    }
    return true;
}
