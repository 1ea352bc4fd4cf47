// What a local restore starts from and what it refuses: the installation's kept reference of
// the sources, and files that only look like a database or are damaged, refused in the
// program's words. Who may restore and what a restore leaves to others:
// tst_backrestore_access.cpp.

#include "BackupFile.h"
#include "BackupTestUtil.h"
#include "DbSchema.h"
#include "FileUsers.h"
#include "RunState.h"
#include "RunValues.h"
#include "SchemaUpgrade.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace tst_restorereference
{
using namespace BackupTest;

namespace
{
// The user version of a local file's header.
int userVersion(DbAdo &db)
{
    QSqlQuery q(db.Database());
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}
}  // namespace

class TestRestoreReference : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A file that only looks like a database, or is damaged, is refused in the program's words,
    // never the engine's.
    void refusedFilesAreNamedInTheProgramsWords_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        const QByteArray text = QByteArray("this is a text file, not a database\n").repeated(200);
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            const char *engine = kind == TestDb::Local ? "sqlite" : "postgres";
            QTest::addRow("%s: text after a database's header", engine) << kind << QByteArray("SQLite format 3\0", 16) + text;
            QTest::addRow("%s: a database's header, a page cut short", engine)
                << kind << QByteArray("SQLite format 3\0", 16) + QByteArray(84, '\0');
        }
    }
    void refusedFilesAreNamedInTheProgramsWords()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        gDbAdo->CloseConnection();
        const QString file = db.Path(QStringLiteral("fake.bak"));
        QVERIFY(writeFile(file, data));
        const QString err = DBRestoreDatabase(file, db.AccountName());
        QVERIFY2(err.startsWith(QStringLiteral("备份文件无法读取")) && !hasEngineText(err), qPrintable(err));
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
    }

    // A local restore starts from the installation's kept reference of the sources, not from
    // the sources (its header's user version, which no schema holds, is seen in the set);
    // without a sound one it builds from the sources and keeps the reference. A reference
    // holding an object the sources do not make is not sound (tst_backupwhole).
    void localRestoreStartsFromTheKeptReference()
    {
        TESTDB_OPEN(db, TestDb::Local);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        gDbAdo->CloseConnection();

        const QString dbDir = GetDataFilePath(QStringLiteral("db"));
        const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("tmpzq.sys"));
        const QString reference = SchemaUpgrade::ReferencePath(dbDir, def);
        QVERIFY(QFileInfo(reference).isFile());
        {
            DbAdo ref;
            ref.SetDataSource(reference);
            QVERIFY(ref.OpenConnection());
            QVERIFY(ref.ExecuteSql(QStringLiteral("PRAGMA user_version = 4242")));
            ref.CloseConnection();
        }
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(userVersion(*again), 4242);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QCOMPARE(again->Password(), QStringLiteral("tarvel_580972"));
        again->CloseConnection();

        QVERIFY(QFile::remove(reference));
        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        again = db.Connect();
        QVERIFY(again);
        QCOMPARE(userVersion(*again), 0);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
        QVERIFY(QFileInfo(reference).isFile());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestRestoreReference)
} // namespace tst_restorereference
#include "tst_restorereference.moc"
