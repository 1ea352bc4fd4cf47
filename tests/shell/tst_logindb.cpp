// The server connection dialog: its test against the PostgreSQL test cluster, and the
// settings it writes (passwords as typed, success only once written).

#include "RunValues.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestEnv.h"
#include "TestMain.h"
#include "clsIniFile.h"
#include "frmLoginDB.h"
#include "mdlString.h"
#include "mdlSystem.h"

#include <QLayout>
#include <QLineEdit>
#include <QTest>

namespace tst_logindb
{
class TestLoginDB : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }

    void testConnection()
    {
        TESTDB_OPEN(env, TestDb::Server);
        DbSchema::ServerLogin login;
        QVERIFY(TestDb::ServerLoginFromEnv(login));
        const QString server = login.DataSource();
        // The database name and user are trimmed; the test logs in to the maintenance database.
        QCOMPARE(clsLoginDB::TestConnection(server, QStringLiteral(" ") + login.user + QStringLiteral(" "),
                                            login.password, QStringLiteral(" ") + env.AccountName() + QStringLiteral(" ")),
                 clsLoginDB::Connected);
        QCOMPARE(clsLoginDB::TestAndReport(server, login.user, login.password, QStringLiteral("no_such_db_x")),
                 clsLoginDB::DatabaseMissing);
        QCOMPARE(env.msg.LastText(),
                 QStringLiteral("连接服务器成功，但是数据库no_such_db_x并不存在，建议先创建数据库！"));
        QCOMPARE(env.msg.calls.last().icon, int(MsgService::Information));
        // A server that does not answer: the warning with the connection's own text.
        QCOMPARE(clsLoginDB::TestAndReport(login.host + QStringLiteral(":1"), login.user, login.password,
                                           env.AccountName()),
                 clsLoginDB::ServerFailed);
        QVERIFY(env.msg.LastText().startsWith(
            QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!错误信息：")));
        QVERIFY(env.msg.LastText().size() > 50);
        // The program's connections are left alone.
        QCOMPARE(gDbAdo->DatabaseName(), env.AccountName());
    }

    void saveSettings()
    {
        TestEnv env;
        gSysInfoIni().SpecifyIni(SysInfoIniPath(), true);
        frmLoginDB dlg;
        DbAdo db;
        db.SetDataSource(QStringLiteral("srv"));
        db.SetLoginUser(QStringLiteral("sa"));
        db.SetPassword(QStringLiteral(" secret "));
        db.SetDatabaseName(QStringLiteral("proj_mgr"));
        dlg.Init(db);
        QCOMPARE(dlg.Modal, 0);
        dlg.Form_Load();
        // Nothing squeezed: the help text and every box get the height they need.
        dlg.show();
        QVERIFY(dlg.height() >= dlg.layout()->totalHeightForWidth(dlg.width()));
        for (QLineEdit *box : {dlg.txtServer, dlg.txtUserName, dlg.txtPwd, dlg.txtDBName})
            QVERIFY(box->height() >= box->minimumSizeHint().height());
        QCOMPARE(dlg.txtServer->text(), QStringLiteral("srv"));
        QCOMPARE(dlg.txtPwd->text(), QStringLiteral(" secret "));
        dlg.txtServer->setText(QStringLiteral("  10.0.0.5 "));
        dlg.txtUserName->setText(QStringLiteral(" boss "));
        dlg.txtDBName->setText(QStringLiteral(" other_mgr "));
        dlg.cmdOK_Click();
        QCOMPARE(dlg.Modal, 1);

        clsIniFile ini;
        ini.SpecifyIni(SysInfoIniPath());
        QCOMPARE(ini.ReadString(QStringLiteral("DBSet"), QStringLiteral("DBSource")), QStringLiteral("10.0.0.5"));
        QCOMPARE(ini.ReadString(QStringLiteral("DBSet"), QStringLiteral("DBUser")), QStringLiteral("boss"));
        QCOMPARE(ini.ReadString(QStringLiteral("DBSet"), QStringLiteral("DBProj")), QStringLiteral("other_mgr"));
        QCOMPARE(DecryptString(ini.ReadString(QStringLiteral("DBSet"), QStringLiteral("DBPwd"))).value_or(QString()),
                 QStringLiteral(" secret "));
        // The connection settings were read back, the password with its blanks.
        QCOMPARE(DBSource, QStringLiteral("10.0.0.5"));
        QCOMPARE(DBPwd, QStringLiteral(" secret "));
        QCOMPARE(DBProj, QStringLiteral("other_mgr"));

        // An empty password is stored as the scrambled empty text.
        dlg.Init(db);
        dlg.txtPwd->clear();
        QVERIFY(dlg.cmdApply_Click());
        QCOMPARE(DBPwd, QString());
        dlg.cmdCancel_Click();
        QCOMPARE(dlg.Modal, 2);
    }

    // A file that cannot be written: a message, and OK does not count.
    void saveFails()
    {
        TestEnv env;
        gSysInfoIni().SpecifyIni(env.Path(QStringLiteral("missing/folder/SysInfo.ini")), true);
        frmLoginDB dlg;
        dlg.InitEx(QStringLiteral("s"), QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("d"));
        dlg.Form_Load();
        dlg.cmdOK_Click();
        QCOMPARE(dlg.Modal, 0);
        QVERIFY(env.msg.LastText().startsWith(QStringLiteral("保存数据库连接设置失败！")));
        QCOMPARE(DBSource, QStringLiteral("127.0.0.1"));
    }
};

SPADESK_TEST_MAIN(TestLoginDB)
} // namespace tst_logindb
#include "tst_logindb.moc"
