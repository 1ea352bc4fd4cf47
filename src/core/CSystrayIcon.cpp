/*
 * Keeps an icon's data in one record and passes it to whichever backend is installed, by default
 * one built on QSystemTrayIcon. Initialize fills the record, ShowIcon adds the icon, the setters
 * change the record and push the change to a shown icon, and HideIcon or the destructor removes
 * it. The visible flag follows only calls that succeeded. Clicks come back through the Qt icon's
 * signal as Activated.
 */
#include "CSystrayIcon.h"

#include <QHash>
#include <QPointer>
#include <QSystemTrayIcon>

namespace
{
// The tip as the notification area keeps it: at most 63 characters, up to a zero.
QString tipField(const QString &tip)
{
    // Cutting comes before the search, so a zero beyond the 63rd character has no effect; a tip of
    // "ab", zero, "cd" becomes "ab".
    const QString cut = tip.left(CSystrayIcon::TipRoom);
    const qsizetype zero = cut.indexOf(QChar(0));
    return zero >= 0 ? cut.left(zero) : cut;
}

// Error code reported when the platform offers no notification area (as the system's
// "not supported" code).
constexpr int ErrNotSupported = 50;

class QtTrayBackend : public TrayBackend
{
public:
    int Add(QObject *owner, const Record &r) override
    {
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            return ErrNotSupported;
        auto *icon = new QSystemTrayIcon(r.icon, owner);
        icon->setToolTip(r.tip);
        if (auto *tray = qobject_cast<CSystrayIcon *>(owner)) {
            // The callback message is read at the click, not captured here, which is why Modify
            // has nothing to do for NifMessage.
            const QPointer<CSystrayIcon> guard(tray);
            QObject::connect(icon, &QSystemTrayIcon::activated, tray, [guard](QSystemTrayIcon::ActivationReason why) {
                if (guard)
                    emit guard->Activated(guard->CallbackMessage(), int(why));
            });
        }
        icon->show();
        m_icons.insert(owner, icon);
        return 0;
    }
    int Modify(QObject *owner, const Record &r) override
    {
        QSystemTrayIcon *icon = m_icons.value(owner);
        if (!icon)
            return ErrNotSupported;
        if (r.flags & NifIcon)
            icon->setIcon(r.icon);
        if (r.flags & NifTip)
            icon->setToolTip(r.tip);
        return 0;
    }
    int Remove(QObject *owner) override
    {
        QSystemTrayIcon *icon = m_icons.take(owner);
        if (!icon)
            return ErrNotSupported;
        icon->hide();
        delete icon;
        return 0;
    }

private:
    // The icons are children of their owners, so Qt may delete one first; the QPointer then reads
    // null and the call returns ErrNotSupported.
    QHash<QObject *, QPointer<QSystemTrayIcon>> m_icons;
};

TrayBackend *g_backend = nullptr;
}

void TrayBackend::Install(TrayBackend *backend) { g_backend = backend; }

TrayBackend &TrayBackend::Instance()
{
    static QtTrayBackend qtBackend;
    return g_backend ? *g_backend : qtBackend;
}

CSystrayIcon::CSystrayIcon(QObject *parent) : QObject(parent) {}

CSystrayIcon::~CSystrayIcon()
{
    HideIcon();
}

int CSystrayIcon::Initialize(QWidget *hWnd, const QIcon &hIcon, const QString &sTip, int uCallbackMessage)
{
    m_rec.icon = hIcon;
    m_rec.window = hWnd;
    m_rec.tip = tipField(sTip);
    m_rec.flags = TrayBackend::NifAll;
    m_rec.callbackMessage = uCallbackMessage;
    m_visible = false;
    m_updateOnChange = true;
    return 0;
}

bool CSystrayIcon::ShowIcon()
{
    if (m_visible)
        return false;
    if (!succeeded(TrayBackend::Instance().Add(this, m_rec)))
        return false;
    m_visible = true;
    return true;
}

bool CSystrayIcon::HideIcon()
{
    if (!m_visible)
        return false;
    // On failure the flag stays set, so hiding can be tried again.
    if (!succeeded(TrayBackend::Instance().Remove(this)))
        return false;
    m_visible = false;
    return true;
}

bool CSystrayIcon::Update()
{
    if (!m_visible)
        return false;
    return succeeded(TrayBackend::Instance().Modify(this, m_rec));
}

bool CSystrayIcon::succeeded(int err)
{
    if (err != 0)
        emit NIError(err);
    return err == 0;
}

void CSystrayIcon::changed(int flag)
{
    if (!m_updateOnChange)
        return;
    // Narrows the flags for this one Modify: a new tip sends 4, so the icon is not set again.
    // NifAll is restored afterwards because ShowIcon and Update pass the whole record. While
    // hidden, the new value just waits in the record for the next ShowIcon.
    m_rec.flags = flag;
    Update();
    m_rec.flags = TrayBackend::NifAll;
}

void CSystrayIcon::SetIconHandle(const QIcon &hIcon)
{
    m_rec.icon = hIcon;
    changed(TrayBackend::NifIcon);
}

void CSystrayIcon::SetTipText(const QString &sTip)
{
    m_rec.tip = tipField(sTip);
    changed(TrayBackend::NifTip);
}

void CSystrayIcon::SetCallbackMessage(int uCallbackMessage)
{
    m_rec.callbackMessage = uCallbackMessage;
    changed(TrayBackend::NifMessage);
}

void CSystrayIcon::SetVisible(bool bVisible)
{
    if (bVisible)
        ShowIcon();
    else
        HideIcon();
}
