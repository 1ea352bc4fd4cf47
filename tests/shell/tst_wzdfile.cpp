// The account sets of the manager's list on both engines: create, open and delete from end
// to end, the refusals that must come before anything is made, the backup that a delete
// needs, the default flag and display name, import, and the account-set window's list.

#include "AppInfo.h"
#include "DbShellHooks.h"
#include "FileDialogService.h"
#include "FlexGrid.h"
#include "Recordset.h"
#include "RenameFails.h"
#include "ShellFixture.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsWzdFile.h"
#include "dlgWzdFile.h"
#include "mdlBackRestore.h"
#include "mdlGrid.h"
#include "mdlRights.h"
#include "mdlSoftParm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTest>

namespace tst_wzdfile
{
// The manager database for a test: a copy of dbmng.sys, or a fresh server database made from
// its schema. Account sets made on the server during the test are dropped with it.
class ManagerDb
{
public:
    explicit ManagerDb(TestDb &env) : m_env(env)
    {
        gDbMng = std::make_shared<DbAdo>();
        if (env.DbKind() == TestDb::Local) {
            const QString path = env.Path(QStringLiteral("Work/Data/dbmng.sys"));
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile::copy(env.DataFolder() + QStringLiteral("/dbmng.sys"), path);
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
            gDbMng->SetDbKind(DbAdo::KindLocal);
            gDbMng->SetDataSource(path);
        } else {
            TestDb::ServerLoginFromEnv(m_login);
            const QString dbDir = TestDb::SourceDbFolder();
            const DbSchema::DatabaseDef def = DbSchema::FindDatabase(dbDir, QStringLiteral("dbmng.sys"));
            m_name = UniqueName();
            DbSchema::CreateServerDatabase(m_login, dbDir, def, m_name);
            gDbMng->SetDbKind(DbAdo::KindServer);
            gDbMng->SetDataSource(m_login.DataSource());
            gDbMng->SetLoginUser(m_login.user);
            gDbMng->SetPassword(m_login.password);
            gDbMng->SetDatabaseName(m_name);
        }
        m_open = gDbMng->OpenConnection();
    }
    ~ManagerDb()
    {
        if (gDbMng)
            gDbMng->CloseConnection();
        gDbMng.reset();
        if (m_env.DbKind() == TestDb::Server) {
            for (const QString &n : made)
                DbSchema::DropServerDatabase(m_login, n);
            DbSchema::DropServerDatabase(m_login, m_name);
        }
    }
    bool IsOpen() const { return m_open; }
    // Names of server databases to drop at the end.
    QStringList made;

    static QString UniqueName()
    {
        return QStringLiteral("spadesk_w%1_%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QRandomGenerator::global()->bounded(0x1000000), 6, 16, QLatin1Char('0'));
    }

private:
    TestDb &m_env;
    DbSchema::ServerLogin m_login;
    QString m_name;
    bool m_open = false;
};

// The name dialog answers from a script: code and name, or a cancel.
struct NameScript
{
    QList<QStringList> answers;  // {code, name}; an empty list cancels
    QStringList captions;
    QStringList proposals;
    QStringList proposedNames;
    void Install()
    {
        gDbShellHooks().ShowInputDB = [this](const QString &caption, const QString &code, const QString &name,
                                             QString &outCode, QString &outName) {
            captions << caption;
            proposals << code;
            proposedNames << name;
            const QStringList a = answers.isEmpty() ? QStringList() : answers.takeFirst();
            if (a.isEmpty())
                return false;
            outCode = a.value(0);
            outName = a.value(1);
            return true;
        };
    }
};

void loginAs(int id, int *asked = nullptr)
{
    SetLoginPrompt([id, asked](QWidget *) {
        if (asked)
            ++*asked;
        LoginOutcome o;
        o.Modal = id > 0 ? 1 : 2;
        o.mstrUserName = QStringLiteral("Admin");
        o.mlngLoginID = QString::number(id);
        return o;
    });
}

int listCount(const QString &name)
{
    RecordsetPtr rs = gDbMng->OpenRecordsetParams(QStringLiteral("Select * From DBList Where DBName=?"), {name});
    return rs ? rs->RecordCount() : -1;
}

bool setExists(int kind, const QString &name)
{
    if (kind == TestDb::Local)
        return QFileInfo::exists(clsWzdFile::WorkFilePath(name));
    return gDbMng->DatabaseExists(name.toLower());
}

class TestWzdFile : public QObject
{
    Q_OBJECT

    void prepare(TestDb &env)
    {
        gRun().DftPathWork = env.Path(QStringLiteral("Work"));
        gRun().DftPathBackup = env.Path(QStringLiteral("Backup"));
        gRun().ComputerAddress = QStringLiteral("192.0.2.10");
        gRunInfo = 1;
        gSoftParm().DftDBMtlFile = QStringLiteral("zqDBMtl.sys");
    }

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
    }
    void cleanup()
    {
        ResetSoftParm();
        ResetDbShellHooks();
        SetLoginPrompt({});
    }

    // A set is made, listed, opened with a login and deleted after its backup.
    void createOpenDelete_data() { TestDb::AddKinds(); }
    void createOpenDelete()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        prepare(env);
        ManagerDb mng(env);
        QVERIFY(mng.IsOpen());

        const QString code = kind == TestDb::Local ? QStringLiteral("Shop_1") : ManagerDb::UniqueName();
        mng.made << code;
        NameScript names;
        names.answers << QStringList{code, QStringLiteral("一号店")};
        names.Install();
        clsWzdFile logic;
        QVERIFY(logic.LoadGridTypeRow());
        QCOMPARE(logic.SetWord, QStringLiteral("帐套"));

        DbListRow made;
        QVERIFY2(logic.Create(&made), qPrintable(env.msg.LastText()));
        QCOMPARE(names.captions, QStringList{QStringLiteral("新建帐套")});
        // The server proposes the demo database name while it is free (RunInfo 1).
        QCOMPARE(names.proposals, QStringList{kind == TestDb::Local ? AppInfo::ProgramFileName() + QStringLiteral("1")
                                                                    : QStringLiteral("spadesk_data")});
        QCOMPARE(made.DBName, kind == TestDb::Local ? code : code.toLower());
        QCOMPARE(listCount(code), 1);
        QVERIFY(setExists(kind, code));
        if (kind == TestDb::Local)
            QCOMPARE(made.DBSource, env.Path(QStringLiteral("Work/Shop_1.sys")));
        else
            QVERIFY2(env.msg.Saw(QStringLiteral("帐套") + code + QStringLiteral("增加成功")), qPrintable(env.msg.LastText()));

        // The next proposal skips the listed name.
        QCOMPARE(clsWzdFile::ProposeName(), AppInfo::ProgramFileName() + QStringLiteral("1"));

        // Open: the set's own database with the login.
        const QList<DbListRow> rows = clsWzdFile::LoadDbList();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].ChineseName, QStringLiteral("一号店"));
        loginAs(2);
        QCOMPARE(logic.OpenSet(rows[0], nullptr), clsWzdFile::Opened);
        QVERIFY(gDbAdo->IsOpen());
        if (kind == TestDb::Local)
            QCOMPARE(gDbAdo->DataSource(), made.DBSource);
        else
            QCOMPARE(gDbAdo->DatabaseName().toLower(), code.toLower());
        QCOMPARE(gRun().OperatorId, 2);
        QCOMPARE(gShell().DBChineseName, QStringLiteral("一号店"));
        RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select * From Sys_DBInfo"));
        QVERIFY(rs && !rs->Eof());

        // Delete: notice, backup, question, login, rights, removal question.
        env.msg.Clear();
        int logins = 0;
        loginAs(2, &logins);
        QVERIFY(logic.Delete(rows[0], nullptr));
        QCOMPARE(logins, 1);
        QVERIFY(!setExists(kind, code));
        QCOMPARE(listCount(code), 0);
        const QStringList backups = QDir(env.Path(QStringLiteral("Backup"))).entryList(QDir::Files);
        QCOMPARE(backups.size(), 1);
        QVERIFY(backups[0].startsWith(kind == TestDb::Local ? QStringLiteral("Shop_1") : code.toLower()));
        QVERIFY(backups[0].endsWith(QStringLiteral(".bak")));
    }

    // Bad or taken codes are refused before anything is made.
    void createRefusals_data() { TestDb::AddKinds(); }
    void createRefusals()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        prepare(env);
        ManagerDb mng(env);
        QVERIFY(mng.IsOpen());
        clsWzdFile logic;
        logic.LoadGridTypeRow();
        NameScript names;
        names.Install();

        // A code that would leave the name rules: nothing made, a clear message.
        const QStringList bad = {QStringLiteral("a'b"), QStringLiteral("../x"), QStringLiteral("x; drop"),
                                 QString(64, QLatin1Char('a')), QStringLiteral("帐套")};
        for (const QString &code : bad) {
            names.answers << QStringList{code, QStringLiteral("n")};
            env.msg.Clear();
            QVERIFY(!logic.Create(nullptr));
            QVERIFY2(env.msg.Saw(clsWzdFile::NameRefusedText()), qPrintable(code));
        }
        QCOMPARE(clsWzdFile::LoadDbList().size(), 0);
        QCOMPARE(QDir(env.Path(QStringLiteral("Work"))).entryList({QStringLiteral("*.sys")}, QDir::Files).size(),
                 kind == TestDb::Local ? 1 : 0);  // only the fixture's own account file

        // Cancel, and an empty code, end without a message.
        names.answers << QStringList() << QStringList{QStringLiteral("  "), QStringLiteral("n")};
        env.msg.Clear();
        QVERIFY(!logic.Create(nullptr));
        QVERIFY(!logic.Create(nullptr));
        QCOMPARE(env.msg.calls.size(), 0);

        // A listed name without its file or database: refused before anything is made.
        const QString listed = kind == TestDb::Local ? QStringLiteral("Listed") : ManagerDb::UniqueName();
        QVERIFY(gDbMng->ExecuteSqlParams(QStringLiteral("Insert Into DBList (DBName, ChineseName) Values (?, ?)"),
                                         {listed, QStringLiteral("x")}));
        names.answers << QStringList{listed, QStringLiteral("n")};
        env.msg.Clear();
        QVERIFY(!logic.Create(nullptr));
        QVERIFY(env.msg.Saw(QStringLiteral("帐套") + listed + QStringLiteral(" 已经存在,请重新输入!")));
        QVERIFY(!setExists(kind, listed));

        // After a refusal the dialog comes back with what was typed, and a free code then
        // goes through.
        if (kind == TestDb::Local) {
            names.proposals.clear();
            names.proposedNames.clear();
            names.answers << QStringList{listed, QStringLiteral("分店")} << QStringList{QStringLiteral("Again"), QStringLiteral("分店")};
            QVERIFY(logic.Create(nullptr));
            QCOMPARE(names.proposals.size(), 2);
            QCOMPARE(names.proposals.at(1), listed);
            QCOMPARE(names.proposedNames.at(1), QStringLiteral("分店"));
            QCOMPARE(listCount(QStringLiteral("Again")), 1);
        }

        // A file or database of that name that is not listed: refused and left as it was.
        const QString taken = kind == TestDb::Local ? QStringLiteral("Taken") : env.AccountName();
        if (kind == TestDb::Local) {
            QFile f(clsWzdFile::WorkFilePath(taken));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("keep");
        }
        names.answers << QStringList{taken, QStringLiteral("n")};
        env.msg.Clear();
        env.msg.Answer(MsgService::No);  // a local file no set owns is offered for removal: kept
        QVERIFY(!logic.Create(nullptr));
        QVERIFY(env.msg.LastText().contains(QStringLiteral(" 已经存在,请重新输入!")));
        QCOMPARE(listCount(taken), 0);
        if (kind == TestDb::Local) {
            QVERIFY(env.msg.calls.first().text.contains(QStringLiteral("不在帐套列表中")));
            QFile f(clsWzdFile::WorkFilePath(taken));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("keep"));
            f.close();
            // Agreed: the stray file goes and the set is made under its name.
            names.answers << QStringList{taken, QStringLiteral("n")};
            env.msg.Clear();
            env.msg.Answer(MsgService::Yes);
            QVERIFY2(logic.Create(nullptr), qPrintable(env.msg.LastText()));
            QCOMPARE(listCount(taken), 1);
            QVERIFY(QFileInfo(clsWzdFile::WorkFilePath(taken)).size() > 4);
        }

        // A server on another computer: refused before anything is made.
        if (kind == TestDb::Server) {
            const QString saved = DBSource;
            DBSource = QStringLiteral("192.0.2.77");
            env.msg.Clear();
            QVERIFY(!logic.Create(nullptr));
            QVERIFY(env.msg.LastText().startsWith(QStringLiteral("只能在安装PostgreSQL数据库服务器的机器上创建帐套")));
            DBSource = saved;
        }
    }

    // The delete keeps the set unless the backup succeeded or the user agreed to go on
    // without one, and unless the question, the login and the rights all agree.
    void deleteKeepsSet_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("stop");
        for (int kind : {0, 1}) {
            const char *k = kind == 0 ? "sqlite" : "postgres";
            for (const char *stop : {"backupRefused", "questionNo", "loginCancelled", "noRights", "removalNo"})
                QTest::addRow("%s-%s", k, stop) << kind << QString::fromLatin1(stop);
        }
    }
    void deleteKeepsSet()
    {
        QFETCH(int, kind);
        QFETCH(QString, stop);
        TESTDB_OPEN(env, kind);
        prepare(env);
        ManagerDb mng(env);
        QVERIFY(mng.IsOpen());
        const QString code = kind == TestDb::Local ? QStringLiteral("Keep") : ManagerDb::UniqueName();
        mng.made << code;
        NameScript names;
        names.answers << QStringList{code, QStringLiteral("k")};
        names.Install();
        clsWzdFile logic;
        DbListRow row;
        QVERIFY2(logic.Create(&row), qPrintable(env.msg.LastText()));

        int loginId = 2;
        if (stop == QLatin1String("backupRefused")) {
            // The backup window reports no backup; the user does not go on.
            gDbShellHooks().ShowBackRestore = [](const DbAdoPtr &, int, bool) { return false; };
            env.msg.Answer(MsgService::OK);   // notice
            env.msg.Answer(MsgService::No);   // go on without a backup?
        } else if (stop == QLatin1String("questionNo")) {
            env.msg.Answer(MsgService::OK);   // notice
            env.msg.Answer(MsgService::OK);   // backup done
            env.msg.Answer(MsgService::No);   // administrator question
        } else if (stop == QLatin1String("loginCancelled")) {
            loginId = 0;
        } else if (stop == QLatin1String("noRights")) {
            DbAdoPtr set = std::make_shared<DbAdo>();
            DBName = row.DBName;
            if (kind == TestDb::Local)
                DBSource = row.DBSource;
            QVERIFY(DBAdoConnect(set));
            QVERIFY(set->ExecuteSql(QStringLiteral("Delete From Sys_Permission Where UserID=2 And RoleID=134")));
            set->CloseConnection();
        } else if (stop == QLatin1String("removalNo")) {
            for (int i = 0; i < 3; ++i)
                env.msg.Answer(i == 0 ? MsgService::OK : (i == 1 ? MsgService::OK : MsgService::Yes));
            env.msg.Answer(MsgService::No);   // removal of the row
        }
        loginAs(loginId);
        env.msg.Clear();
        QVERIFY(!logic.Delete(row, nullptr));
        QVERIFY(setExists(kind, code));
        QCOMPARE(listCount(code), 1);
        if (stop == QLatin1String("noRights"))
            QVERIFY(env.msg.LastText().contains(QStringLiteral("需要具有管理员权限的才能删除帐套")));
        if (stop == QLatin1String("backupRefused"))
            QVERIFY(env.msg.Saw(QStringLiteral("帐套没有备份成功，删除后将无法恢复！确信不备份就删除帐套吗？")));

        // With the backup refused but the user going on, the set goes.
        if (stop == QLatin1String("backupRefused")) {
            env.msg.Answer(MsgService::OK);
            env.msg.Answer(MsgService::Yes);
            QVERIFY(logic.Delete(row, nullptr));
            QVERIFY(!setExists(kind, code));
            QCOMPARE(listCount(code), 0);
        }
    }

    // A local set whose file is gone cannot be connected: its row goes after the question.
    void deleteMissingFile()
    {
        TESTDB_OPEN(env, TestDb::Local);
        prepare(env);
        ManagerDb mng(env);
        QVERIFY(gDbMng->ExecuteSqlParams(
            QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource) Values (?, ?, ?)"),
            {QStringLiteral("Gone"), QStringLiteral("g"), env.Path(QStringLiteral("Work/Gone.sys"))}));
        const DbListRow row = clsWzdFile::LoadDbList().value(0);
        clsWzdFile logic;
        env.msg.Answer(MsgService::OK);  // connection failure text
        env.msg.Answer(MsgService::OK);  // cannot delete
        env.msg.Answer(MsgService::Yes);
        QVERIFY(logic.Delete(row, nullptr));
        QVERIFY(env.msg.Saw(QStringLiteral("连接数据库服务器 ") + row.DBSource + QStringLiteral(" 失败,无法删除！")));
        QCOMPARE(listCount(QStringLiteral("Gone")), 0);
    }

    // The default flag and the display name, each in one transaction, quotes and all.
    void defaultAndRename_data() { TestDb::AddKinds(); }
    void defaultAndRename()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        ManagerDb mng(env);
        for (const char *n : {"A", "B", "O'C"})
            QVERIFY(gDbMng->ExecuteSqlParams(QStringLiteral("Insert Into DBList (DBName, ChineseName, IsDft) Values (?, ?, 0)"),
                                             {QString::fromLatin1(n), QStringLiteral("x")}));
        auto defaults = [] {
            QStringList out;
            for (const DbListRow &r : clsWzdFile::LoadDbList())
                if (r.IsDft)
                    out << r.DBName;
            return out;
        };
        QVERIFY(clsWzdFile::SetDefault(QStringLiteral("A"), true));
        QCOMPARE(defaults(), QStringList{QStringLiteral("A")});
        QVERIFY(clsWzdFile::SetDefault(QStringLiteral("O'C"), true));
        QCOMPARE(defaults(), QStringList{QStringLiteral("O'C")});
        QVERIFY(clsWzdFile::SetDefault(QStringLiteral("O'C"), false));
        QCOMPARE(defaults(), QStringList());
        // A name that is not listed changes nothing, not even the others' flags.
        QVERIFY(clsWzdFile::SetDefault(QStringLiteral("B"), true));
        QVERIFY(!clsWzdFile::SetDefault(QStringLiteral("Nobody"), true));
        QCOMPARE(defaults(), QStringList{QStringLiteral("B")});

        QVERIFY(clsWzdFile::Rename(QStringLiteral("O'C"), QStringLiteral("老 'A' 店")));
        QVERIFY(!clsWzdFile::Rename(QStringLiteral("Nobody"), QStringLiteral("x")));
        QVERIFY(!clsWzdFile::Rename(QStringLiteral("A"), QString()));
        QVERIFY(clsWzdFile::SetDefault(QStringLiteral("A"), true));
        QStringList names;
        for (const DbListRow &r : clsWzdFile::LoadDbList())
            names << r.DBName + QLatin1Char('=') + r.ChineseName;
        // In the order they were made, however often rows were changed (the server keeps a
        // changed row at the end of its table).
        QCOMPARE(names, (QStringList{QStringLiteral("A=x"), QStringLiteral("B=x"), QStringLiteral("O'C=老 'A' 店")}));
    }

    // Import: a database file of this product (local) or a backup file (server).
    void import_data() { TestDb::AddKinds(); }
    void import()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        prepare(env);
        ManagerDb mng(env);
        QVERIFY(mng.IsOpen());
        clsWzdFile logic;
        logic.LoadGridTypeRow();
        ScriptedFileDialogService files;
        DbListRow made;
        if (kind == TestDb::Local) {
            // A file without the product's mark is refused and not copied.
            const QString foreign = env.Path(QStringLiteral("foreign.sys"));
            QVERIFY(DbAdo::CreateLocalFile(foreign));
            files.Answer(foreign);
            QVERIFY(!logic.Import(&made));
            QVERIFY(env.msg.LastText().endsWith(QStringLiteral("系列的数据库！请检查后再导入！")));
            QCOMPARE(clsWzdFile::LoadDbList().size(), 0);

            // A copy that cannot take its name is said, and leaves no file and no row.
            {
                const RenameFails fails(ENOSPC);
                files.Answer(env.AccountName());
                QVERIFY(!logic.Import(&made));
            }
            const QString copy = clsWzdFile::WorkFilePath(AppInfo::ProgramFileName() + QStringLiteral("1"));
            QCOMPARE(env.msg.LastText(), QStringLiteral("导入数据库失败 失败原因[不能写入文件 %1：磁盘已满]").arg(copy));
            QCOMPARE(clsWzdFile::LoadDbList().size(), 0);
            QVERIFY(!QFileInfo::exists(copy));
            QCOMPARE(QDir(QFileInfo(copy).path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".~")), QStringList{});

            files.Answer(env.AccountName());
            QVERIFY(logic.Import(&made));
            QCOMPARE(made.DBName, AppInfo::ProgramFileName() + QStringLiteral("1"));
            QVERIFY(QFileInfo::exists(made.DBSource));
            QVERIFY(made.ChineseName.isEmpty());
        } else {
            const QString bak = env.Path(QStringLiteral("set.bak"));
            QCOMPARE(DBBackupDatabase(bak, env.AccountName(), *env.Db()), QString());
            const QString code = ManagerDb::UniqueName();
            mng.made << code;
            NameScript names;
            names.answers << QStringList{code, QStringLiteral("导入店")};
            names.Install();
            files.Answer(bak);
            QVERIFY(logic.Import(&made));
            QCOMPARE(names.captions, QStringList{QStringLiteral("导入帐套")});
            QVERIFY(gDbMng->DatabaseExists(code));
            QVERIFY(made.DBSource.isEmpty());
            // A broken backup file: no database, no row.
            const QString broken = env.Path(QStringLiteral("broken.bak"));
            QFile f(broken);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a backup");
            f.close();
            const QString code2 = ManagerDb::UniqueName();
            mng.made << code2;
            names.answers << QStringList{code2, QStringLiteral("x")};
            files.Answer(broken);
            QVERIFY(!logic.Import(nullptr));
            QCOMPARE(env.msg.LastText(), QStringLiteral("导入数据库失败 失败原因!"));
            QVERIFY(!gDbMng->DatabaseExists(code2));
            QCOMPARE(listCount(code2), 0);
        }
        QCOMPARE(listCount(made.DBName), 1);
    }

    // The window lists the rows and keeps one default, also in the grid.
    void windowList()
    {
        TESTDB_OPEN(env, TestDb::Local);
        prepare(env);
        ManagerDb mng(env);
        gSoftID = 0;
        InitGridDispFromDB();
        for (const char *n : {"A", "B"})
            QVERIFY(gDbMng->ExecuteSqlParams(
                QStringLiteral("Insert Into DBList (DBName, ChineseName, DBSource, IsDft) Values (?, ?, ?, 0)"),
                {QString::fromLatin1(n), QStringLiteral("店") + QString::fromLatin1(n), QStringLiteral("/nowhere")}));
        dlgWzdFile dlg;
        dlg.Init();
        dlg.Form_Load();
        QCOMPARE(dlg.windowTitle(), QStringLiteral("帐套选择"));
        FlexGrid &g = *dlg.grdPage;
        QCOMPARE(g.Rows() - g.FixedRows(), 2);
        const int dft = g.ColIndex(QStringLiteral("IsDft"));
        QVERIFY(dft >= 0);
        QCOMPARE(dlg.RowAt(1).DBName, QStringLiteral("A"));
        QCOMPARE(env.msg.calls.size(), 0);  // rows there: no creation question

        bool cancel = false;
        dlg.grdPage_BeforeEdit(1, g.ColIndex(QStringLiteral("ChineseName")), cancel);
        QVERIFY(cancel);
        cancel = false;
        dlg.grdPage_BeforeEdit(1, dft, cancel);
        QVERIFY(!cancel);

        g.SetTextMatrix(1, dft, QStringLiteral("True"));
        dlg.grdPage_AfterEdit(1, dft);
        g.SetTextMatrix(2, dft, QStringLiteral("True"));
        dlg.grdPage_AfterEdit(2, dft);
        QVERIFY(!FlexGrid::TextIsTrue(g.TextMatrix(1, dft)));
        QVERIFY(clsWzdFile::LoadDbList().value(1).IsDft);
        QVERIFY(!clsWzdFile::LoadDbList().value(0).IsDft);

        // Opening a set whose file is missing: the message, the window stays unconfirmed.
        g.SetRow(1);
        dlg.ProcOpenFile();
        QCOMPARE(dlg.ModalResult, 0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("文件/nowhere不存在！请删掉该帐套后新建一个帐套！"));
        g.SetRow(0);
        dlg.ProcOpenFile();
        QCOMPARE(env.msg.LastText(), QStringLiteral("请选定要打开的帐套！"));
    }

    // An empty list asks whether to create one; Cancel leaves the list empty.
    void windowEmptyList()
    {
        TESTDB_OPEN(env, TestDb::Local);
        prepare(env);
        ManagerDb mng(env);
        gSoftID = 0;
        InitGridDispFromDB();
        env.msg.Answer(MsgService::Cancel);
        dlgWzdFile dlg;
        dlg.Init();
        dlg.Form_Load();
        QCOMPARE(env.msg.LastText(), QStringLiteral("系统检测到您还未创建帐套数据！单击确定将自动创建一个新的帐套！"));
        QCOMPARE(dlg.grdPage->Rows(), dlg.grdPage->FixedRows());
    }
};

SPADESK_TEST_MAIN(TestWzdFile)
} // namespace tst_wzdfile
#include "tst_wzdfile.moc"
