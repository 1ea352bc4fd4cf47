#pragma once
// Small helpers shared by the backup and restore tests: the files a test writes and reads back,
// and the temporary files a backup or restore must not leave behind.

#include "Gzip.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

namespace BackupTest
{
// True when the folder holds no temporary file of a backup or restore ("*.part").
inline bool noPartFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty();
}

// Writes data to a file of the fixture, replacing what it held.
inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size();
}

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text a backup file holds: uncompressed when it is compressed (as backups are written).
inline QByteArray readBackupText(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    if (!Gzip::IsGzip(f.peek(2)))
        return f.readAll();
    Gzip::Reader text(f);
    return text.readAll();
}
}  // namespace BackupTest
