#pragma once
// The login window: operator name and password against Sys_Users of the open account set.
// Shown modally; afterwards the opener reads Modal (1 after a successful OK, 2 after Cancel,
// 0 when closed by its frame) and, for 1, the result members. Each showing starts from
// Modal 0 with empty result members, so an earlier login is never confirmed again.

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog
{
    Q_OBJECT
public:
    int Modal = 0;
    QString mlngLoginID;
    QString mstrUserName;
    QString mstrUserPwd;
    bool mbReadOnly = false;

    explicit frmLogin(QWidget *parent = nullptr);

    // Shows the window modally (results reset first); returns Modal.
    int ShowModal();

    // The event handlers, public so that tests drive them.
    void Form_Load();
    void chkLoadDB_Click();
    void cmbUserID_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void Form_Unload();

    QComboBox *cmbUserID = nullptr;
    QLineEdit *txtPwd = nullptr;
    QCheckBox *chkIsSave = nullptr;
    QCheckBox *chkLoadDB = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblNote = nullptr;

protected:
    void done(int r) override;
    // Esc is the Cancel button; the frame's close box sets no result.
    void keyPressEvent(QKeyEvent *e) override;

private:
    void loadAccountNames(bool addIsGroupWhenEmpty);
    int m_loaded = 0;
    bool m_unloaded = false;
};

// The login of the main window and the change of operator: Modal and the three result
// members of one showing.
struct LoginOutcome
{
    int Modal = 0;
    QString mstrUserName;
    QString mstrUserPwd;
    QString mlngLoginID;
};
using LoginPrompt = std::function<LoginOutcome(QWidget *owner)>;
// Replaces the prompt (tests); an empty one restores the login window.
void SetLoginPrompt(LoginPrompt prompt);
// Shows the login (the window, or the installed prompt).
LoginOutcome AskLogin(QWidget *owner);
// Makes the operator of a successful login the run's operator: name and id in gRun(), the
// password in gShell(); the run's login key moves on to this login (RenewLoginKey).
void TakeOperator(const LoginOutcome &login);
