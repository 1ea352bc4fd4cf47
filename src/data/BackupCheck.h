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
// Everything else is refused, naming what is wrong and on which line.
//
// Every value is checked as the server checks it for its column's type: a whole number in
// the range of its integer type, a finite number, a real date and time of whole seconds (all
// a date column of the program keeps), a binary value written as "\x" and pairs of hex
// digits, a truth value; every text valid UTF-8 and storable exactly (ImportLimits'
// UnstorableText, the rule of imports and of every save). A refusal names the table, the row
// and the column.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QVariant>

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

// Whether the gzip stream of a packed source was read whole to its end (false: cut short or
// damaged); true for a file that is not packed.
bool ReadWhole(QIODevice &in);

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
    Format m_format;
    bool m_first = true;
    bool m_inData = false;
    bool m_ended = false;
};

// The kind of value a column takes, from its type as the engine names it.
enum class Kind { Any, Text, Int16, Int32, Int64, Number, Decimal, Date, Bool, Blob };
Kind KindOfColumn(const QString &type, bool server);

// Checks one value of a block of rows (its bytes, escapes undone) for a column of kind;
// *value is what is loaded (a local file is given a binary value's bytes). Empty text when it
// is right, else what is wrong with it.
QString CheckField(Kind kind, const QByteArray &bytes, bool server, QVariant *value);
// The same for a value read from a local database file (already typed). badText: a text
// whose bytes were no valid UTF-8.
QString CheckValue(Kind kind, const QVariant &in, bool badText, bool server, QVariant *value);

// "备份文件中表【t】第 r 行的【c】列（文件第 l 行）…": where a refused value stands.
QString ValuePlace(const QString &table, qint64 row, const QString &column, qint64 line = 0);

// The text of UTF-8 bytes exactly (a leading byte-order mark kept), or false when they are
// no valid UTF-8.
bool Utf8Text(const QByteArray &bytes, QString *text);
} // namespace BackupCheck
