/*
 * Asks for a new password and hands the three entries to ChangeUserPwd, which decides whether the
 * change is accepted. Init must run before the dialog is executed, since it supplies the
 * connection, the operator's name and the permission type that governs the old-password box. A
 * refused change leaves the dialog open for another try; an accepted one sets ModalResult to 1 and
 * closes it.
 */
#include "dlgPwd.h"

#include "PasswordHash.h"
#include "mdlUsers.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgPwd::dlgPwd(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgPwd"));
    auto *form = new QFormLayout;
    txtPwdOld = new QLineEdit(this);
    txtPwdNew = new QLineEdit(this);
    txtPwdCheck = new QLineEdit(this);
    for (QLineEdit *e : {txtPwdOld, txtPwdNew, txtPwdCheck}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(MaxPasswordLength);  // no longer than the login box takes
    }
    form->addRow(QStringLiteral("原  密  码"), txtPwdOld);
    form->addRow(QStringLiteral("新  密  码"), txtPwdNew);
    form->addRow(QStringLiteral("确认新密码"), txtPwdCheck);
    auto *note = new QLabel(QStringLiteral("原密码为当前用户登陆密码，如果输入的新密码为空，则表示取消密码"), this);
    note->setWordWrap(true);
    lblNote2 = new QLabel(QStringLiteral("对于具有用户设置管理员权限的无需输入原密码"), this);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &dlgPwd::cmdOK_Click);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(note);
    lay->addWidget(lblNote2);
    lay->addWidget(buttons);
}

// Type 1 shows the administrator note and disables the old-password box; other types ask for the
// old password. The boxes are cleared so that a reused dialog does not carry over text typed for
// someone else.
void dlgPwd::Init(DbAdo *db, const QString &strUsrName, int lPermType)
{
    mDbAdo = db;
    mstrUserName = strUsrName;
    mlngPermType = lPermType;
    setWindowTitle(QStringLiteral("修改密码 - ") + mstrUserName);
    lblNote2->setVisible(mlngPermType == 1);
    txtPwdOld->setEnabled(mlngPermType != 1);
    for (QLineEdit *e : {txtPwdOld, txtPwdNew, txtPwdCheck})
        e->clear();
}

void dlgPwd::cmdOK_Click()
{
    // Without a connection from Init the button does nothing and the dialog stays open.
    if (!mDbAdo)
        return;
    if (!ChangeUserPwd(*mDbAdo, mstrUserName, mlngPermType, txtPwdOld->text(), txtPwdNew->text(), txtPwdCheck->text())) {
        // The focus moves to the confirmation box only when the two new entries differ. They are
        // compared trimmed, so "abc " and "abc" count as equal here; for other refusals the focus
        // is left alone.
        if (txtPwdNew->text().trimmed() != txtPwdCheck->text().trimmed())
            txtPwdCheck->setFocus();
        return;
    }
    ModalResult = 1;
    accept();
}
