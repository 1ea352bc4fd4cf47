#pragma once
// What a backup file holds: the rows of a database's tables, as data and nothing else.
//
// A backup is a gzip stream (a series of members, as gzip reads it) of a UTF-8 text in the
// data format of a COPY block:
//
//   -- spadesk data backup 1
//   COPY "spadesk_backup_blocks" ("block", "name") FROM stdin;
//   1<TAB>sys_info
//   ...
//   \.
//   COPY "sys_info" ("id", "code", "name") FROM stdin;
//   1001<TAB>T1<TAB>\N
//   \.
//   ...
//   COPY "spadesk_backup_check" ("record", "name", "rows", "crc32") FROM stdin;
//   block<TAB>sys_info<TAB>1<TAB>8c2d5a1e
//   ...
//   whole<TAB>1<TAB>1<TAB>0b91f3c4
//   \.
//   -- end of backup
//
// one block per table between the list of the blocks and the record of what they hold
// (BackupCheck::Contents), a row per line, its values separated by tabs, "\N" for NULL and
// backslash escapes for backslash, tab, line feed and carriage return; a binary value is
// written as "\x" and its hex digits, every other value exactly as the engine holds it (a
// text's bytes, a server's date in its ISO text with its fraction, its era " BC" or as
// "infinity"), for the restore to take back as it was or to refuse, naming it. A file without its last line was cut short and is
// refused; the file is written gzip-compressed, and backups of earlier versions, the same text
// uncompressed, are read as well. What a file is, how it must end and which values it may hold are BackupCheck's:
// a file is read whole and checked before its load is committed.
//
// Loading reads a backup as data only: the rows of the tables and columns the target
// database has (it was just made from the program's own schema) are inserted through
// statements written here; every other line of the file is skipped unread, and the tables
// and columns the file gave that the target has not are told to the caller (Loaded::foreign).
// Three kinds of files are read this way: backups of this format, the plain and custom-format dumps the
// server backups of earlier versions were (only their COPY blocks' table and column names
// and rows are read; a custom-format file is turned into its plain text by pg_restore
// without a server) and the local database copies of earlier versions and the
// gzip-compressed ones kept before an upgrade (unpacked to the work folder whole, measured
// against the size their header gives and, when they end with one, their record of size and
// CRC-32, then opened read-only with trusted_schema off; only
// rows of real tables are read, nothing of the file's views, triggers or other objects).
// Files are read line by line or row by row; a line longer than kMaxLine is refused.

#include <QHash>
#include <QIODevice>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class DbAdo;

namespace BackupFile
{
// The longest line (one row) a backup may hold.
constexpr qint64 kMaxLine = 64 * 1024 * 1024;

// What a writer put in its file: the size and the CRC-32 of the file's bytes as they went out,
// for the proof of the file (Prove) to be the proof of these very bytes.
class PagesCheck;
struct Written {
    qint64 size = 0;
    quint32 crc = 0;
    // The check of a local file's pages that a writer of its image started beside its copy
    // (StartPagesCheck), for Prove to take in place of making it again; none elsewhere.
    std::shared_ptr<PagesCheck> pages;
};

// Starts, on a thread of its own, the check Prove makes of the pages of db's local file (in its
// read transaction, a first read done): a PRAGMA quick_check of the snapshot, the very pages
// an image copies, and the values of the columns the check before it cannot vouch for.
std::shared_ptr<PagesCheck> StartPagesCheck(DbAdo &db);

// Writes every table of db (an open connection that no one else writes through meanwhile,
// or that reads in a snapshot) to path, once no value of them is one its restore would
// refuse. Empty text on success, else why not (a write the system refused names its cause).
// snapshot: db reads in a read transaction of its own that has read and written nothing (a
// backup's); then the check reads beside the writing, on connections of its own.
QString Write(DbAdo &db, const QString &path, Written *written = nullptr, bool snapshot = false);

// Writes the pages of db's local file (its read transaction open and a first read done) to
// path as a gzip stream: the file as it stands, kept before an upgrade, then a member holding
// nothing whose comment records the file's size and CRC-32; its values are checked first as
// Write checks them, in the moment the pages are read. Where the pages cannot be read so (a
// file in WAL mode, whose other connections read moments of their own), the rows are written
// as Write writes them, checked on db. Empty text on success, else why not.
QString WriteImage(DbAdo &db, const QString &path, Written *written = nullptr);

// Called as Write or WriteImage starts on db, before either reads anything; an empty hook:
// none. For tests of what another process commits while a backup reads.
void SetStartHook(std::function<void()> hook);

struct Loaded {
    QString error;        // empty on success: the user's words
    QSet<QString> tables; // the tables (lower case) the file gave rows for, empty ones included
    QHash<QString, qint64> rows; // rows loaded per table (lower case)
    QHash<QString, QString> known; // the target's tables: lower case -> name
    // The target's columns: table -> column (both lower case) -> the column's name.
    QHash<QString, QHash<QString, QString>> knownColumns;
    // The columns (lower case) of the target's tables the file gave in every block of a table.
    QHash<QString, QSet<QString>> columns;
    // The tables and columns the file gave rows for that the target has not (as the file names
    // them; column empty for a whole table), in the order they came, none loaded: the caller
    // judges whether an earlier release had them or the file is a later version's.
    QList<QPair<QString, QString>> foreign;
    // What the file's Sys_Upgrade records of its sources: database key (lower case) -> values.
    QHash<QString, QStringList> records;
    // The views, triggers, functions and indexes of expressions the owner made that the file
    // describes (none of them made by Load): each as the user is told of it ("视图【v】") and
    // its statement; proven when the file is a backup of this installation's own, of the
    // target's engine.
    QList<QPair<QString, QString>> code;
    bool codeProven = false;
};

// Makes the code of loaded (proven) in target, in one transaction: empty on success, else the
// user's words naming what could not be made (the engine's text logged).
QString MakeCode(DbAdo &target, const Loaded &loaded);

// Loads the rows of file into target (open, made from the program's own schema), replacing
// the rows of every table the file holds, in one transaction; work is a folder for
// temporary files. Nothing is written when it fails.
Loaded Load(const QString &file, DbAdo &target, const QString &work);

// Reads file whole through the checks of Load, every value checked for the column of db's
// table it would go into on db's engine, writing nothing: why its restore would refuse it, or
// empty. A backup is made only once the file it wrote passes.
QString Check(const QString &file, DbAdo &db, const QString &work);

// Proves a backup just written from db (still in the snapshot it was written from) whole, read
// from file (its bytes from the first, read to the end): why its restore would refuse it, or
// empty. Its values were judged before it was written (the check Write and WriteImage make,
// the judgement the restore makes), so the proof is of its structure, with no copy made:
//   - of a text: the gzip stream inflated whole, its framing, each block's header and row
//     widths as the restore reads them, the row counts and CRC-32s of its own record and its
//     last line; only the values of a column the check before it cannot vouch for (one the
//     engine may hold in a form the restore refuses: a date keeping fractions or a zone, a
//     text of a database not in UTF-8, a local column of no type) are read one by one;
//   - of a local file's pages: the stream inflated whole, measured against the size its
//     header gives, its record of size and CRC-32 equal to what was inflated, and a
//     PRAGMA quick_check of the pages of the snapshot (the very pages written) beside it.
//   - the check of the pages is the one written holds when its writer started it (Written::pages).
QString Prove(QIODevice &file, DbAdo &db, const Written *written = nullptr);
} // namespace BackupFile
