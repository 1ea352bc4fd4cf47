#include "ServerValueGuard.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "SqlDialect.h"
#include "StoredValue.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace ServerValueGuard
{
const char kRefusedCode[] = "SPV01";

namespace
{
const char kFunction[] = "spadesk_value_guard";
const char kInsertTrigger[] = "spadesk_guard_i";
const char kUpdateTrigger[] = "spadesk_guard_u";
// The first argument of every trigger: a guard of another layout (other arguments, another
// function) is made again.
const char kLayout[] = "1";
// The text the refusal starts with, which ServerGuardWords reads.
const char kMarker[] = "spadesk_value_refused";

// The refusing function, called only for a row whose WHEN found a refused value: it finds the
// column (the trigger's arguments: the layout, the key column, then each guarded column and
// its kind, n for a number, d for a date) and fails naming the table, the row's key, the column
// and the value, a date in one style whatever the session's.
const char kFunctionBody[] = R"(
DECLARE
  i integer := 2;
  refused boolean;
  shown text;
  key text := '';
BEGIN
  WHILE i + 1 < TG_NARGS LOOP
    EXECUTE format('SELECT ' || CASE WHEN TG_ARGV[i + 1] = 'd'
                                     THEN '($1).%1$I > ''9999-12-31 23:59:59'' AND ($1).%1$I <> ''infinity'''
                                     ELSE '(($1).%1$I >= ''Infinity'' OR ($1).%1$I <= ''-Infinity'')' END
                   || CASE WHEN TG_OP = 'UPDATE' THEN ' AND ($1).%1$I IS DISTINCT FROM ($2).%1$I' ELSE '' END
                   || ', ' || CASE WHEN TG_ARGV[i + 1] = 'd' THEN 'to_char(($1).%1$I, ''YYYY-MM-DD HH24:MI:SS'')'
                                   ELSE '($1).%1$I::text' END, TG_ARGV[i])
      INTO refused, shown USING NEW, OLD;
    IF refused THEN
      IF TG_ARGV[1] <> '' THEN
        EXECUTE format('SELECT ($1).%I::text', TG_ARGV[1]) INTO key USING NEW;
      END IF;
      RAISE EXCEPTION USING ERRCODE = 'SPV01',
        MESSAGE = format('spadesk_value_refused|%s|%s|%s|%s|%s|%s', TG_TABLE_NAME, TG_ARGV[1], coalesce(key, ''),
                         TG_ARGV[i], TG_ARGV[i + 1], shown);
    END IF;
    i := i + 2;
  END LOOP;
  RETURN NULL;
END
)";

struct Guarded
{
    QString name;
    QString key;
    QList<QPair<QString, char>> columns; // name, 'n' or 'd'
    // The triggers' arguments, as the catalogue keeps them.
    QByteArray Args() const
    {
        QByteArray a = QByteArray(kLayout) + '\0' + key.toUtf8() + '\0';
        for (const auto &[c, kind] : columns)
            a += c.toUtf8() + '\0' + kind + '\0';
        return a;
    }
};

// The test of a value of the column, plain comparisons the executor makes itself.
QString refusedTest(const QString &value, char kind)
{
    return kind == 'd' ? QStringLiteral("(%1 > '9999-12-31 23:59:59' AND %1 <> 'infinity')").arg(value)
                       : QStringLiteral("(%1 >= 'Infinity' OR %1 <= '-Infinity')").arg(value);
}

QStringList triggersOf(const Guarded &t)
{
    QStringList inserted, updated, names, args{SqlText(QString::fromLatin1(kLayout)), SqlText(t.key)};
    for (const auto &[c, kind] : t.columns) {
        const QString value = QStringLiteral("NEW.") + SqlIdent(c);
        inserted << refusedTest(value, kind);
        updated << QStringLiteral("(%1 IS DISTINCT FROM OLD.%2 AND %3)").arg(value, SqlIdent(c), refusedTest(value, kind));
        names << SqlIdent(c);
        args << SqlText(c) << SqlText(QString(QLatin1Char(kind)));
    }
    const QString call = QStringLiteral("EXECUTE FUNCTION %1(%2)").arg(QLatin1String(kFunction), args.join(QStringLiteral(", ")));
    return {QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN (%3) %4")
                .arg(QLatin1String(kInsertTrigger), SqlIdent(t.name), inserted.join(QStringLiteral(" OR ")), call),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER UPDATE OF %2 ON %3 FOR EACH ROW WHEN (%4) %5")
                .arg(QLatin1String(kUpdateTrigger), names.join(QStringLiteral(", ")), SqlIdent(t.name),
                     updated.join(QStringLiteral(" OR ")), call)};
}

const char kSchema[] = "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())";

// The guarded columns of every table of the schema, by name.
bool wanted(QSqlDatabase db, QHash<QString, Guarded> *tables, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT c.relname, a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_class c "
                               "JOIN pg_attribute a ON a.attrelid = c.oid WHERE c.relnamespace = %1 AND c.relkind = 'r' "
                               "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY c.relname, a.attnum")
                    .arg(QLatin1String(kSchema)))) {
        *error = q.lastError().text();
        return false;
    }
    QHash<QString, QString> keys;
    while (q.next()) {
        const QString table = q.value(0).toString(), column = q.value(1).toString();
        if (column == QLatin1String("id"))
            keys.insert(table, column);
        const StoredKind kind = StoredKindOfColumn(q.value(2).toString(), true);
        if (kind != StoredKind::Number && kind != StoredKind::Decimal && kind != StoredKind::Date)
            continue;
        Guarded &t = (*tables)[table];
        t.name = table;
        t.columns.append({column, kind == StoredKind::Date ? 'd' : 'n'});
    }
    for (Guarded &t : *tables)
        t.key = keys.value(t.name);
    return true;
}

// The guard's triggers as the catalogue holds them: table -> trigger name -> arguments; and
// whether the function is as wanted.
bool held(QSqlDatabase db, QHash<QString, QHash<QString, QByteArray>> *triggers, bool *functionKept, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT c.relname, t.tgname, t.tgargs FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                               "WHERE c.relnamespace = %1 AND t.tgname IN ('%2', '%3')")
                    .arg(QLatin1String(kSchema), QLatin1String(kInsertTrigger), QLatin1String(kUpdateTrigger)))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next())
        (*triggers)[q.value(0).toString()].insert(q.value(1).toString(), q.value(2).toByteArray());
    if (!q.exec(QStringLiteral("SELECT prosrc FROM pg_proc WHERE proname = '%1' AND pronamespace = %2")
                    .arg(QLatin1String(kFunction), QLatin1String(kSchema)))) {
        *error = q.lastError().text();
        return false;
    }
    *functionKept = q.next() && q.value(0).toString() == QString::fromUtf8(kFunctionBody);
    return true;
}
} // namespace

bool Keep(DbAdo &db, QString *error)
{
    if (db.DbKind() != DbAdo::KindServer)
        return true;
    QString why;
    const auto fail = [&](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    QSqlDatabase raw = db.Database();
    QHash<QString, Guarded> tables;
    QHash<QString, QHash<QString, QByteArray>> triggers;
    bool functionKept = false;
    if (!wanted(raw, &tables, &why) || !held(raw, &triggers, &functionKept, &why))
        return fail(why);
    QStringList sql;
    if (!functionKept)
        sql << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $guard$%2$guard$")
                   .arg(QLatin1String(kFunction), QString::fromUtf8(kFunctionBody));
    for (const Guarded &t : std::as_const(tables)) {
        const QHash<QString, QByteArray> has = triggers.take(t.name);
        const QByteArray args = t.Args();
        if (!functionKept || has.value(QString::fromLatin1(kInsertTrigger)) != args || has.value(QString::fromLatin1(kUpdateTrigger)) != args)
            sql << triggersOf(t);
    }
    // A table that no longer has a guarded column.
    for (auto it = triggers.cbegin(); it != triggers.cend(); ++it)
        for (const QString &name : it.value().keys())
            sql << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, SqlIdent(it.key()));
    if (sql.isEmpty())
        return true;
    const bool own = db.TransDepth() == 0;
    if (own && !db.BeginTrans())
        return fail(db.LastError());
    for (const QString &s : std::as_const(sql)) {
        QSqlQuery q(raw);
        if (!q.exec(s)) {
            why = q.lastError().text();
            if (own)
                db.RollbackTrans();
            return fail(why);
        }
    }
    if (own && !db.CommitTrans())
        return fail(db.LastError());
    return true;
}

QString ServerGuardWords(const QString &raw)
{
    static const QRegularExpression refusal(QLatin1String(kMarker)
                                            + QStringLiteral("\\|([^|\\n]*)\\|([^|\\n]*)\\|([^|\\n]*)\\|([^|\\n]*)\\|([dn])\\|([^|\\n]*)"));
    const QRegularExpressionMatch m = refusal.match(raw);
    if (!m.hasMatch())
        return {};
    const QString value = m.captured(6).trimmed();
    const StoredKind kind = m.captured(5) == QLatin1String("d") ? StoredKind::Date : StoredKind::Number;
    QString why = ColumnValueRefusal(kind, value, true);
    if (why.isEmpty())
        why = QStringLiteral("【%1】不能保存").arg(ShownStoredText(value));
    const QString key = m.captured(3);
    return DbFieldPlace(m.captured(1), m.captured(2), key.isEmpty() ? QVariant() : QVariant(key), m.captured(4)) + QStringLiteral("：") + why
           + QStringLiteral("，本次操作没有保存！");
}
} // namespace ServerValueGuard
