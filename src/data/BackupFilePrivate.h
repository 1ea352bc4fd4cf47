#pragma once
// What the reading and the writing of backups share (BackupFile.cpp, BackupFileWrite.cpp);
// nothing else includes it.

#include "BackupCheck.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

class DbAdo;

namespace BackupFile::Shared
{
// Whatever the engine said goes to the log; the user reads words of the program's own.
void logRaw(const QString &where, const QString &raw);
// A table's or a column's name as a quoted identifier.
QString quoted(const QString &name);
// What is wrong with a blob (its first bytes shown) where a text must stand: a backup's text
// would give it back as the text of its hex digits.
QString blobNotText(const QByteArray &bytes);
// A CRC-32 as the records of a file write it: eight hex digits.
QByteArray crcText(quint32 crc);
// A table of a database as a backup reads or writes it: its name and its columns' names and
// kinds, by lower-case name.
struct Column {
    QString name;
    BackupCheck::Kind kind = BackupCheck::Kind::Any;
    // Whether the check before a backup judges every value of the column as its restore does
    // (it finds in the database what the restore would refuse): false where the engine may
    // hold a value that check does not see and a restore refuses (a server's date keeping
    // fractions or a zone, a text of a database not in UTF-8, a local column of no type).
    bool vouched = true;
};
struct Table {
    QString name;
    QHash<QString, Column> columns;
};
// The tables of db with plain names (the only ones a backup holds), by lower-case name; the
// engine's text in *error when they cannot be read.
QHash<QString, Table> knownTables(DbAdo &db, QString *error);
// The tables of the database db is connected to, in name order (the file's password left out).
QStringList tablesOf(DbAdo &db, QString *error);
// What a page image says of itself at its end (an empty member's comment): its size and the
// CRC-32 of its bytes.
inline const QByteArray kImageRecord = "spadesk image: ";
QByteArray imageRecord(quint64 size, quint32 crc);
} // namespace BackupFile::Shared
