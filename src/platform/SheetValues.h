#pragma once
// What a workbook cell holds for a text a window shows: a number as a number (a rate as its
// fraction with a percent format, grouped digits with a grouped format, the decimals shown
// kept in the format), a date as a date, and anything else, codes with leading zeros or
// with more digits than a sheet shows without an exponent included, as the text itself.

#include <QString>
#include <QVariant>

namespace SheetValues
{
// The number a text holds: at most 15 digits before the point (a spreadsheet keeps no more),
// optional decimals, optionally grouped by thousands ("1,234.5"); with exponent also a
// number with an exponent ("1e-05"). False for anything else, a code like "0012" included.
bool ReadNumber(const QString &text, double *value, bool exponent);
// A date "yyyy-MM-dd" or a date and time "yyyy-MM-dd HH:mm:ss"; invalid for anything else.
QVariant ReadDate(const QString &text);
// A whole number of more digits than a spreadsheet shows without an exponent: a code (a bar
// code, a bill or card number), never a number.
bool IsLongCode(const QString &text);
// The number format that shows value as text shows it: "0.00" for "32.50", "#,##0" for
// "1,234"; empty when the text shows a plain whole number.
QString ShownFormat(const QString &text, double value);
// The value a sheet holds for a shown text and, in *format, its number format ("0.00%" for
// "100.00%", "@" for a text, empty for a date or a plain whole number).
QVariant ValueOfText(const QString &text, QString *format);
}  // namespace SheetValues
