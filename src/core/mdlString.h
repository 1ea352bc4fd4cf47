#pragma once
// String functions shared by every part of the program: the GBK code page (code page 936,
// the system's ANSI code page) through iconv, pinyin initials, the reversible scrambling of
// stored passwords, code increment and weighing-scale bar codes.

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

class DbAdo;
class FlexGrid;
class SqlName;

// ---- GBK code page --------------------------------------------------------------------

// The GBK bytes of a text; a character that GBK cannot represent becomes "?".
QByteArray GbkBytes(const QString &text);
// GBK bytes read back as text. A byte sequence that is not GBK reads as "?" and sets
// *ok false.
QString FromGbk(const QByteArray &bytes, bool *ok = nullptr);

// ---- pinyin initials ------------------------------------------------------------------

// One character per input character: the pinyin initial of a GB2312 level-1 hanzi (found
// by its GBK code, so level-2 hanzi and everything above give "Z"), Latin letters
// unchanged, every other character "*".
QString GetPinyinCode(const QString &text);

// The main window's progress bar, as BuildPinyinCodes drives it.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void SetProgressOn(const QString &caption) = 0;
    virtual void SetProgressValue(int percent) = 0;
    virtual void SetProgressOff() = 0;
};

// Regenerates the short name ("SName") of every data row of a list grid (columns keyed
// "ID", "Name" and optionally "SName") in strTable on db, and in the grid's "SName" cells.
// Rows whose ID cell holds no whole number are skipped. Ends with "拼音码生成成功！", or,
// when some rows could not be written (each logged), with a warning that says how many and
// names them (code and name, else ID) each with its reason; a row that was not written
// keeps its old grid cell. A table without an SName column is told before anything runs.
void BuildPinyinCodes(FlexGrid &grid, const SqlName &strTable, DbAdo &db, ProgressSink *progress = nullptr);

// ---- password scrambling ----------------------------------------------------------------

// Scrambles a text: two characters of A-Z0-9a-z per GBK byte, each byte mixed with a fresh
// random value 0..5, so the same text scrambles differently each time. "" gives "".
QString EncryptString(const QString &strText);
// The same with the random values drawn from draw (each call one value 0..5).
QString EncryptString(const QString &strText, const std::function<int()> &draw);
// Restores a scrambled text. Nothing when the text is not a scrambled text (a character
// outside the alphabet, a pair above 255, bytes that are not GBK): such a stored password
// never matches anything typed, not even an empty one. "" gives "".
std::optional<QString> DecryptString(const QString &strText);
// Whether a stored (scrambled) password restores to the typed one; both compared without
// leading and trailing blanks, exact and case-sensitive. A stored text that cannot be
// restored matches nothing.
bool PasswordMatches(const QString &strStored, const QString &strTyped);

// ---- codes ----------------------------------------------------------------------------

// The next code of a numbered series: the first run of digits plus one, its width kept
// (zeros on the left; more digits when needed), counted as text so any length works; what
// stands before and after the run is kept. "SP0009" -> "SP0010", "A99" -> "A100",
// "B12X" -> "B13X". A code without digits (or an empty one) gives "1".
QString GetNextCode(const QString &strCode);

// ---- weighing-scale bar codes -----------------------------------------------------------

// The pattern used while the business option "StrBarCodeMode" is empty.
inline constexpr const char *DefaultBarCodeMode = "FFWWWWWNNNNNC";

// Splits a scale's bar code by the pattern strMode (the business option "StrBarCodeMode",
// passed by reference: when empty it becomes the default pattern for the rest of the run).
// One pattern letter per position: "W" goods code, "N" quantity digits, "E" amount digits
// (both in hundredths), anything else ignored. Unknown parts give "" and 0.
void ParseScaleBarCode(const QString &strBarCode, QString &strMode, QString &strCode, double &dQty,
                       double &dMoney);
