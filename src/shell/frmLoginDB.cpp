/*
 * Edits, tests and stores the server connection settings. The caller passes the current values
 * through Init or InitEx, and ShowModal copies them into the boxes and runs the dialog. Test uses
 * what the boxes hold at that moment and writes nothing. Apply and OK share one save path, which
 * writes the ini section and reloads the settings from it. The window closes by OK only after a
 * successful save, so a failed write leaves the typed values on screen.
 */
#include "frmLoginDB.h"

#include "DbAdo.h"
#include "DialogLayout.h"
#include "MsgService.h"
#include "RunValues.h"
#include "SysSet.h"
#include "clsIniFile.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlString.h"
#include "mdlSystem.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// ---------------------------------------------------------------------------------------
// clsLoginDB

clsLoginDB::TestResult clsLoginDB::TestConnection(const QString &server, const QString &user,
                                                  const QString &password, const QString &dbName, QString *detail)
{
    // Translates the result of the shared server test into this class's own enum. The Connected
    // case leaves the switch and reaches the return at the end.
    switch (TestServerLogin(server, user, password, dbName, detail)) {
    case ServerTestResult::ServerFailed:
        return ServerFailed;
    case ServerTestResult::DatabaseMissing:
        return DatabaseMissing;
    case ServerTestResult::Connected:
        break;
    }
    return Connected;
}

clsLoginDB::TestResult clsLoginDB::TestAndReport(const QString &server, const QString &user, const QString &password,
                                                 const QString &dbName)
{
    // Filled by the test when the login fails, and shown only in that case; the missing database
    // message names the database as typed instead.
    QString detail;
    const TestResult r = TestConnection(server, user, password, dbName, &detail);
    switch (r) {
    case ServerFailed:
        MsgBox(QStringLiteral("连接服务器错误，请确定PostgreSQL数据库服务器是否开启以及网络连接是否正确!错误信息：") + detail,
               MsgService::OKOnly, MsgService::Exclamation);
        break;
    case Connected:
        MsgBox(QStringLiteral("连接服务器和数据库成功!"), MsgService::OKOnly, MsgService::Information);
        break;
    case DatabaseMissing:
        MsgBox(QStringLiteral("连接服务器成功，但是数据库") + dbName + QStringLiteral("并不存在，建议先创建数据库！"),
               MsgService::OKOnly, MsgService::Information);
        break;
    }
    return r;
}

bool clsLoginDB::SaveDBSetting(const QString &server, const QString &user, const QString &password,
                               const QString &dbName)
{
    clsIniFile &ini = gSysInfoIni();
    // The ini object is shared, so its path is set only when nobody has done so yet; otherwise the
    // file already chosen stays in use.
    if (ini.FilePath().isEmpty())
        ini.SpecifyIni(SysInfoIniPath(), true);
    const QString section = QStringLiteral("DBSet");
    // The chain stops at the first write that fails: if DBPwd cannot be written, DBProj is not
    // attempted, while DBSource and DBUser have already been handed over.
    const bool ok = ini.WriteString(section, QStringLiteral("DBSource"), server.trimmed()) &&
                    ini.WriteString(section, QStringLiteral("DBUser"), user.trimmed()) &&
                    ini.WriteString(section, QStringLiteral("DBPwd"), EncryptString(password)) &&
                    ini.WriteString(section, QStringLiteral("DBProj"), dbName.trimmed());
    if (!ok) {
        WriteErrLog(QStringLiteral("frmLoginDB"), QStringLiteral("SaveDBSetting"), ini.FilePath(), ini.ErrorMsg);
        return false;
    }
    // Reads the section back so that the settings in memory match the file; without it the running
    // program would keep the old values until the next load.
    LoadDBSetting();
    return true;
}

// ---------------------------------------------------------------------------------------
// frmLoginDB

frmLoginDB::frmLoginDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoginDB"));
    setWindowTitle(QStringLiteral("数据库连接设置"));
    resize(TwipsToPixels(6615), TwipsToPixels(4410));

    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    cmdApply = new QPushButton(QStringLiteral("应用(&A)"), this);
    // Push buttons in a QDialog are auto-default, which would let Enter press one of them. Turning
    // this off here and for the test button works together with keyPressEvent.
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply})
        b->setAutoDefault(false);

    lblMsg = new QLabel(QStringLiteral("说明：数据库服务器填写安装 PostgreSQL 数据库服务器的机器的名称或 IP 地址；"
                                       "服务器不用缺省端口 5432 时写成“地址:端口”，例如 192.168.1.10:5433。"
                                       "用户名和密码填写登录该 PostgreSQL 服务器的用户名及密码。"),
                        this);
    lblMsg->setWordWrap(true);
    lblMsg2 = new QLabel(QStringLiteral("数据库是缺省的工程项目库名称，建议不要随便修改，按缺省即可"), this);
    lblMsg2->setWordWrap(true);

    fraSet = new QGroupBox(QStringLiteral("数据库连接设置"), this);
    auto *form = new QFormLayout;
    // The three arrays run in parallel: entry i gives the label, the member to fill and the object
    // name of one row, so a new field needs an entry in each and a higher loop limit. The boxes
    // array holds addresses of the members because the loop assigns the new widgets through it.
    const char *labels[] = {"数据库服务器：", "用户名：", "密码：", "数据库："};
    QLineEdit **boxes[] = {&txtServer, &txtUserName, &txtPwd, &txtDBName};
    const char *names[] = {"txtServer", "txtUserName", "txtPwd", "txtDBName"};
    for (int i = 0; i < 4; ++i) {
        *boxes[i] = new QLineEdit(fraSet);
        (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
        // The labels are narrow UTF-8 literals with Chinese text, so they need fromUtf8, while the
        // object names are plain ASCII.
        form->addRow(QString::fromUtf8(labels[i]), *boxes[i]);
    }
    txtServer->setPlaceholderText(QStringLiteral("地址 或 地址:端口，例如 127.0.0.1:5432"));
    txtPwd->setEchoMode(QLineEdit::Password);
    cmdTest = new QPushButton(QStringLiteral("测试连接"), fraSet);
    cmdTest->setAutoDefault(false);
    auto *testRow = new QHBoxLayout;
    testRow->addStretch(1);
    testRow->addWidget(cmdTest);
    auto *setLayout = new QVBoxLayout(fraSet);
    setLayout->addLayout(form);
    setLayout->addLayout(testRow);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply})
        buttons->addWidget(b);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lblMsg);
    lay->addWidget(lblMsg2);
    lay->addWidget(fraSet);
    lay->addStretch(1);
    lay->addLayout(buttons);

    // The tab order is set explicitly because it differs from the visual one: it starts at the
    // buttons and visits the database box before the server box.
    setTabOrder(cmdOK, cmdCancel);
    setTabOrder(cmdCancel, cmdApply);
    setTabOrder(cmdApply, txtDBName);
    setTabOrder(txtDBName, txtServer);
    setTabOrder(txtServer, txtUserName);
    setTabOrder(txtUserName, txtPwd);
    setTabOrder(txtPwd, cmdTest);

    connect(cmdTest, &QPushButton::clicked, this, &frmLoginDB::cmdTest_Click);
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, &frmLoginDB::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginDB::cmdCancel_Click);
}

void frmLoginDB::Init(const DbAdo &db)
{
    InitEx(db.DataSource(), db.LoginUser(), db.Password(), db.DatabaseName());
}

void frmLoginDB::InitEx(const QString &strServer, const QString &strUser, const QString &strPwd,
                        const QString &strDBName)
{
    m_server = strServer;
    m_user = strUser;
    m_pwd = strPwd;
    m_dbName = strDBName;
    // The reset is done here and not in ShowModal, so one of the two Init functions has to run
    // before each showing; otherwise an earlier result would still stand.
    Modal = 0;
}

void frmLoginDB::Form_Load()
{
    txtUserName->setText(m_user);
    txtPwd->setText(m_pwd);
    txtServer->setText(m_server);
    txtDBName->setText(m_dbName);
    // Must come before the height check below, which depends on the window's final width because
    // the help texts wrap.
    LoadFormPos(this, false, 0, 0, 6615, 4410);
    // The stored or default size may be too low for the wrapped help text and the boxes
    // at the user's font: the window grows rather than squeezing them.
    const int need = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                   : layout()->totalMinimumSize().height();
    // Grows the height only, and never shrinks it: a window 294 high that needs 340 becomes 340,
    // while one already 500 high stays at 500.
    if (height() < need)
        resize(width(), need);
}

int frmLoginDB::ShowModal()
{
    Form_Load();
    exec();
    return Modal;
}

void frmLoginDB::cmdTest_Click()
{
    clsLoginDB::TestAndReport(txtServer->text(), txtUserName->text(), txtPwd->text(), txtDBName->text());
}

bool frmLoginDB::cmdApply_Click()
{
    // Passes the raw text of the boxes; SaveDBSetting decides what is trimmed. The return value
    // tells cmdOK_Click whether it may close.
    if (clsLoginDB::SaveDBSetting(txtServer->text(), txtUserName->text(), txtPwd->text(), txtDBName->text()))
        return true;
    MsgBox(QStringLiteral("保存数据库连接设置失败！请检查文件 SysInfo.ini 是否可以写入。"), MsgService::OKOnly,
           MsgService::Exclamation);
    return false;
}

void frmLoginDB::cmdOK_Click()
{
    // On failure the message has already been shown by the apply step, so this just stays in the
    // dialog with Modal unchanged.
    if (!cmdApply_Click())
        return;
    Modal = 1;
    hide();
    done(QDialog::Accepted);
}

void frmLoginDB::cmdCancel_Click()
{
    // Cancel does not undo an earlier Apply: the values it stored remain in the file and in the
    // loaded settings.
    Modal = 2;
    done(QDialog::Rejected);
}

void frmLoginDB::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Accepting the event without calling the base class keeps QDialog from rejecting on
        // Escape or looking for a default button on Enter. Both keypad Enter and Return are
        // covered.
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
