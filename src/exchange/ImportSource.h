#pragma once
// The readers behind the import window: comma-separated text read field by field (quoted
// fields may hold commas, doubled quotes and line breaks), and the decoding of a text file's
// bytes (UTF-8 with or without its byte-order mark, UTF-16 by its mark, GBK or Latin-1).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The most an import reads at once: the file's bytes, and the cells of its rows (the text,
// its rows and the preview grid each hold it again). Beyond them a file is refused in words
// before it is read, rather than the program ending for want of memory.
inline constexpr qint64 kMaxImportFileBytes = 128LL * 1024 * 1024;
inline constexpr qint64 kMaxImportCells = 10'000'000;
// Empty when a file of that many bytes and cells (0: not known yet) may be imported;
// otherwise why not.
QString ImportSizeRefusal(qint64 bytes, qint64 cells);

// The text of a file's bytes: a UTF-8 or UTF-16 byte-order mark decides, else UTF-8 when the
// bytes are valid UTF-8, else GBK (GB18030) when the file's first line of other than ASCII
// letters holds Chinese characters in it, else Latin-1. The whole file is read in one
// encoding: a file mixing them gives the empty text, with *error naming the first line that
// does not fit.
QString DecodeImportText(const QByteArray &bytes, QString *error = nullptr);

// The records of comma-separated text. A field in double quotes keeps its commas and line
// breaks, and "" inside it is one quote; records end at CR LF, LF or CR outside quotes.
// Records whose every field is empty are left out (blank lines).
QList<QStringList> ParseCsvText(const QString &text);

// Database sources: an Access database file (read through mdbtools) or an SQLite file (the
// program's exchange file), told apart by the file's first bytes.
bool IsDatabaseSource(const QString &path);
// The ordinary tables of a database source, in the file's order (system and linked tables
// are left out); false with *error when the file cannot be opened.
bool ListSourceTables(const QString &path, QStringList &tables, QString *error);
// One table: its field names and its rows as texts (null gives the empty text).
bool ReadSourceTable(const QString &path, const QString &table, QStringList &header, QList<QStringList> &rows,
                     QString *error);
