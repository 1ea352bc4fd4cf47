// The operator login against a small Sys_Users fixture: a group row, a name with a quote,
// an empty and a null password, on both engines.

#include "PasswordHash.h"
#include "Recordset.h"
#include "ShellFixture.h"
#include "SqlDialect.h"
#include "TestDb.h"
#include "TestMain.h"
#include "clsLogin.h"
#include "frmLogin.h"
#include "mdlString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace tst_login
{
// Checks the operator login at two levels, each on a freshly filled Sys_Users table. CheckLogin is
// called directly with good and bad names and passwords, then a real frmLogin is filled in and
// confirmed through cmdOK_Click. The window's outcome is read from Modal and its mstr and mlng
// fields, while its lasting effects are read from Sys_Log and the saved settings. Those settings
// are keyed by the Windows user name that init() sets, so init() has to run before any window is
// built.
class TestLogin : public QObject
{
    Q_OBJECT

    // Operators of the fixture: Admin (empty password), O'Brien ("pw 1"), Nully (null
    // password) below group 1 "Front"; a group row named "Boss" with a password.
    static void addUsers(DbAdo &db)
    {
        // Starts from an empty table, so the IDs given below are the ones the tests expect back as
        // login IDs, such as 3 for O'Brien.
        QVERIFY(db.ExecuteSql(QStringLiteral("Delete From Sys_Users")));
        // ID and ParentID are filled one at a time, but name and password go in together through
        // the two-argument arg(), so a percent sign inside either text cannot be taken for a
        // placeholder.
        const QString ins = QStringLiteral("Insert Into Sys_Users (ID, ParentID, Name, Pwd) Values (%1, %2, %3, %4)");
        QVERIFY(db.ExecuteSql(ins.arg(1).arg(0).arg(SqlText(QStringLiteral("Front")), SqlText(QString()))));
        QVERIFY(db.ExecuteSql(ins.arg(2).arg(1).arg(SqlText(QStringLiteral("Admin")), SqlText(QString()))));
        QVERIFY(db.ExecuteSql(
            ins.arg(3).arg(1).arg(SqlText(QStringLiteral("O'Brien")), SqlText(EncryptString(QStringLiteral("pw 1"))))));
        QVERIFY(db.ExecuteSql(ins.arg(4).arg(1).arg(SqlText(QStringLiteral("Nully")), QStringLiteral("Null"))));
        QVERIFY(db.ExecuteSql(
            ins.arg(5).arg(0).arg(SqlText(QStringLiteral("Boss")), SqlText(EncryptString(QStringLiteral("b"))))));
    }

    static QString resultion(DbAdo &db)
    {
        RecordsetPtr rs = db.OpenRecordset(QStringLiteral("Select Resultion From Sys_Log Where BillCode=") +
                                           SqlText(gRun().LoginKey));
        return rs && !rs->Eof() ? rs->Fields(0).Text() : QStringLiteral("<none>");
    }

private slots:
    void init()
    {
        ResetRunState();
        InitSoftName();
        // A fixed user name makes the setting keys predictable: the tests below read kimUserName,
        // kimIsSave and kimUserPwd followed by the operator's name.
        gShell().WinUserName = QStringLiteral("kim");
    }

    // Qt Test runs the _data function first and then the test once per row, so the body repeats
    // for each database kind.
    void checkLogin_data() { TestDb::AddKinds(); }
    void checkLogin()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        addUsers(*gDbAdo);

        // One login attempt and its expected outcome; loginId stays empty for every refusal.
        struct Case
        {
            const char *name;
            const char *pwd;
            LoginCheck::Result result;
            const char *loginId;
        };
        const Case cases[] = {
            {"Admin", "", LoginCheck::Ok, "2"},
            {"  Admin ", "  ", LoginCheck::Ok, "2"},     // blanks around name and password ignored
            {"O'Brien", "pw 1", LoginCheck::Ok, "3"},    // the quote reaches SQL quoted
            {"O'Brien", "PW 1", LoginCheck::BadPassword, ""},  // exact comparison
            {"Nully", "", LoginCheck::Ok, "4"},          // null password = empty
            {"Boss", "b", LoginCheck::NoUser, ""},       // a group row is no operator
            {"Front", "", LoginCheck::NoUser, ""},
            {"", "", LoginCheck::NoUser, ""},
            {"x' Or '1'='1", "", LoginCheck::NoUser, ""},
        };
        // The order of the rows matters: O'Brien's first success already replaces the scrambled
        // password with a hash, so the "PW 1" row after it is compared with the hash. The last
        // row's quotes must stay part of the name and match nobody.
        for (const Case &c : cases) {
            const LoginCheck r = LoginLogic::CheckLogin(*gDbAdo, QString::fromUtf8(c.name), QString::fromUtf8(c.pwd));
            QVERIFY2(r.result == c.result, c.name);
            QCOMPARE(r.loginId, QString::fromUtf8(c.loginId));
        }
        // The password handed back is the trimmed one, not the text as typed.
        const LoginCheck obrien = LoginLogic::CheckLogin(*gDbAdo, QStringLiteral("O'Brien"), QStringLiteral(" pw 1 "));
        QCOMPARE(obrien.pwd, QStringLiteral("pw 1"));
        // A password that matched in the older scrambled form is kept as a hash from then on,
        // and the operator logs in as before.
        for (const char *name : {"O'Brien", "Admin", "Nully"}) {
            RecordsetPtr rs = gDbAdo->OpenRecordset(QStringLiteral("Select Pwd From Sys_Users Where Name=")
                                                    + SqlText(QString::fromUtf8(name)));
            QVERIFY(rs && !rs->Eof());
            QVERIFY2(IsPasswordHash(rs->Value(0).toString()), name);
        }
        // This second round goes through the stored hashes. Nully's null password has become a
        // hash too, and an empty entry must still match it.
        QVERIFY(LoginLogic::CheckLogin(*gDbAdo, QStringLiteral("O'Brien"), QStringLiteral("pw 1")).result == LoginCheck::Ok);
        QVERIFY(LoginLogic::CheckLogin(*gDbAdo, QStringLiteral("O'Brien"), QStringLiteral("pw 2")).result
                == LoginCheck::BadPassword);
        QVERIFY(LoginLogic::CheckLogin(*gDbAdo, QStringLiteral("Nully"), QString()).result == LoginCheck::Ok);
        QCOMPARE(LoginLogic::CheckMessage(LoginLogic::CheckLogin(*gDbAdo, QString(), QString())),
                 QStringLiteral("用户不存在！请重新输入"));
        // Names come back in alphabetical order, not by ID (Nully is 4, O'Brien 3), and the group
        // rows Front and Boss are left out.
        QCOMPARE(LoginLogic::AccountUserNames(*gDbAdo),
                 (QStringList{QStringLiteral("Admin"), QStringLiteral("Nully"), QStringLiteral("O'Brien")}));
    }

    void windowLogsInAndRemembers_data() { TestDb::AddKinds(); }
    void windowLogsInAndRemembers()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        addUsers(*gDbAdo);
        gRun().LoginKey = QStringLiteral("2030-01-02 03:04:05");
        gRun().ComputerAddress = QStringLiteral("10.0.0.9");
        // The log row must exist under the same key as LoginKey; it starts at 0 and a successful
        // login turns it to 1.
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Insert Into Sys_Log (BillCode, Action, ComputerIP, Resultion) Values "
                                                  "('2030-01-02 03:04:05', 'Login', '10.0.0.9', '0')")));

        frmLogin dlg;
        QCOMPARE(dlg.cmbUserID->currentText(), QStringLiteral("Admin"));
        QCOMPARE(dlg.cmbUserID->count(), 3);
        // The name goes in before the password, because a change of name can replace what the
        // password box holds. The trailing blank is deliberate: the message shows the trimmed
        // name, the settings keep the blank.
        dlg.cmbUserID->setEditText(QStringLiteral("O'Brien "));
        dlg.txtPwd->setText(QStringLiteral("wrong"));
        dlg.cmdOK_Click();
        // Modal stays 0 after a refusal, so the window is still unconfirmed and can be tried
        // again.
        QCOMPARE(dlg.Modal, 0);
        QCOMPARE(env.msg.LastText(), QStringLiteral("用户O'Brien不存在或者密码错误，输入错误，请重新输入"));
        QCOMPARE(dlg.txtPwd->text(), QString());  // the refused password is not kept

        dlg.txtPwd->setText(QStringLiteral(" pw 1"));
        dlg.cmdOK_Click();
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrUserName, QStringLiteral("O'Brien"));
        QCOMPARE(dlg.mstrUserPwd, QStringLiteral("pw 1"));
        QCOMPARE(dlg.mlngLoginID, QStringLiteral("3"));
        QCOMPARE(resultion(*gDbAdo), QStringLiteral("1"));

        // The name is remembered as typed, the password scrambled under that name.
        QCOMPARE(ReadSetting(QStringLiteral("kimUserName")).toString(), QStringLiteral("O'Brien "));
        // The name is part of the key exactly as typed, trailing blank included, so a lookup under
        // the trimmed name would miss it.
        const QString stored = ReadSetting(QStringLiteral("kimUserPwdO'Brien ")).toString();
        QVERIFY(stored != QStringLiteral(" pw 1"));
        QCOMPARE(DecryptString(stored).value_or(QString()), QStringLiteral(" pw 1"));

        // The next showing starts with the remembered name and password.
        frmLogin again;
        QCOMPARE(again.cmbUserID->currentText(), QStringLiteral("O'Brien "));
        QCOMPARE(again.txtPwd->text(), QStringLiteral(" pw 1"));
    }

    // After another operator's login the box shows that operator's remembered password;
    // typing Admin over the name empties it, so Admin's empty password logs in at once.
    void typedNameTakesItsOwnPassword_data() { TestDb::AddKinds(); }
    void typedNameTakesItsOwnPassword()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        addUsers(*gDbAdo);
        LoginLogic::StoreLoginSettings(QStringLiteral("O'Brien"), QStringLiteral("pw 1"), true);
        frmLogin dlg;
        QCOMPARE(dlg.txtPwd->text(), QStringLiteral("pw 1"));
        QLineEdit *name = dlg.cmbUserID->lineEdit();
        name->selectAll();
        // Real key strokes replace the selected name letter by letter, so the window reacts to
        // typing as it would for a user.
        QTest::keyClicks(name, QStringLiteral("Admin"));
        QCOMPARE(dlg.cmbUserID->currentText(), QStringLiteral("Admin"));
        QCOMPARE(dlg.txtPwd->text(), QString());
        dlg.cmdOK_Click();
        QVERIFY2(env.msg.calls.isEmpty(), qPrintable(env.msg.LastText()));
        QCOMPARE(dlg.Modal, 1);
        QCOMPARE(dlg.mstrUserName, QStringLiteral("Admin"));

        // Typed back, the name offers its own remembered password again.
        frmLogin again;
        again.cmbUserID->lineEdit()->selectAll();
        QTest::keyClicks(again.cmbUserID->lineEdit(), QStringLiteral("O'Brien"));
        // O'Brien's password has survived Admin's login because each name has its own key.
        QCOMPARE(again.txtPwd->text(), QStringLiteral("pw 1"));
    }

    void forgetsPasswordsWhenAsked_data() { TestDb::AddKinds(); }
    void forgetsPasswordsWhenAsked()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        addUsers(*gDbAdo);
        frmLogin dlg;
        dlg.cmbUserID->setEditText(QStringLiteral("O'Brien"));
        dlg.txtPwd->setText(QStringLiteral("pw 1"));
        dlg.chkIsSave->setChecked(false);
        dlg.cmdOK_Click();
        QCOMPARE(dlg.Modal, 1);
        // The fallback "x" tells a missing key from an emptied one: the entry must be there and
        // hold nothing.
        QCOMPARE(ReadSetting(QStringLiteral("kimUserPwdO'Brien"), QStringLiteral("x")).toString(), QString());
        QCOMPARE(ReadSetting(QStringLiteral("kimIsSave")).toInt(), 0);
    }

    void eachShowingStartsUnconfirmed_data() { TestDb::AddKinds(); }
    void eachShowingStartsUnconfirmed()
    {
        QFETCH(int, kind);
        TESTDB_OPEN(env, kind);
        addUsers(*gDbAdo);
        frmLogin dlg;
        // ShowModal blocks until the window closes, so the click is queued beforehand and runs
        // once its event loop starts.
        QTimer::singleShot(0, &dlg, [&] { dlg.cmdOK_Click(); });
        QCOMPARE(dlg.ShowModal(), 1);
        QCOMPARE(dlg.mstrUserName, QStringLiteral("Admin"));

        // Closed by its frame: no login, and the earlier operator is not handed on.
        QTimer::singleShot(0, &dlg, [&] { dlg.close(); });
        QCOMPARE(dlg.ShowModal(), 0);
        QVERIFY(dlg.mstrUserName.isEmpty());
        QVERIFY(dlg.mlngLoginID.isEmpty());

        // Escape ends with 2, which callers can tell from 0 for closing by the frame and 1 for a
        // login.
        QTimer::singleShot(0, &dlg, [&] { QTest::keyClick(&dlg, Qt::Key_Escape); });
        QCOMPARE(dlg.ShowModal(), 2);
    }

    // With no accounts at all, the window still offers Admin as the name, though its list is
    // empty, and Sys_Users must have an IsGroup column afterwards. This runs on the local database
    // only, so it has no _data function.
    void emptyAccountSetAddsIsGroupColumn()
    {
        TESTDB_OPEN(env, TestDb::Local);
        QVERIFY(gDbAdo->ExecuteSql(QStringLiteral("Delete From Sys_Users")));
        frmLogin dlg;
        QCOMPARE(dlg.cmbUserID->count(), 0);
        QCOMPARE(dlg.cmbUserID->currentText(), QStringLiteral("Admin"));
        QVERIFY(gDbAdo->TableColumns(QStringLiteral("Sys_Users")).contains(QStringLiteral("IsGroup"), Qt::CaseInsensitive));
    }
};

SPADESK_TEST_MAIN(TestLogin)
} // namespace tst_login
#include "tst_login.moc"
