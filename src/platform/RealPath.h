#pragma once
// A name as the system finds it: every link on the way and every ".." taken by the system
// (realpath). Empty, with the system's errno in *why, when it cannot be found.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <cstdlib>

inline QString SystemRealPath(const QByteArray &native, int *why)
{
    char *real = ::realpath(native.constData(), nullptr);
    if (!real) {
        *why = errno;
        return QString();
    }
    const QString out = QFile::decodeName(real);
    std::free(real);
    return out;
}
