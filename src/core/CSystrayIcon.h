#pragma once
// One icon with a tip text in the desktop's notification area. Mouse actions on the icon
// are passed on as Activated(callback message, reason); handling them is the owner's task.
// A failed call of the notification area is reported through NIError, never a message.
// Where the platform has no notification area every show fails that way and nothing appears.

#include <QIcon>
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

// The notification area as the icon object sees it; Qt's QSystemTrayIcon unless a test
// installs another (the caller keeps ownership; nullptr returns to Qt's).
class TrayBackend
{
public:
    enum Flags { NifMessage = 1, NifIcon = 2, NifTip = 4, NifAll = 7 };
    struct Record
    {
        QWidget *window = nullptr;
        QIcon icon;
        QString tip;
        int callbackMessage = 0;
        int flags = NifAll;
    };
    virtual ~TrayBackend() = default;
    // Each returns 0 on success, else a system error code.
    virtual int Add(QObject *owner, const Record &r) = 0;
    virtual int Modify(QObject *owner, const Record &r) = 0;
    virtual int Remove(QObject *owner) = 0;

    static void Install(TrayBackend *backend);
    static TrayBackend &Instance();
};

class CSystrayIcon : public QObject
{
    Q_OBJECT
public:
    // The callback message when Initialize is given none: the mouse-move message, as the
    // notification area's owners usually choose.
    static constexpr int DefaultCallbackMessage = 0x0200;
    static constexpr int TipRoom = 63;  // characters kept of a tip

    explicit CSystrayIcon(QObject *parent = nullptr);
    ~CSystrayIcon() override;  // removes a shown icon

    // Fills the record and shows nothing; always 0. An icon shown before stays, untracked.
    int Initialize(QWidget *hWnd, const QIcon &hIcon, const QString &sTip,
                   int uCallbackMessage = DefaultCallbackMessage);
    bool ShowIcon();   // false when already shown or the call failed
    bool HideIcon();   // false when not shown or the call failed
    bool Update();     // passes the record to a shown icon; false when hidden or failed

    QIcon IconHandle() const { return m_rec.icon; }
    void SetIconHandle(const QIcon &hIcon);
    QString TipText() const { return m_rec.tip; }
    void SetTipText(const QString &sTip);
    int CallbackMessage() const { return m_rec.callbackMessage; }
    void SetCallbackMessage(int uCallbackMessage);
    void SetUpdateOnChange(bool bUpdate) { m_updateOnChange = bUpdate; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool bVisible);

signals:
    void NIError(int ErrorNumber);
    void Activated(int callbackMessage, int reason);

private:
    bool succeeded(int err);  // raises NIError for a failed call
    void changed(int flag);

    TrayBackend::Record m_rec;
    bool m_visible = false;
    bool m_updateOnChange = true;
};
