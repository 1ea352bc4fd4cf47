// The rows of a table as COPY text inside a backup's read transaction: a large table is read on
// several connections at once (on the server they share the transaction's snapshot), and what
// comes out is still the one snapshot the transaction reads, whatever another till writes
// meanwhile.

#include "DbAdo.h"
#include "DbEngineFixture.h"
#include "RunState.h"
#include "ServerSpans.h"
#include "TestMain.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <sched.h>
#include <sqlite3.h>

#include <functional>

namespace tst_dbadocopy
{
using namespace DbEngineTest;

namespace
{
const int kRows = 100000;

// moves: 100,000 rows with IDs from -349,993 up in steps of 7, some texts needing escapes and
// some bytes; "spread" adds the smallest and the largest ID there is.
bool makeMoves(Engine &e, bool spread)
{
    const bool server = e.IsServer();
    const QString create = QStringLiteral("CREATE TABLE moves (ID %1 PRIMARY KEY, Name varchar(40), Qty %2, Note text, Photo %3)")
                               .arg(server ? QStringLiteral("bigint") : QStringLiteral("integer"),
                                    server ? QStringLiteral("double precision") : QStringLiteral("REAL"), e.BlobType());
    const QString values = QStringLiteral("g * 7 - 350000, 'n' || g, g * 0.25, CASE WHEN g % 1000 = 0 THEN 'a' || %1(9) || 'b' || "
                                          "%1(10) || '\\' END, CASE WHEN g % 5000 = 0 THEN %2 END")
                               .arg(server ? QStringLiteral("chr") : QStringLiteral("char"),
                                    server ? QStringLiteral("'\\x00ff'::bytea") : QStringLiteral("x'00ff'"));
    const QString fill = server ? QStringLiteral("INSERT INTO moves SELECT %1 FROM generate_series(1, %2) g").arg(values).arg(kRows)
                                : QStringLiteral("WITH RECURSIVE s(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM s WHERE g < %2) "
                                                 "INSERT INTO moves SELECT %1 FROM s")
                                      .arg(values)
                                      .arg(kRows);
    if (!e.db.ExecuteSql(create) || !e.db.ExecuteSql(fill))
        return false;
    if (!spread)
        return true;
    const QString extremes = QStringLiteral("INSERT INTO moves (ID, Name) VALUES (-9223372036854775807 - 1, 'first'), "
                                            "(9223372036854775807, 'last')");
    if (server)
        return e.db.ExecuteSql(extremes);
    // A local file's row numbers keep the server's 32 bits on the program's connections: these
    // are stored as an earlier version could store them, on a plain connection.
    bool ok = false;
    {
        QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plain"));
        plain.setDatabaseName(e.Path());
        ok = plain.open() && QSqlQuery(plain).exec(extremes);
        plain.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plain"));
    return ok;
}

struct Copy
{
    bool ok = false;
    QByteArray text;
    QString error;
};

// CopyOut of moves; each is called before every piece is taken (its number given) and may
// refuse it.
Copy copyMoves(DbAdo &db, const std::function<bool(int)> &each = {})
{
    Copy c;
    QStringList columns;
    int pieces = 0;
    c.ok = db.CopyOut(QStringLiteral("moves"), &columns, [&](const QByteArray &lines) {
        if (each && !each(pieces++))
            return false;
        c.text += lines;
        return true;
    });
    c.error = db.LastError();
    return c;
}

// The transaction a backup reads in, its snapshot taken by a first read.
bool beginBackupRead(Engine &e)
{
    QSqlQuery q(e.db.Database());
    return q.exec(QStringLiteral("BEGIN"))
        && (!e.IsServer() || q.exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")))
        && q.exec(QStringLiteral("SELECT count(*) FROM moves")) && q.next();
}

// Another till: a new row and a changed one, committed where the engine lets it. On the local
// file the commit waits for the backup's read lock to go; this one does not wait, and keeps
// its transaction (and the lock that keeps new readers out) until finish().
class OtherTill
{
  public:
    explicit OtherTill(Engine &e) : m_e(e) {}
    ~OtherTill() { finish(); }

    bool write()
    {
        const char *change = "INSERT INTO moves (ID, Name) VALUES (1, 'new'); UPDATE moves SET Name = 'changed' WHERE ID = -349993";
        if (m_e.IsServer()) {
            Engine::setServer(m_other, m_e.Name());
            return m_other.OpenConnection() && m_other.ExecuteSql(QString::fromLatin1(change));
        }
        if (sqlite3_open_v2(m_e.Path().toUtf8().constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            return false;
        sqlite3_busy_timeout(m_h, 0);
        if (sqlite3_exec(m_h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(m_h, change, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        return sqlite3_exec(m_h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    void finish()
    {
        if (m_h) {
            sqlite3_exec(m_h, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(m_h);
            m_h = nullptr;
        }
        m_other.CloseConnection();
    }

  private:
    Engine &m_e;
    sqlite3 *m_h = nullptr;
    DbAdo m_other;
};

// The server's sessions that read a range of the table's blocks for a copy.
int sessionsReadingSpans(Engine &e)
{
    DbAdo look;
    Engine::setServer(look, e.Name());
    if (!look.OpenConnection())
        return -1;
    QSqlQuery q(look.Database());
    const bool ok = q.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                          "AND query LIKE 'COPY (SELECT % WHERE ctid >= %'"))
                    && q.next();
    return ok ? q.value(0).toInt() : -1;
}

int processors()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}
}  // namespace

class TestDbAdoCopy : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // The other till writes before the copy starts (on the local file its commit then waits
    // with the lock that keeps new readers out) or while the first piece is being written.
    void copyIsTheTransactionsSnapshot_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("spread");
        QTest::addColumn<bool>("writeFirst");
        for (const char *engine : {"sqlite", "postgres"}) {
            QTest::addRow("%s dense, other till during", engine) << QString::fromLatin1(engine) << false << false;
            QTest::addRow("%s spread, other till before", engine) << QString::fromLatin1(engine) << true << true;
        }
    }
    void copyIsTheTransactionsSnapshot()
    {
        OPEN_ENGINE(e);
        QFETCH(bool, spread);
        QFETCH(bool, writeFirst);
        QVERIFY2(makeMoves(e, spread), qPrintable(e.db.LastError()));
        const Copy plain = copyMoves(e.db);  // no transaction: one statement
        QVERIFY2(plain.ok, qPrintable(plain.error));
        QCOMPARE(plain.text.count('\n'), kRows + (spread ? 2 : 0));
        QVERIFY(plain.text.contains("\n-349986\tn2\t0.5\t\\N\t\\N\n"));
        QVERIFY(plain.text.contains("\ta\\tb\\n\\\\\t"));

        QVERIFY2(beginBackupRead(e), qPrintable(e.db.LastError()));
        // The test server runs on this machine, where two processors give one connection.
        DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Elsewhere);
        const auto found = qScopeGuard([] { DbAdoEngine::SetServerPlace(DbAdoEngine::ServerPlace::Found); });
        OtherTill other(e);
        bool committed = false;
        if (writeFirst)
            committed = other.write();
        const qint64 statements = e.db.StatementCount();
        int spanReaders = 0;
        const Copy copy = copyMoves(e.db, [&](int piece) {
            if (piece == 0 && !writeFirst)
                committed = other.write();
            if (piece == 0 && e.IsServer())
                spanReaders = sessionsReadingSpans(e);
            return true;
        });
        QVERIFY2(copy.ok, qPrintable(copy.error));
        QVERIFY2(copy.text == plain.text, qPrintable(QStringLiteral("%1 bytes against %2").arg(copy.text.size()).arg(plain.text.size())));
        if (!e.IsServer() && processors() > 1)
            QCOMPARE(e.db.StatementCount() - statements, 2);  // read by spans
        if (e.IsServer() && processors() > 1)  // read by ranges of blocks on other connections
            QVERIFY2(spanReaders > 0 && spanReaders <= processors(), qPrintable(QString::number(spanReaders)));
        // The local file's other till cannot commit while the backup reads; the server's can.
        QCOMPARE(committed, e.IsServer());
        QVERIFY(QSqlQuery(e.db.Database()).exec(QStringLiteral("ROLLBACK")));
        other.finish();
    }

    // The file refuses what was read (a full disk): the copy stops, says so, and the connection
    // goes on.
    void refusedPieceStopsTheCopy_data() { engineRows(); }
    void refusedPieceStopsTheCopy()
    {
        OPEN_ENGINE(e);
        QVERIFY2(makeMoves(e, false), qPrintable(e.db.LastError()));
        QVERIFY2(beginBackupRead(e), qPrintable(e.db.LastError()));
        int pieces = 0;
        const Copy copy = copyMoves(e.db, [&](int piece) {
            pieces = piece + 1;
            return piece < 1;
        });
        QVERIFY(!copy.ok);
        QCOMPARE(pieces, 2);
        QCOMPARE(copy.error, QStringLiteral("数据未能写出：moves"));
        QSqlQuery q(e.db.Database());
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM moves")) && q.next());
        QCOMPARE(q.value(0).toInt(), kRows);
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }

    // Pieces are packed on other threads while the reading goes on: each packed piece is whole
    // lines, and the pieces come in the order of the rows.
    void packedPiecesComeInOrder_data() { engineRows(); }
    void packedPiecesComeInOrder()
    {
        OPEN_ENGINE(e);
        QVERIFY2(makeMoves(e, false), qPrintable(e.db.LastError()));
        const Copy plain = copyMoves(e.db);
        QVERIFY2(plain.ok, qPrintable(plain.error));
        QVERIFY2(beginBackupRead(e), qPrintable(e.db.LastError()));
        QStringList columns;
        QByteArray joined;
        int pieces = 0;
        const bool ok = e.db.CopyOut(
            QStringLiteral("moves"), &columns,
            [&](const QByteArray &packed) {
                ++pieces;
                if (!packed.startsWith('[') || !packed.endsWith("\n]"))
                    return false;
                joined += packed.mid(1, packed.size() - 2);
                return true;
            },
            [](const QByteArray &lines) { return '[' + lines + ']'; });
        QVERIFY2(ok, qPrintable(e.db.LastError()));
        QVERIFY(pieces > 2);
        QVERIFY(joined == plain.text);
        QVERIFY(QSqlQuery(e.db.Database()).exec(QStringLiteral("ROLLBACK")));
    }

    // The catalog read for many tables at once answers for the tables in it; a table it does
    // not know is asked for as without it, and names it cannot find do not end the transaction.
    void catalogAnswersForItsTables_data() { engineRows(); }
    void catalogAnswersForItsTables()
    {
        OPEN_ENGINE(e);
        QVERIFY2(makeMoves(e, false), qPrintable(e.db.LastError()));
        const Copy plain = copyMoves(e.db);
        QVERIFY2(plain.ok, qPrintable(plain.error));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("CREATE TABLE later (ID integer, Name varchar(10))")));
        QVERIFY(e.db.ExecuteSql(QStringLiteral("INSERT INTO later VALUES (1, 'x')")));
        QVERIFY2(beginBackupRead(e), qPrintable(e.db.LastError()));
        const auto catalog = e.db.ReadCopyCatalog({QStringLiteral("moves"), QStringLiteral("missing"), QStringLiteral("la\"te\\r")});
        QCOMPARE(bool(catalog), e.IsServer());
        for (const QString &table : {QStringLiteral("moves"), QStringLiteral("later")}) {
            QStringList columns;
            QByteArray text;
            const qint64 statements = e.db.StatementCount();
            QVERIFY2(e.db.CopyOut(table, &columns, [&](const QByteArray &lines) { return text += lines, true; }, {}, catalog.get()),
                     qPrintable(e.db.LastError()));
            if (table == QLatin1String("moves")) {
                QVERIFY(text == plain.text);
                QCOMPARE(columns.join(QLatin1Char(',')).toLower(), QStringLiteral("id,name,qty,note,photo"));
                if (e.IsServer())
                    QCOMPARE(e.db.StatementCount() - statements, 1);  // the COPY alone
            } else {
                QCOMPARE(text, QByteArray("1\tx\n"));
            }
        }
        QVERIFY(QSqlQuery(e.db.Database()).exec(QStringLiteral("ROLLBACK")));
    }

    // Rows the transaction wrote itself and has not committed are in the copy.
    void ownUncommittedRowsAreCopied_data() { engineRows(); }
    void ownUncommittedRowsAreCopied()
    {
        OPEN_ENGINE(e);
        QVERIFY2(makeMoves(e, false), qPrintable(e.db.LastError()));
        QSqlQuery q(e.db.Database());
        QVERIFY(q.exec(QStringLiteral("BEGIN")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO moves (ID, Name) VALUES (1, 'own')")));
        QVERIFY(q.exec(QStringLiteral("UPDATE moves SET Name = 'mine' WHERE ID = 350000")));
        const Copy copy = copyMoves(e.db);
        QVERIFY2(copy.ok, qPrintable(copy.error));
        QCOMPARE(copy.text.count('\n'), kRows + 1);
        QVERIFY(copy.text.contains("\n1\town\t\\N\t\\N\t\\N\n"));
        QVERIFY(copy.text.contains("\n350000\tmine\t25000\ta\\tb\\n\\\\\t\\\\x00ff\n"));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestDbAdoCopy)
} // namespace tst_dbadocopy
#include "tst_dbadocopy.moc"
