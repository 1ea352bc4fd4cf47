#include "frmAbout.h"

#include "AppInfo.h"
#include "ShellValues.h"
#include "frmSplash.h"
#include "mdlDbSys.h"
#include "mdlReg.h"
#include "mdlSystemFunc.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("关于 ") + AppInfo::Title());
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(AppInfo::Title(), this);
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);

    lblVersion = new QLabel(QStringLiteral("版本：") + VersionText() + QStringLiteral(" 小版本号：") + QString::number(gSysVer),
                            this);
    layout->addWidget(lblVersion);
    lblUrl = new QLabel(gShell().URL, this);
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblUrl->setMouseTracking(true);
    lblUrl->installEventFilter(this);
    layout->addWidget(lblUrl);
    lblTelePhone = new QLabel(QStringLiteral("技术支持电话：") + gShell().TelePhone + QStringLiteral(" 手机：") + gShell().Mobile,
                              this);
    layout->addWidget(lblTelePhone);
    auto *notice = new QLabel(QStringLiteral("本软件受著作权法保护，未经授权不得复制、传播。"), this);
    notice->setWordWrap(true);
    layout->addWidget(notice);
    auto *frameSplit = new QFrame(this);
    frameSplit->setFrameShape(QFrame::HLine);
    layout->addWidget(frameSplit);
    auto *cmdClose = new QPushButton(QStringLiteral("确定"), this);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(cmdClose, 0, Qt::AlignRight);
    setMinimumWidth(TwipsToPixels(5400));
    LoadFormPos(this);
}

void frmAbout::setLinkHot(bool hot)
{
    QFont f = lblUrl->font();
    f.setUnderline(hot);
    lblUrl->setFont(f);
    lblUrl->setStyleSheet(hot ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #000000;"));
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lblUrl) {
        if (event->type() == QEvent::Enter)
            setLinkHot(true);
        else if (event->type() == QEvent::Leave)
            setLinkHot(false);
        else if (event->type() == QEvent::MouseButtonPress)
            GoWebURL(lblUrl->text());
    }
    return QDialog::eventFilter(watched, event);
}
