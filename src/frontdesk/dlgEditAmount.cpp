/*
 * Changes the quantity of one bill line and records the reason for it. The caller hands the line
 * to Init, which fills the two inputs from it; OK runs ApplyAmountEdit, which either writes both
 * values or writes nothing. The dialog works on the shared line object itself, so the new quantity
 * is in the caller's line once OK succeeds.
 */
#include "dlgEditAmount.h"

#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

bool ApplyAmountEdit(clsMtl &line, const QString &amountText, const QString &reason, QString *message)
{
    // Tested before anything is written, so a refusal cannot leave a new quantity beside the old
    // remark.
    if (reason.isEmpty()) {
        if (message)
            *message = QStringLiteral("修改原因不能为空");
        return false;
    }
    // Text "3abc" gives 3 and "abc" gives 0.
    line.SetAmount(Vb::Val(amountText));
    line.Remark = reason;
    return true;
}

dlgEditAmount::dlgEditAmount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEditAmount"));
    setWindowTitle(QStringLiteral("修改数量"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入相应的数量，并输入修改原因"), this));
    auto *form = new QFormLayout;
    txtAmount = new QLineEdit(this);
    txtRemark = new QLineEdit(this);
    form->addRow(QStringLiteral("数  量："), txtAmount);
    form->addRow(QStringLiteral("修改原因："), txtRemark);
    layout->addLayout(form);
    auto *frame = new QGroupBox(this);
    auto *login = new QFormLayout(frame);
    cmbUserID = new QComboBox(frame);
    cmbUserID->setEditable(true);
    cmbUserID->setEditText(QStringLiteral("Admin"));
    txtPwd = new QLineEdit(frame);
    txtPwd->setEchoMode(QLineEdit::Password);
    login->addRow(QStringLiteral("用户名："), cmbUserID);
    login->addRow(QStringLiteral("密  码："), txtPwd);
    layout->addWidget(frame);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    adjustSize();
    LoadFormPos(this);
}

void dlgEditAmount::Init(const clsMtlPtr &cMtl)
{
    mcMtl = cMtl;
    // Back to 2 on each Init; Cancel does not touch mRet, so a 1 from an earlier edit would
    // otherwise be read as a new change.
    mRet = 2;
    txtAmount->setText(cMtl ? Vb::NumToText(cMtl->Amount()) : QString());
    txtRemark->setText(cMtl ? cMtl->Remark : QString());
}

void dlgEditAmount::accept()
{
    // Without a line, OK does nothing and the dialog stays open.
    if (!mcMtl)
        return;
    QString message;
    if (!ApplyAmountEdit(*mcMtl, txtAmount->text(), txtRemark->text(), &message)) {
        MsgBox(message, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    mRet = 1;
    QDialog::accept();
}

// QDialog's accept and reject both end here, so the form position is saved on OK and on Cancel.
void dlgEditAmount::done(int r)
{
    SaveFormPos(this);
    QDialog::done(r);
}
