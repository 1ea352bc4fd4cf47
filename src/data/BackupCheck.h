#pragma once
// How a restore knows what a backup file is and checks it whole, line by line and value by
// value, before anything it holds replaces the rows of a database.
//
// A file is one of the known formats by its structure, never by what it lacks:
//   - this version's backup: its first line is "-- spadesk data backup 1" (an editor's UTF-8
//     byte-order mark before it is passed over); another number is a format this version
//     cannot read. Between its blocks of rows only blank lines stand, it ends with
//     "-- end of backup" and nothing but blank lines follows that line;
//   - a plain dump of the server backups of earlier versions (as pg_restore also makes of a
//     custom-format one): it starts with "-- PostgreSQL database dump" and ends with
//     "-- PostgreSQL database dump complete"; no block of rows follows that line;
//   - a custom-format dump ("PGDMP") and a local database file ("SQLite format 3").
// Any of the text formats and a local database file may come gzip-compressed; the stream
// must be whole to its end.
// Work is bounded whatever a file holds: at most kMaxBlankLines blank lines stand together
// outside the blocks of this version's backup, at most kMaxLinesOutside lines between two
// blocks of a dump, at most kMaxBlocks blocks in a file.
//
// A backup of this version says what it holds (Contents): its first block, of the table
// "spadesk_backup_blocks" ("block", "name"), lists the blocks that follow in order; its last
// block, of "spadesk_backup_check" ("record", "name", "rows", "crc32"), gives for each of them
// ("block") its table, its row count and the CRC-32 of its rows (each row's line with one line
// feed), then ("whole") the number of blocks, the rows of all and the CRC-32 of every line
// that is not blank from the second line to the last block's header. Both are blocks of
// tables no account set has: a reader that does not know them passes their rows over. A file
// that starts with the list must hold every block it lists, in order, with its rows as
// counted; the first that does not is named. The list names each table once: a table listed
// twice is refused, named (its rows would go in twice). That it lists every table of its set
// is the loader's to check (BackupFile::Load), which knows the set. Backups without the list (earlier versions)
// are read as before.
// Everything else is refused, naming what is wrong and on which line.
//
// Every value is checked as the server checks it for its column's type: a whole number in
// the range of its integer type, a finite number, a real date and time of whole seconds of the
// years 1 to 9999 (all a date column of the program keeps), a binary value written as "\x" and pairs of hex
// digits, a truth value; every text valid UTF-8 and storable exactly (ImportLimits'
// UnstorableText, the rule of imports and of every save). This is the judgement every writer
// of the program makes and the check before a backup (ColumnValueRefusal, StoredValue.h). A
// refusal names the table, the row (by its ID where it has one) and the column.

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>
#include <QVariant>

#include "StoredValue.h"

#include <memory>

namespace BackupCheck
{
enum class Format { Ours, PlainDump, CustomDump, Sqlite, Unknown };

// A backup opened for reading: its stream, unpacked when the file is gzip-compressed, and
// what it is.
struct Source {
    std::unique_ptr<QIODevice> in; // null when the file cannot be read
    Format format = Format::Unknown;
    bool packed = false;           // gzip-compressed
    QString error;                 // the user's words when in is null or the format unknown
};
Source Open(const QString &path);
// A gzip stream read from device (which outlives the source), unpacked as it is read; one
// that is not packed is refused as a file this version did not write whole.
Source OpenPacked(QIODevice &device);

// Whether the gzip stream of a packed source was read whole to its end (false: cut short or
// damaged); true for a file that is not packed.
bool ReadWhole(QIODevice &in);
// Whether what was read of a packed source so far came from whole members: the member being
// unpacked is read to its end and checked (the source is spent). True for a file not packed.
bool WholeSoFar(QIODevice &in);

// The structure of a text backup (Ours or PlainDump), fed a line at a time (without its line
// end). Each call gives the error text, or empty.
class TextStructure
{
  public:
    explicit TextStructure(Format format) : m_format(format) {}
    enum class Line { Skip, Header, Row, BlockEnd };
    // What the line is; *error set when it may not stand where it does.
    Line Next(const QByteArray &line, qint64 lineNo, QString *error);
    // After the last line: whether the file ended as its format ends.
    QString Finish() const;
    // A block's header was not one of rows after all (a statement of a dump starting "COPY").
    void NotAHeader() { m_inData = false; }

  private:
    Line next(const QByteArray &line, qint64 lineNo, QString *error);
    Format m_format;
    bool m_first = true;
    bool m_inData = false;
    bool m_ended = false;
    qint64 m_outside = 0; // lines together outside a block (blank ones in this version's backup)
    qint64 m_blocks = 0;
};

constexpr qint64 kMaxBlankLines = 1000;
constexpr qint64 kMaxLinesOutside = 1000000;
constexpr qint64 kMaxBlocks = 100000;

// The tables of the two blocks of records (lower case, as a header names them).
inline const char kBlocksTable[] = "spadesk_backup_blocks";
inline const char kCheckTable[] = "spadesk_backup_check";

// "备份文件不完整，不能恢复！": a file cut short, or without all that it says it holds.
QString Incomplete();

// The check of what a backup says it holds against what it holds, fed every line of the text
// as TextStructure took it (a Header's table given). Each call gives the error text, or empty.
class Contents
{
  public:
    QString Next(TextStructure::Line kind, const QByteArray &line, qint64 lineNo, const QString &table);
    // After the last line: whether every block listed and the closing record were read.
    QString Finish() const;
    // Whether the file lists its blocks, and the tables it lists (each once: a table listed
    // twice is refused as the list is read).
    bool Lists() const { return m_checked; }
    const QStringList &Listed() const { return m_listed; }

  private:
    enum class In { None, Blocks, Check, Table };
    struct Block {
        QString name;
        qint64 rows = 0;
        quint32 crc = 0;
        qint64 bytes = 0; // of its rows' lines, each with its line feed
    };
    QString header(const QString &table, qint64 lineNo);
    QString record(const QList<QByteArray> &values, qint64 lineNo);
    bool m_checked = false;  // the file lists its blocks
    bool m_started = false;  // a block was seen
    bool m_closed = false;   // the closing record was read whole
    In m_in = In::None;
    QStringList m_listed;
    QSet<QString> m_listedKeys; // the listed tables in lower case
    QList<Block> m_read;
    qsizetype m_compared = 0; // blocks the closing record has given so far
    bool m_wholeRead = false;
    quint32 m_whole = 0;
    qint64 m_rows = 0;
};

// The kind of value a column takes, from its type as the engine names it.
using Kind = StoredKind;
Kind KindOfColumn(const QString &type, bool server);

// The checks below are the program's one judgement of a value against its column
// (ColumnValueRefusal, StoredValue.h), which every writer makes too.
// Checks one value of a block of rows (its bytes, escapes undone) for a column of kind;
// *value is what is loaded (a local file is given a binary value's bytes). Empty text when it
// is right, else what is wrong with it.
QString CheckField(Kind kind, const QByteArray &bytes, bool server, QVariant *value);
// The same for a value read from a local database file (already typed). badText: a text
// whose bytes were no valid UTF-8.
QString CheckValue(Kind kind, const QVariant &in, bool badText, bool server, QVariant *value);

// "备份文件中表【t】中 ID 为 k 的行的【c】列：" (by the row's key, where it has one and the
// value is not the key's), else "备份文件中表【t】第 r 行的【c】列：": where a refused value stands.
QString ValuePlace(const QString &table, qint64 row, const QString &column, const QString &key = QString(),
                   const QString &keyValue = QString());

// The text of UTF-8 bytes exactly (a leading byte-order mark kept), or false when they are
// no valid UTF-8.
bool Utf8Text(const QByteArray &bytes, QString *text);
} // namespace BackupCheck
