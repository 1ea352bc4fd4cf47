#pragma once
// The error log of a test's installation: emptied and made writable (the logger never creates
// its folder), and read back.

#include "mdlFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ErrLogFile
{
inline void Enable()
{
    QDir().mkpath(QFileInfo(ErrLogPath()).absolutePath());
    QFile::remove(ErrLogPath());
}

inline QString Text()
{
    QFile f(ErrLogPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(f.readAll());
}
}
