// Backups across versions, on either engine: a backup of a later version's set (one recording a
// later program, or holding a table or a column neither this version nor an earlier release had)
// is refused before anything is replaced, naming what tells it, rather than loaded without what
// this version has no place for. An earlier release's column is still taken. The backup made
// before an upgrade is one this version can restore: a value its restore would refuse stops
// the upgrade with the set unchanged, and a backup that cannot be written says why.

#include "BackupTestUtil.h"
#include "DbAccessTestUtil.h"
#include "FileSizeLimit.h"
#include "ProgramVersion.h"
#include "RunState.h"
#include "RunValues.h"
#include "SchemaCatchUp.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlBackRestore.h"
#include "mdlDbConn.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace tst_backupversions
{
using namespace BackupTest;
using DbAccessTest::ColumnTexts;
using DbAccessTest::Exec;

namespace
{
// A version later than any this program can be.
const char kNewer[] = "2099-01-02 03:04:05 0123456789";

// Makes the open set record program as the one that last opened it.
bool recordProgram(DbAdo &db, const QString &program)
{
    return Exec(db, QStringLiteral("Delete From Sys_Upgrade Where DbKey='program'")) &&
           Exec(db, QStringLiteral("Insert Into Sys_Upgrade (DbKey, SourceHash) Values ('program', '%1')")
                        .arg(program));
}
// Restores file to db's set: with no words it must come in (the set holds T1 alone); else it
// must be refused with each of words (case aside: the server's names are in lower case) and
// the set keep the codes kept. Empty when so, else what happened.
QString restoredOrRefused(const TestDb &db, const QString &file, const QStringList &words,
                          const QStringList &kept)
{
    const QString err = DBRestoreDatabase(file, db.AccountName());
    const DbAdoPtr again = db.Connect();
    if (!again)
        return QStringLiteral("the set does not open after: ") + err;
    const QStringList codes = SysInfoCodes(*again);
    if (words.isEmpty())
        return err.isEmpty() && codes == QStringList{QStringLiteral("T1")}
                   ? QString()
                   : err + QStringLiteral(" / ") + codes.join(u',');
    for (const QString &w : words + QStringList{QStringLiteral("帐套没有任何改动")})
        if (!err.contains(w, Qt::CaseInsensitive))
            return err;
    return codes == kept ? QString() : QStringLiteral("the set holds ") + codes.join(u',');
}
} // namespace

class TestBackupVersions : public QObject
{
    Q_OBJECT
  private slots:
    void init() { ResetRunState(); }

    // The set is changed as the case says, backed up (holding T1), given T2 and restored from
    // the backup: a later version's backup is refused naming what tells it, and the set keeps
    // T2; one holding a column an earlier release had is restored. The backup before an
    // upgrade of a local set is its pages: the same refusal holds for it.
    void laterVersionsAreRefused_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("image");
        QTest::addColumn<QStringList>("words");
        const QString table = QStringLiteral("Create Table Sys_Later (ID int Primary Key, Name varchar(20));"
                                             "Insert Into Sys_Later (ID, Name) Values (1, 'kept')");
        const QString column = QStringLiteral("Alter Table Sys_Info Add LaterNote varchar(20)");
        for (const int kind : {int(TestDb::Local), int(TestDb::Server)}) {
            if (!TestDb::KindWanted(kind))
                continue;
            const char *engine = kind == TestDb::Local ? "local: " : "server: ";
            const auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow(qPrintable(engine + QString::fromLatin1(name)));
            };
            row("a later program's record")
                << kind << QStringLiteral("program=") + QString::fromLatin1(kNewer) << false
                << QStringList{QStringLiteral("是较新版本的程序（版本 %1）").arg(kNewer),
                               QStringLiteral("请用版本 %1 或更新版本的程序恢复它").arg(kNewer)};
            row("a table this version lacks")
                << kind << table << false
                << QStringList{QStringLiteral("含有本版本的帐套没有的表【Sys_Later】")};
            row("a column this version lacks")
                << kind << column << false
                << QStringList{QStringLiteral("没有的表【Sys_Info】的列【LaterNote】")};
            row("an earlier release's column")
                << kind << QStringLiteral("Alter Table Pub_CJB Add Price float") << false << QStringList();
        }
        // What depends on neither engine, or on the local one alone: a record not of a version's
        // form, and the pages of a local set kept before an upgrade (on the server that backup
        // is the one above).
        if (!TestDb::KindWanted(TestDb::Local))
            return;
        const int local = TestDb::Local;
        QTest::newRow("local: an unreadable record")
            << local << QStringLiteral("program=7.0 build 12") << false
            << QStringList{QStringLiteral("读不懂（记录的版本为“7.0 build 12”）")};
        QTest::newRow("local: a column, before an upgrade")
            << local << column << true
            << QStringList{QStringLiteral("没有的表【Sys_Info】的列【LaterNote】")};
        QTest::newRow("local: a table, before an upgrade")
            << local << table << true << QStringList{QStringLiteral("没有的表【Sys_Later】")};
    }
    void laterVersionsAreRefused()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(bool, image);
        QFETCH(QStringList, words);
        TESTDB_OPEN(db, kind);
        if (change.startsWith(QStringLiteral("program=")))
            QVERIFY(recordProgram(*gDbAdo, change.mid(8)));
        else
            for (const QString &sql : change.split(QLatin1Char(';')))
                QVERIFY(Exec(*gDbAdo, sql));
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("later.bak"));
        QCOMPARE(image ? DBBackupBeforeUpgrade(file, *gDbAdo) : DBBackupDatabase(file, QString(), *gDbAdo),
                 QString());
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();

        const QString problem =
            restoredOrRefused(db, file, words, {QStringLiteral("T1"), QStringLiteral("T2")});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QVERIFY(noPartFiles(QFileInfo(db.AccountName()).absolutePath()));
        QCOMPARE(db.msg.calls.size(), 0);
    }

    // A local account file (as the backups of earlier local sets were) restored to a server
    // set is judged as any backup is: as it is, its rows come in; recording a later program or
    // holding a column this version lacks, it is refused and the set keeps its rows.
    void localFileIsJudgedOnTheServer_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("words");
        if (!TestDb::KindWanted(TestDb::Server))
            return;
        const int server = TestDb::Server;
        QTest::newRow("as it is") << server << QString() << QString();
        QTest::newRow("a later program's record")
            << server << QStringLiteral("program=") + QString::fromLatin1(kNewer)
            << QStringLiteral("是较新版本的程序（版本 %1）").arg(kNewer);
        QTest::newRow("a column this version lacks")
            << server << QStringLiteral("Alter Table Sys_Info Add LaterNote varchar(20)")
            << QStringLiteral("没有的表【Sys_Info】的列【LaterNote】");
    }
    void localFileIsJudgedOnTheServer()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(QString, words);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));
        gDbAdo->CloseConnection();
        const QString file = db.Path(QStringLiteral("copied.sys"));
        QVERIFY(QFile::copy(GetDataFilePath(QStringLiteral("tmpzq.sys")), file));
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        {
            DbAdo f;
            f.SetDataSource(file);
            f.SetPassword(QString::fromLatin1(kAccountFilePassword));
            QVERIFY(f.OpenConnection());
            QVERIFY(AddSysInfoCode(f, 1, QStringLiteral("T1")));
            if (change.startsWith(QStringLiteral("program=")))
                QVERIFY(recordProgram(f, change.mid(8)));
            else if (!change.isEmpty())
                QVERIFY(Exec(f, change));
            f.CloseConnection();
        }
        const QString problem = restoredOrRefused(
            db, file, words.isEmpty() ? QStringList() : QStringList{words}, {QStringLiteral("T2")});
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // A value the set holds that its restore would refuse stops the upgrade before anything is
    // changed: the message names the table, the row's ID and the column, no backup is left and
    // the set still needs its upgrade. The server keeps NaN and the infinities in a number
    // column; a local file keeps the infinities (a NaN it is given is stored as NULL) and, in
    // any column, a text, a blob and bytes that are no UTF-8; in a date column whatever is no
    // date of whole seconds of the years 1 to 9999 (the server keeps later years). What the
    // check before the backup does not see stops it when the file written is read back through
    // its restore's check. prepare changes the set first, as another program could.
    void unrestorableValueStopsTheUpgrade_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prepare");
        QTest::addColumn<bool>("readBack");
        const QString dates = QStringLiteral("Equip_WXJH");
        if (TestDb::KindWanted(TestDb::Server))
            QTest::newRow("server: a date past the year 9999") << int(TestDb::Server) << "'10026-12-25'"
                                                               << "【10026-12-25 00:00:00】不是有效的日期时间" << "DateN" << dates << QString() << false;
        if (TestDb::KindWanted(TestDb::Local)) {
            QTest::newRow("local: milliseconds") << int(TestDb::Local) << "'1990-05-01 10:00:00.500'"
                                                 << "日期时间【1990-05-01 10:00:00.500】含有毫秒" << "DateN" << dates << QString() << false;
            QTest::newRow("local: an impossible date") << int(TestDb::Local) << "'2026-02-30'"
                                                       << "【2026-02-30】不是有效的日期时间" << "DateL" << dates << QString() << false;
            QTest::newRow("local: a number in a date column") << int(TestDb::Local) << "45000"
                                                              << "【45000】不是有效的日期时间" << "DateN" << dates << QString() << false;
            QTest::newRow("local: a text holding a NUL") << int(TestDb::Local) << "'a' || char(0) || 'b'"
                                                         << "含有空字符（NUL）" << "Name" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            QTest::newRow("local: an empty date") << int(TestDb::Local) << "''"
                                                  << "【】不是有效的日期时间" << "DateN" << dates << QString() << false;
        }
        if (TestDb::KindWanted(TestDb::Server)) {
            QTest::newRow("server: NaN") << int(TestDb::Server) << "'NaN'"
                                         << "【NaN】不是有限的数值" << "Data" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            QTest::newRow("server: -Infinity") << int(TestDb::Server) << "'-Infinity'"
                                               << "【-Infinity】不是有限的数值" << "Data" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            QTest::newRow("server: Infinity") << int(TestDb::Server) << "'Infinity'"
                                              << "【Infinity】不是有限的数值" << "Data" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            // A date column that keeps fractions holds one its restore's whole seconds cannot.
            QTest::newRow("server: half a second") << int(TestDb::Server) << "'1990-05-01 10:00:00.5'"
                                                   << "【1990-05-01 10:00:00.5】含有毫秒" << "Data" << QStringLiteral("Pub_TypeDetail")
                                                   << "ALTER TABLE Pub_TypeDetail ALTER COLUMN Data DROP DEFAULT, ALTER COLUMN Data TYPE timestamp USING NULL"
                                                   << true;
        }
        if (TestDb::KindWanted(TestDb::Local)) {
            QTest::newRow("local: infinity") << int(TestDb::Local) << "9e999"
                                             << "不是有限的数值" << "Data" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            QTest::newRow("local: a text in a number column") << int(TestDb::Local) << "'NaN'"
                                                              << "【NaN】不是有限的数值" << "Data" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            QTest::newRow("local: minus infinity") << int(TestDb::Local) << "-9e999"
                                                   << "不是有限的数值" << "Data" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            // An earlier release let a local file hold a whole number the server cannot.
            QTest::newRow("local: a whole number out of range") << int(TestDb::Local) << "99999999999"
                                                                << "整数【99999999999】超出范围" << "OrderNo" << QStringLiteral("Pub_TypeDetail") << QString() << false;
            QTest::newRow("local: a blob in a text column") << int(TestDb::Local) << "X'ff41'"
                                                            << "二进制数据【\\xff41】不能存入文字、数值或日期的列" << "Name" << QStringLiteral("Pub_TypeDetail")
                                                            << QString() << false;
            QTest::newRow("local: bytes that are no UTF-8") << int(TestDb::Local) << "CAST(X'ff41' AS TEXT)"
                                                            << "不是有效的 UTF-8 文字" << "Name" << QStringLiteral("Pub_TypeDetail")
                                                            << QString() << false;
        }
    }
    void unrestorableValueStopsTheUpgrade()
    {
        QFETCH(int, kind);
        QFETCH(QString, value);
        QFETCH(QString, why);
        QFETCH(QString, column);
        QFETCH(QString, table);
        QFETCH(QString, prepare);
        QFETCH(bool, readBack);
        TESTDB_OPEN(env, kind);
        QVERIFY(kind == TestDb::Local || DropServerGuard(*env.Db()));
        QVERIFY(prepare.isEmpty() || Exec(*env.Db(), prepare));
        const QString insert = QStringLiteral("Insert Into %3 (ID, ObjID, %1) Values (77, 1, %2)").arg(column, value, table);
        // The connection refuses a whole number out of range and a date past the year 9999:
        // each is stored as an earlier release could.
        QVERIFY(kind == TestDb::Local ? StoreAsEarlier(env.Db()->DataSource(), insert) : StoreOnServerAsEarlier(*env.Db(), insert));
        QVERIFY(
            Exec(*env.Db(),
                 "Update Sys_Upgrade Set SourceHash='n:sources of an earlier program' Where DbKey='tmpzq'"));
        env.Db()->CloseConnection();
        const QString folder = UpgradeBackupFolder();

        DbAdoPtr refused;
        QVERIFY(!DBAdoConnect(refused));
        QCOMPARE(env.msg.calls.size(), 1);
        const QString text = env.msg.LastText();
        const QString place = readBack ? QStringLiteral("读回检查时，它的恢复不能接受，所以没有备份：备份文件中表【%1】中 ID 为 77 的行").arg(table)
                                       : QStringLiteral("表【%2】中 ID 为 77 的行，字段【%1】：").arg(column, table);
        QVERIFY2(text.contains(place, Qt::CaseInsensitive) && text.contains(QStringLiteral("【%1】").arg(column), Qt::CaseInsensitive) &&
                     text.contains(why) && text.contains(QStringLiteral("没有任何改动。请按上面所说处理后再打开")),
                 qPrintable(text));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());

        DbAdoPtr set = env.Connect();
        QVERIFY(set);
        QCOMPARE(ColumnTexts(*set, "Select SourceHash From Sys_Upgrade Where DbKey='tmpzq'"),
                 QStringList{QStringLiteral("n:sources of an earlier program")});
        QCOMPARE(ColumnTexts(*set, QStringLiteral("Select Count(*) From %1 Where ID=77").arg(table)),
                 QStringList{QStringLiteral("1")});
    }

    // A backup the system will not let grow says why (here a limit on the size of this
    // process's files) and leaves no file behind, neither the backup nor its temporary file.
    void failedWriteNamesItsCause_data() { TestDb::AddKinds(); }
    void failedWriteNamesItsCause()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString file = db.Path(QStringLiteral("large.bak"));
        QString err;
        {
            const FileSizeLimit limit(4096);
            QVERIFY(limit.IsSet());
            err = DBBackupDatabase(file, QString(), *gDbAdo);
        }
        QVERIFY2(err.startsWith(QStringLiteral("不能写入文件【")) &&
                     err.contains(QStringLiteral("：文件超过了文件系统或系统设置允许的大小")),
                 qPrintable(err));
        QVERIFY(!QFileInfo::exists(file));
        QVERIFY(noPartFiles(db.Path(QString())));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestBackupVersions)
} // namespace tst_backupversions
#include "tst_backupversions.moc"
