/*
 * Builds databases from folders of .sql sources written in one small common dialect, either as
 * local SQLite files or as PostgreSQL databases. A manifest names each database and its folders;
 * the source files are split into statements, and each statement is checked against a short list
 * of allowed kinds, rewritten for the engine and run inside its file's transaction. A local file
 * grows under a temporary name and is renamed into place when complete. A server database is
 * copied from a template whose name carries a hash of the sources, so changed sources lead to a
 * new template. Template builds are serialised by an advisory lock held on the admin connection.
 */
#include "DbSchema.h"

#include "SchemaUpgrade.h"

#include "DbAdo.h"
#include "ServerValueGuard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

namespace
{
// Raise when the loader's output changes, so that server templates are rebuilt.
// Raised whenever what the loader makes of the same sources changes (2: the shipped records).
const char *const kLoaderVersion = "spadesk-schema-2";
// Key of the server-wide advisory lock that serialises template builds (copies of a built
// template run side by side).
const qint64 kTemplateLockKey = 7301955406LL;

// Callers may pass a null error when they do not want the text; the step that failed still reports
// it through its return value.
void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// ---- lexer ------------------------------------------------------------------------------

enum class Tok { Word, String, Ident, Punct };

// A String keeps its quotes and doubled quotes as written, while an Ident has lost its quotes, so
// whoever writes an Ident back has to quote it again. Is matches unquoted words alone: a column
// written "PRIMARY" or [PRIMARY] is a name and not a keyword.
struct Token
{
    Tok kind;
    QString text;
    bool Is(const char *word) const
    {
        return kind == Tok::Word && text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }
    bool IsPunct(QChar c) const { return kind == Tok::Punct && text.size() == 1 && text[0] == c; }
};

// The dot counts as part of a word, so 1.5 and a.b are one token each. A minus does not: -1
// becomes a Punct and a Word.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'); }

// Splits a statement into tokens; false when a quote is left open.
bool lex(const QString &s, QList<Token> &out)
{
    // On false, out holds the tokens read before the open quote, so a caller has to drop it.
    int i = 0;
    const int n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            bool closed = false;
            while (j < n) {
                if (s[j] == close) {
                    // A doubled quote stands for one quote inside the text: in 'it''s' the scan
                    // steps over the pair and closes at the last quote. Square brackets have no
                    // such doubling, so the first ] closes them.
                    if (close != QLatin1Char(']') && j + 1 < n && s[j + 1] == close) {
                        j += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                ++j;
            }
            if (!closed)
                return false;
            if (c == QLatin1Char('\'')) {
                // The slice includes both quotes, so a default such as 'x' can go into the mapped
                // statement unchanged.
                out.append({Tok::String, s.mid(i, j - i + 1)});
            } else {
                QString name = s.mid(i + 1, j - i - 1);
                // Pairs are reduced here and doubled again by quoteName: "a""b" is held as a"b and
                // written as "a""b".
                if (close == QLatin1Char('"'))
                    name.replace(QStringLiteral("\"\""), QStringLiteral("\""));
                out.append({Tok::Ident, name});
            }
            i = j + 1;
        } else if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(s[j]))
                ++j;
            out.append({Tok::Word, s.mid(i, j - i)});
            i = j;
        } else {
            // Each other character is a token by itself, so <= gives two tokens.
            out.append({Tok::Punct, QString(c)});
            ++i;
        }
    }
    return true;
}

// Writes the tokens in [from, to) back as text with single spaces, but none around "(" nor before
// a comma or ")": the tokens NUMERIC ( 10 , 2 ) become NUMERIC(10, 2). Names in quotes keep their
// case here, unlike in quoteName. An empty range gives an empty text.
QString join(const QList<Token> &toks, int from, int to)
{
    QString r;
    for (int k = from; k < to; ++k) {
        const Token &t = toks[k];
        QString piece = t.kind == Tok::Ident ? QLatin1Char('"') + t.text + QLatin1Char('"') : t.text;
        if (!r.isEmpty()) {
            const bool noSpace = t.IsPunct(QLatin1Char(',')) || t.IsPunct(QLatin1Char(')'))
                                 || r.endsWith(QLatin1Char('(')) || t.IsPunct(QLatin1Char('('));
            if (!noSpace)
                r += QLatin1Char(' ');
        }
        r += piece;
    }
    return r;
}

// PostgreSQL folds unquoted names to lower case but takes quoted ones literally. Lowering the name
// first lets a query that says Name without quotes still find the column "name". SQLite compares
// names without regard to case, so the source's spelling can stay.
QString quoteName(const QString &name, SqlDialect::Engine engine)
{
    QString n = engine == SqlDialect::Postgres ? name.toLower() : name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

bool isName(const Token &t) { return t.kind == Tok::Word || t.kind == Tok::Ident; }

// Index of the ")" that closes the "(" at open; -1 when none.
int closing(const QList<Token> &toks, int open)
{
    // Expects toks[open] to be the "(" itself. Parentheses inside quoted texts are part of String
    // tokens and so do not disturb the depth.
    int depth = 0;
    for (int k = open; k < toks.size(); ++k) {
        if (toks[k].IsPunct(QLatin1Char('(')))
            ++depth;
        else if (toks[k].IsPunct(QLatin1Char(')')) && --depth == 0)
            return k;
    }
    return -1;
}

// Splits toks[from, to) at commas of depth 0.
QList<QPair<int, int>> splitTopLevel(const QList<Token> &toks, int from, int to)
{
    // The parts are half-open index ranges into toks. In "a INT, b NUMERIC(10, 2)" the second
    // comma lies at depth 1, so two parts result. Two commas in a row give an empty range, which
    // the callers refuse; an empty input gives no parts.
    QList<QPair<int, int>> parts;
    int depth = 0;
    int start = from;
    for (int k = from; k < to; ++k) {
        if (toks[k].IsPunct(QLatin1Char('(')))
            ++depth;
        else if (toks[k].IsPunct(QLatin1Char(')')))
            --depth;
        else if (depth == 0 && toks[k].IsPunct(QLatin1Char(','))) {
            parts.append({start, k});
            start = k + 1;
        }
    }
    if (start < to)
        parts.append({start, to});
    return parts;
}

// A parenthesised list of names, quoted for the engine.
bool mapNameList(const QList<Token> &toks, int open, int close, SqlDialect::Engine engine, QString &out)
{
    // Each item must begin with a name; whatever follows it is copied by join. For the server,
    // (Name DESC, ID) becomes ("name" DESC, "id"). An empty list fails, since neither a key nor an
    // index nor an insert can do without a column.
    QStringList names;
    for (const auto &[a, b] : splitTopLevel(toks, open + 1, close)) {
        if (b - a < 1 || !isName(toks[a]))
            return false;
        QString item = quoteName(toks[a].text, engine);
        if (b - a > 1)
            item += QLatin1Char(' ') + join(toks, a + 1, b);  // ASC / DESC
        names << item;
    }
    out = QLatin1Char('(') + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    return !names.isEmpty();
}

// What mapColumn made of one part of a column list. When counter is set, the server needs the
// table's fill trigger besides the column text.
struct ColumnResult
{
    QString text;
    bool counter = false;
};

// Rewrites one column definition, or one table constraint, found in toks[from, to). The range must
// not be empty, as its first token is read at once; both callers test this before the call. On
// false, why holds the reason without the statement, which MapStatement adds.
bool mapColumn(const QList<Token> &toks, int from, int to, SqlDialect::Engine engine, ColumnResult &res,
               QString &why)
{
    const bool pg = engine == SqlDialect::Postgres;
    // These words are recognised ahead of any column name, so a column called by one of them has
    // to be quoted in the source.
    if (toks[from].Is("PRIMARY") || toks[from].Is("UNIQUE") || toks[from].Is("CONSTRAINT")
        || toks[from].Is("CHECK")) {
        // A table constraint: only the name lists need quoting.
        QString r;
        // Words are copied one by one, while a parenthesised group goes through mapNameList and k
        // jumps to its end. For the server, PRIMARY KEY (A, B) becomes PRIMARY KEY("a", "b"), and
        // CHECK (N > 0) becomes CHECK("n" > 0), because what follows the first name is copied as
        // it is.
        for (int k = from; k < to; ++k) {
            if (toks[k].IsPunct(QLatin1Char('('))) {
                const int c = closing(toks, k);
                QString list;
                if (c < 0 || c >= to || !mapNameList(toks, k, c, engine, list)) {
                    why = QStringLiteral("bad constraint");
                    return false;
                }
                r += list;
                k = c;
            } else {
                r += (r.isEmpty() ? QString() : QStringLiteral(" ")) + toks[k].text;
            }
        }
        res.text = r;
        return true;
    }
    // The type has to be an unquoted word: a quoted one would be an Ident and is refused here.
    if (to - from < 2 || !isName(toks[from]) || toks[from + 1].kind != Tok::Word) {
        why = QStringLiteral("a column needs a name and a type");
        return false;
    }
    const QString name = toks[from].text;
    const QString type = toks[from + 1].text.toUpper();
    int k = from + 2;
    // Length or precision after the type word is dropped: texts are unbounded on both engines.
    if (k < to && toks[k].IsPunct(QLatin1Char('('))) {
        const int c = closing(toks, k);
        if (c < 0 || c >= to) {
            why = QStringLiteral("unclosed type length");
            return false;
        }
        k = c + 1;
    }
    // The key is looked for before the type is mapped, because the type word of a local file
    // depends on it.
    bool primary = false;
    for (int j = k; j + 1 < to; ++j)
        if (toks[j].Is("PRIMARY") && toks[j + 1].Is("KEY"))
            primary = true;

    QString mapped;
    if (type == QLatin1String("INT") || type == QLatin1String("INTEGER") || type == QLatin1String("LONG")
        || type == QLatin1String("SMALLINT")) {
        // In SQLite a column declared exactly INTEGER PRIMARY KEY becomes an alias of the rowid,
        // which fills in a number when NULL is inserted. Writing INT for a plain numeric key
        // avoids that, so such a key must be supplied as it must on the server. A column that
        // should number itself is declared COUNTER.
        mapped = pg ? QStringLiteral("integer") : (primary ? QStringLiteral("INT") : QStringLiteral("INTEGER"));
    } else if (type == QLatin1String("BIGINT")) {
        mapped = pg ? QStringLiteral("bigint") : QStringLiteral("BIGINT");
    } else if (type == QLatin1String("DOUBLE") || type == QLatin1String("MONEY")) {
        mapped = pg ? QStringLiteral("double precision") : QStringLiteral("REAL");
    } else if (type == QLatin1String("TEXT") || type == QLatin1String("MEMO")) {
        // Both forms compare text without regard to case, so equality, unique keys and ordering
        // ignore it on either engine. NOCASE folds the ASCII letters alone.
        mapped = pg ? QStringLiteral("citext") : QStringLiteral("TEXT COLLATE NOCASE");
    } else if (type == QLatin1String("DATETIME")) {
        // The precision 0 keeps whole seconds on the server.
        mapped = pg ? QStringLiteral("timestamp(0)") : QStringLiteral("DATETIME");
    } else if (type == QLatin1String("BOOL")) {
        // A local file's column says what the server's is, so that it keeps the same range.
        mapped = pg ? QStringLiteral("smallint") : QStringLiteral("SMALLINT");
    } else if (type == QLatin1String("BLOB")) {
        mapped = pg ? QStringLiteral("bytea") : QStringLiteral("BLOB");
    } else if (type == QLatin1String("COUNTER")) {
        // The server's trigger function reads and fills NEW.id, so it would fail on a column of
        // another name. quoteName lowers ID to id, which is the name that the function expects.
        if (name.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0) {
            why = QStringLiteral("a COUNTER column must be named ID");
            return false;
        }
        res.counter = true;
        // On the server the column is a plain integer and the BEFORE INSERT trigger supplies its
        // value ahead of the NOT NULL check. In a local file INTEGER PRIMARY KEY is the rowid
        // itself, so SQLite assigns the number and no trigger is needed.
        res.text = quoteName(name, engine)
                   + (pg ? QStringLiteral(" integer NOT NULL PRIMARY KEY") : QStringLiteral(" INTEGER PRIMARY KEY"));
        // The text above already contains the key and, on the server, NOT NULL, so a further
        // option could only repeat or contradict it.
        if (k != to) {
            why = QStringLiteral("nothing may follow COUNTER");
            return false;
        }
        return true;
    } else {
        why = QStringLiteral("unknown type word ") + toks[from + 1].text;
        return false;
    }

    // The options after the type are copied in order, with names quoted anew and texts kept in
    // their own quotes. For the server, Name TEXT(20) NOT NULL DEFAULT 'x' ends as "name" citext
    // NOT NULL DEFAULT 'x'.
    QString rest;
    for (int j = k; j < to; ++j) {
        // NOW means local time on both engines; on the server that is the session's time zone.
        // SQLite accepts a function call as a default only inside parentheses. The extra step of j
        // passes over the word NOW.
        if (toks[j].Is("DEFAULT") && j + 1 < to && toks[j + 1].Is("NOW")) {
            rest += pg ? QStringLiteral(" DEFAULT LOCALTIMESTAMP(0)")
                       : QStringLiteral(" DEFAULT (datetime('now','localtime'))");
            ++j;
            continue;
        }
        // SQLite allows NULL in a primary key that is not the rowid, whereas PostgreSQL makes
        // every key column NOT NULL by itself. Adding the words for a local file gives both the
        // same rule.
        if (toks[j].Is("PRIMARY") && !pg && type != QLatin1String("COUNTER"))
            rest += QStringLiteral(" NOT NULL");
        rest += QLatin1Char(' ') + (toks[j].kind == Tok::Ident ? quoteName(toks[j].text, engine) : toks[j].text);
    }
    // A source that already says NOT NULL before PRIMARY KEY would now have it twice: Code TEXT
    // NOT NULL PRIMARY KEY first gives NOT NULL NOT NULL PRIMARY KEY, and the pair is reduced to
    // one.
    rest.replace(QStringLiteral("NOT NULL NOT NULL"), QStringLiteral("NOT NULL"));
    res.text = quoteName(name, engine) + QLatin1Char(' ') + mapped + rest;
    return true;
}

// The table name goes in without quotes, as in the CREATE TABLE that MapStatement writes, so the
// server folds both alike. The function spadesk_fill_id must already exist in the database, which
// is why Apply installs the server functions before it reads any source.
QString counterTrigger(const QString &table)
{
    return QStringLiteral("CREATE TRIGGER %1_fill_id BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION spadesk_fill_id()")
        .arg(table);
}

// Run once on every server database before its sources.
QStringList postgresPrelude()
{
    // Both statements can be repeated on a database that already has these objects. The trigger
    // function leaves a given id alone and replaces a NULL one by the largest id plus 1: an empty
    // table starts at 1, and a table whose largest id is 41 gets 42. Numbers are not reserved, so
    // deleting the row with the largest id lets its number be given out again.
    QStringList r;
    r << QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext");
    r << QStringLiteral(
        "CREATE OR REPLACE FUNCTION spadesk_fill_id() RETURNS trigger LANGUAGE plpgsql AS $f$\n"
        "BEGIN\n"
        "  IF NEW.id IS NULL THEN\n"
        "    EXECUTE format('SELECT coalesce(max(id), 0) + 1 FROM %I.%I', TG_TABLE_SCHEMA, TG_TABLE_NAME)"
        " INTO NEW.id;\n"
        "  END IF;\n"
        "  RETURN NEW;\n"
        "END $f$");
    return r;
}

// The connection is passed by value because QSqlDatabase copies share one underlying connection.
// The statement runs as it stands with no bound values, so any name in it must have been checked
// or built by the caller. error is touched on failure alone.
bool runRaw(QSqlDatabase db, const QString &sql, QString *error)
{
    QSqlQuery q(db);
    if (q.exec(sql))
        return true;
    setError(error, q.lastError().text());
    return false;
}

bool readText(const QString &path, QString &text, QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
        return false;
    }
    text = QString::fromUtf8(f.readAll());
    return true;
}

// Copies into an existing folder without clearing it, so files there that from lacks stay;
// BuildAll empties the target first for that reason. The first failure stops the copy and leaves
// what was copied so far.
bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir src(from);
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dest = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            if (!copyTree(fi.absoluteFilePath(), dest))
                return false;
        } else {
            // QFile::copy refuses to overwrite, so an earlier file of the same name has to go
            // first.
            QFile::remove(dest);
            if (!QFile::copy(fi.absoluteFilePath(), dest))
                return false;
        }
    }
    return true;
}

// A connection to one database of the server.
bool openServer(DbAdo &db, const DbSchema::ServerLogin &login, const QString &database, QString *error)
{
    // The login and the database name must be set before OpenConnection uses them. Closing the
    // connection afterwards is left to the caller.
    db.SetDbKind(DbAdo::KindServer);
    db.SetDataSource(login.DataSource());
    db.SetLoginUser(login.user);
    db.SetPassword(login.password);
    db.SetDatabaseName(database);
    if (db.OpenConnection())
        return true;
    setError(error, QStringLiteral("cannot connect to %1 on %2: %3").arg(database, login.DataSource(), db.LastError()));
    return false;
}

// The comparison is exact, whereas CREATE DATABASE folds an unquoted name to lower case;
// ServerTemplateName therefore returns a lowered key. A query that fails counts as "does not
// exist".
bool databaseExists(QSqlDatabase db, const QString &name)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    q.addBindValue(name);
    return q.exec() && q.next();
}

// A template's objects belong to the owner of whichever database is made from it (the
// server's pg_database_owner): the login that restores or creates an account set owns what
// it holds, as the login that built the template does its own copies. Objects of extensions
// and sequences that belong to a table are left to follow them.
const char kOwnedByDatabaseOwner[] = R"(DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT c.oid::regclass AS obj, CASE c.relkind WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'
                  WHEN 'S' THEN 'SEQUENCE' WHEN 'f' THEN 'FOREIGN TABLE' ELSE 'TABLE' END AS kind
           FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
           WHERE n.nspname = 'public' AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f')
             AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid
                             AND d.deptype IN ('e', 'a', 'i'))
  LOOP
    EXECUTE format('ALTER %s %s OWNER TO pg_database_owner', r.kind, r.obj);
  END LOOP;
  FOR r IN SELECT p.oid::regprocedure AS obj, CASE p.prokind WHEN 'p' THEN 'PROCEDURE' WHEN 'a' THEN 'AGGREGATE'
                  ELSE 'FUNCTION' END AS kind
           FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
           WHERE n.nspname = 'public'
             AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid
                             AND d.deptype = 'e')
  LOOP
    EXECUTE format('ALTER %s %s OWNER TO pg_database_owner', r.kind, r.obj);
  END LOOP;
  FOR r IN SELECT t.oid::regtype AS obj FROM pg_type t JOIN pg_namespace n ON n.oid = t.typnamespace
           WHERE n.nspname = 'public' AND t.typtype = 'd'
             AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_type'::regclass AND d.objid = t.oid
                             AND d.deptype = 'e')
  LOOP
    EXECUTE format('ALTER DOMAIN %s OWNER TO pg_database_owner', r.obj);
  END LOOP;
END $$)";
// Part of a template's name beside its sources' hash: templates made before their objects
// belonged to the database's owner, or before their values were guarded, are replaced.
const char kTemplateLayout[] = "|owned by the database owner|values guarded";

// Holds the server-wide template lock for its lifetime.
class TemplateLock
{
public:
    // Waits until the server grants the lock. It is a session lock, tied to this connection and
    // not to a transaction, so the object has to be destroyed before the connection is closed for
    // the destructor's unlock to run on it.
    explicit TemplateLock(QSqlDatabase db) : m_db(db)
    {
        m_ok = runRaw(m_db, QStringLiteral("SELECT pg_advisory_lock(%1)").arg(kTemplateLockKey), &m_error);
    }
    ~TemplateLock()
    {
        // Without this test, a failed lock would be followed by an unlock of something this
        // session does not hold.
        if (m_ok)
            runRaw(m_db, QStringLiteral("SELECT pg_advisory_unlock(%1)").arg(kTemplateLockKey), nullptr);
    }
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }

private:
    // Shares the caller's connection; it must be the same session for the lock and the unlock.
    QSqlDatabase m_db;
    bool m_ok = false;
    QString m_error;
};

// CREATE DATABASE copies fail while another session uses the template; wait a little.
bool createFromTemplate(QSqlDatabase admin, const QString &name, const QString &templ, QString *error)
{
    // Up to 40 tries with 250 ms between them wait about ten seconds in all. The server does not
    // allow CREATE DATABASE inside a transaction block, so admin must not have one open. Both
    // names go into the statement unquoted and must be checked beforehand.
    QString err;
    for (int attempt = 0; attempt < 40; ++attempt) {
        // A file copy of a small template is far quicker than logging every page of it.
        if (runRaw(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2 STRATEGY FILE_COPY").arg(name, templ), &err))
            return true;
        // A busy template is recognised by the wording of the server's message; any other failure,
        // such as a name already taken, ends the loop at once.
        if (!err.contains(QLatin1String("being accessed by other users")))
            break;
        QThread::msleep(250);
    }
    setError(error, QStringLiteral("cannot create database %1: %2").arg(name, err));
    return false;
}

// The caller must hold TemplateLock on admin. Returns the name of a finished template, building it
// when it is missing, or an empty name with the reason in error.
QString ensureTemplateLocked(QSqlDatabase admin, const DbSchema::ServerLogin &login, const QString &dbDir,
                             const DbSchema::DatabaseDef &def, QString *error)
{
    const QString name = DbSchema::ServerTemplateName(dbDir, def);
    if (name.isEmpty()) {
        setError(error, QStringLiteral("no sources for %1").arg(def.fileName));
        return QString();
    }
    // Looked up under the lock, because another workstation may have finished the same template
    // while this one waited. The database gets its final name after a complete build, so finding
    // the name is proof enough of its contents.
    if (!databaseExists(admin, name)) {
        const QString building = name + QStringLiteral("_b");
        // An interrupted build may have left a database of this name. With the lock held nobody
        // else is building it, so it is dropped together with any session still on it.
        runRaw(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building), nullptr);
        // template0 is the template from which PostgreSQL allows a different encoding to be
        // chosen, and it carries no local additions.
        if (!runRaw(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(building), error))
            return QString();
        // The three steps depend on their order: the ownership script handles the objects that
        // exist when it runs, so it follows Apply. The connection is closed at the end of this
        // block because the server refuses to rename a database that has sessions.
        bool ok;
        {
            DbAdo db;
            ok = openServer(db, login, building, error) && DbSchema::Apply(db, dbDir, def, error)
                 && runRaw(db.Database(), QString::fromLatin1(kOwnedByDatabaseOwner), error);
            db.CloseConnection();
        }
        // Any login that may create databases may copy it (not only the one that built it).
        if (ok)
            ok = runRaw(admin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(building, name), error)
                 && runRaw(admin, QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE true").arg(name), error);
        if (!ok) {
            runRaw(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(building), nullptr);
            return QString();
        }
        // The database comment is information for an administrator, so a failure to write it is
        // ignored.
        runRaw(admin,
               QStringLiteral("COMMENT ON DATABASE %1 IS 'spadesk template of %2, source %3'")
                   .arg(name, def.fileName, DbSchema::SourceHash(dbDir, def)),
               nullptr);
        // Templates of older sources are of no further use.
        QSqlQuery q(admin);
        // The names are collected first and dropped after the query has been read, so no other
        // statement runs on the connection while rows are being fetched.
        QStringList old;
        // An underscore matches any single character in LIKE, hence the backslashes that make it
        // literal.
        if (q.exec(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'spadesk\\_%1\\_%%'")
                       .arg(def.Key().toLower()))) {
            while (q.next())
                if (q.value(0).toString() != name)
                    old << q.value(0).toString();
        }
        // PostgreSQL refuses to drop a database marked as a template, so the mark is removed
        // first. The drop has no FORCE: an old template that some session is still using stays.
        // Failures here are ignored since the new template is already in place.
        for (const QString &o : old)
            if (runRaw(admin, QStringLiteral("ALTER DATABASE %1 IS_TEMPLATE false").arg(o), nullptr))
                runRaw(admin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(o), nullptr);
    }
    return name;
}

// The name as the server's statements may take it; empty (and the reason) when it is none.
QString checkedName(const QString &name, QString *error)
{
    // CREATE DATABASE and DROP DATABASE take no bound values, so the name becomes part of the
    // statement text and has to pass this check first.
    const QString checked = SqlCheckedName(name);
    if (checked.isEmpty())
        setError(error, QStringLiteral("not a plain database name: %1").arg(name));
    return checked;
}
}  // namespace

// ---- manifest and sources ---------------------------------------------------------------

QString DbSchema::DatabaseDef::Key() const { return QFileInfo(fileName).completeBaseName(); }

// Each line holds a file name, a password or "-" for none, and one or more folders, separated by
// blanks; "main.db - base shop" has no password and two folders. No field can therefore contain a
// blank or a #. One bad line empties the whole result, so that a build does not go on with part of
// the databases.
QList<DbSchema::DatabaseDef> DbSchema::ReadManifest(const QString &dbDir, QString *error)
{
    QList<DatabaseDef> defs;
    QString text;
    if (!readText(dbDir + QStringLiteral("/databases.txt"), text, error))
        return defs;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        const QString line = raw.section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        // Three parts are the least: the file, the password mark and one folder.
        if (parts.size() < 3) {
            setError(error, QStringLiteral("databases.txt: bad line: %1").arg(line));
            return {};
        }
        DatabaseDef d;
        d.fileName = parts[0];
        d.password = parts[1] == QLatin1String("-") ? QString() : parts[1];
        d.folders = parts.mid(2);
        defs << d;
    }
    return defs;
}

// The first entry whose name matches without regard to case wins. When there is none, the returned
// definition has an empty fileName.
DbSchema::DatabaseDef DbSchema::FindDatabase(const QString &dbDir, const QString &fileName, QString *error)
{
    for (const DatabaseDef &d : ReadManifest(dbDir, error))
        if (d.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return d;
    setError(error, QStringLiteral("%1 is not listed in databases.txt").arg(fileName));
    return {};
}

// The order is part of the result: folders as the manifest lists them, then files by name, since a
// later source may add columns to earlier tables or replace earlier views. Names sort as text, so
// 10_x.sql comes before 2_x.sql and numbers need leading zeros. A missing folder adds no files.
QStringList DbSchema::SourceFiles(const QString &dbDir, const DatabaseDef &def)
{
    QStringList files;
    for (const QString &folder : def.folders) {
        QDir dir(dbDir + QLatin1Char('/') + folder);
        const QStringList names = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString &n : names)
            files << dir.filePath(n);
    }
    return files;
}

// The hash covers the names and bytes of the sources in load order, the database's file name and
// the dialect functions. It does not see changes to the rewriting in MapStatement or to
// postgresPrelude, so after such a change kLoaderVersion must be raised or servers go on copying
// the old template. The password is not part of it.
QString DbSchema::SourceHash(const QString &dbDir, const DatabaseDef &def)
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray(kLoaderVersion));
    h.addData(def.fileName.toUtf8());
    for (const QString &f : SourceFiles(dbDir, def)) {
        h.addData(QFileInfo(f).fileName().toUtf8());
        QFile file(f);
        if (file.open(QIODevice::ReadOnly))
            h.addData(file.readAll());
    }
    h.addData(SqlDialect::PostgresFunctionsSql().toUtf8());
    return QString::fromLatin1(h.result().toHex());
}

// ---- statements -------------------------------------------------------------------------

QStringList DbSchema::SplitStatements(const QString &text)
{
    // A semicolon inside quotes or a comment does not split. Comments are removed here, so lex
    // does not meet them. An unclosed quote takes in the rest of the text as one statement, which
    // lex then refuses.
    QStringList out;
    QString cur;
    const int n = text.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cur += c;
            ++i;
            while (i < n) {
                cur += text[i];
                if (text[i] == c) {
                    // A doubled quote belongs to the text, so both characters are taken and the
                    // scan goes on; at a single one the loop stops with i on the closing quote,
                    // and the outer ++i steps past it.
                    if (i + 1 < n && text[i + 1] == c) {
                        cur += text[++i];
                    } else {
                        break;
                    }
                }
                ++i;
            }
        } else if (c == QLatin1Char('-') && i + 1 < n && text[i + 1] == QLatin1Char('-')) {
            // Stops on the line break, which the outer ++i skips; the newline added below takes
            // its place and keeps the words of neighbouring lines apart.
            while (i < n && text[i] != QLatin1Char('\n'))
                ++i;
            cur += QLatin1Char('\n');
        } else if (c == QLatin1Char('/') && i + 1 < n && text[i + 1] == QLatin1Char('*')) {
            const int end = text.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            cur += QLatin1Char(' ');
        } else if (c == QLatin1Char(';')) {
            // Blank statements are dropped, so ";;" or a file of comments yields nothing to run.
            if (!cur.trimmed().isEmpty())
                out << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last statement needs no semicolon.
    if (!cur.trimmed().isEmpty())
        out << cur.trimmed();
    return out;
}

// Returns the statements to run in their order, mostly one, or two when a COUNTER column needs its
// trigger on the server. An empty list means refused, with the reason in error. Kinds that are not
// listed here are refused, so a new one needs a branch of its own.
QStringList DbSchema::MapStatement(const QString &statement, SqlDialect::Engine engine, QString *error)
{
    QList<Token> t;
    if (!lex(statement, t) || t.isEmpty()) {
        setError(error, QStringLiteral("unclosed quote or empty statement"));
        return {};
    }
    QString why;
    // Adds the start of the statement to the reason, cut to 200 characters so that a long INSERT
    // does not fill the message.
    auto fail = [&](const QString &w) {
        setError(error, w + QStringLiteral(": ") + statement.left(200));
        return QStringList();
    };

    if (t.size() > 3 && t[0].Is("CREATE") && t[1].Is("TABLE")) {
        if (!isName(t[2]) || !t[3].IsPunct(QLatin1Char('(')))
            return fail(QStringLiteral("CREATE TABLE needs a name and a column list"));
        const QString table = t[2].text;
        const int close = closing(t, 3);
        // closing returns -1 for an unclosed list, so this one test refuses that as well as any
        // text after the last parenthesis.
        if (close != t.size() - 1)
            return fail(QStringLiteral("CREATE TABLE: text after the column list"));
        QStringList cols;
        bool counter = false;
        // Index 4 is the first token after the opening parenthesis: CREATE, TABLE, the name and
        // "(" take 0 to 3.
        for (const auto &[a, b] : splitTopLevel(t, 4, close)) {
            if (a >= b)
                return fail(QStringLiteral("empty column"));
            ColumnResult c;
            if (!mapColumn(t, a, b, engine, c, why))
                return fail(why);
            counter = counter || c.counter;
            cols << c.text;
        }
        QStringList out;
        out << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(table, cols.join(QStringLiteral(",\n  ")));
        // The trigger has to follow the CREATE TABLE it refers to, so it is appended as a second
        // statement.
        if (counter && engine == SqlDialect::Postgres)
            out << counterTrigger(table);
        return out;
    }

    if (t.size() > 4 && t[0].Is("CREATE") && (t[1].Is("INDEX") || (t[1].Is("UNIQUE") && t[2].Is("INDEX")))) {
        // Index of the index's own name: 2 after CREATE INDEX and 3 after CREATE UNIQUE INDEX. The
        // words ON, the table and "(" are then found at fixed distances from it.
        const int at = t[1].Is("UNIQUE") ? 3 : 2;
        if (t.size() < at + 5 || !isName(t[at]) || !t[at + 1].Is("ON") || !isName(t[at + 2])
            || !t[at + 3].IsPunct(QLatin1Char('(')))
            return fail(QStringLiteral("CREATE INDEX name ON table (columns) expected"));
        const int close = closing(t, at + 3);
        QString list;
        if (close != t.size() - 1 || !mapNameList(t, at + 3, close, engine, list))
            return fail(QStringLiteral("bad index column list"));
        return {QStringLiteral("CREATE %1INDEX %2 ON %3 %4")
                    .arg(at == 3 ? QStringLiteral("UNIQUE ") : QString(), t[at].text, t[at + 2].text, list)};
    }

    if (t.size() > 4 && t[0].Is("INSERT") && t[1].Is("INTO")) {
        if (!isName(t[2]) || !t[3].IsPunct(QLatin1Char('(')))
            return fail(QStringLiteral("INSERT INTO table (columns) VALUES expected"));
        const int close = closing(t, 3);
        QString list;
        // The word VALUES must come directly after the column list, so an insert without a list,
        // or one fed by a SELECT, is refused.
        if (close < 0 || close + 1 >= t.size() || !t[close + 1].Is("VALUES") || !mapNameList(t, 3, close, engine, list))
            return fail(QStringLiteral("INSERT INTO table (columns) VALUES expected"));
        // The values are kept exactly as written (texts, numbers, NULL).
        // The column list holds names only, so the first VALUES of the text follows it.
        static const QRegularExpression values(QStringLiteral("\\bVALUES\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        const int valuesAt = static_cast<int>(statement.indexOf(values));
        // For the server, INSERT INTO T (ID, Name) VALUES (1, 'x') becomes INSERT INTO T ("id",
        // "name") VALUES (1, 'x'). The literals have to be valid on both engines. Filling the
        // three places in a single arg call matters: a "%1" inside a value is then left alone,
        // whereas chained calls would replace it.
        return {QStringLiteral("INSERT INTO %1 %2 %3").arg(t[2].text, list, statement.mid(valuesAt))};
    }

    if (t.size() > 5 && t[0].Is("ALTER") && t[1].Is("TABLE") && isName(t[2]) && t[3].Is("ADD")) {
        // A later source file adds a column to a table of an earlier one.
        const int at = t[4].Is("COLUMN") ? 5 : 4;
        // The word COLUMN is optional in the source. Everything after it is handed to mapColumn as
        // one definition, so types and defaults follow the same rules as in CREATE TABLE.
        ColumnResult c;
        if (at >= t.size() || !mapColumn(t, at, t.size(), engine, c, why))
            return fail(why.isEmpty() ? QStringLiteral("ALTER TABLE t ADD column expected") : why);
        QStringList out{QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(t[2].text, c.text)};
        if (c.counter && engine == SqlDialect::Postgres)
            out << counterTrigger(t[2].text);
        return out;
    }

    // Views, updates and deletes contain free expressions that the token rules above do not cover,
    // so the whole statement goes to SqlDialect::Convert. The second form is CREATE OR REPLACE
    // VIEW, where VIEW is the fourth token.
    if (t[0].Is("CREATE") && t.size() > 2 && (t[1].Is("VIEW") || (t[1].Is("OR") && t.size() > 3 && t[3].Is("VIEW"))))
        return {SqlDialect::Convert(statement, engine)};
    if (t[0].Is("UPDATE") || t[0].Is("DELETE"))
        return {SqlDialect::Convert(statement, engine)};
    // A later source file redefines a view of an earlier one (dropped, then created again).
    if (t.size() == 3 && t[0].Is("DROP") && t[1].Is("VIEW") && isName(t[2]))
        return {QStringLiteral("DROP VIEW %1").arg(t[2].text)};

    return fail(QStringLiteral("statement kind not allowed in a schema source"));
}

// ---- applying ---------------------------------------------------------------------------

bool DbSchema::ApplyServerFunctions(DbAdo &db, QString *error)
{
    // The prelude runs first, because the mapped sources rely on it: TEXT columns use citext and
    // COUNTER tables call spadesk_fill_id. No transaction is opened here, so a failure can leave
    // the earlier statements in place; those of the prelude can simply be run again.
    QSqlDatabase raw = db.Database();
    const QString functions = SqlDialect::PostgresFunctionsSql();
    QString err;
    for (const QString &s : postgresPrelude())
        if (!runRaw(raw, s, &err)) {
            setError(error, QStringLiteral("server functions: %1").arg(err));
            return false;
        }
    if (!functions.trimmed().isEmpty() && !runRaw(raw, functions, &err)) {
        // The dialect's functions may be one script of several statements.
        setError(error, QStringLiteral("dialect functions: %1").arg(err));
        return false;
    }
    return true;
}

QStringList DbSchema::ServerFunctionNames()
{
    QStringList names;
    // Finds names written exactly in this form, with the keywords in capitals, the name in lower
    // case and the parenthesis directly after it. A function written otherwise would be left out
    // of the list. Overloads appear once.
    static const QRegularExpression re(QStringLiteral("CREATE OR REPLACE FUNCTION ([a-z_][a-z0-9_]*)\\("));
    for (const QString &s : postgresPrelude() + SqlDialect::PostgresFunctionStatements())
        for (auto it = re.globalMatch(s); it.hasNext();)
            if (const QString n = it.next().captured(1); !names.contains(n))
                names << n;
    return names;
}

// Expects an open connection to a new database, since the sources create tables without asking
// whether they exist. Files committed before a failure stay in it, so an unfinished database has
// to be thrown away: BuildLocalFile deletes its temporary file and ensureTemplateLocked drops the
// one it was building.
bool DbSchema::Apply(DbAdo &db, const QString &dbDir, const DatabaseDef &def, QString *error)
{
    const SqlDialect::Engine engine =
        db.DbKind() == DbAdo::KindServer ? SqlDialect::Postgres : SqlDialect::Sqlite;
    QSqlDatabase raw = db.Database();
    if (engine == SqlDialect::Postgres && !ApplyServerFunctions(db, error))
        return false;
    const QStringList files = SourceFiles(dbDir, def);
    if (files.isEmpty()) {
        setError(error, QStringLiteral("no source files for %1").arg(def.fileName));
        return false;
    }
    for (const QString &file : files) {
        QString text;
        if (!readText(file, text, error))
            return false;
        const QString shortName = QDir(dbDir).relativeFilePath(file);
        // One transaction covers one file. Both engines can roll back CREATE and ALTER, so a
        // failing file leaves none of its tables or rows behind.
        if (!raw.transaction()) {
            setError(error, QStringLiteral("%1: cannot begin a transaction: %2").arg(shortName, raw.lastError().text()));
            return false;
        }
        for (const QString &stmt : SplitStatements(text)) {
            QString err;
            // An empty result means that MapStatement refused the statement, and err already holds
            // its reason. After the first failure the remaining mapped statements are skipped, so
            // err keeps the text of that failure.
            const QStringList mapped = MapStatement(stmt, engine, &err);
            bool ok = !mapped.isEmpty();
            for (const QString &m : mapped)
                if (ok && !runRaw(raw, m, &err))
                    ok = false;
            if (!ok) {
                raw.rollback();
                // Names the source file relative to dbDir and quotes the start of the statement as
                // written there, not its mapped form.
                setError(error, QStringLiteral("%1: %2\n%3").arg(shortName, err, stmt.left(300)));
                return false;
            }
        }
        if (!raw.commit()) {
            setError(error, QStringLiteral("%1: commit failed: %2").arg(shortName, raw.lastError().text()));
            raw.rollback();
            return false;
        }
    }
    // What the database was built from, so that later versions can tell their rows from the
    // user's.
    QString err;
    // The records get a transaction of their own after the last source. An empty err is taken to
    // mean that beginning or committing failed, in which case the connection's text is shown.
    if (!raw.transaction() || !SchemaUpgrade::RecordShipped(db, dbDir, def, &err) || !raw.commit()) {
        raw.rollback();
        setError(error, QStringLiteral("shipped records: %1").arg(err.isEmpty() ? raw.lastError().text() : err));
        return false;
    }
    // The server's guard of the values a backup keeps, on every table the sources made.
    if (engine == SqlDialect::Postgres && !ServerValueGuard::Keep(db, &err)) {
        setError(error, QStringLiteral("value guard: %1").arg(err));
        return false;
    }
    return true;
}

// reference may be empty; otherwise it is the path at which an untouched copy of the fresh
// database is kept. On failure the temporary file is removed and error holds the reason.
bool DbSchema::BuildLocalFile(const QString &dbDir, const DatabaseDef &def, const QString &target, QString *error,
                              const QString &reference)
{
    const QFileInfo ti(target);
    if (!QDir().mkpath(ti.absolutePath())) {
        setError(error, QStringLiteral("cannot create folder %1").arg(ti.absolutePath()));
        return false;
    }
    // The temporary file lies in the target's own folder, so the final rename stays on one volume.
    // Eight characters of a random id keep two builds apart: main.db may grow as
    // .main.db.1a2b3c4d.tmp.
    const QString temp = ti.absolutePath() + QStringLiteral("/.") + ti.fileName() + QLatin1Char('.')
                         + QUuid::createUuid().toString(QUuid::Id128).left(8) + QStringLiteral(".tmp");
    QFile::remove(temp);
    bool ok;
    {
        DbAdo db;
        db.SetDbKind(DbAdo::KindLocal);
        db.SetDataSource(temp);
        QString err;
        ok = DbAdo::CreateLocalFile(temp, &err);
        if (ok && !db.OpenConnection()) {
            ok = false;
            err = db.LastError();
        }
        if (!ok)
            setError(error, QStringLiteral("cannot create %1: %2").arg(temp, err));
        ok = ok && Apply(db, dbDir, def, error);
        // The copy is made before the password is set on db. It is written as .part and renamed
        // when complete, so a broken copy does not take the reference's name. A failure here
        // leaves the build without a reference but does not fail it.
        if (ok && !reference.isEmpty() && QDir().mkpath(QFileInfo(reference).absolutePath())) {
            const QString part = reference + QStringLiteral(".part");
            QFile::remove(part);
            QFile::remove(reference);
            if (!db.CopyLocalFile(part) || !QFile::rename(part, reference))
                QFile::remove(part);
        }
        // The password comes last, after the tables and the reference copy are done.
        if (ok && !def.password.isEmpty() && !db.SetFilePassword(def.password)) {
            ok = false;
            setError(error, QStringLiteral("cannot set the password of %1: %2").arg(temp, db.LastError()));
        }
        // The file must be closed before it is renamed below; Windows does not rename a file that
        // SQLite holds open.
        db.CloseConnection();
    }
    if (ok) {
        // QFile::rename does not replace an existing file, so the old target is removed first.
        // This point is reached after a complete build.
        QFile::remove(target);
        ok = QFile::rename(temp, target);
        if (!ok)
            setError(error, QStringLiteral("cannot rename %1 to %2").arg(temp, target));
    }
    if (!ok) {
        // SQLite keeps its rollback journal beside the database under this suffix, and a broken
        // build may leave one.
        QFile::remove(temp);
        QFile::remove(temp + QStringLiteral("-journal"));
    }
    return ok;
}

// Keeps a copy of the sources in dataFolder/db, next to the databases made from them, and puts the
// reference files at paths derived from that copy. dbDir must not be that same folder, because it
// is emptied first. The first database that fails ends the run; those finished before it stay.
bool DbSchema::BuildAll(const QString &dbDir, const QString &dataFolder, QString *error)
{
    const QList<DatabaseDef> defs = ReadManifest(dbDir, error);
    if (defs.isEmpty())
        return false;
    const QString copy = dataFolder + QStringLiteral("/db");
    // Emptied first so that a source file dropped since the last build does not linger in the
    // copy.
    QDir(copy).removeRecursively();
    if (!QDir().mkpath(dataFolder) || !copyTree(dbDir, copy)) {
        setError(error, QStringLiteral("cannot copy the sources to %1").arg(copy));
        return false;
    }
    for (const DatabaseDef &d : defs) {
        QString err;
        if (!BuildLocalFile(dbDir, d, dataFolder + QLatin1Char('/') + d.fileName, &err,
                            SchemaUpgrade::ReferencePath(copy, d))) {
            setError(error, QStringLiteral("%1: %2").arg(d.fileName, err));
            return false;
        }
    }
    return true;
}

// ---- server -----------------------------------------------------------------------------

QString DbSchema::ServerLogin::DataSource() const
{
    // A port of 0 or less leaves the host alone; host srv with port 5433 gives srv:5433.
    return port > 0 ? host + QLatin1Char(':') + QString::number(port) : host;
}

// Empty when the key is not a plain name or the database has no sources. The key is lowered
// because the server folds the unquoted name and databaseExists compares exactly.
QString DbSchema::ServerTemplateName(const QString &dbDir, const DatabaseDef &def)
{
    const QString key = SqlCheckedName(def.Key()).toLower();
    if (key.isEmpty() || SourceFiles(dbDir, def).isEmpty())
        return QString();
    const QByteArray layout = (SourceHash(dbDir, def) + QLatin1String(kTemplateLayout)).toUtf8();
    // The prefix, the separator, 12 hash digits and the "_b" of a build in progress take 23
    // characters. PostgreSQL cuts names after 63 bytes, so a key of up to 40 bytes fits whole.
    return QStringLiteral("spadesk_%1_%2").arg(key, QString::fromLatin1(
                                                        QCryptographicHash::hash(layout, QCryptographicHash::Sha256).toHex().left(12)));
}

QString DbSchema::EnsureServerTemplate(const ServerLogin &login, const QString &dbDir, const DatabaseDef &def,
                                       QString *error)
{
    DbAdo admin;
    if (!openServer(admin, login, QStringLiteral("master"), error))
        return QString();
    QString name;
    {
        // The lock lives in a block of its own so that it is released while the admin connection
        // is still open.
        TemplateLock lock(admin.Database());
        if (!lock.ok()) {
            setError(error, lock.error());
            return QString();
        }
        name = ensureTemplateLocked(admin.Database(), login, dbDir, def, error);
    }
    admin.CloseConnection();
    return name;
}

// Lets a caller run several creates or drops over one connection; it passes admin to the overloads
// below and closes it afterwards.
bool DbSchema::OpenServerAdmin(DbAdo &admin, const ServerLogin &login, QString *error)
{
    return openServer(admin, login, QStringLiteral("master"), error);
}

bool DbSchema::CreateServerDatabase(const ServerLogin &login, const QString &dbDir, const DatabaseDef &def,
                                    const QString &name, QString *error)
{
    DbAdo admin;
    // The name is checked before connecting, so a bad one is refused without reaching the server.
    // The overload checks again because it can be called directly.
    if (checkedName(name, error).isEmpty() || !OpenServerAdmin(admin, login, error))
        return false;
    const bool ok = CreateServerDatabase(admin, login, dbDir, def, name, error);
    admin.CloseConnection();
    return ok;
}

bool DbSchema::CreateServerDatabase(DbAdo &admin, const ServerLogin &login, const QString &dbDir,
                                    const DatabaseDef &def, const QString &name, QString *error)
{
    const QString checked = checkedName(name, error);
    if (checked.isEmpty())
        return false;
    // The lock is taken only to build a missing template: a built one is only ever renamed
    // into place whole, so copying it needs no lock, and copies do not wait for each other.
    // A workstation of another version may drop this version's template as outdated between
    // the check and the copy: the copy then finds no template, and it is built again.
    bool ok = false;
    for (int attempt = 0; attempt < 3 && !ok; ++attempt) {
        // Computed anew for each attempt, as a failed build leaves it empty and a successful one
        // returns the same name.
        QString templ = ServerTemplateName(dbDir, def);
        if (templ.isEmpty() || !databaseExists(admin.Database(), templ)) {
            // The lock ends with this block, before the copy starts.
            TemplateLock lock(admin.Database());
            if (!lock.ok()) {
                setError(error, lock.error());
                break;
            }
            templ = ensureTemplateLocked(admin.Database(), login, dbDir, def, error);
        }
        // The build failed and error already says why, so another attempt is not made.
        if (templ.isEmpty())
            break;
        ok = createFromTemplate(admin.Database(), checked, templ, error);
        // With the template still there, the copy failed for another reason, such as a name
        // already in use, and a retry would not help. If it has vanished, the next round builds it
        // again, up to three rounds in all.
        if (!ok && databaseExists(admin.Database(), templ))
            break;
    }
    // error may still hold the text of an earlier round that was followed by a successful one, so
    // the return value has to be looked at first.
    return ok;
}

bool DbSchema::DropServerDatabase(const ServerLogin &login, const QString &name, QString *error)
{
    DbAdo admin;
    if (checkedName(name, error).isEmpty() || !OpenServerAdmin(admin, login, error))
        return false;
    const bool ok = DropServerDatabase(admin, name, error);
    admin.CloseConnection();
    return ok;
}

bool DbSchema::DropServerDatabase(DbAdo &admin, const QString &name, QString *error)
{
    const QString checked = checkedName(name, error);
    if (checked.isEmpty())
        return false;
    // IF EXISTS makes dropping a missing database a success, and FORCE ends the sessions still
    // using it. admin must be connected to a different database, since the server does not drop
    // the one a session is in.
    return runRaw(admin.Database(), QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(checked), error);
}
