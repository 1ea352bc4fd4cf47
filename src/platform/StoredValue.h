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

// Empty when value can be stored exactly; otherwise why not, in the user's words.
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
