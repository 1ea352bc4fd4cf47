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
// The same for a number given to a whole-number field of the ADO type (adSmallInt,
// adInteger): a number outside the field's range, which the server refuses (a local file's
// columns keep the server's ranges, DbAdoRanges.cpp). Empty for anything else.
QString StoredIntegerRefusal(const QVariant &value, int adoType);

// The text of UTF-8 bytes, a leading byte-order mark kept as U+FEFF.
QString Utf8Exact(const char *bytes, qsizetype size);

// A date and time text as the connection reads the date columns ("2025-03-04 05:06:07",
// "2025/3/4", "2025-03-04T05:06:07.5", a time alone): false unless it is a real date and time.
bool ParseStoredDateTime(const QByteArray &text, QDate *date, QTime *time);
