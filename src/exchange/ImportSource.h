#pragma once
// The readers behind the import window: comma-separated text read field by field (quoted
// fields may hold commas, doubled quotes and line breaks), and the decoding of a text file's
// bytes (UTF-8 with or without its byte-order mark, UTF-16 by its mark, GBK or Latin-1).

#include "ImportLimits.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The text of a file's bytes: a UTF-8 or UTF-16 byte-order mark decides (the mark is taken
// off; a U+FEFF after it is the first cell's own), else UTF-8 when the bytes are valid UTF-8,
// else GBK (GB18030) when the file's first line of other than ASCII letters holds Chinese
// characters in it, else Latin-1. The whole file is read in one encoding: a file mixing them
// gives the empty text, with *error naming the first line that does not fit. So does UTF-16
// without a mark (its encoding cannot be told for sure) and a file that does not decode.
QString DecodeImportText(const QByteArray &bytes, QString *error = nullptr);

// Why the bytes of a text file cannot be imported before they are decoded, or empty: more
// cells than an import reads at once (counted without building a row), or, for
// comma-separated text (csv), a quote opened and never closed. A file read whole as one
// field would swallow every row after the quote without a word.
QString ImportTextShapeRefusal(const QByteArray &bytes, bool csv);

// The records of comma-separated text. A field in double quotes keeps its commas and line
// breaks, and "" inside it is one quote; records end at CR LF, LF or CR outside quotes.
// Records whose every field is empty are left out (blank lines). Nothing, with *error, when a
// quote is not closed, a cell holds a text that cannot be stored (naming its line and
// column) or the text holds more cells than an import reads.
QList<QStringList> ParseCsvText(const QString &text, QString *error = nullptr);
// The same for the bytes of a CSV file, read in the encoding DecodeImportText would read
// them in (or refused as it would refuse them), one cell at a time: the text of the whole
// file is never made beside its rows. A cell that does not decode is refused naming it.
QList<QStringList> ParseCsvBytes(const QByteArray &bytes, QString *error = nullptr);

// Database sources: an Access database file (read through mdbtools) or an SQLite file (the
// program's exchange file), told apart by the file's first bytes.
bool IsDatabaseSource(const QString &path);
// The ordinary tables of a database source, in the file's order (system and linked tables
// are left out); false with *error when the file cannot be opened.
bool ListSourceTables(const QString &path, QStringList &tables, QString *error);
// One table: its field names and its rows as texts (null gives the empty text).
bool ReadSourceTable(const QString &path, const QString &table, QStringList &header, QList<QStringList> &rows,
                     QString *error);
