#pragma once
// A small HTTP file server of a test, on 127.0.0.1 only: answers GET requests for the files it
// holds (by their escaped path) and 404 for the rest, in the test's own event loop.

#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

class LocalFileServer : public QObject
{
public:
    QHash<QByteArray, QByteArray> files;
    QList<QByteArray> asked;

    bool Listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { answer(s); });
            }
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;

    void answer(QTcpSocket *s)
    {
        QByteArray &request = m_pending[s];
        request += s->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        m_pending.remove(s);
        asked << path;
        const auto it = files.constFind(path);
        const QByteArray body = it == files.constEnd() ? QByteArray("not here") : *it;
        s->write((it == files.constEnd() ? QByteArray("HTTP/1.1 404 Not Found\r\n") : QByteArray("HTTP/1.1 200 OK\r\n"))
                 + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        s->disconnectFromHost();
    }
};
