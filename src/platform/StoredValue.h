#pragma once
// The one rule for what a save writes: a value is stored exactly as given or refused with the
// reason, never altered on its way. A text must be characters a UTF-8 column keeps (no NUL,
// no half of a UTF-16 surrogate pair: UnstorableText); a date and time must be whole seconds,
// which is all a date column of the program keeps (the server's are timestamp(0)).
//
// And the other way round: a text read back keeps every character it was stored with, a
// leading byte-order mark (U+FEFF) included, which QString::fromUtf8 would drop.

#include <QString>
#include <QVariant>

// The first and last year a date column keeps: what a backup writes of a date and its restore
// reads back is four digits of year, of the Common Era.
constexpr int kFirstStoredYear = 1;
constexpr int kLastStoredYear = 9999;

// Empty when value can be stored exactly, whatever its column; otherwise why not, in the
// user's words. A date and time is refused past the years a date column keeps.
QString StoredValueRefusal(const QVariant &value);
// The range of a whole-number field of the ADO type (adSmallInt, adInteger, adBigInt), the
// server's (a local file's columns keep them, DbAdoRanges.cpp; WholeNumberRefusal checks a
// value against it); false for any other type.
bool StoredIntegerRange(int adoType, qint64 *lo, qint64 *hi);
// The same for a local file's column by its declared type (INTEGER, INT, SMALLINT, BIGINT and
// their other names): false for a column that holds other than whole numbers.
bool DeclaredIntegerRange(const QString &declared, qint64 *lo, qint64 *hi);

// The text of UTF-8 bytes, a leading byte-order mark kept as U+FEFF.
QString Utf8Exact(const char *bytes, qsizetype size);

// A date and time text as the connection reads the date columns ("2025-03-04 05:06:07",
// "2025/3/4", "2025-03-04T05:06:07.5", a time alone): false unless it is a real date and time.
bool ParseStoredDateTime(const QByteArray &text, QDate *date, QTime *time);

// A value shown in a refusal: a long text cut to its first 40 characters.
QString ShownStoredText(const QString &text);

// The kind of value a column takes, from its type as the engine names it (a local file's by
// the affinity rules of its declared type; a column without a type keeps whatever it is given).
enum class StoredKind { Any, Text, Int16, Int32, Int64, Number, Decimal, Date, Bool, Blob };
StoredKind StoredKindOfColumn(const QString &type, bool server);

// The one judgement of a value against its column, made alike by every writer of the program
// (its statements' values, recordsets, bulk inserts), by the check a backup makes before it is
// written and by the restore reading it back: empty when the column keeps the value exactly,
// else what is wrong with it (the value named, not the column). *loaded (when given) is what a
// restore loads (a local file is given a binary value's bytes).
//   - a text: no NUL, no half of a surrogate pair (UnstorableText);
//   - a whole number in the range of its integer type; a finite number;
//   - a date: a real date and time of whole seconds within the years kept, given as one or as
//     the text a date column holds ("2025-03-04 05:06:07", "2025/3/4", a time alone); a number,
//     an empty text or a blob is no date;
//   - a binary value in a binary column only, or in a column of text as valid UTF-8.
QString ColumnValueRefusal(StoredKind kind, const QVariant &value, bool server, QVariant *loaded = nullptr);
// The same for a value given as the bytes of a backup's text (escapes undone): badUtf8 when
// they are no valid UTF-8.
QString ColumnTextRefusal(StoredKind kind, const QByteArray &bytes, bool server, QVariant *loaded = nullptr);

// The text of UTF-8 bytes exactly (a leading byte-order mark kept), or false when they are
// no valid UTF-8.
bool Utf8TextExact(const QByteArray &bytes, QString *text);
