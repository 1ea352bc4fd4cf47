#pragma once
// The server connection dialog: server, login name, password and project database of the
// installation. Its test logs in to the server's maintenance database with a connection of
// its own; Apply and OK store the four values in section "DBSet" of "SysInfo.ini" (the
// password scrambled, never trimmed) and read the section back into the connection
// settings. OK counts (Modal 1) only when the settings were written.
//
// clsLoginDB holds the test and the save; frmLoginDB is the window over it.

#include <QDialog>
#include <QString>

class DbAdo;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;

class clsLoginDB
{
public:
    enum TestResult { ServerFailed, DatabaseMissing, Connected };
    // Logs in to the server's maintenance database ("master") and looks for the project
    // database (its name trimmed). The user name is trimmed; server and password are used
    // as typed. *detail gets the connection's error text when the login failed.
    static TestResult TestConnection(const QString &server, const QString &user, const QString &password,
                                     const QString &dbName, QString *detail = nullptr);
    // The test with its message.
    static TestResult TestAndReport(const QString &server, const QString &user, const QString &password,
                                    const QString &dbName);
    // Stores "DBSource", "DBUser", "DBPwd" (scrambled) and "DBProj" in "SysInfo.ini" and
    // reloads the connection settings. Server, user and database are trimmed; the
    // password is kept as typed. False when a value could not be written (logged).
    static bool SaveDBSetting(const QString &server, const QString &user, const QString &password,
                              const QString &dbName);
};

class frmLoginDB : public QDialog
{
    Q_OBJECT
public:
    int Modal = 0;
    QString mlngLoginID;
    bool mbReadOnly = false;

    explicit frmLoginDB(QWidget *parent = nullptr);

    // Take the four values (and reset Modal to 0: a dialog closed by its frame is never
    // confirmed).
    void Init(const DbAdo &db);
    void InitEx(const QString &strServer, const QString &strUser, const QString &strPwd, const QString &strDBName);
    // Form_Load, then the modal loop; returns Modal.
    int ShowModal();

    // The event handlers, public so that tests drive them.
    void Form_Load();
    void cmdTest_Click();
    bool cmdApply_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QLabel *lblMsg = nullptr;
    QLabel *lblMsg2 = nullptr;
    QGroupBox *fraSet = nullptr;
    QLineEdit *txtServer = nullptr;
    QLineEdit *txtUserName = nullptr;
    QLineEdit *txtPwd = nullptr;
    QLineEdit *txtDBName = nullptr;
    QPushButton *cmdTest = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdApply = nullptr;

protected:
    // Neither Enter nor Escape presses a button.
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString m_server;
    QString m_user;
    QString m_pwd;
    QString m_dbName;
};
