// A backup of the set cut short is refused whatever its first line (none, another format
// version, an editor's byte-order mark before the signature), on either engine: the set keeps
// every table. Its whole file with a byte-order mark, packed, restores.

#include "BackupTestUtil.h"
#include "RunState.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"

#include <QFileInfo>
#include <QtTest>

namespace tst_backupcut
{
using namespace BackupTest;

namespace
{
const QByteArray kHead = "-- spadesk data backup 1\n";

qint64 count(DbAdo &db, const QString &table)
{
    RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Count(*) From ") + table);
    return rs && !rs->Eof() ? rs->Value(0).toLongLong() : -1;
}
}  // namespace

class TestBackupCut : public QObject
{
    Q_OBJECT
private slots:
    void init() { ResetRunState(); }

    // A backup of the set cut right after the operators' block, without its signature or
    // with an editor's byte-order mark before it: refused, and the set keeps every table, its
    // rooms and item types among them. (Another version's signature and a packed file cut
    // short are refused by the same reading: tst_backupchecks.)
    void cutBackupIsRefused_data() { TestDb::AddKinds(); }
    void cutBackupIsRefused()
    {
        QFETCH(int, kind);
        struct Case {
            const char *name;
            QByteArray first;
            bool cut;
            bool packed;
            const char *error;
        };
        const char *notOurs = "备份文件无法读取：文件不是本系统的备份文件";
        const char *cutShort = "备份文件不完整，不能恢复！";
        const QByteArray bom("\xEF\xBB\xBF");
        const QList<Case> cases{
            {"no signature", QByteArray(), true, false, notOurs},
            {"a byte-order mark", bom + kHead, true, false, cutShort},
            {"whole, packed, with a byte-order mark", bom + kHead, false, true, ""},
        };
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into YL_Hotel (ID, Code, Name) Values (9001, 'R1', '一号房')")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into XM_Type (ID, Code, Name) Values (9001, 'X1', '类别')")));
        const QString file = db.Path(QStringLiteral("a.bak"));
        QCOMPARE(DBBackupDatabase(file, QString(), *gDbAdo), QString());
        const QByteArray backup = readBackupText(file);
        QVERIFY(backup.startsWith(kHead));
        const qint64 hotels = count(*gDbAdo, QStringLiteral("YL_Hotel"));
        const qint64 types = count(*gDbAdo, QStringLiteral("XM_Type"));
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into YL_Hotel (ID, Code, Name) Values (9002, 'R2', '二号房')")));
        gDbAdo->CloseConnection();

        for (const Case &c : cases) {
            const QString error = QString::fromUtf8(c.error);
            QByteArray data = c.first + backup.mid(kHead.size());
            if (c.cut) {
                const qsizetype users = data.toLower().indexOf("copy \"sys_users\"");
                QVERIFY(users > 0);
                data.truncate(data.indexOf("\n\\.\n", users) + 4);
            }
            QVERIFY(writeFile(file, c.packed ? gzipped(data) : data));
            db.msg.Answer(MsgService::Yes);
            const QString err = DBRestoreDatabase(file, db.AccountName());
            QVERIFY2(error.isEmpty() ? err.isEmpty() : err.startsWith(error), qPrintable(c.name + (": " + err)));
            DbAdoPtr again = db.Connect();
            QVERIFY(again);
            const QStringList codes = error.isEmpty() ? QStringList{QStringLiteral("T1")}
                                                      : QStringList{QStringLiteral("T1"), QStringLiteral("T2")};
            QCOMPARE(SysInfoCodes(*again), codes);
            QCOMPARE(count(*again, QStringLiteral("YL_Hotel")), error.isEmpty() ? hotels : hotels + 1);
            QCOMPARE(count(*again, QStringLiteral("XM_Type")), types);
            again->CloseConnection();
            QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
        }
    }

};

SPADESK_TEST_GUILESS_MAIN(TestBackupCut)
} // namespace tst_backupcut
#include "tst_backupcut.moc"
