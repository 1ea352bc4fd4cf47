/*
 * Builds the about box and makes its address label behave like a link. The constructor creates the
 * labels from the application info, the shell values and two static text functions, which can also
 * be called without a window. The address is a plain label, so an event filter turns mouse events
 * on it into highlighting and into opening the page.
 */
#include "frmAbout.h"

#include "AppInfo.h"
#include "ProgramVersion.h"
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
    // The title is set relative to the user's font: a 9 point label font gives a 13 point title.
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    layout->addWidget(title);

    lblVersion = new QLabel(QStringLiteral("版本：") + VersionText() + QStringLiteral(" 小版本号：") + QString::number(gSysVer),
                            this);
    layout->addWidget(lblVersion);
    // The program's own version names the sources it was built from: an account set names the
    // newest program that opened it the same way.
    auto *build = new QLabel(BuildText(), this);
    build->setObjectName(QStringLiteral("lblBuild"));
    build->setWordWrap(true);
    layout->addWidget(build);
    lblUrl = new QLabel(gShell().URL, this);
    lblUrl->setCursor(Qt::PointingHandCursor);
    lblUrl->setMouseTracking(true);
    // A QLabel has no click signal, so the dialog watches the label's events itself; eventFilter
    // depends on this call.
    lblUrl->installEventFilter(this);
    layout->addWidget(lblUrl);
    lblTelePhone = new QLabel(QStringLiteral("技术支持电话：") + gShell().TelePhone + QStringLiteral(" 手机：") + gShell().Mobile,
                              this);
    layout->addWidget(lblTelePhone);
    auto *notice = new QLabel(LicenceNotice(), this);
    notice->setObjectName(QStringLiteral("lblLicence"));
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

QString frmAbout::BuildText()
{
    const QString build = ProgramVersion::Current();
    // An empty version means that the build could not determine its sources. The box then says so,
    // along with what the program refuses to do in that state.
    if (!build.isEmpty())
        return QStringLiteral("程序版本：") + build;
    return QStringLiteral("程序版本：未知。本程序构建时没有取得其源代码的版本（既不是 git 仓库的克隆，"
                          "也不是 git archive 生成的源代码包）：它不打开记录了程序版本的帐套，也不升级帐套。");
}

QString frmAbout::LicenceNotice()
{
    return QStringLiteral("本程序是自由软件：您可以依据自由软件基金会发布的 GNU 通用公共许可证第 3 版，"
                          "或（由您选择）任何更新的版本（GPL-3.0-or-later），复制、传播和修改本程序。"
                          "发布本程序是希望它有用，但不提供任何担保，亦无适销性或特定用途适用性的默示担保。"
                          "详情请参阅 GNU 通用公共许可证：https://www.gnu.org/licenses/gpl-3.0.html");
}

void frmAbout::setLinkHot(bool hot)
{
    // Starts from the label's current font and changes the underline alone, so that family and
    // size survive repeated hovering.
    QFont f = lblUrl->font();
    f.setUnderline(hot);
    lblUrl->setFont(f);
    lblUrl->setStyleSheet(hot ? QStringLiteral("color: #ff0000;") : QStringLiteral("color: #000000;"));
}

bool frmAbout::eventFilter(QObject *watched, QEvent *event)
{
    // The press opens whatever address the label shows, with any mouse button.
    if (watched == lblUrl) {
        if (event->type() == QEvent::Enter)
            setLinkHot(true);
        else if (event->type() == QEvent::Leave)
            setLinkHot(false);
        else if (event->type() == QEvent::MouseButtonPress)
            GoWebURL(lblUrl->text());
    }
    // The events are passed on rather than swallowed, so the label still gets its normal handling.
    return QDialog::eventFilter(watched, event);
}
