#include "DbShellHooks.h"
#include "FakeMainWindow.h"
#include "RunState.h"
#include "RunValues.h"
#include "TestDb.h"
#include "FileDialogService.h"
#include "TestMain.h"
#include "clsIniFile.h"
#include "mdlBackRestore.h"
#include "mdlDbMng.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtTest>

namespace tst_dbmng
{
QString uniqueName(const char *prefix)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(prefix)).arg(QRandomGenerator::global()->bounded(0x10000000), 7, 16,
                                                                  QLatin1Char('0'));
}

// Counts the calls of the main window and the shell's windows and answers them as scripted.
struct FakeShell : FakeMainWindow
{
    int openFiles = 0;
    int wzdFiles = 0;
    int logins = 0;
    int inputs = 0;
    bool openFileResult = true;
    int wzdResult = 2;
    bool loginOk = false;
    LoginDbInput typed;
    QString loginDialogDatabase;  // what the login dialog was initialised with
    QString inputCode;            // empty: the name dialog is cancelled

    bool OpenModule(int softId) override
    {
        ++openFiles;
        return softId == 0 && openFileResult;
    }

    void Install()
    {
        DbShellHooks &h = gDbShellHooks();
        h.ShowWzdFile = [this] {
            ++wzdFiles;
            return wzdResult;
        };
        h.ShowLoginDB = [this](const DbAdo &db, LoginDbInput &out) {
            ++logins;
            loginDialogDatabase = db.DatabaseName();
            out = typed;
            return loginOk;
        };
        h.ShowInputDB = [this](const QString &caption, const QString &code, const QString &, QString &outCode,
                               QString &outName) {
            ++inputs;
            if (caption != QStringLiteral("创建项目库") || inputCode.isEmpty())
                return false;
            Q_UNUSED(code);
            outCode = inputCode;
            outName = QStringLiteral("项目库");
            return true;
        };
    }
};

// The connection settings of the test cluster; false (test skipped) without one.
bool serverSettings(DbSchema::ServerLogin &login)
{
    if (!TestDb::ServerLoginFromEnv(login))
        return false;
    DBType = 1;
    DBSource = login.DataSource();
    DBUser = login.user;
    DBPwd = login.password;
    return true;
}

#define NEED_SERVER(login)                                                        \
    DbSchema::ServerLogin login;                                                  \
    if (!serverSettings(login))                                                   \
        SKIP_OR_FAIL_WITHOUT_SERVER("SPADESK_PG_HOST is not set: no PostgreSQL test cluster");

// RunInfo 0: the data folder is the one under the program folder.
void useProgramDataFolder(const TestEnv &env)
{
    gRunInfo = 0;
    QVERIFY(QDir().rename(env.DataFolder(), env.ProgramFolder() + QStringLiteral("/Data")));
}

// Drops a server database when the test ends.
struct DropLater
{
    DbSchema::ServerLogin login;
    QString name;
    ~DropLater()
    {
        if (gDbMng)
            gDbMng->CloseConnection();
        DbSchema::DropServerDatabase(login, name);
    }
};

class TestDbMng : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        ResetRunState();
        m_files = std::make_unique<ScriptedFileDialogService>();
    }
    void cleanup() { m_files.reset(); }

    // Single-user start-up goes straight to OpenFile; the manager stays untouched.
    void localStartUpOpensTheWorkSet()
    {
        TestEnv env;
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        FakeShell shell;
        shell.Install();
        shell.openFileResult = false;
        QVERIFY(!ShowWzdFile(0));
        shell.openFileResult = true;
        QVERIFY(ShowWzdFile(0));
        QCOMPARE(shell.openFiles, 2);
        QCOMPARE(shell.wzdFiles, 0);
        QVERIFY(!gDbMng);
        QVERIFY(!QFileInfo::exists(GetDbMngWorkPath()));
    }

    // The command that opens an account set makes the work copy only when it is missing and
    // then shows the account-set window; anything but an opened set ends the program.
    void localCommandShowsTheAccountSetWindow()
    {
        TestEnv env;
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        FakeShell shell;
        shell.Install();
        QCOMPARE(GetDbMngWorkPath(), env.Path(QStringLiteral("Work/Data/dbmng.sys")));
        QVERIFY(ShowWzdFile(-1));
        QCOMPARE(shell.wzdFiles, 1);
        QCOMPARE(shell.openFiles, 1);
        QVERIFY(gDbMng && gDbMng->IsOpen());
        QCOMPARE(gDbMng->DataSource(), GetDbMngWorkPath());
        QVERIFY(gDbMng->ExecuteSql(QStringLiteral("Insert Into DBList (DBName, ChineseName) Values ('a1', '帐套一')")));

        shell.wzdResult = 1;
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowWzdFile(-1));
        RecordsetPtr rs = gDbMng->OpenRecordset(QStringLiteral("Select * From DBList"));
        QVERIFY(rs && rs->RecordCount() == 1);  // the work copy was kept
        QCOMPARE(shell.openFiles, 1);
        QVERIFY(env.msg.calls.isEmpty());
    }

    // The set the program opened at start is offered by the account-set window: listed once,
    // as the default unless another row is.
    void localDefaultSetIsListed()
    {
        TestEnv env;
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        FakeShell shell;
        shell.Install();
        auto listed = [] {
            QStringList out;
            RecordsetPtr rs = gDbMng->OpenRecordset(
                QStringLiteral("Select ChineseName, DBSource, IsDft From DBList Order By ID"));
            for (; rs && !rs->Eof(); rs->MoveNext())
                out << rs->Value(0).toString() + QLatin1Char('|') + rs->Value(1).toString() + QLatin1Char('|')
                           + QString::number(rs->Value(2).toBool());
            return out;
        };
        QVERIFY(ShowWzdFile(-1));  // no default file yet: nothing to list
        QVERIFY(listed().isEmpty());

        QVERIFY(QFile::copy(env.DataFolder() + QStringLiteral("/tmpzq.sys"), DefaultAccountSetPath()));
        QVERIFY(ShowWzdFile(-1));
        QVERIFY(ShowWzdFile(-1));
        QCOMPARE(listed(), QStringList{QStringLiteral("默认帐套|") + DefaultAccountSetPath() + QStringLiteral("|1")});

        // Another default row keeps its place.
        QVERIFY(gDbMng->ExecuteSql(QStringLiteral("Delete From DBList")));
        QVERIFY(gDbMng->ExecuteSql(QStringLiteral("Insert Into DBList (DBName, ChineseName, IsDft) Values ('a1', 'A', 1)")));
        QVERIFY(ListDefaultAccountSet(*gDbMng));
        QVERIFY(!ListDefaultAccountSet(*gDbMng));
        QCOMPARE(listed(), QStringList({QStringLiteral("A||1"),
                                        QStringLiteral("默认帐套|") + DefaultAccountSetPath() + QStringLiteral("|0")}));
    }

    void localMissingManagerFile()
    {
        TestEnv env;
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        QVERIFY(QFile::remove(env.DataFolder() + QStringLiteral("/dbmng.sys")));
        FakeShell shell;
        shell.Install();
        QVERIFY(!ShowWzdFile(-1));
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(env.msg.calls[0].text, GetDbMngWorkPath() + QStringLiteral(" 文件丢失，请修复或重新安装！"));
        QCOMPARE(env.msg.calls[0].icon, int(MsgService::Critical));
        QCOMPARE(shell.wzdFiles, 0);
    }

    // An empty or foreign manager file is damaged, and the user is told so: it must not
    // open as an empty list in which every new set "already exists".
    void localDamagedManagerFile_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << true;
        QTest::newRow("foreign") << false;
    }
    void localDamagedManagerFile()
    {
        QFETCH(bool, empty);
        TestEnv env;
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        const QString work = GetDbMngWorkPath();
        QVERIFY(QDir().mkpath(QFileInfo(work).absolutePath()));
        if (empty) {
            QVERIFY(QFile(work).open(QIODevice::WriteOnly));
        } else {
            QVERIFY(DbAdo::CreateLocalFile(work));
        }
        FakeShell shell;
        shell.Install();
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowWzdFile(-1));
        QCOMPARE(env.msg.calls.size(), 1);
        QVERIFY2(env.msg.calls[0].text.contains(QStringLiteral("已损坏")), qPrintable(env.msg.calls[0].text));
        QVERIFY(env.msg.calls[0].text.contains(work));
        QCOMPARE(shell.wzdFiles, 0);
    }

    // A missing project database is created under the name the user gives, from the shipped
    // schema; the name is remembered in SysInfo.ini and the manager moves onto it.
    void serverCreatesTheProjectDatabase()
    {
        TestEnv env;
        NEED_SERVER(login);
        useProgramDataFolder(env);
        DBProj = uniqueName("spadesk_tmgr");
        FakeShell shell;
        shell.Install();
        shell.inputCode = DBProj + QStringLiteral("_b");
        DropLater drop{login, shell.inputCode.toLower()};
        env.msg.Answer(MsgService::OK);
        QVERIFY2(ShowWzdFile(-1), qPrintable(env.msg.LastText()));
        QCOMPARE(shell.logins, 0);
        QCOMPARE(shell.inputs, 1);
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(env.msg.calls[0].text, QStringLiteral("已经连接上远程PostgreSQL数据库服务器，但是未创建项目库,单击确定创建项目库!"));
        QCOMPARE(env.msg.calls[1].text, QStringLiteral("已经成功创建项目库！"));
        QVERIFY(gDbMng->IsOpen());
        QCOMPARE(gDbMng->DatabaseName(), shell.inputCode);
        QVERIFY(gDbMng->TableExists(QStringLiteral("DBList")));
        QString stored;
        QVERIFY(clsIniFile::Lookup(env.ProgramFolder() + QStringLiteral("/SysInfo.ini"), QStringLiteral("DBSet"),
                                   QStringLiteral("DBProj"), stored));
        QCOMPARE(stored, shell.inputCode);
        QCOMPARE(shell.wzdFiles, 1);
        QCOMPARE(shell.openFiles, 1);
    }

    // Declining the creation ends the program without a further message; a cancelled name
    // dialog returns false with nothing created; a bad name is asked for again.
    void serverProjectDatabaseDeclined()
    {
        TestEnv env;
        NEED_SERVER(login);
        useProgramDataFolder(env);
        DBProj = uniqueName("spadesk_tmgr");
        FakeShell shell;
        shell.Install();
        env.msg.Answer(MsgService::Cancel);
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowWzdFile(-1));
        QCOMPARE(env.msg.calls.size(), 1);
        QCOMPARE(shell.inputs, 0);

        env.msg.Clear();
        env.msg.Answer(MsgService::OK);
        QVERIFY(!ShowWzdFile(-1));
        QCOMPARE(shell.inputs, 1);
        QCOMPARE(shell.wzdFiles, 0);
        QVERIFY(!gDbMng->DatabaseExists(DBProj));

        // A name that is no identifier is refused and asked for again (then cancelled).
        int asked = 0;
        gDbShellHooks().ShowInputDB = [&](const QString &, const QString &, const QString &, QString &outCode,
                                          QString &outName) {
            outCode = QStringLiteral("bad name'; --");
            outName = QStringLiteral("x");
            return ++asked == 1;
        };
        env.msg.Clear();
        env.msg.Answer(MsgService::OK);
        QVERIFY(!ShowWzdFile(-1));
        QCOMPARE(asked, 2);
        QCOMPARE(env.msg.calls.size(), 2);
        QCOMPARE(env.msg.calls[1].icon, int(MsgService::Exclamation));
    }

    // A failed silent login shows the login dialog (initialised with the project database)
    // and then goes through "master" to the project database. With RunInfo 1 the project
    // database is always "spadesk_dbmng".
    void serverLoginDialogAfterSilentFailure()
    {
        TestEnv env;
        NEED_SERVER(login);
        useProgramDataFolder(env);
        const QString proj = uniqueName("spadesk_tmgr");
        DBProj = proj;
        DropLater drop{login, proj};
        QString err;
        QVERIFY2(DbSchema::CreateServerDatabase(login, TestDb::SourceDbFolder(),
                                                DbSchema::FindDatabase(TestDb::SourceDbFolder(), QStringLiteral("dbmng.sys")),
                                                proj, &err),
                 qPrintable(err));
        DBUser = QStringLiteral("nobody_spadesk");
        FakeShell shell;
        shell.Install();
        shell.loginOk = true;
        shell.typed = {QStringLiteral(" ") + login.DataSource(), login.user + QStringLiteral(" "), login.password};
        QVERIFY(ShowWzdFile(-1));
        QCOMPARE(shell.logins, 1);
        QCOMPARE(shell.loginDialogDatabase, proj);
        QCOMPARE(DBSource, login.DataSource());
        QCOMPARE(DBUser, login.user);
        QCOMPARE(gDbMng->DatabaseName(), proj);
        QVERIFY(gDbMng->TableExists(QStringLiteral("DBList")));
        QVERIFY(env.msg.calls.isEmpty());

        // With RunInfo 1 the project database is always "spadesk_dbmng", whatever DBProj said.
        // (The name is shared by the cluster: the name dialog is cancelled, nothing is made.)
        ResetDbConnSettings();
        serverSettings(login);
        DBProj = proj;
        gRunInfo = 1;  // the data folder now lies under the program folder: link it back
        QVERIFY(QFile::link(env.ProgramFolder() + QStringLiteral("/Data"), env.DataFolder()));
        shell.inputCode.clear();
        env.msg.SetDefaultAnswer(MsgService::OK);
        ShowWzdFile(-1);
        QCOMPARE(DBProj, QStringLiteral("spadesk_dbmng"));
    }

    // A backup file of the project database ("dbmng.mdf" of the data folder, or one the user
    // picks when the shipped schema is missing) is read as data into a database made from
    // the program's schema: without that schema it cannot be restored and the program ends
    // saying so; with it the backup's rows come back. No file ends the program.
    void serverProjectDatabaseFromBackupFile()
    {
        TestEnv env;
        NEED_SERVER(login);
        useProgramDataFolder(env);
        const QString source = uniqueName("spadesk_tsrc");
        DropLater dropSource{login, source};
        QString err;
        QVERIFY2(DbSchema::CreateServerDatabase(login, TestDb::SourceDbFolder(),
                                                DbSchema::FindDatabase(TestDb::SourceDbFolder(), QStringLiteral("dbmng.sys")),
                                                source, &err),
                 qPrintable(err));
        const QString backup = env.Path(QStringLiteral("mgr.bak"));
        {
            DbAdo src;
            src.SetDbKind(1);
            src.SetDataSource(login.DataSource());
            src.SetLoginUser(login.user);
            src.SetPassword(login.password);
            src.SetDatabaseName(source);
            QVERIFY(src.OpenConnection());
            QVERIFY(src.ExecuteSql(QStringLiteral("Insert Into DBList (DBName, ChineseName) Values ('acc1', '一号')")));
            QCOMPARE(DBBackupDatabase(backup, source, src), QString());
        }
        const QString sources = env.ProgramFolder() + QStringLiteral("/Data/db");
        QVERIFY(QDir().rename(sources, sources + QStringLiteral(".away")));

        DBProj = uniqueName("spadesk_tmgr");
        FakeShell shell;
        shell.Install();
        shell.inputCode = DBProj;
        DropLater drop{login, DBProj};
        env.msg.SetDefaultAnswer(MsgService::OK);
        m_files->AnswerCancel();
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowWzdFile(-1));
        QCOMPARE(m_files->requests.size(), 1);
        QCOMPARE(m_files->Last().startFolder, env.ProgramFolder() + QStringLiteral("/Data"));

        m_files->Answer(backup);
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowWzdFile(-1));
        QCOMPARE(env.msg.LastText(), QStringLiteral("创建项目库出现错误，请联系系统管理员！"));

        QVERIFY(QDir().rename(sources + QStringLiteral(".away"), sources));
        QVERIFY(QFile::copy(backup, env.ProgramFolder() + QStringLiteral("/Data/dbmng.mdf")));
        QVERIFY(ShowWzdFile(-1));
        QCOMPARE(env.msg.LastText(), QStringLiteral("已经成功创建项目库！"));
        RecordsetPtr rs = gDbMng->OpenRecordset(QStringLiteral("Select * From DBList Where DBName='acc1'"));
        QVERIFY(rs && rs->RecordCount() == 1);
    }

    // An unreachable server: Yes runs this time as the single-user edition, No ends the
    // program.
    void unreachableServerOffersSingleUser()
    {
        TestEnv env;
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        DBType = 1;
        DBSource = QStringLiteral("127.0.0.1:1");
        gRun().ShowDebug = 0;
        FakeShell shell;
        shell.Install();
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::Yes);
        QVERIFY(ShowWzdFile(0));
        QCOMPARE(shell.logins, 1);
        QCOMPARE(DBType, 0);
        QCOMPARE(shell.openFiles, 1);
        QCOMPARE(env.msg.calls.size(), 2);
        QVERIFY(env.msg.calls[0].text.startsWith(QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!\r\r错误信息：")));
        QCOMPARE(env.msg.calls[1].buttons, int(MsgService::YesNo));

        DBType = 1;
        env.msg.Clear();
        env.msg.Answer(MsgService::OK);
        env.msg.Answer(MsgService::No);
        QVERIFY_THROWS_EXCEPTION(ProgramEndRequested, ShowWzdFile(0));
        QCOMPARE(shell.openFiles, 1);
    }

    // New account sets come from the template and never replace an existing one.
    void createAccountSet_data() { TestDb::AddKinds(); }
    void createAccountSet()
    {
        QFETCH(int, kind);
        TestEnv env;
        DbSchema::ServerLogin login;
        QString name;
        if (kind == 1) {
            if (!serverSettings(login))
                SKIP_OR_FAIL_WITHOUT_SERVER("SPADESK_PG_HOST is not set");
            name = uniqueName("spadesk_tacc");
        } else {
            name = env.Path(QStringLiteral("Work/new.sys"));
            QVERIFY(QDir().mkpath(env.Path(QStringLiteral("Work"))));
        }
        DropLater drop{login, kind == 1 ? name : QString()};
        QString err;
        QVERIFY2(CreateAccountSet(name, &err), qPrintable(err));
        DBName = name;
        DBSource = kind == 1 ? DBSource : name;
        QVERIFY(DBAdoConnect(gDbAdo));
        QVERIFY(gDbAdo->TableExists(QStringLiteral("Sys_Log")));
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into Sys_Info (ID, Code) Values (900, 'Tmine')")));
        gDbAdo->CloseConnection();

        QVERIFY(!CreateAccountSet(name, &err));
        QCOMPARE(err, QStringLiteral("数据库已经存在!"));
        QVERIFY(DBAdoConnect(gDbAdo));
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Info Where Code='Tmine'"));
        QVERIFY(rs && rs->RecordCount() == 1);
        gDbAdo->CloseConnection();
        if (kind == 1) {
            QVERIFY(!CreateAccountSet(QStringLiteral("a; drop database x"), &err));
            QVERIFY(!err.isEmpty());
        }
        QVERIFY(env.msg.calls.isEmpty());
    }

    // A local set is built under a temporary name and gets its own name last: while it is
    // being filled, and after a creation cut short, nothing is under its name; what such a
    // creation left behind goes with the next one.
    void localCreationRenamesLast()
    {
        TestEnv env;
        const QString name = env.Path(QStringLiteral("Work/new.sys"));
        QVERIFY(QDir().mkpath(env.Path(QStringLiteral("Work"))));
        const QString stale = env.Path(QStringLiteral("Work/old.sys.part"));
        QVERIFY(QFile(stale).open(QIODevice::WriteOnly));
        QString err;
        bool seenDuringBuild = true;
        QVERIFY(!CreateAccountSet(name, &err, [&](const QString &part) {
            seenDuringBuild = QFileInfo::exists(name) || !QFileInfo(part).isFile();
            return QStringLiteral("不能初始化帐套数据");
        }));
        QCOMPARE(err, QStringLiteral("不能初始化帐套数据"));
        QVERIFY(!seenDuringBuild);
        QVERIFY(!QFileInfo::exists(name));
        QCOMPARE(QDir(env.Path(QStringLiteral("Work"))).entryList(QDir::Files | QDir::Hidden), QStringList());

        QVERIFY2(CreateAccountSet(name, &err, [](const QString &part) {
                     DbAdo db;
                     db.SetDataSource(part);
                     db.SetPassword(QString::fromLatin1(kAccountFilePassword));
                     const bool ok = db.OpenConnection()
                                     && db.ExecuteSql(QStringLiteral("Insert Into Sys_Info (ID, Code) Values (900, 'Tmine')"));
                     return ok ? QString() : db.LastError();
                 }),
                 qPrintable(err));
        QCOMPARE(QDir(env.Path(QStringLiteral("Work"))).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("new.sys")});
        // Readable by its owner only.
        QCOMPARE(QFile::permissions(name) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
        DBSource = name;
        QVERIFY(DBAdoConnect(gDbAdo));
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_Info Where Code='Tmine'"));
        QVERIFY(rs && rs->RecordCount() == 1);
        gDbAdo->CloseConnection();
    }

    // An account file that is empty or holds no account set is refused with the reason
    // when it is opened, not later with "no such table".
    void damagedAccountFileIsRefused_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty") << true;
        QTest::newRow("foreign") << false;
    }
    void damagedAccountFileIsRefused()
    {
        QFETCH(bool, empty);
        TestEnv env;
        const QString file = env.Path(QStringLiteral("set.sys"));
        if (empty)
            QVERIFY(QFile(file).open(QIODevice::WriteOnly));
        else
            QVERIFY(DbAdo::CreateLocalFile(file));
        DBType = 0;
        DBSource = file;
        QVERIFY(!DBAdoConnect(gDbAdo));
        QCOMPARE(env.msg.calls.size(), 1);
        const QString text = env.msg.calls[0].text;
        QVERIFY2(text.contains(empty ? QStringLiteral("已损坏") : QStringLiteral("不是本系统的帐套")), qPrintable(text));
        QCOMPARE(QFileInfo(file).size(), empty ? 0 : QFileInfo(file).size());
    }

private:
    std::unique_ptr<ScriptedFileDialogService> m_files;
};

SPADESK_TEST_MAIN(TestDbMng)
} // namespace tst_dbmng
#include "tst_dbmng.moc"
