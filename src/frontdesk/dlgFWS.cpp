#include "dlgFWS.h"

#include "MainWindowService.h"
#include "MsgService.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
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
    auto *frame = new QGroupBox(this);
    auto *frameLayout = new QVBoxLayout(frame);
    auto *opts = new QHBoxLayout;
    optRotation = new QRadioButton(QStringLiteral("轮单"), frame);
    optRotation->setObjectName(QStringLiteral("optSelType0"));
    optChosen = new QRadioButton(QStringLiteral("选单"), frame);
    optChosen->setObjectName(QStringLiteral("optSelType1"));
    opts->addWidget(optRotation);
    opts->addWidget(optChosen);
    opts->addStretch(1);
    frameLayout->addLayout(opts);
    for (const char *note : {"如果是轮单将自动排序到最后，选单则不改变当前技师轮班顺序",
                             "轮单将启用价格1作为技师提成，选单启用价格2作为技师提成"}) {
        auto *lbl = new QLabel(QString::fromUtf8(note), frame);
        lbl->setWordWrap(true);
        frameLayout->addWidget(lbl);
    }
    auto *grid = new QGridLayout;
    txtAmount = new QLineEdit(frame);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    txtHourMinutes = new QLineEdit(frame);
    txtHourMinutes->setObjectName(QStringLiteral("txtHourMinutes"));
    grid->addWidget(new QLabel(QStringLiteral("上钟数量"), frame), 0, 0);
    grid->addWidget(txtAmount, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("一个钟缺省时间"), frame), 1, 0);
    grid->addWidget(txtHourMinutes, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("分钟"), frame), 1, 2);
    frameLayout->addLayout(grid);
    chkStopJS = new QCheckBox(QStringLiteral("不启用自动计时计算上钟数量"), frame);
    chkStopJS->setObjectName(QStringLiteral("chkStopJS"));
    chkJSState = new QCheckBox(QStringLiteral("上钟后自动变为忙状态"), frame);
    chkJSState->setObjectName(QStringLiteral("chkJSState"));
    frameLayout->addWidget(chkStopJS);
    frameLayout->addWidget(chkJSState);
    layout->addWidget(frame);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定(&Y)"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAutoDefault(false);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &dlgFWS::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &dlgFWS::cmdCancel_Click);
    layout->addWidget(buttons);

    // Enter in the clocks moves on instead of confirming.
    connect(txtAmount, &QLineEdit::returnPressed, txtHourMinutes, [this] { txtHourMinutes->setFocus(); });
    connect(chkStopJS, &QCheckBox::toggled, this, [this](bool on) { mOpt.stopJS = on ? 1 : 0; });
    connect(chkJSState, &QCheckBox::toggled, this, [this](bool on) { mOpt.SetBusy(on); });
}

void dlgFWS::Init(clsMtl &cMtl)
{
    mcMtl = &cMtl;
    mRet = 2;
    mOpt.Load();
    const TechnicianOptions loaded = mOpt;
    optRotation->setChecked(true);
    txtAmount->setText(loaded.amountText);
    txtHourMinutes->setText(loaded.minutesText);
    chkStopJS->setChecked(loaded.stopJS == 1);
    chkJSState->setChecked(loaded.busy == 1);
    mOpt = loaded;
    txtAmount->setFocus();
    txtAmount->selectAll();
}

bool dlgFWS::Ask(clsMtl &line, QWidget *parent)
{
    if (!parent && InstalledMainWindow())
        parent = InstalledMainWindow()->DialogParent();
    dlgFWS dlg(parent);
    dlg.Init(line);
    dlg.exec();
    return dlg.mRet == 1;
}

void dlgFWS::cmdOK_Click()
{
    if (!mcMtl)
        return;
    mOpt.rotation = optRotation->isChecked();
    mOpt.amountText = txtAmount->text();
    mOpt.minutesText = txtHourMinutes->text();
    QString error;
    if (!mOpt.Apply(*mcMtl, &error)) {
        MsgBox(error, MsgService::OKOnly, MsgService::Exclamation);
        return;
    }
    mRet = 1;
    accept();
}

void dlgFWS::cmdCancel_Click()
{
    mRet = 2;
    reject();
}
