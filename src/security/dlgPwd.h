#pragma once
// The change-password dialog: the operator's own password (old one asked) or, for the
// administrator (permission type 1), any operator's without the old one.

#include <QDialog>

class DbAdo;
class QLabel;
class QLineEdit;

class dlgPwd : public QDialog
{
    Q_OBJECT
public:
    explicit dlgPwd(QWidget *parent = nullptr);

    int ModalResult = 0;          // 1 after a successful change
    DbAdo *mDbAdo = nullptr;
    QString mstrUserName;
    QString mstrPwd;
    int mlngPermType = 0;

    void Init(DbAdo *db, const QString &strUsrName, int lPermType = 0);

    QLineEdit *txtPwdOld;
    QLineEdit *txtPwdNew;
    QLineEdit *txtPwdCheck;
    QLabel *lblNote2;

public slots:
    void cmdOK_Click();
};
