/*
 * Lets one copy per user and key run, and lets a later start wake it. The constructor derives the
 * lock path and the socket name from the same text, so two starts with the same key meet without
 * further arrangement. TryLock decides who is first and then listens; RaiseRunning is the call for
 * a copy that was refused.
 */
#include "SingleInstance.h"

#include "frmMain.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

SingleInstance::SingleInstance(const QString &key, QObject *parent) : QObject(parent)
{
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(QDir::cleanPath(key).toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    const QString user = qEnvironmentVariable("USER");
    m_serverName = QStringLiteral("spadesk-") + user + QLatin1Char('-') + hash;
    m_lockPath = QDir::temp().filePath(m_serverName + QStringLiteral(".lock"));
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

bool SingleInstance::TryLock()
{
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // With 0 the age of a lock file never makes it stale; a long-running copy keeps its lock.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(100))
        return false;
    m_server = new QLocalServer(this);
    // A socket file left by a crashed copy would make listen fail. The lock is already held here,
    // so no running copy loses its name.
    QLocalServer::removeServer(m_serverName);
    m_server->listen(m_serverName);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *s = m_server->nextPendingConnection()) {
            // What arrives is not read: the connection alone is the request.
            s->waitForReadyRead(200);
            s->deleteLater();
            emit RaiseRequested();
        }
    });
    return true;
}

bool SingleInstance::RaiseRunning()
{
    QLocalSocket s;
    s.connectToServer(m_serverName);
    if (!s.waitForConnected(1000))
        return false;
    s.write("raise\n");
    s.waitForBytesWritten(1000);
    s.disconnectFromServer();
    return true;
}

void RaiseFirstWindow()
{
    QWidget *target = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QStringLiteral("登录"))
            target = w;
    if (!target)
        target = MainForm();
    if (!target)
        return;
    target->showNormal();
    target->raise();
    target->activateWindow();
}
