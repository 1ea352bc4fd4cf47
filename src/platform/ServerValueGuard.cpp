#include "ServerValueGuard.h"

#include "DbAdo.h"
#include "DbErrors.h"
#include "SqlDialect.h"
#include "StoredValue.h"

#include <QHash>
#include <QSet>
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
const char kLayout[] = "3";
// The text the refusal starts with, which ServerGuardWords reads.
const char kMarker[] = "spadesk_value_refused";
const char kTamperedRefusal[] = "不能停用、删除或改动数据库对数值的检查，本次操作没有执行！";
const char kReplicaRefusal[] = "不能关闭数据库的触发器（session_replication_role），本次操作没有执行！";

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
    // The triggers' arguments as the catalogue keeps them, but the last: the digest of the
    // trigger's own WHEN condition (see triggersOf).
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

// Both triggers fire after every insert and every update, whatever columns the statement names:
// a user's BEFORE trigger may set a guarded column on an update that names only another, and
// an AFTER trigger sees the row as it is stored. They fire ALWAYS, so a session whose
// session_replication_role is replica (which turns every other trigger off) is guarded too.
// Their last argument is the digest of the WHEN condition as the server keeps it (its parse
// tree, pg_trigger.tgqual): a trigger of the same name, function and arguments made again with
// another condition (WHEN (false)) differs from its digest, as no text of ours can tell the
// condition the server parsed. The arguments follow the condition in the statement, so the
// condition parsed with the digest given is the one parsed with an empty one (digest empty
// gives the statement that makes the trigger first).
QStringList triggersOf(const Guarded &t, const QString &insertDigest = QString(), const QString &updateDigest = QString())
{
    QStringList inserted, updated, args{SqlText(QString::fromLatin1(kLayout)), SqlText(t.key)};
    for (const auto &[c, kind] : t.columns) {
        const QString value = QStringLiteral("NEW.") + SqlIdent(c);
        inserted << refusedTest(value, kind);
        updated << QStringLiteral("(%1 IS DISTINCT FROM OLD.%2 AND %3)").arg(value, SqlIdent(c), refusedTest(value, kind));
        args << SqlText(c) << SqlText(QString(QLatin1Char(kind)));
    }
    const QString call = QStringLiteral("EXECUTE FUNCTION %1(%2, ").arg(QLatin1String(kFunction), args.join(QStringLiteral(", ")));
    const QString table = SqlIdent(t.name);
    return {QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER INSERT ON %2 FOR EACH ROW WHEN (%3) %4%5)")
                .arg(QLatin1String(kInsertTrigger), table, inserted.join(QStringLiteral(" OR ")), call, SqlText(insertDigest)),
            QStringLiteral("CREATE OR REPLACE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW WHEN (%3) %4%5)")
                .arg(QLatin1String(kUpdateTrigger), table, updated.join(QStringLiteral(" OR ")), call, SqlText(updateDigest))};
}

// The statements that enable the table's triggers ALWAYS.
QStringList enabledAlways(const Guarded &t)
{
    const QString table = SqlIdent(t.name);
    return {QStringLiteral("ALTER TABLE %1 ENABLE ALWAYS TRIGGER %2").arg(table, QLatin1String(kInsertTrigger)),
            QStringLiteral("ALTER TABLE %1 ENABLE ALWAYS TRIGGER %2").arg(table, QLatin1String(kUpdateTrigger))};
}

const char kSchema[] = "(SELECT oid FROM pg_namespace WHERE nspname = current_schema())";
// True when the login's role or the database sets session_replication_role other than origin,
// for the sessions that start after.
const char kLoginReplica[] = "EXISTS (SELECT 1 FROM pg_db_role_setting s "
                             "WHERE s.setrole IN (0, (SELECT oid FROM pg_roles WHERE rolname = current_user)) "
                             "AND s.setdatabase IN (0, (SELECT oid FROM pg_database WHERE datname = current_database())) "
                             "AND EXISTS (SELECT 1 FROM unnest(s.setconfig) c WHERE c LIKE 'session\\_replication\\_role=%' "
                             "AND c <> 'session_replication_role=origin'))";

// One of the guard's triggers as the catalogue holds it.
struct Held
{
    QByteArray args;  // but the last, the digest
    // Enabled ALWAYS, calling the guard's function, a row trigger after an insert or an update
    // (no other event, no constraint trigger, none deferred) with no list of columns, and its
    // WHEN condition the one its digest names: as made.
    bool sound = false;
};

// What the guard is and what it should be.
struct State
{
    QHash<QString, Guarded> tables;                 // the guarded columns of every table, by name
    QHash<QString, QHash<QString, Held>> triggers;  // table -> trigger name -> as held
    bool functionHeld = false;                      // the function is there
    bool functionKept = false;                      // ... and as made
    bool replica = false;                           // triggers turned off for the session
    bool loginReplica = false;                      // ... for the login's later sessions
};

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

// The guard's triggers and function as the catalogue holds them, and whether the session or
// the login turns triggers off.
bool held(QSqlDatabase db, State *state, QString *error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // tgtype 5 is a row trigger after an insert, 17 after an update.
    if (!q.exec(QStringLiteral("SELECT c.relname, t.tgname, t.tgargs, t.tgenabled = 'A' AND cardinality(t.tgattr::int2[]) = 0 "
                               "AND t.tgtype = CASE t.tgname WHEN '%2' THEN 5 ELSE 17 END AND t.tgconstraint = 0 "
                               "AND NOT t.tgdeferrable AND p.proname = '%4' AND p.pronamespace = %1, md5(t.tgqual::text) "
                               "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_proc p ON p.oid = t.tgfoid "
                               "WHERE c.relnamespace = %1 AND t.tgname IN ('%2', '%3')")
                    .arg(QLatin1String(kSchema), QLatin1String(kInsertTrigger), QLatin1String(kUpdateTrigger), QLatin1String(kFunction)))) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        // Each argument ends in a NUL: the last is the digest.
        const QByteArray args = q.value(2).toByteArray();
        const qsizetype last = args.lastIndexOf('\0', args.size() - 2) + 1;
        const QByteArray digest = args.mid(last, args.size() - last - 1);
        const bool sound = q.value(3).toBool() && !q.value(4).isNull() && digest == q.value(4).toByteArray();
        state->triggers[q.value(0).toString()].insert(q.value(1).toString(), {args.left(last), sound});
    }
    if (!q.exec(QStringLiteral("SELECT p.prosrc, p.prosecdef OR p.proconfig IS NOT NULL OR l.lanname <> 'plpgsql', "
                               "current_setting('session_replication_role') <> 'origin', %3 "
                               "FROM (SELECT 1) one LEFT JOIN pg_proc p ON p.proname = '%1' AND p.pronamespace = %2 "
                               "LEFT JOIN pg_language l ON l.oid = p.prolang")
                    .arg(QLatin1String(kFunction), QLatin1String(kSchema), QLatin1String(kLoginReplica)))
        || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    state->functionHeld = !q.value(0).isNull();
    state->functionKept = state->functionHeld && !q.value(1).toBool() && q.value(0).toString() == QString::fromUtf8(kFunctionBody);
    state->replica = q.value(2).toBool();
    state->loginReplica = q.value(3).toBool();
    return true;
}

bool read(QSqlDatabase db, State *state, QString *error) { return wanted(db, &state->tables, error) && held(db, state, error); }

// What puts the guard back as it should be.
struct Mend
{
    QStringList sql;            // the function made again
    QList<Guarded> made;        // the tables whose triggers are made again
    QStringList drops;          // the triggers of tables that no longer want them
    bool Empty() const { return sql.isEmpty() && made.isEmpty() && drops.isEmpty(); }
    // A trigger of this layout there but other than made (disabled, another function, a list
    // of columns), or the function replaced: what only a statement meant to get round the
    // guard does.
    bool tampered = false;
    // The columns a table's triggers did not guard before, by table: a table or a column made
    // since, whose values were written with no guard.
    QHash<QString, QList<QPair<QString, char>>> fresh;
};

Mend plan(State &state)
{
    Mend m;
    m.tampered = state.functionHeld && !state.functionKept;
    if (!state.functionKept)
        m.sql << QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $guard$%2$guard$")
                     .arg(QLatin1String(kFunction), QString::fromUtf8(kFunctionBody));
    const QString insertName = QString::fromLatin1(kInsertTrigger), updateName = QString::fromLatin1(kUpdateTrigger);
    for (const Guarded &t : std::as_const(state.tables)) {
        const QHash<QString, Held> has = state.triggers.take(t.name);
        const QByteArray args = t.Args();
        bool remake = !state.functionKept;
        for (const QString &name : {insertName, updateName}) {
            const auto h = has.constFind(name);
            if (h == has.cend() || h->args != args || !h->sound)
                remake = true;
            // One of this layout that is not as made was changed on purpose.
            if (h != has.cend() && h->args.startsWith(QByteArray(kLayout) + '\0') && !h->sound)
                m.tampered = true;
        }
        if (!remake)
            continue;
        m.made.append(t);
        // The columns the triggers held before did not guard.
        QSet<QByteArray> before;
        const QList<QByteArray> parts = has.value(updateName).args.split('\0');
        for (qsizetype i = 2; i + 1 < parts.size(); i += 2)
            before.insert(parts.at(i));
        for (const auto &c : t.columns)
            if (!before.contains(c.first.toUtf8()))
                m.fresh[t.name].append(c);
    }
    // A table that no longer has a guarded column.
    for (auto it = state.triggers.cbegin(); it != state.triggers.cend(); ++it)
        for (const QString &name : it.value().keys())
            m.drops << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, SqlIdent(it.key()));
    return m;
}

bool run(QSqlDatabase db, const QStringList &sql, QString *error)
{
    for (const QString &s : sql) {
        QSqlQuery q(db);
        if (!q.exec(s)) {
            *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// Puts the guard back as m says: the function, then each table's triggers dropped and made
// with an empty digest, their digests read in one query, and made again with them.
bool apply(QSqlDatabase db, const Mend &m, QString *error)
{
    if (!run(db, m.sql, error))
        return false;
    if (!m.made.isEmpty()) {
        QStringList first, tables;
        for (const Guarded &t : m.made) {
            // Dropped first: a constraint trigger of the name is not replaced.
            for (const char *name : {kInsertTrigger, kUpdateTrigger})
                first << QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(QLatin1String(name), SqlIdent(t.name));
            first << triggersOf(t);
            tables << SqlText(t.name);
        }
        if (!run(db, first, error))
            return false;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT c.relname, t.tgname, md5(t.tgqual::text) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                                   "WHERE c.relnamespace = %1 AND c.relname IN (%2) AND t.tgname IN ('%3', '%4')")
                        .arg(QLatin1String(kSchema), tables.join(QStringLiteral(", ")), QLatin1String(kInsertTrigger),
                             QLatin1String(kUpdateTrigger)))) {
            *error = q.lastError().text();
            return false;
        }
        QHash<QString, QString> digests;  // table, NUL, trigger -> digest
        while (q.next())
            digests.insert(q.value(0).toString() + QLatin1Char('\0') + q.value(1).toString(), q.value(2).toString());
        QStringList made;
        for (const Guarded &t : m.made) {
            const QString at = t.name + QLatin1Char('\0');
            made << triggersOf(t, digests.value(at + QLatin1String(kInsertTrigger)), digests.value(at + QLatin1String(kUpdateTrigger)))
                 << enabledAlways(t);
        }
        if (!run(db, made, error))
            return false;
    }
    return run(db, m.drops, error);
}

// The user's words for a refused value a table or column made in the session already holds,
// or empty: the first of the fresh columns' values that the guard refuses.
QString freshRefusal(QSqlDatabase db, const State &state, const Mend &m)
{
    for (auto it = m.fresh.cbegin(); it != m.fresh.cend(); ++it) {
        const Guarded &t = state.tables.value(it.key());
        QStringList tests, shown;
        for (const auto &[c, kind] : it.value()) {
            tests << refusedTest(SqlIdent(c), kind);
            shown << (kind == 'd' ? QStringLiteral("to_char(%1, 'YYYY-MM-DD HH24:MI:SS')").arg(SqlIdent(c))
                                  : SqlIdent(c) + QStringLiteral("::text"));
        }
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4 LIMIT 1")
                        .arg(t.key.isEmpty() ? QStringLiteral("NULL") : SqlIdent(t.key) + QStringLiteral("::text"),
                             shown.join(QStringLiteral(", ")), SqlIdent(t.name), tests.join(QStringLiteral(" OR "))))
            || !q.next())
            continue;
        for (qsizetype i = 0; i < it.value().size(); ++i) {
            const auto &[c, kind] = it.value().at(i);
            const QString value = q.value(int(i) + 1).toString();
            if (q.value(int(i) + 1).isNull() || ColumnValueRefusal(kind == 'd' ? StoredKind::Date : StoredKind::Number, value, true).isEmpty())
                continue;
            return ServerGuardWords(QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                                        .arg(QLatin1String(kMarker), t.name, t.key, q.value(0).toString(), c, QString(QLatin1Char(kind)), value));
        }
    }
    return {};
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
    State state;
    if (!read(raw, &state, &why))
        return fail(why);
    const Mend m = plan(state);
    if (m.Empty())
        return true;
    const bool own = db.TransDepth() == 0;
    if (own && !db.BeginTrans())
        return fail(db.LastError());
    if (!apply(raw, m, &why)) {
        if (own)
            db.RollbackTrans();
        return fail(why);
    }
    if (own && !db.CommitTrans())
        return fail(db.LastError());
    return true;
}

bool LoginSetsReplica(QSqlDatabase db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT current_setting('session_replication_role') <> 'origin' OR ") + QLatin1String(kLoginReplica)) && q.next()
           && q.value(0).toBool();
}

namespace
{
// What a statement just run left of the catalogue the guard reads, in one cheap read: whether
// its transaction wrote a row of a table, a column or a function of the schema, of any
// trigger or of a role's or database's settings (a row written in a transaction or in any of
// its savepoints bears an id given after the transaction's own: its age is 0 or below), how
// many of the guard's triggers the schema holds (a dropped one leaves no row to see), and
// whether triggers are off for the session. The whole catalogue is read only where one of
// these says something changed: a report makes and drops its temporary tables by the
// thousand, and they lie in no schema the guard reads.
struct Glance
{
    bool read = false;
    bool written = false;
    bool replica = false;
    int triggers = -1;
};

Glance glance(QSqlDatabase db)
{
    const QString mine = QStringLiteral("age(%1.xmin) <= 0");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    Glance g;
    if (!q.exec(QStringLiteral("SELECT pg_current_xact_id_if_assigned() IS NOT NULL AND ("
                               "EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = %1 AND %2) "
                               "OR EXISTS (SELECT 1 FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                               "WHERE c.relnamespace = %1 AND %3) "
                               "OR EXISTS (SELECT 1 FROM pg_trigger t WHERE %4) "
                               "OR EXISTS (SELECT 1 FROM pg_proc p WHERE p.pronamespace = %1 AND %5) "
                               "OR EXISTS (SELECT 1 FROM pg_db_role_setting s WHERE %6)), "
                               "current_setting('session_replication_role') <> 'origin', "
                               "(SELECT count(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                               "WHERE c.relnamespace = %1 AND t.tgname IN ('%7', '%8'))")
                    .arg(QLatin1String(kSchema), mine.arg(QLatin1Char('c')), mine.arg(QLatin1Char('a')), mine.arg(QLatin1Char('t')),
                         mine.arg(QLatin1Char('p')), mine.arg(QLatin1Char('s')), QLatin1String(kInsertTrigger),
                         QLatin1String(kUpdateTrigger)))
        || !q.next())
        return g;
    g.read = true;
    g.written = q.value(0).toBool();
    g.replica = q.value(1).toBool();
    g.triggers = q.value(2).toInt();
    return g;
}
AfterStatement keepAfterStatement(QSqlDatabase db, QString *refusal, bool *loginReplica)
{
    State state;
    QString why;
    if (!read(db, &state, &why))
        return AfterStatement::Kept;  // the statement's own work is not undone for a failed read
    if ((state.replica || state.loginReplica) && !*loginReplica) {
        *refusal = QString::fromUtf8(kReplicaRefusal);
        return AfterStatement::Refused;
    }
    *loginReplica = state.replica || state.loginReplica;
    const Mend m = plan(state);
    if (m.tampered) {
        *refusal = QString::fromUtf8(kTamperedRefusal);
        return AfterStatement::Refused;
    }
    if (m.Empty())
        return AfterStatement::Kept;
    if (*refusal = freshRefusal(db, state, m); !refusal->isEmpty())
        return AfterStatement::Refused;
    // Under a savepoint of its own: a login that may not make triggers keeps its statement.
    QSqlQuery sp(db);
    if (!sp.exec(QStringLiteral("SAVEPOINT spadesk_guard")))
        return AfterStatement::Kept;
    const bool made = apply(db, m, &why);
    if (!made)
        sp.exec(QStringLiteral("ROLLBACK TO SAVEPOINT spadesk_guard"));
    sp.exec(QStringLiteral("RELEASE SAVEPOINT spadesk_guard"));
    return AfterStatement::Kept;
}
} // namespace

AfterStatement KeepAfterStatement(QSqlDatabase db, QString *refusal, bool *loginReplica, int *triggers)
{
    refusal->clear();
    const Glance g = glance(db);
    if (g.read && !g.written && g.triggers == *triggers && (!g.replica || *loginReplica))
        return AfterStatement::Kept;
    const AfterStatement after = keepAfterStatement(db, refusal, loginReplica);
    if (after == AfterStatement::Kept)
        *triggers = glance(db).triggers;
    return after;
}

QString MissingRights(DbAdo &db)
{
    if (db.DbKind() != DbAdo::KindServer)
        return {};
    QSqlQuery q(db.Database());
    if (!q.exec(QStringLiteral("SELECT current_user, current_schema(), NOT has_schema_privilege(current_schema(), 'CREATE') "
                               "OR EXISTS (SELECT 1 FROM pg_class c WHERE c.relnamespace = %1 AND c.relkind = 'r' "
                               "AND NOT pg_has_role(current_user, c.relowner, 'USAGE'))")
                    .arg(QLatin1String(kSchema)))
        || !q.next() || !q.value(2).toBool())
        return {};
    return QStringLiteral("数据库登录【%1】不是帐套各表的所有者，不能设置数据库对数值的检查：程序以外的语句或程序算出的无效数值"
                          "（如 NaN、无穷大、9999 年以后的日期）可能被存入，备份时仍会逐一检查并指出。"
                          "请数据库管理员把架构【%2】中各表的所有权授予该登录（ALTER TABLE … OWNER TO %1），"
                          "并授予它在架构【%2】中建立对象的权限（GRANT CREATE ON SCHEMA %2 TO %1），"
                          "或用各表的所有者登录打开一次帐套。")
        .arg(q.value(0).toString(), q.value(1).toString());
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
