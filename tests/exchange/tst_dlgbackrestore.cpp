/*
 * Drives the backup and restore dialog by calling its click handlers directly and reading the
 * outcome from its success flag, the last message shown and the rows stored afterwards. The
 * database tests run once for each kind of database and work on the shared connection gDbAdo, with
 * answers to message boxes set beforehand through the test database's message object. Marker codes
 * T1 and T2 in Sys_Info show which state of the data is present. Two smaller tests cover the
 * proposed backup name and the hook through which the window is registered.
 */
#include "DbShellHooks.h"
#include "RunState.h"
#include "RunValues.h"
#include "SysInfoRows.h"
#include "TestDb.h"
#include "TestMain.h"
#include "dlgBackRestore.h"
#include "mdlBackRestore.h"
#include "mdlFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_dlgbackrestore
{
class TestDlgBackRestore : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again for each data row, so run state such
    // as DftPathBackup does not carry over.
    void init() { ResetRunState(); }

    // The window backs up the live account set into a file named after its database, asks
    // before replacing a backup, and restores it through the checked restore.
    void backupThenRestore_data() { TestDb::AddKinds(); }
    void backupThenRestore()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString folder = db.Path(QStringLiteral("Backup"));
        QVERIFY(QDir().mkpath(folder));
        // Has to be set before Init, since the folder list is expected to show it as soon as the
        // window is initialised.
        gRun().DftPathBackup = folder;

        dlgBackRestore backup;
        backup.Init(gDbAdo, 0);
        // The dialog is never shown, so isVisible() would be false for both buttons; isVisibleTo()
        // tells which one mode 0 leaves available.
        QVERIFY(backup.cmdBackup->isVisibleTo(&backup));
        QVERIFY(!backup.cmdRestore->isVisibleTo(&backup));
        QCOMPARE(backup.cmbFilePath->currentText(), folder);
        const QString name = backup.txtFileName->text();
        // A server database has no file, so its name is the base; otherwise it is the file name
        // with its extension but without its folder.
        const QString base = kind == TestDb::Server ? gDbAdo->DatabaseName() : QFileInfo(gDbAdo->DataSource()).fileName();
        QVERIFY2(name.startsWith(base) && name.endsWith(QStringLiteral(".bak")), qPrintable(name));
        backup.cmdBackup_Click();
        QVERIFY2(backup.mblnSuccess, qPrintable(db.msg.LastText()));
        QVERIFY(db.msg.LastText().endsWith(QStringLiteral("备份成功！")));
        const QString file = JoinPath(folder, name);
        QVERIFY(QFileInfo(file).size() > 0);
        QVERIFY(gDbAdo->IsOpen());  // the connection goes on

        // Backing up onto the same file asks; No leaves the file as it was.
        const QDateTime stamp = QFileInfo(file).lastModified();
        db.msg.Answer(MsgService::No);
        // Still true from the first backup, so it is cleared to let the check below tell the two
        // runs apart.
        backup.mblnSuccess = false;
        backup.cmdBackup_Click();
        QVERIFY(db.msg.LastText().contains(QStringLiteral("已经存在，确实要覆盖吗？")));
        QVERIFY(!backup.mblnSuccess);
        QCOMPARE(QFileInfo(file).lastModified(), stamp);

        // Moves the data away from the backup (T1 out, T2 in); otherwise a restore that did
        // nothing would also end with T1 alone.
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Info Where Code='T1'")));
        QVERIFY(AddSysInfoCode(*gDbAdo, 2, QStringLiteral("T2")));

        dlgBackRestore restore;
        restore.Init(gDbAdo, 1);
        QVERIFY(restore.cmdRestore->isVisibleTo(&restore));
        QVERIFY(restore.txtFileName->text().isEmpty());
        // With no file chosen, each kind of database stops with its own message.
        restore.cmdRestore_Click();
        QCOMPARE(db.msg.LastText(), kind == TestDb::Server ? QStringLiteral("文件【】不存在，请重新选择！")
                                                           : QStringLiteral("请选需要恢复的库！"));
        restore.txtFileName->setText(file);
        db.msg.SetDefaultAnswer(MsgService::Yes);
        restore.cmdRestore_Click();
        QVERIFY2(restore.mblnSuccess, qPrintable(db.msg.LastText()));
        QVERIFY(db.msg.LastText().endsWith(QStringLiteral("恢复成功！请重新启动系统 使恢复的数据生效！")));
        // Reads through a new connection, so the check sees what is stored now rather than what
        // the earlier connection held.
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
    }

    // A file that is no backup of an account set is refused with its reason, and the
    // account set is left as it was.
    void badBackupShowsItsReason_data() { TestDb::AddKinds(); }
    void badBackupShowsItsReason()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(AddSysInfoCode(*gDbAdo, 1, QStringLiteral("T1")));
        const QString bad = db.Path(QStringLiteral("bad.bak"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a backup");
        // QFile buffers its writes; closing puts the text on disk before the restore reads it.
        f.close();
        dlgBackRestore restore;
        restore.Init(gDbAdo, 1);
        restore.txtFileName->setText(bad);
        restore.cmdRestore_Click();
        QVERIFY(!restore.mblnSuccess);
        QVERIFY(db.msg.LastText().startsWith(QStringLiteral("导入数据库失败 失败原因!\r")));
        // Longer than the fixed prefix, so some reason must follow it.
        QVERIFY(db.msg.LastText().size() > QStringLiteral("导入数据库失败 失败原因!\r").size());
        DbAdoPtr again = db.Connect();
        QVERIFY(again);
        QCOMPARE(SysInfoCodes(*again), QStringList{QStringLiteral("T1")});
    }

    // The proposed name keeps the database file's own extension; a server database gives its
    // whole name.
    void backupNames_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        QTest::newRow("local") << "/work/Data/MyData.sys" << "MyData.sys20130105140709.bak";
        // Backslashes must count as separators on every platform, though QFileInfo accepts them
        // only on Windows.
        QTest::newRow("windows path") << "D:\\Work\\Data\\MyData.sys" << "MyData.sys20130105140709.bak";
        // Nothing separates name and time: Shop01 followed by 20130105140709 gives
        // Shop0120130105140709.
        QTest::newRow("server") << "Shop01" << "Shop0120130105140709.bak";
    }
    void backupNames()
    {
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QCOMPARE(BackupNameFor(entry, QDateTime(QDate(2013, 1, 5), QTime(14, 7, 9))), name);
    }

    void registeredAsTheBackupWindow()
    {
        // The hook must start empty, or finding it set afterwards would prove nothing about the
        // registration.
        QVERIFY(!gDbShellHooks().ShowBackRestore);
        RegisterBackRestoreWindow();
        QVERIFY(gDbShellHooks().ShowBackRestore);
    }
};

SPADESK_TEST_MAIN(TestDlgBackRestore)
} // namespace tst_dlgbackrestore
#include "tst_dlgbackrestore.moc"
