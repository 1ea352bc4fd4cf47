#pragma once
// What the reading and the writing of backups share (BackupFile.cpp, BackupFileWrite.cpp);
// nothing else includes it.

#include <QByteArray>
#include <QString>
#include <QStringList>

class DbAdo;

namespace BackupFile::Shared
{
// Whatever the engine said goes to the log; the user reads words of the program's own.
void logRaw(const QString &where, const QString &raw);
// A table's or a column's name as a quoted identifier.
QString quoted(const QString &name);
// A CRC-32 as the records of a file write it: eight hex digits.
QByteArray crcText(quint32 crc);
// The tables of the database db is connected to, in name order (the file's password left out).
QStringList tablesOf(DbAdo &db, QString *error);
// What a page image says of itself at its end (an empty member's comment): its size and the
// CRC-32 of its bytes.
inline const QByteArray kImageRecord = "spadesk image: ";
QByteArray imageRecord(quint64 size, quint32 crc);
} // namespace BackupFile::Shared
