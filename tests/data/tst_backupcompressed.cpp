// How backups are written, on either engine: compressed, a set of many alike rows taking a
// small part of its text and coming back whole, and a backup that cannot take its lock saying
// why. Who may restore and what a restore leaves to others: tst_backrestore_access.cpp.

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

namespace tst_backupcompressed
{
using namespace BackupTest;

class TestBackupCompressed : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // Backups are compressed: a set of many alike rows takes a small part of its text, and
    // comes back whole; a compressed backup cut short or damaged is refused.
    void backupsAreCompressed_data() { TestDb::AddKinds(); }
    void backupsAreCompressed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo->ExecuteSql(
            QStringLiteral("INSERT INTO JXC_IOCKCJB (ID, BillCode, CKName, CLCode, Amount, IOType, EditFlag) "
                           "SELECT g, 'B' || (g / 10), '总仓', 'G' || (g % 500), (g % 7) + 1, 1, 0 FROM (%1) s")
                .arg(kind == TestDb::Server ? QStringLiteral("SELECT generate_series(1, 2000) AS g")
                                            : QStringLiteral("WITH RECURSIVE r(g) AS (SELECT 1 UNION ALL SELECT g + 1 "
                                                             "FROM r WHERE g < 2000) SELECT g FROM r"))));
        const QString file = db.Path(QStringLiteral("big.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray packed = readFile(file);
        const QByteArray text = readBackupText(file);
        QVERIFY(Gzip::IsGzip(packed));
        QVERIFY(text.startsWith("-- spadesk data backup 1\n") && text.endsWith("-- end of backup\n"));
        QVERIFY2(packed.size() * 5 < text.size(), qPrintable(QStringLiteral("%1 of %2").arg(packed.size()).arg(text.size())));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("DELETE FROM JXC_IOCKCJB WHERE ID > 10")));
        gDbAdo->CloseConnection();

        const QString cut = db.Path(QStringLiteral("cut.bak")), damaged = db.Path(QStringLiteral("damaged.bak"));
        QVERIFY(writeFile(cut, packed.left(packed.size() - 100)));
        QByteArray bad = packed;
        bad[bad.size() / 2] = char(bad[bad.size() / 2] ^ 0x55);
        QVERIFY(writeFile(damaged, bad));
        db.msg.Answer(MsgService::Yes);
        for (const QString &refused : {cut, damaged}) {
            const QString err = DBRestoreDatabase(refused, db.AccountName());
            QVERIFY2(err.startsWith(QStringLiteral("备份文件")) && !hasEngineText(err), qPrintable(err));
        }
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        RecordsetPtr rs = again->OpenRecordset(QStringLiteral("Select Count(*) From JXC_IOCKCJB"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 10);
        again->CloseConnection();

        QCOMPARE(DBRestoreDatabase(file, db.AccountName()), QString());
        again = db.Connect();
        QVERIFY(again);
        rs = again->OpenRecordset(QStringLiteral("Select Count(*), Sum(Amount) From JXC_IOCKCJB"));
        QVERIFY(rs);
        QCOMPARE(rs->Value(0).toInt(), 2000);
    }

    // A backup that cannot take its lock says why: another backup writes that file, or the
    // folder cannot be written.
    void backupLockNamesItsCause_data() { TestDb::AddKinds(); }
    void backupLockNamesItsCause()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        const QString file = db.Path(QStringLiteral("a.bak"));
        QLockFile running(file + QStringLiteral(".part.lock"));
        QVERIFY(running.tryLock(0));
        QString err = DBBackupDatabase(file, QString(), *gDbAdo);
        QVERIFY2(err.contains(QStringLiteral("正在被另一个备份写入")), qPrintable(err));
        running.unlock();
        // Not even the system's administrator may make files there.
        err = DBBackupDatabase(QStringLiteral("/sys/spadesk-test.bak"), QString(), *gDbAdo);
        QVERIFY2(err.contains(QStringLiteral("不能写入")) && !err.contains(QStringLiteral("另一个备份")), qPrintable(err));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackupCompressed)
} // namespace tst_backupcompressed
#include "tst_backupcompressed.moc"
