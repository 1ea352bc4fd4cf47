/*
 * Reads the login name from the environment and asks Qt for the computer's name and IPv4
 * addresses. Failures come back as empty text, so callers test for that instead of catching
 * errors.
 */
#include "mdlMachine.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>

QString GetWinUserName()
{
    for (const char *name : {"USER", "LOGNAME", "USERNAME"}) {
        const QString v = qEnvironmentVariable(name).trimmed();
        if (!v.isEmpty())
            return v;
    }
    return QString();
}

QString GetLocalComputerName() { return QHostInfo::localHostName(); }

QString GetHostIP(const QString &hostName)
{
    const QString name = hostName.trimmed();
    if (name.isEmpty()) {
        // Remembered while the search goes on, and returned if no other IPv4 address turns up.
        QString loopback;
        const QList<QHostAddress> all = QNetworkInterface::allAddresses();
        for (const QHostAddress &a : all) {
            if (a.protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            if (!a.isLoopback())
                return a.toString();
            if (loopback.isEmpty())
                loopback = a.toString();
        }
        return loopback;
    }
    QHostAddress direct;
    // A literal address needs no lookup; an IPv6 literal gives the empty text.
    if (direct.setAddress(name))
        return direct.protocol() == QAbstractSocket::IPv4Protocol ? direct.toString() : QString();
    // This lookup blocks the calling thread until it finishes.
    const QHostInfo info = QHostInfo::fromName(name);
    if (info.error() != QHostInfo::NoError)
        return QString();
    for (const QHostAddress &a : info.addresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol)
            return a.toString();
    return QString();
}
