#pragma once
// The one translation of database failures into the user's words. The engines' own texts
// (English server messages, SQL, constraint names) never reach a message box: the caller
// logs the raw text and shows what UserDbMessage returns. MsgBox passes every text through
// ScrubDbText as a last guard, so a raw text that slipped into a message is replaced too.
//
// Codes are those DbAdo::LastErrorCode reports: the SQLSTATE on the server, the SQLite
// extended result code after "sqlite:" on a local file, "NUL" for a text refused before it was
// sent.

#include <QString>
#include <QVariant>
#include <functional>

class DbAdo;
class QSqlError;

// The user's words for a failure: raw is the engine's text, code its code (see above).
// A text the program wrote itself (no code, not an engine's wording) comes back unchanged.
QString UserDbMessage(const QString &raw, const QString &code = QString());
// The same for the last failure of a connection, or of a Qt query.
QString UserDbMessage(const DbAdo &db);
QString UserDbMessage(const QSqlError &error);

// A failure of where the data goes, not of the data: the disk is full (or the server's
// resources are spent), the file or its folder cannot be written, no rights to write, the
// connection broke, the file was replaced. A message about such a failure names it, never the
// values that were being written.
bool IsDbPlaceFailure(const QString &raw, const QString &code = QString());

// A serialization failure, a deadlock or a lock the engine gave up waiting for: the same
// transaction run again may well succeed.
bool IsDbConflict(const QString &code);

// The message of a text DbAdo refuses before it reaches SQL because it holds a NUL
// character (code "NUL"); other values it cannot store exactly have code "EXACT" and a
// message of their own (StoredValue.h).
extern const QString kDbNulTextMessage;

// A text as the server reads a whole number: ASCII blanks (space, tab, line breaks, form feed)
// around it, a sign, ASCII digits only; no point, no exponent, no other blank. Whole with
// *value set, Past64Bits for digits past a 64-bit number, or NotWhole.
enum class WholeText { Whole, Past64Bits, NotWhole };
WholeText ReadWholeNumberText(QStringView text, qint64 *value);
// Why a text is no whole number, naming the first character that is not a digit, the
// invisible ones by name and code ("【12　】不是整数：其中的全角空格（U+3000）不是数字"), or saying it has
// no digit.
QString NotWholeNumberText(const QString &text);

// What is wrong with a value for a whole-number column of the range lo to hi, or empty when it
// is a whole number in it (a null too): "【1.5】不是整数", "整数【3000000000】超出范围（-2147483648 到
// 2147483647）". A text is one when ReadWholeNumberText reads it as one.
QString WholeNumberRefusal(const QVariant &value, qint64 lo, qint64 hi);
// Where a value stands: "表【t】中 ID 为 7 的行，字段【c】" (the row left out when keyName is empty or
// key null).
QString DbFieldPlace(const QString &table, const QString &keyName, const QVariant &key, const QString &column);
// Where such a value stands and what is wrong with it: "表【t】中 ID 为 7 的行，字段【c】：【1.5】不是
// 整数" (the row left out when keyName is empty or key null).
QString DbRangePlace(const QString &table, const QString &keyName, const QVariant &key, const QString &column,
                     const QVariant &value, qint64 lo, qint64 hi);
// The refusal of such a value written: DbRangePlace and "，本次操作没有保存！" (a local file's
// failure says it so, as the engine's text: DbAdoRanges.cpp).
QString DbRangeRefusal(const QString &table, const QString &keyName, const QVariant &key, const QString &column,
                       const QVariant &value, qint64 lo, qint64 hi);

// The value the server names refusing it for a whole-number column ("invalid input syntax for
// type integer: "1e3"", "value "3000000000" is out of range for type integer"); false when raw
// is no such refusal.
bool ServerRefusedWholeNumber(const QString &raw, QString *value);

// Remembers an engine's raw text with its code (DbAdo does this on every failure), so that
// ScrubDbText can recognise it in a composed message.
void NoteDbFailure(const QString &raw, const QString &code);
// The text with every remembered raw engine text in it replaced by the user's words.
QString ScrubDbText(const QString &text);

// Runs body inside one transaction on db and commits it. A serialization failure or
// deadlock undoes the attempt and runs body once more; a second one is told in plain
// words. Inside a caller's transaction body simply joins it (the outermost runner retries).
// False with *error in the user's words when nothing was written.
bool RunDbTransaction(DbAdo &db, const std::function<bool(QString *error)> &body, QString *error = nullptr);
