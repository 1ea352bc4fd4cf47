#pragma once
// Field-type classes and the text-to-flag rule that typed row copies and the record forms
// share.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

// The class of an ADO data type: 1 number (2, 3, 4, 5, 6, 14, 16 to 21, 131), 2 date and
// time (7, 133 to 135), 3 boolean (11), 0 everything else (texts, blobs).
int GetFieldKind(int adoType);
// False for an empty text; otherwise the text as a truth value ("True", "False" in any
// letter case, or a number: non-zero is true); false when it is neither.
bool StrToBool(const QString &text);

// The value a number column of the ADO type stores for a text typed into a form or read from
// a file being imported, by the one rule of typed numbers (TakeNumberInput): nothing, with
// *message naming caption, when the text is no finite number inside the column's range
// (whole-number columns: their type's range, rounded as CLng rounds). An empty text is null.
std::optional<QVariant> NumberFieldValue(const QString &text, int adoType, const QString &caption, QString *message);

// A date and time as a file from outside gives it (a cell of a workbook or a text file, a value
// of another database): read as CDate reads it, a number as a date serial cut to the whole
// second, as a clock shows a time (a serial of 23:59:59.9 stays on its day), which is all a
// date column keeps. A text's fraction of a second is kept as written (10:11:12.123 is not
// 10:11:12), for the write to refuse it rather than store another time. Invalid (*ok false)
// when it is no date.
QDateTime FileDateTime(const QVariant &v, bool *ok = nullptr);

// The value a date column stores for a text read from a file being imported: the date as
// FileDateTime reads it, checked by the one rule of stored values (StoredValueRefusal); an
// empty text is null. Nothing, with *message naming caption and the text, when the text is no
// date or a date the column cannot keep: such a cell is never stored empty.
std::optional<QVariant> DateFieldValue(const QString &text, const QString &caption, QString *message);
