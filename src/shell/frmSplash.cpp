/*
 * Builds and paints the start-up window: a frameless widget of fixed size, with white labels over
 * a gradient, centred on the primary screen's available area. The constructor measures the title
 * in the label's font and passes the widths to TitleText, which touches no widget and returns the
 * text to show. Window size and margins are given in twips and converted, so they compare with
 * font widths in pixels.
 */
#include "frmSplash.h"

#include "AppInfo.h"
#include "mdlReg.h"
#include "mdlSoftParm.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

QString VersionText()
{
    return QString::number(AppInfo::VersionMajor()) + QLatin1Char('.') + QString::number(AppInfo::VersionMinor()) +
           QLatin1Char('.') + QString::number(AppInfo::VersionRevision());
}

QString frmSplash::TitleText(const QString &title, const QString &company, int titleWidth, int companyWidth,
                             int productWidth, int widthLimit, int blankWidth)
{
    // A blank width of 0 or less also returns here, which keeps it out of the division below.
    if (titleWidth <= widthLimit || blankWidth <= 0)
        return title;
    // The blanks push the product words right until they end about where the company name ends:
    // widths 200 and 120 with blanks of 8 give 80 / 8 = 10 blanks.
    const int n = qRound(double(companyWidth - productWidth) / blankWidth);
    // A product clearly wider than the company name gives a negative count, and the title stays on
    // one line even above the limit.
    if (n < 0)
        return title;
    const QString product = title.startsWith(company) ? title.mid(company.size()) : title;
    return company + QLatin1Char('\n') + QString(n, QLatin1Char(' ')) + product;
}

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(TwipsToPixels(7200), TwipsToPixels(4200));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(TwipsToPixels(480), TwipsToPixels(600), TwipsToPixels(480), TwipsToPixels(360));

    lblTilte = new QLabel(this);
    QFont f = lblTilte->font();
    f.setPointSize(16);
    f.setBold(true);
    lblTilte->setFont(f);
    lblTilte->setStyleSheet(QStringLiteral("color: white;"));
    const QString title = AppInfo::Title();
    const QFontMetrics fm(f);
    const int titleWidth = fm.horizontalAdvance(title);
    if (titleWidth > TwipsToPixels(2000)) {
        f.setPointSize(20);
        lblTilte->setFont(f);
    }
    // Measured from the label again because its font may have changed since titleWidth was taken.
    const QFontMetrics big(lblTilte->font());
    const QString company = gSoftCorp;
    const QString product = title.startsWith(company) ? title.mid(company.size()) : title;
    // The limit is the window width less the left and right margins, 2 x 480 = 960 twips.
    lblTilte->setText(TitleText(title, company, big.horizontalAdvance(title), big.horizontalAdvance(company),
                                big.horizontalAdvance(product), width() - TwipsToPixels(960),
                                big.horizontalAdvance(QLatin1Char(' '))));
    layout->addWidget(lblTilte);

    lblVersion = new QLabel(QStringLiteral("版本：") + VersionText(), this);
    lblVersion->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(lblVersion);
    layout->addStretch(1);
    lblStatus = new QLabel(QStringLiteral("系统正在初始化，请稍候..."), this);
    lblStatus->setStyleSheet(QStringLiteral("color: white;"));
    layout->addWidget(lblStatus);

    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect r = screen->availableGeometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
}

void frmSplash::mouseDoubleClickEvent(QMouseEvent *)
{
    close();
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, width(), height());
    g.setColorAt(0, QColor(0x1d, 0x4e, 0x89));
    g.setColorAt(1, QColor(0x3d, 0x9b, 0xc8));
    p.fillRect(rect(), g);
}
