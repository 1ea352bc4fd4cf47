#pragma once
// A PC/SC service of the test's own, for reading cards end to end: pcscd in the foreground
// with the virtual reader driver of vsmartcard-vpcd listening on a private port, and
// VirtualMifareCard, a MIFARE Classic card that connects to that reader and answers the
// reader commands (load key FF 82, authenticate FF 86, read block FF B0) the way a
// contactless reader does for the card lying on it.
//
// The virtual reader speaks a small socket protocol: every message is a 2-byte big-endian
// length and its bytes; a 1-byte message is a control (0 power off, 1 power on, 2 reset,
// 4 send the ATR), a longer one a command APDU; the card answers the ATR request and each
// APDU with a length-prefixed reply.
//
// pcscd keeps its socket in /run/pcscd, so one test service runs at a time on a machine (tests
// run side by side wait for each other on a lock file) and none may run beside a system pcscd. When pcscd or the driver is missing, or pcscd cannot
// start, Start() answers false with the reason: the test skips, or fails under CI=true (see
// SKIP_OR_FAIL_WITHOUT_SERVER), where scripts/setup-deps installs the packages.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QStandardPaths>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QStringList>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <mutex>
#include <thread>

class VirtualMifareCard
{
public:
    using Key = std::array<unsigned char, 6>;

    // A card whose sector 1 opens with keyA and whose block 4 holds block4 (16 bytes).
    VirtualMifareCard(const Key &keyA, const QByteArray &block4) : m_keyA(keyA), m_block4(block4) {}
    ~VirtualMifareCard() { Remove(); }

    // Lays the card on the reader listening on port; false when it cannot be reached in time.
    bool Insert(quint16 port, int timeoutMs = 30000)
    {
        Remove();
        const QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_port = htons(port);
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0) {
                m_fd = fd;
                m_thread = std::thread([this] { serve(); });
                return true;
            }
            ::close(fd);
            QThread::msleep(50);
        }
        return false;
    }

    // Takes the card off the reader.
    void Remove()
    {
        if (m_fd >= 0)
            ::shutdown(m_fd, SHUT_RDWR);
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    // The command APDUs received, in hexadecimal, in order.
    QStringList Commands() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_commands;
    }

private:
    // The ATR a PC/SC contactless reader makes up for a MIFARE Classic 1K card.
    static QByteArray atr()
    {
        return QByteArray::fromHex("3B8F8001804F0CA000000306030001000000006A");
    }

    bool readAll(char *data, size_t size)
    {
        while (size > 0) {
            const ssize_t n = ::recv(m_fd, data, size, 0);
            if (n <= 0)
                return false;
            data += n;
            size -= size_t(n);
        }
        return true;
    }

    bool send(const QByteArray &reply)
    {
        QByteArray message;
        message.append(char((reply.size() >> 8) & 0xFF)).append(char(reply.size() & 0xFF)).append(reply);
        return ::send(m_fd, message.constData(), size_t(message.size()), MSG_NOSIGNAL) == message.size();
    }

    void serve()
    {
        for (;;) {
            unsigned char length[2];
            if (!readAll(reinterpret_cast<char *>(length), 2))
                return;
            QByteArray message(length[0] << 8 | length[1], Qt::Uninitialized);
            if (!readAll(message.data(), size_t(message.size())))
                return;
            if (message.size() == 1) {
                if (message.at(0) == 4) {
                    if (!send(atr()))
                        return;
                } else {
                    m_authSector = -1;  // power off, on or reset: the authentication is gone
                }
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_commands << QString::fromLatin1(message.toHex().toUpper());
            }
            if (!send(answer(message)))
                return;
        }
    }

    QByteArray answer(const QByteArray &apdu)
    {
        static const QByteArray ok = QByteArray::fromHex("9000");
        const auto at = [&](int i) { return i < apdu.size() ? static_cast<unsigned char>(apdu.at(i)) : 0; };
        if (at(0) != 0xFF)
            return QByteArray::fromHex("6E00");
        switch (at(1)) {
        case 0x82:  // load key: P2 slot, 6 bytes
            if (apdu.size() != 11 || at(4) != 6)
                return QByteArray::fromHex("6700");
            std::copy(apdu.begin() + 5, apdu.begin() + 11, m_loadedKey.begin());
            return ok;
        case 0x86: {  // general authenticate: 01 00 block keytype slot
            if (apdu.size() != 10 || at(4) != 5)
                return QByteArray::fromHex("6700");
            const int block = at(7);
            const bool keyA = at(8) == 0x60;
            m_authSector = -1;
            if (!keyA || block / 4 != 1 || m_loadedKey != m_keyA)
                return QByteArray::fromHex("6300");
            m_authSector = block / 4;
            return ok;
        }
        case 0xB0: {  // read binary: P2 block, Le 16
            const int block = at(3);
            if (block / 4 != m_authSector || block != 4)
                return QByteArray::fromHex("6982");
            return m_block4 + ok;
        }
        default:
            return QByteArray::fromHex("6D00");
        }
    }

    Key m_keyA;
    QByteArray m_block4;
    Key m_loadedKey{};
    int m_authSector = -1;
    int m_fd = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    QStringList m_commands;
};

class TestPcscd
{
public:
    ~TestPcscd() { Stop(); }

    // Starts pcscd with the virtual reader, or with no reader at all. False with Why() when
    // it cannot run here.
    bool Start(bool withReader = true)
    {
        const QString pcscd = QStandardPaths::findExecutable(
            QStringLiteral("pcscd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/sbin")});
        if (pcscd.isEmpty())
            return fail(QStringLiteral("pcscd is not installed (Debian package pcscd)"));
        const QString driver = QStringLiteral("/usr/lib/pcsc/drivers/serial/libifdvpcd.so");
        if (withReader && !QFileInfo::exists(driver))
            return fail(QStringLiteral("the virtual reader driver is not installed (Debian package vsmartcard-vpcd)"));
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder"));
        const QString conf = m_dir.filePath(QStringLiteral("reader.conf.d"));
        QDir().mkpath(conf);
        if (withReader) {
            m_port = freePort();
            QFile f(conf + QStringLiteral("/vpcd"));
            if (!f.open(QIODevice::WriteOnly))
                return fail(QStringLiteral("cannot write the reader configuration"));
            const QString hex = QString::number(m_port, 16);
            f.write(QStringLiteral("FRIENDLYNAME \"Test Virtual PCD\"\nDEVICENAME /dev/null:0x%1\nLIBPATH %2\nCHANNELID 0x%1\n")
                        .arg(hex, driver)
                        .toUtf8());
        }
        if (!m_lock.tryLock(120000))
            return fail(QStringLiteral("another test kept the test pcscd for two minutes"));
        if (QFileInfo::exists(kSocket) && socketAnswers())
            return fail(QStringLiteral("another pcscd is running on this machine"));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(pcscd, {QStringLiteral("-f"), QStringLiteral("-c"), conf});
        if (!m_process.waitForStarted(5000))
            return fail(QStringLiteral("pcscd does not start: ") + m_process.errorString());
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            if (m_process.state() != QProcess::Running)
                return fail(QStringLiteral("pcscd ended: ") + QString::fromLocal8Bit(m_process.readAll()).trimmed());
            if (socketAnswers())
                return true;
            m_process.waitForFinished(50);
        }
        Stop();
        return fail(QStringLiteral("pcscd did not open its socket in time"));
    }

    // Keeps other tests from starting their pcscd, for a test of a machine without the
    // service; false with Why() when a pcscd runs here anyway.
    bool HoldWithoutService()
    {
        if (!m_lock.tryLock(120000))
            return fail(QStringLiteral("another test kept the test pcscd for two minutes"));
        if (socketAnswers())
            return fail(QStringLiteral("a pcscd runs on this machine"));
        return true;
    }

    void Stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(2000);
            }
        }
        m_lock.unlock();
    }

    quint16 Port() const { return m_port; }
    QString Why() const { return m_why; }
    QString Log() { return QString::fromLocal8Bit(m_process.readAll()); }

private:
    static constexpr const char *kSocket = "/run/pcscd/pcscd.comm";

    bool fail(const QString &why)
    {
        m_why = why;
        return false;
    }

    static bool socketAnswers()
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, kSocket, sizeof addr.sun_path);
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        ::close(fd);
        return ok;
    }

    // A port the virtual reader can listen on: one that binds now, taken below the range the
    // system hands out to outgoing connections, so that the many client connections of tests
    // running beside this one cannot take it before the driver binds it.
    static quint16 freePort()
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const quint16 port = quint16(10000 + QRandomGenerator::global()->bounded(20000));
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in addr{};
            addr.sin_family = AF_INET;
            addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            addr.sin_port = htons(port);
            const bool free = ::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
            ::close(fd);
            if (free)
                return port;
        }
        return 35963;
    }

    QTemporaryDir m_dir;
    QLockFile m_lock{QDir::temp().filePath(QStringLiteral("spadesk-test-pcscd.lock"))};
    QProcess m_process;
    quint16 m_port = 0;
    QString m_why;
};
