#pragma once
// A fresh installation (TestEnv) with an open account set, on either engine:
//   kind 0: a copy of Data/tmpzq.sys in <root>/Work, opened with the account password;
//   kind 1: a new database on the test PostgreSQL cluster, copied from the server template
//           of tmpzq (built once per source version), dropped when the fixture ends.
// The fixture sets the connection settings (DBType, DBSource, DBName, ...) to the account
// set, puts its connection into gDbAdo and opens gDbSys on the installation's zqcfg.sys.
// Everything is released and put back to defaults when it goes out of scope.
//
//   void myTest_data() { TestDb::AddKinds(); }
//   void myTest() { QFETCH(int, kind); TESTDB_OPEN(db, kind); ... gDbAdo->OpenRecordset(...) }
//
// Without SPADESK_PG_HOST a server-kind test is skipped, or fails when CI=true (ServerTest.h).

#include "DbSchema.h"
#include "ServerTest.h"
#include "TestEnv.h"
#include "mdlDbConn.h"

#include <QString>

class TestDb : public TestEnv
{
public:
    enum Kind { Local = 0, Server = 1 };

    explicit TestDb(int kind);
    // An installation and account set made by another version: its configuration database,
    // account-set template and the account set are built from the sources in madeBy (a
    // resources/db folder) without the shipped records that version did not keep; the
    // installation's sources (Data/db) stay this version's.
    TestDb(int kind, const QString &madeBy);
    ~TestDb();

    int DbKind() const { return m_kind; }
    bool Ready() const { return m_ready; }
    // Why the fixture is not ready; NoServer() when the server is simply not configured.
    QString Error() const { return m_error; }
    bool NoServer() const { return m_noServer; }

    // The account connection the fixture opened (also in gDbAdo).
    DbAdoPtr Db() const { return m_db; }
    // A further, independent connection to the same account set.
    DbAdoPtr Connect() const;
    // The account file (kind 0) or database name (kind 1).
    QString AccountName() const { return m_name; }

    // Adds the column "kind" with the rows "sqlite" (0) and "postgres" (1).
    static void AddKinds();
    // Whether this run takes the engine's rows (all, unless ctest runs the program once per
    // engine); data functions with rows of their own ask it for each engine's rows.
    static bool KindWanted(int kind);
    // The test cluster's login from the environment; false when SPADESK_PG_HOST is unset.
    static bool ServerLoginFromEnv(DbSchema::ServerLogin &login) { return ServerTest::LoginFromEnv(login); }
    // The resources/db folder of the sources (SPADESK_RESOURCES, else Data/db of a build).
    static QString SourceDbFolder();
    // The sources of the previous release kept as test data (tests/data/previous-release/db).
    static QString PreviousReleaseFolder();
    // Server only: waits (up to timeoutMs) until a session of watch's database waits for a
    // lock, as a racing second workstation does while the first holds its rows.
    static bool WaitForLockWait(DbAdo &watch, int timeoutMs = 10000);

private:
    void open(const QString &madeBy);

    int m_kind;
    bool m_ready = false;
    bool m_noServer = false;
    QString m_error;
    QString m_name;
    DbSchema::ServerLogin m_login;
    DbAdoPtr m_db;
};

// Declares and opens the fixture; skips or fails the test when it cannot.
#define TESTDB_OPEN(var, kind)                                                  \
    TestDb var(kind);                                                           \
    TESTDB_REQUIRE_READY(var)

// The same for a set made by another version (the sources in madeBy).
#define TESTDB_OPEN_MADE_BY(var, kind, madeBy)                                  \
    TestDb var(kind, madeBy);                                                   \
    TESTDB_REQUIRE_READY(var)

#define TESTDB_REQUIRE_READY(var)                                               \
    do {                                                                        \
        if (!var.Ready()) {                                                     \
            if (var.NoServer())                                                 \
                SKIP_OR_FAIL_WITHOUT_SERVER(var.Error());                       \
            QFAIL(qPrintable(var.Error()));                                     \
        }                                                                       \
    } while (false)
