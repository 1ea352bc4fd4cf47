/*
 * Collects how a technician's service is to be clocked and applies it to the bill line given to
 * Init. Init sets the inputs from the choice LoadFWSChoice returns; accept gathers them into an
 * FWSChoice and leaves the work on the line to ApplyFWSChoice. The line is shared with the caller,
 * who learns from mRet whether OK was pressed.
 */
#include "dlgFWS.h"

#include "mdlHotelLines.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

dlgFWS::dlgFWS(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFWS"));
    setWindowTitle(QStringLiteral("技师选项"));
    auto *layout = new QVBoxLayout(this);
    auto *kind = new QHBoxLayout;
    optRotation = new QRadioButton(QStringLiteral("轮单"), this);
    optChosen = new QRadioButton(QStringLiteral("选单"), this);
    kind->addWidget(optRotation);
    kind->addWidget(optChosen);
    kind->addStretch();
    layout->addLayout(kind);
    for (const QString &text : {QStringLiteral("如果是轮单将自动排序到最后，选单则不改变当前技师轮班顺序"),
                                QStringLiteral("轮单将启用价格1作为技师提成，选单启用价格2作为技师提成")}) {
        auto *note = new QLabel(text, this);
        note->setWordWrap(true);
        layout->addWidget(note);
    }
    auto *form = new QFormLayout;
    txtAmount = new QLineEdit(this);
    txtHourMinutes = new QLineEdit(this);
    form->addRow(QStringLiteral("上钟数量"), txtAmount);
    form->addRow(QStringLiteral("一个钟缺省时间"), txtHourMinutes);
    layout->addLayout(form);
    chkStopJS = new QCheckBox(QStringLiteral("不启用自动计时计算上钟数量"), this);
    chkJSState = new QCheckBox(QStringLiteral("上钟后自动变为忙状态"), this);
    layout->addWidget(chkStopJS);
    layout->addWidget(chkJSState);
    // The busy flag holds for the run as soon as it is clicked; OK stores it.
    connect(chkJSState, &QCheckBox::clicked, this, [](bool on) { SetChangeJSStateFlag(on); });
    // Return in the clock count moves the focus to the next input.
    connect(txtAmount, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setAutoDefault(false);
    buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void dlgFWS::Init(const clsMtlPtr &cMtl)
{
    mcMtl = cMtl;
    mRet = 2;
    const FWSChoice c = LoadFWSChoice();
    // Each opening starts with in turn and one clock; only the minutes and the two check boxes
    // come from the loaded choice. Checking this radio button clears the other, as both have the
    // same parent.
    optRotation->setChecked(true);
    txtAmount->setText(QStringLiteral("1"));
    txtHourMinutes->setText(c.MinutesText);
    chkStopJS->setChecked(c.StopJS != 0);
    // setChecked does not emit clicked, so filling the box here does not call
    // SetChangeJSStateFlag.
    chkJSState->setChecked(c.BusyOnClock != 0);
}

void dlgFWS::accept()
{
    // The count and minutes are passed on as typed text, not converted here. With no line there is
    // nothing to apply, yet the dialog still closes with mRet 1.
    if (mcMtl) {
        FWSChoice c;
        c.Rotation = optRotation->isChecked();
        c.AmountText = txtAmount->text();
        c.MinutesText = txtHourMinutes->text();
        c.StopJS = chkStopJS->isChecked() ? 1 : 0;
        c.BusyOnClock = chkJSState->isChecked() ? 1 : 0;
        ApplyFWSChoice(*mcMtl, c);
    }
    mRet = 1;
    QDialog::accept();
}
