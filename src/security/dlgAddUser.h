#pragma once
// The add-operator dialog: a name and the password twice; adds the Sys_Users row below the
// parent given to Init (0 adds a group).

#include <QDialog>

class QLineEdit;

class dlgAddUser : public QDialog
{
    Q_OBJECT
public:
    explicit dlgAddUser(QWidget *parent = nullptr);

    int ModalResult = 0;   // 1 added, 2 cancelled
    QString mstrUserName;  // the trimmed name of the operator just added
    int mlngUserID = 0;
    QString mstrPwd;
    int mlngGrade = 0;

    void Init(int lParentID);

    QLineEdit *txtUserName;
    QLineEdit *txtPwdNew;
    QLineEdit *txtPwdCheck;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private:
    int m_parentID = 0;
};
