#pragma once
// The Basic runtime's arithmetic, text and date rules, which are part of the system's
// results. Every other place (the SQLite functions of the dialect layer, the PostgreSQL
// functions, the business classes) calls these; nothing re-implements them.

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace Vb
{
// The text form of dates everywhere: "yyyy-MM-dd HH:mm:ss" (never the locale's, never "T").
inline constexpr const char *DateTimeFormat = "yyyy-MM-dd HH:mm:ss";
inline constexpr const char *DateFormat = "yyyy-MM-dd";
// Shown and stored for an empty date.
inline constexpr const char *EmptyDate = "1899-12-30 00:00:00";

// Leading number of a text: "12.5kg" -> 12.5, " 1 2" -> 12, "&H1F" -> 31, "abc" -> 0.
double Val(const QString &text);
// Numbers and texts to whole numbers, rounding half to even; throws nothing: a text that is
// not a number gives 0 and *ok false.
int CInt(const QVariant &v, bool *ok = nullptr);
qint64 CLng(const QVariant &v, bool *ok = nullptr);
double CDbl(const QVariant &v, bool *ok = nullptr);
bool CBool(const QVariant &v);
// Round to digits decimals, half to even as Basic's Round does, decided on the decimal
// text of the value (so 2.675 is 2.675, not 2.67499999...).
double Round(double value, int digits = 0);
double Int(double value);   // floor
double Fix(double value);   // toward zero
bool IsNumeric(const QVariant &v);

// Number to text with at most 15 significant digits and no exponent ("0.1", "12", "-3.5").
QString NumToText(double value);
// Any value to text as Basic's CStr does: numbers by NumToText, dates as DateTimeFormat,
// null as "".
QString CStr(const QVariant &v);

// Basic's Format for numbers, dates and texts with the common patterns:
// "0", "0.00", "#,##0.00", "#.##", "0%", "yyyy-mm-dd", "yyyy-mm-dd hh:nn:ss", "yyyymmdd",
// "yymmddhhnnss", "hh:nn", "mm", "dd", "General Number", "Fixed", "Standard", "Percent",
// "Short Date", "Long Time", "@" and the like.
QString Format(const QVariant &v, const QString &pattern = QString());

// Dates.
QDateTime CDate(const QVariant &v, bool *ok = nullptr);  // texts in the usual forms
bool IsDate(const QVariant &v);
QString DateText(const QDateTime &dt);  // DateTimeFormat
// A date serial number read from a file (a workbook's number, an imported value; day 0 is
// dayZero) as a date-time cut to the whole second, as a time written in text is cut:
// 10:11:12.6 is 10:11:12, and 23:59:59.9 stays on its day. Invalid, *ok false, outside
// the years 100 to 9999.
QDateTime FileSerialDate(double serial, bool *ok = nullptr, QDate dayZero = QDate(1899, 12, 30));
// DateTimeFormat's 19 characters of a day of a four-digit year and a time, written digit by
// digit: formatting by the pattern reads the pattern again for every value, which costs more
// than reading the row the date came from.
void DateDigits(char16_t (&out)[19], QDate d, QTime t);
// Interval letters: "yyyy" year, "q" quarter, "m" month, "y" day of year, "d" day, "w"
// weekday, "ww" week, "h" hour, "n" minute, "s" second. DateDiff counts boundaries crossed:
// minutes by clock minutes, days by midnights, months by month changes.
qint64 DateDiff(const QString &interval, const QDateTime &d1, const QDateTime &d2);
QDateTime DateAdd(const QString &interval, double number, const QDateTime &dt);
int DatePart(const QString &interval, const QDateTime &dt);
int Weekday(const QDateTime &dt, int firstDayOfWeek = 1);  // 1 = Sunday .. 7 = Saturday

// Texts (positions 1-based, as in Basic).
QString Left(const QString &s, int n);
QString Right(const QString &s, int n);
QString Mid(const QString &s, int start, int length = -1);
int InStr(const QString &s, const QString &find, int start = 1, bool ignoreCase = false);
int Len(const QString &s);
QString Trim(const QString &s);   // spaces only, as Basic does
QString LTrim(const QString &s);
QString RTrim(const QString &s);
QString Replace(const QString &s, const QString &find, const QString &with);
}
