#include "dlgEditAmount.h"

#include "MsgService.h"
#include "VbRuntime.h"
#include "mdlHotelLines.h"
#include "mdlReg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

dlgEditAmount::dlgEditAmount(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgEditAmount"));
    setWindowTitle(QStringLiteral("修改数量"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("请输入相应的数量，并输入修改原因"), this));
    auto *grid = new QGridLayout;
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtRemark = new QLineEdit(this);
    txtRemark->setObjectName(QStringLiteral("txtRemark"));
    grid->addWidget(new QLabel(QStringLiteral("数  量："), this), 0, 0);
    grid->addWidget(txtAmount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("修改原因："), this), 1, 0);
    grid->addWidget(txtRemark, 1, 1);
    layout->addLayout(grid);
    auto *frame = new QGroupBox(this);
    auto *login = new QGridLayout(frame);
    cmbUserID = new QComboBox(frame);
    cmbUserID->setObjectName(QStringLiteral("cmbUserID"));
    cmbUserID->setEditable(true);
    cmbUserID->setEditText(QStringLiteral("Admin"));
    txtPwd = new QLineEdit(frame);
    txtPwd->setObjectName(QStringLiteral("txtPwd"));
    txtPwd->setEchoMode(QLineEdit::Password);
    login->addWidget(new QLabel(QStringLiteral("用户名："), frame), 0, 0);
    login->addWidget(cmbUserID, 0, 1);
    login->addWidget(new QLabel(QStringLiteral("密  码："), frame), 1, 0);
    login->addWidget(txtPwd, 1, 1);
    layout->addWidget(frame);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(ok, &QPushButton::clicked, this, &dlgEditAmount::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(380, sizeHint().height());
    LoadFormPos(this);
}

dlgEditAmount::~dlgEditAmount() = default;

void dlgEditAmount::Init(clsMtl &cMtl)
{
    mcMtl = &cMtl;
    mRet = 2;
    txtAmount->setText(Vb::NumToText(cMtl.Amount()));
    txtRemark->setText(cMtl.Remark);
}

void dlgEditAmount::cmdOK_Click()
{
    if (!mcMtl)
        return;
    QString error;
    if (!ApplyAmountEdit(*mcMtl, txtAmount->text(), txtRemark->text(), &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    mRet = 1;
    accept();
}

void dlgEditAmount::done(int r)
{
    SaveFormPos(this);
    QDialog::done(r);
}
