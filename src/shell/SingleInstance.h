#pragma once
// One running copy per installation: a lock file in the temporary folder, named after the
// program folder, plus a local socket over which a second start asks the first copy to
// bring its login or main window to the front.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // key: usually the program folder.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy (it then listens for later starts).
    bool TryLock();
    // Asks the running copy to come to the front; true when it answered.
    bool RaiseRunning();

    QString LockPath() const { return m_lockPath; }
    QString ServerName() const { return m_serverName; }

signals:
    // A later start asked this copy to show itself.
    void RaiseRequested();

private:
    QString m_lockPath;
    QString m_serverName;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};

// Brings the login window (title "登录") of this copy, else its main window, to the front.
void RaiseFirstWindow();
