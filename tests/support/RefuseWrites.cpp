#include "RefuseWrites.h"

#include "DbAdo.h"

#include <QSqlError>
#include <QSqlQuery>

bool RefuseWrites(DbAdo &db, const QString &table, const QString &event, const QString &condition)
{
    const QString name = QStringLiteral("refuse_%1_%2").arg(table, event).toLower();
    QStringList statements;
    if (db.DbKind() == DbAdo::KindServer) {
        const QString row = event.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("OLD")
                                                                                             : QStringLiteral("NEW");
        statements << QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                                     "IF %2 THEN RAISE EXCEPTION 'refused'; END IF; RETURN %3; END $$")
                          .arg(name, condition, row)
                   << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %1()")
                          .arg(name, event, table);
    } else {
        statements << QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 WHEN %4 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(name, event, table, condition);
    }
    for (const QString &sql : statements) {
        QSqlQuery q(db.Database());
        if (!q.exec(sql)) {
            db.SetLastError(q.lastError().text());
            return false;
        }
    }
    return true;
}
