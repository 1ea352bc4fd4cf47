/*
 * Checks how the program locates, opens and reopens its local files and its server connection. The
 * state under test is global: settings such as gRunInfo, gLanType, DBType and DBSource go in, and
 * the open functions leave their result in gDbSys, gDbTemp, gDbLan or gDbAdo. Each test first
 * builds a TestEnv or a TestDb fixture, then changes the globals, calls an open function and reads
 * back the connection object and the recorded messages. The environment must come first, because
 * paths and expected messages are taken from it.
 */
#include "AppInfo.h"
#include "DbErrors.h"
#include "Launcher.h"
#include "RunState.h"
#include "TestDb.h"
#include "TestMain.h"
#include "mdlDbConn.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace tst_connections
{
// Qt Test runs the private slots as tests; a slot ending in _data supplies the rows for the slot
// of the same name without that ending.
class TestConnections : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so a gRunInfo or DBType changed by one
    // test does not reach the next.
    void init() { ResetRunState(); }

    // "RunInfo" 1 (also without SysInfo.ini) looks under the parent of the program folder;
    // any other value under the program folder itself.
    void dataFolderFollowsRunInfo()
    {
        TestEnv env;
        QVERIFY(!QFile::exists(env.ProgramFolder() + QStringLiteral("/SysInfo.ini")));
        QCOMPARE(gRunInfo, 1);
        QCOMPARE(GetDataFilePath(QStringLiteral("zqcfg.sys")), env.DataFolder() + QStringLiteral("/zqcfg.sys"));
        QVERIFY(OpenDbSys());
        QVERIFY(gDbSys && gDbSys->IsOpen());
        QCOMPARE(gDbSys->DataSource(), env.DataFolder() + QStringLiteral("/zqcfg.sys"));
        QCOMPARE(gDbSys->Password(), QStringLiteral("wb907"));
        QVERIFY(gDbSys->OpenRecordset(QStringLiteral("Select * From RegPostion")) != nullptr);

        // The path follows gRunInfo at the time of the call, so a change counts at once. Only the
        // path is compared here; nothing is opened.
        gRunInfo = 0;
        QCOMPARE(GetDataFilePath(QStringLiteral("zqcfg.sys")), env.ProgramFolder() + QStringLiteral("/Data/zqcfg.sys"));
    }

    void missingFileIsReportedAndEndsTheProgram_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("configuration") << "zqcfg.sys";
        QTest::newRow("template") << "tmpzq.sys";
    }
    void missingFileIsReportedAndEndsTheProgram()
    {
        QFETCH(QString, file);
        TestEnv env;
        gRunInfo = 0;  // the program folder holds no Data
        const QString path = env.ProgramFolder() + QStringLiteral("/Data/") + file;
        if (file == QLatin1String("zqcfg.sys"))
            QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, OpenDbSys());
        else
            QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, OpenDbTemp());
        // The message has to be recorded before the exception leaves the open function. The count
        // is checked first because QCOMPARE returns on failure, which keeps calls[0] within range.
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.calls[0].text, QStringLiteral("系统文件丢失【") + path + QStringLiteral("】，请重新安装软件！"));
        QCOMPARE(env.msg.calls[0].icon, int(MsgService::Exclamation));
    }

    void languageFileOpensOnlyWithLanType1()
    {
        TestEnv env;
        QVERIFY(QFile::exists(env.DataFolder() + QStringLiteral("/zqLan.sys")));
        QVERIFY(OpenDbSys());
        // The object exists but stays closed although the file is there: gLanType decides, not the
        // file.
        QVERIFY(gDbLan);
        QVERIFY(!gDbLan->IsOpen());
        QVERIFY(!OpenDbLan());

        gLanType = 1;
        QVERIFY(OpenDbLan());
        QVERIFY(gDbLan->IsOpen());
        // With gLanType still 1, a missing language file gives a plain false: no message and no
        // program end, unlike the configuration and the template.
        QFile::remove(env.DataFolder() + QStringLiteral("/zqLan.sys"));
        QVERIFY(!OpenDbLan());
        QVERIFY(env.msg.calls.isEmpty());
    }

    void readOnlyFileIsMadeWritable()
    {
        TestEnv env;
        const QString path = env.DataFolder() + QStringLiteral("/zqcfg.sys");
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
        QVERIFY(OpenDbSys());
        QVERIFY(QFile::permissions(path) & QFile::WriteOwner);
        // The permission bit alone does not prove that the connection can write, so a row is
        // really inserted.
        QVERIFY2(gDbSys->ExecuteSql(QStringLiteral("Insert Into RegPostion (Name, State) Values ('frmMain', 2)")),
                 qPrintable(gDbSys->LastError()));

        QVERIFY(QFile::setPermissions(env.DataFolder() + QStringLiteral("/tmpzq.sys"), QFile::ReadOwner));
        QVERIFY(OpenDbTemp());
        QVERIFY(gDbTemp->IsOpen());
        QCOMPARE(gDbTemp->Password(), QStringLiteral("tarvel_580972"));
    }

    void localAccountAlwaysUsesTheFixedPassword()
    {
        TestEnv env;
        DBType = 0;
        DBSource = env.DataFolder() + QStringLiteral("/tmpzq.sys");
        // For DBType 0 this value must be ignored: the connection still opens, and Password()
        // returns the fixed one.
        DBPwd = QStringLiteral("server secret");
        QVERIFY(DBAdoConnect(gDbAdo));
        QVERIFY(gDbAdo->IsOpen());
        QCOMPARE(gDbAdo->Password(), QStringLiteral("tarvel_580972"));
        QVERIFY(env.msg.calls.isEmpty());
    }

    // A reconnect replaces the object; a failure keeps the new, unopened one and says why.
    void failedAccountConnectionKeepsAnUnopenedObject()
    {
        TestEnv env;
        DBType = 0;
        DBSource = env.DataFolder() + QStringLiteral("/tmpzq.sys");
        QVERIFY(DBAdoConnect(gDbAdo));
        // Kept so that the comparison below can tell a new object from the one that was open.
        const DbAdoPtr before = gDbAdo;

        DBSource = env.DataFolder() + QStringLiteral("/missing.sys");
        QVERIFY(!DBAdoConnect(gDbAdo));
        QVERIFY(gDbAdo);
        QVERIFY(gDbAdo != before);
        QVERIFY(!gDbAdo->IsOpen());
        QVERIFY(!gDbAdo->LastError().isEmpty());
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.calls[0].text, QStringLiteral("连接失败！") + gDbAdo->LastError());
        QCOMPARE(env.msg.calls[0].buttons, int(MsgService::OKOnly));
        QCOMPARE(env.msg.calls[0].icon, int(MsgService::NoIcon));
        // The failed object still names the source it tried. Only the file name is compared, so
        // the spelling of the folder does not matter.
        QCOMPARE(QFileInfo(gDbAdo->DataSource()).fileName(), QStringLiteral("missing.sys"));
    }

    void serverAccountConnectsWithTheSettings()
    {
        TESTDB_OPEN(db, TestDb::Server);
        QCOMPARE(DBType, 1);
        // The fixture has already connected gDbAdo, so success alone would prove little; the
        // pointer must also change.
        const DbAdoPtr fixture = gDbAdo;
        QVERIFY(DBAdoConnect(gDbAdo));
        QVERIFY(gDbAdo != fixture);
        QCOMPARE(gDbAdo->DbKind(), 1);
        QCOMPARE(gDbAdo->DatabaseName(), db.AccountName());
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Users Where ParentID<>0"));
        QVERIFY(rs && rs->RecordCount() == 1);

        // A wrong password alone could still get in on a PostgreSQL server that trusts its local
        // logins; a role that does not exist is refused there too.
        DBPwd = QStringLiteral("wrong");
        DBUser = QStringLiteral("nobody_spadesk");
        QVERIFY(!DBAdoConnect(gDbAdo));
        QVERIFY(gDbAdo && !gDbAdo->IsOpen());
        QVERIFY(db.msg.LastText().startsWith(QStringLiteral("连接失败！")));
        // The server's own text stays in the log: the cashier reads why in plain words.
        QCOMPARE(db.msg.LastText(), QStringLiteral("连接失败！") + UserDbMessage(*gDbAdo));
        QVERIFY(!db.msg.LastText().contains(gDbAdo->LastError()));
        QCOMPARE(UserDbMessage(*gDbAdo), QStringLiteral("数据库服务器拒绝登录：用户名或密码不正确，或没有登录的权限！"));
    }

    // The fixture itself: both kinds give an open account set and the configuration.
    void fixtureOpensAnAccountSet_data() { TestDb::AddKinds(); }
    void fixtureOpensAnAccountSet()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(db, kind);
        QVERIFY(gDbAdo && gDbAdo->IsOpen());
        QCOMPARE(gDbAdo->DbKind(), kind);
        QVERIFY(gDbSys && gDbSys->IsOpen());
        // The new value must be committed when ExecuteSql returns: a second connection would
        // otherwise still read the old one.
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Update Sys_Info Set Cont='x' Where Code='CorpName'")));
        // A second connection sees the same account set.
        DbAdoPtr other = db.Connect();
        QVERIFY(other);
        RecordsetPtr rs = other->OpenRecordset(QStringLiteral("Select Cont From Sys_Info Where Code='CorpName'"));
        QVERIFY(rs && !rs->Eof());
        QCOMPARE(rs->Value(0).toString(), QStringLiteral("x"));
    }
};

SPADESK_TEST_GUILESS_MAIN(TestConnections)
} // namespace tst_connections
#include "tst_connections.moc"
