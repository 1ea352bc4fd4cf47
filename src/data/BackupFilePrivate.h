#pragma once
// What the reading and the writing of backups share (BackupFile.cpp, BackupFileWrite.cpp);
// nothing else includes it.

#include "BackupCheck.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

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
// A name or a text as a value of a block of records (escaped as COPY escapes text).
QByteArray recordText(const QString &name);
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
// engine's text in *error when they cannot be read. A column of the owner's own (no table or
// column of the program's, ProgramParts) is judged as its engine gives it back: its text loads
// back into a column of the same type on the same engine.
QHash<QString, Table> knownTables(DbAdo &db, QString *error);

// What of a set is the program's: the tables and columns of this version's sources and of
// every earlier release, for the database key the set records (Sys_Upgrade).
struct ProgramParts {
    QString key;                                 // the database key (lower case)
    QHash<QString, QStringList> wanted;          // this version's: table -> columns (lower case)
    QHash<QString, QString> names;               // this version's tables as the sources name them
    QHash<QString, QSet<QString>> every;         // this version's and every release's
    QSet<QString> objects;                       // this version's indexes, views and triggers
    QStringList records;                         // what the set records of its sources for the key
    bool Has(const QString &table, const QString &column = QString()) const;
};
// Null where the set records no key of the installation's databases (then nothing of it is
// told apart as the owner's).
std::shared_ptr<const ProgramParts> programParts(DbAdo &db);

// The owner's own tables and columns of a set, as a backup describes them (the block of
// kOwnedTable): each a name, a type as the engine names it, whether it may hold no value, and
// a table's key. The restore makes them from this description alone, every name quoted and
// every type checked against the engine's own, never from SQL text of the file.
struct OwnedColumn {
    QString table, name, type;
    int typmod = -1;       // the server's type modifier (-1: none)
    bool notNull = false;
    QString sequence;      // the described sequence its default takes the next value of
};
struct OwnedTable {
    QString name;
    QStringList key;       // the primary key's columns, in order
};
// An index of plain columns, in order (one of expressions, of a part of the rows or of another
// order is code: not described).
struct OwnedIndex {
    QString table, name;
    bool unique = false;
    QStringList columns;
};
// A server's sequence, where it stands.
struct OwnedSequence {
    QString name;
    qint64 start = 1, increment = 1, min = 1, max = 0;
    bool cycle = false;
    bool called = false;
    qint64 last = 0;
};
// A view, a trigger, a function or an index that is no plain one: code, its statement as the
// engine gives it. A restore makes it again only from a backup of this installation's own
// (proven by the key the installation keeps), once the user agreed.
struct OwnedCode {
    QString kind; // "function", "view", "index", "trigger"
    QString name, sql;
};
struct Owned {
    bool server = false;
    QList<OwnedCode> code;       // in the order they are made
    bool proven = false;         // the description carries this installation's proof
    QList<OwnedSequence> sequences;
    QList<OwnedTable> tables;    // tables wholly the owner's (their columns in columns)
    QList<OwnedColumn> columns;  // in each table's order
    QList<OwnedIndex> indexes;
    bool IsEmpty() const
    {
        return tables.isEmpty() && columns.isEmpty() && indexes.isEmpty() && sequences.isEmpty() && code.isEmpty();
    }
};
// The table of the description's block and its columns.
inline const char kOwnedTable[] = "spadesk_backup_owned";
inline const QStringList kOwnedColumns{QStringLiteral("kind"), QStringLiteral("table"), QStringLiteral("name"),
                                       QStringLiteral("type"), QStringLiteral("detail")};
// The owner's parts of db; the user's words in *why where a backup could not give them back
// (a name or a type its restore cannot make), or where the set lacks a table or a column of
// the program's that its restore would miss. False then.
bool describeOwned(DbAdo &db, Owned *owned, QString *why);
// The description's rows, each its values (text, escaped as a block's rows are), the last the
// proof of them all (HMAC-SHA256 with this installation's key).
QList<QByteArray> ownedLines(const Owned &owned);
// The description from its rows' values (escapes undone), proven when its last row is the
// proof of the others with this installation's key; the user's words when they are no
// description this version writes.
QString parseOwned(const QList<QStringList> &rows, Owned *owned);
// Makes the described sequences, tables, columns and indexes in target (just made from the program's schema; its
// engine the file's). Empty on success, else the user's words (the engine's text logged).
QString makeOwned(DbAdo &target, const Owned &owned);
// Once the rows are in: the columns added to the program's tables that hold a value in every
// row are made to (on the server), and the indexes are made. Empty on success, else the
// user's words.
QString finishOwned(DbAdo &target, const Owned &owned);
// The tables of the database db is connected to, in name order (the file's password left out).
QStringList tablesOf(DbAdo &db, QString *error);
// What a page image says of itself at its end (an empty member's comment): its size and the
// CRC-32 of its bytes.
inline const QByteArray kImageRecord = "spadesk image: ";
QByteArray imageRecord(quint64 size, quint32 crc);
} // namespace BackupFile::Shared
