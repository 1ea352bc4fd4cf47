/*
 * Builds a dialog with a name box and two password boxes and passes their text to AddUser, which
 * returns the new ID or 0. On 0 the dialog stays open for another try; otherwise it publishes the
 * name and ID and closes. Init sets the parent and clears the previous input and result, so call
 * it before showing the dialog again.
 */
#include "dlgAddUser.h"

#include "PasswordHash.h"
#include "mdlDbConn.h"
#include "mdlReg.h"
#include "mdlUsers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

dlgAddUser::dlgAddUser(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAddUser"));
    setWindowTitle(QStringLiteral("增加用户"));
    auto *form = new QFormLayout;
    txtUserName = new QLineEdit(this);
    txtPwdNew = new QLineEdit(this);
    txtPwdCheck = new QLineEdit(this);
    txtPwdNew->setEchoMode(QLineEdit::Password);
    txtPwdCheck->setEchoMode(QLineEdit::Password);
    // No longer than the login box takes, or the operator could never log in.
    txtPwdNew->setMaxLength(MaxPasswordLength);
    txtPwdCheck->setMaxLength(MaxPasswordLength);
    form->addRow(QStringLiteral("用 户 名"), txtUserName);
    form->addRow(QStringLiteral("密    码"), txtPwdNew);
    form->addRow(QStringLiteral("确认密码"), txtPwdCheck);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // The button box closes nothing by itself; the dialog ends only when cmdOK_Click reaches
    // accept().
    connect(buttons, &QDialogButtonBox::accepted, this, &dlgAddUser::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &dlgAddUser::cmdCancel_Click);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(buttons);
}

void dlgAddUser::Init(int lParentID)
{
    m_parentID = lParentID;
    ModalResult = 0;
    mlngUserID = 0;
    mstrUserName.clear();
    for (QLineEdit *e : {txtUserName, txtPwdNew, txtPwdCheck})
        e->clear();
}

void dlgAddUser::cmdOK_Click()
{
    if (!gDbAdo)
        return;
    QString name;
    const int id = AddUser(*gDbAdo, m_parentID, txtUserName->text(), txtPwdNew->text(), txtPwdCheck->text(), &name);
    if (id == 0) {
        // A result of 0 does not say which input failed, so the passwords are compared again to
        // choose the box that gets the focus.
        if (txtPwdNew->text().trimmed() != txtPwdCheck->text().trimmed())
            txtPwdCheck->setFocus();
        else
            txtUserName->setFocus();
        return;
    }
    mstrUserName = name;
    mlngUserID = id;
    ModalResult = 1;
    accept();
}

void dlgAddUser::cmdCancel_Click()
{
    ModalResult = 2;
    reject();
}

void dlgAddUser::showEvent(QShowEvent *e)
{
    LoadFormPos(this);
    QDialog::showEvent(e);
}

void dlgAddUser::hideEvent(QHideEvent *e)
{
    // Hiding follows both OK and cancel, so the position is saved either way.
    SaveFormPos(this);
    QDialog::hideEvent(e);
}
