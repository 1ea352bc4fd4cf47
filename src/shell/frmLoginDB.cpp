#include "frmLoginDB.h"

#include "DbAdo.h"
#include "DialogLayout.h"
#include "MsgService.h"
#include "RunValues.h"
#include "clsIniFile.h"
#include "mdlFile.h"
#include "mdlReg.h"
#include "mdlString.h"
#include "mdlSystem.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// ---------------------------------------------------------------------------------------
// clsLoginDB

clsLoginDB::TestResult clsLoginDB::TestConnection(const QString &server, const QString &user,
                                                  const QString &password, const QString &dbName, QString *detail)
{
    DbAdo test;
    test.SetDbKind(DbAdo::KindServer);
    test.SetPassword(password);
    test.SetLoginUser(user.trimmed());
    test.SetDataSource(server);
    test.SetDatabaseName(QStringLiteral("master"));
    if (!test.OpenConnection()) {
        if (detail)
            *detail = test.LastError();
        return ServerFailed;
    }
    const bool exists = test.DatabaseExists(dbName.trimmed()) || test.DatabaseExists(dbName.trimmed().toLower());
    test.CloseConnection();
    return exists ? Connected : DatabaseMissing;
}

clsLoginDB::TestResult clsLoginDB::TestAndReport(const QString &server, const QString &user, const QString &password,
                                                 const QString &dbName)
{
    QString detail;
    const TestResult r = TestConnection(server, user, password, dbName, &detail);
    switch (r) {
    case ServerFailed:
        MsgBox(QStringLiteral("连接服务器错误，请确定SQLServer服务器是否开启以及网络连接是否正确!错误信息：") + detail,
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
    if (ini.FilePath().isEmpty())
        ini.SpecifyIni(SysInfoIniPath(), true);
    const QString section = QStringLiteral("DBSet");
    const bool ok = ini.WriteString(section, QStringLiteral("DBSource"), server.trimmed()) &&
                    ini.WriteString(section, QStringLiteral("DBUser"), user.trimmed()) &&
                    ini.WriteString(section, QStringLiteral("DBPwd"), EncryptString(password)) &&
                    ini.WriteString(section, QStringLiteral("DBProj"), dbName.trimmed());
    if (!ok) {
        WriteErrLog(QStringLiteral("frmLoginDB"), QStringLiteral("SaveDBSetting"), ini.FilePath(), ini.ErrorMsg);
        return false;
    }
    LoadDBSetting();
    return true;
}

// ---------------------------------------------------------------------------------------
// frmLoginDB

frmLoginDB::frmLoginDB(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLoginDB"));
    setWindowTitle(QStringLiteral("数据库连接设置"));
    resize(TwipsToPixels(6315), TwipsToPixels(4110));

    cmdOK = new QPushButton(QStringLiteral("确  定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取  消"), this);
    cmdApply = new QPushButton(QStringLiteral("应用(&A)"), this);
    for (QPushButton *b : {cmdOK, cmdCancel, cmdApply})
        b->setAutoDefault(false);

    lblMsg = new QLabel(QStringLiteral("说明：数据库服务器填写那台安装SQLServer的机器的机器名称 或者IP地址 "
                                       "用户名和密码填写登陆那台安装SQL Server机器登陆 SQL Server的用户名及密码    "),
                        this);
    lblMsg->setWordWrap(true);
    lblMsg->setGeometry(TwipsRect(120, 60, 6075, 660));
    lblMsg2 = new QLabel(QStringLiteral("数据库是缺省的工程项目库名称，建议不要随便修改，按缺省即可"), this);
    lblMsg2->setWordWrap(true);
    lblMsg2->setGeometry(TwipsRect(120, 720, 6075, 300));

    fraSet = new QGroupBox(QStringLiteral("数据库连接设置"), this);
    fraSet->setGeometry(TwipsRect(120, 1080, 6075, 2400));
    const char *labels[] = {"数据库服务器:", "用户名：", "密码：", "数据库："};
    QLineEdit **boxes[] = {&txtServer, &txtUserName, &txtPwd, &txtDBName};
    const char *names[] = {"txtServer", "txtUserName", "txtPwd", "txtDBName"};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(labels[i]), fraSet);
        l->setGeometry(TwipsRect(240, 300 + i * 450, 1300, 330));
        *boxes[i] = new QLineEdit(fraSet);
        (*boxes[i])->setObjectName(QString::fromLatin1(names[i]));
        (*boxes[i])->setGeometry(TwipsRect(1600, 300 + i * 450, 4200, 330));
    }
    txtPwd->setEchoMode(QLineEdit::Password);
    cmdTest = new QPushButton(QStringLiteral("测试连接"), fraSet);
    cmdTest->setAutoDefault(false);
    cmdTest->setGeometry(TwipsRect(4560, 1950, 1240, 360));

    cmdOK->setGeometry(TwipsRect(1320, 3600, 1215, 375));
    cmdCancel->setGeometry(TwipsRect(2760, 3600, 1215, 375));
    cmdApply->setGeometry(TwipsRect(4200, 3600, 1215, 375));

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
    Modal = 0;
}

void frmLoginDB::Form_Load()
{
    txtUserName->setText(m_user);
    txtPwd->setText(m_pwd);
    txtServer->setText(m_server);
    txtDBName->setText(m_dbName);
    LoadFormPos(this, false, 0, 0, 6315, 4110);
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
    if (clsLoginDB::SaveDBSetting(txtServer->text(), txtUserName->text(), txtPwd->text(), txtDBName->text()))
        return true;
    MsgBox(QStringLiteral("保存数据库连接设置失败！请检查文件 SysInfo.ini 是否可以写入。"), MsgService::OKOnly,
           MsgService::Exclamation);
    return false;
}

void frmLoginDB::cmdOK_Click()
{
    if (!cmdApply_Click())
        return;
    Modal = 1;
    hide();
    done(QDialog::Accepted);
}

void frmLoginDB::cmdCancel_Click()
{
    Modal = 2;
    done(QDialog::Rejected);
}

void frmLoginDB::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
