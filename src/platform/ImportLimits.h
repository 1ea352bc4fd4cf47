#pragma once
// Files from outside (workbooks, comma-separated text, exchange files, templates): the limits
// they are read within and the one rule for the texts they carry.
//
// A file is measured while it is read, and refused in words once it passes a limit, before
// the memory it takes grows past a small multiple of the file: its bytes, the cells of its
// rows and, for a workbook, its table of shared strings and the size of each unpacked part.
//
// A text read from a file is stored exactly or refused, naming where it stands: a NUL
// character (no database column keeps it) or half of a UTF-16 surrogate pair (it has no
// character to store) is never dropped or turned into "?".

#include <QString>
#include <QStringView>

// The most an import reads at once: the file's bytes, and the cells of its rows (the text,
// its rows and the preview grid each hold them again).
inline constexpr qint64 kMaxImportFileBytes = 128LL * 1024 * 1024;
inline constexpr qint64 kMaxImportCells = 2'000'000;
// A workbook part unpacked (a sheet, the shared strings) is read as it streams, but no part
// may unpack to more than this: a few megabytes of zip can claim gigabytes.
inline constexpr qint64 kMaxUnpackedPartBytes = 256LL * 1024 * 1024;
// The characters of a workbook's shared strings together, kept while its sheets are read.
inline constexpr qint64 kMaxSharedStringChars = 32LL * 1024 * 1024;

// A size in megabytes as the user reads it: rounded up to a tenth, so that a file over a
// limit never reads as the limit ("128.1 MB", "129 MB").
QString MegabytesText(qint64 bytes);

// Empty when a file of that many bytes and cells (0: not known yet) may be imported;
// otherwise why not, with the file's real size or count and the limit.
QString ImportSizeRefusal(qint64 bytes, qint64 cells);

// The refusal of a file with more cells (or shared strings, what) than limit.
QString TooManyCellsRefusal(qint64 limit, const QString &what = QStringLiteral("个单元格"));

// Empty when text can be stored exactly; otherwise why not ("含有空字符（NUL）", "含有不成对的
// UTF-16 代理字符 U+D800").
QString UnstorableText(QStringView text);

// "第3行第2列": a place in a text file (rows and columns from 1).
QString TextPlace(qint64 row, qint64 col);
