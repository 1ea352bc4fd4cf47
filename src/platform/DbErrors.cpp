/*
 * Turns the texts and codes of database failures into messages for the user, tests values for
 * whole-number columns, and runs a body of work in a transaction. A failure is first tried against
 * special codes and against server texts that name the refused value; otherwise its code, or its
 * wording when there is no code, is sorted into a Kind that picks the message. NoteDbFailure keeps
 * recent raw texts in a list under a mutex, and ScrubDbText replaces them inside longer texts, so
 * a text has to be noted before it can be scrubbed. RunDbTransaction relies on both for the error
 * it hands back.
 */
#include "DbErrors.h"

#include "DbAdo.h"
#include "ServerValueGuard.h"

#include <QMutex>
#include <QRegularExpression>
#include <QSqlError>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

const QString kDbNulTextMessage =
    QStringLiteral("输入的文字中含有不可见的空字符（NUL），不能保存。请删除该字符（或重新输入）后再试！");

namespace
{
// Keeps a message readable: bytes are only named as binary data, and a text longer than 40
// characters is cut there and given an ellipsis.
QString shownValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return QStringLiteral("二进制数据");
    const QString text = value.toString();
    return text.size() > 40 ? text.left(40) + QStringLiteral("…") : text;
}

QString outOfRange(const QVariant &value, qint64 lo, qint64 hi)
{
    return QStringLiteral("整数【%1】超出范围（%2 到 %3）").arg(shownValue(value)).arg(lo).arg(hi);
}

// What a failure means to the user; Words holds a message for each. Own marks the program's own
// text, which is shown as it is, and Other is a failure that neither code nor wording explains.
enum class Kind { Own, Login, NoDatabase, Conflict, Duplicate, Reference, Missing, TooLong, BadValue, Connection, Rights, FileAccess, Moved, Full, Damaged, Other };

// Sorts by code alone. An empty code counts as the program's own text, so callers without a code
// use KindOfText instead.
Kind KindOfCode(const QString &code)
{
    if (code.isEmpty())
        return Kind::Own;
    if (code == QLatin1String("NUL"))
        return Kind::BadValue;
    if (code.startsWith(QLatin1String("sqlite:"))) {  // the primary result code is the low byte
        const int n = code.mid(7).toInt();
        // Three extended codes are looked at whole because their low byte would hide them: 2067
        // and 1555 both reduce to 19, and 1032 reduces to 8, which would be reported as a file
        // that cannot be written.
        switch (n == 2067 || n == 1555 || n == 1032 ? n : n & 0xff) {
        case 2067:
        case 1555: return Kind::Duplicate;
        case 1032: return Kind::Moved;  // the file was replaced under the connection
        case 5:
        case 6: return Kind::Conflict;
        case 3:
        case 23: return Kind::Rights;
        case 8:
        case 14: return Kind::FileAccess;
        case 13: return Kind::Full;
        case 11:
        case 26: return Kind::Damaged;
        case 10: return Kind::Connection;
        case 19:
            // n still holds the full code here: 787 and 1299 both have the low byte 19 and are
            // told apart only now.
            return n == 787 ? Kind::Reference : n == 1299 ? Kind::Missing : Kind::BadValue;
        case 18: return Kind::TooLong;
        case 20: return Kind::BadValue;
        default: return Kind::Other;
        }
    }
    // SQLite codes have all returned by now, so this only finds the server's conflict codes.
    if (IsDbConflict(code))
        return Kind::Conflict;
    if (code == QLatin1String("23505"))
        return Kind::Duplicate;
    if (code == QLatin1String("23503"))
        return Kind::Reference;
    if (code == QLatin1String("23502"))
        return Kind::Missing;
    if (code == QLatin1String("22001") || code == QLatin1String("22003"))
        return Kind::TooLong;
    // The prefix takes what is left of these two classes, so the exact codes above have to be
    // tested first; otherwise 23505 would be a bad value instead of a duplicate.
    if (code.startsWith(QLatin1String("22")) || code.startsWith(QLatin1String("23")))
        return Kind::BadValue;
    if (code.startsWith(QLatin1String("28")))
        return Kind::Login;
    if (code == QLatin1String("3D000"))
        return Kind::NoDatabase;
    if (code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")))
        return Kind::Connection;
    if (code == QLatin1String("42501") || code == QLatin1String("25006"))
        return Kind::Rights;
    if (code.startsWith(QLatin1String("53")))
        return Kind::Full;
    if (code.startsWith(QLatin1String("XX")))
        return Kind::Damaged;
    return Kind::Other;
}

// An engine's wording without its code (a text handed on as a string).
Kind KindOfText(const QString &raw)
{
    // The tests run in order and the first hit wins, so the narrower wording has to come before
    // the wider.
    const QString t = raw.toLower();
    auto has = [&](const char *s) { return t.contains(QLatin1String(s)); };
    if (has("deadlock") || has("could not serialize") || has("database is locked") || has("database table is locked") ||
        has("lock timeout") || has("could not obtain lock"))
        return Kind::Conflict;
    if (has("duplicate key") || has("unique constraint"))
        return Kind::Duplicate;
    if (has("foreign key"))
        return Kind::Reference;
    if (has("not null constraint") || has("null value in column"))
        return Kind::Missing;
    if (has("value too long") || has("out of range") || has("string or blob too big"))
        return Kind::TooLong;
    // Stands before the connection test because a refused login can be reported in a text that
    // also says "connection to server"; the user then has to hear about the password, not the
    // network.
    if (has("password authentication failed") || has("no password supplied") || has("no pg_hba.conf entry") ||
        (has("role \"") && has("does not exist")))
        return Kind::Login;
    if (has("database \"") && has("does not exist"))
        return Kind::NoDatabase;
    if (has("server closed the connection") || has("could not connect") || has("connection to server") ||
        has("no connection") || has("terminating connection"))
        return Kind::Connection;
    // "readonly database" is the file's own state and is tested apart from "read-only" below,
    // which counts as a missing right.
    if (has("unable to open database file") || has("readonly database"))
        return Kind::FileAccess;
    if (has("permission denied") || has("read-only") || has("must be owner"))
        return Kind::Rights;
    if (has("disk is full") || has("no space left"))
        return Kind::Full;
    if (has("malformed") || has("not a database"))
        return Kind::Damaged;
    if (has("0x00") || has("invalid byte sequence") || has("invalid input syntax"))
        return Kind::BadValue;
    // A text of the program's own is written in Chinese; an engine's is not.
    for (const QChar c : raw)
        if (c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff)
            return Kind::Own;
    // An empty text counts as the program's own, so it stays empty instead of becoming the general
    // failure message.
    return raw.trimmed().isEmpty() ? Kind::Own : Kind::Other;
}

// Gives the message for a kind. raw is shown only for Own; for BadValue it is merely searched,
// together with code, to tell a NUL character from other malformed input.
QString Words(Kind kind, const QString &raw, const QString &code)
{
    switch (kind) {
    case Kind::Own: return raw;
    case Kind::Login: return QStringLiteral("数据库服务器拒绝登录：用户名或密码不正确，或没有登录的权限！");
    case Kind::NoDatabase: return QStringLiteral("数据库服务器上没有这个数据库（帐套）！");
    case Kind::Conflict:
        return QStringLiteral("其他收银台或工作站正在同时修改同一数据，本次操作没有保存，请稍后再试！");
    case Kind::Duplicate:
        return QStringLiteral("要保存的编号已被其他记录使用，本次操作没有保存，请刷新后再试！");
    case Kind::Reference:
        return QStringLiteral("相关的资料已被删除或仍在使用中，本次操作没有保存，请刷新后再试！");
    case Kind::Missing: return QStringLiteral("有必须填写的内容为空，本次操作没有保存！");
    case Kind::TooLong: return QStringLiteral("输入的内容过长或数值超出范围，本次操作没有保存！");
    case Kind::BadValue:
        return code == QLatin1String("NUL") || raw.contains(QLatin1String("0x00")) ? kDbNulTextMessage
                                                                                 : QStringLiteral("输入的内容格式不正确，本次操作没有保存！");
    case Kind::Connection:
        return QStringLiteral("与数据库的连接已中断，本次操作没有保存，请检查网络或数据库服务器后再试！");
    case Kind::Rights: return QStringLiteral("没有写入数据库的权限，本次操作没有保存！");
    case Kind::FileAccess:
        return QStringLiteral("数据库文件或它所在的文件夹不能写入（只读、没有权限或已被移走），本次操作没有保存！");
    case Kind::Moved: return QStringLiteral("数据库文件已被替换（例如被恢复），本次操作没有保存，请重新打开帐套！");
    case Kind::Full: return QStringLiteral("数据库所在的磁盘已满或服务器资源不足，本次操作没有保存！");
    case Kind::Damaged: return QStringLiteral("数据库文件已损坏，请从备份恢复！");
    case Kind::Other: break;
    }
    return QStringLiteral("数据库操作失败，本次操作没有保存（详细原因已记入错误日志）！");
}

struct Noted
{
    QString raw;
    QString code;
};

// Guards g_noted, which NoteDbFailure changes and ScrubDbText copies.
QMutex g_notedLock;
QList<Noted> g_noted;  // the newest last
// When the list is longer, the oldest entries go, and their texts are no longer replaced by
// ScrubDbText.
constexpr int kNotedMax = 32;
}  // namespace

namespace
{
bool asciiBlank(char32_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The text without the blanks the server passes over around a number, and its sign (true
// for a minus) taken off.
QStringView numberBody(QStringView text, bool *negative)
{
    // Only ASCII blanks are cut. A full-width or no-break space stays in the body, so the number
    // is refused and NotWholeNumberText can name that character.
    qsizetype i = 0, end = text.size();
    while (i < end && asciiBlank(text[i].unicode()))
        ++i;
    while (end > i && asciiBlank(text[end - 1].unicode()))
        --end;
    *negative = false;
    // One sign at most is taken, and nothing is cut after it: "- 5" leaves " 5", which is not a
    // number.
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        *negative = text[i++] == QLatin1Char('-');
    return text.sliced(i, end - i);
}

// A character as a message names it: the blanks a user cannot see by name, with its code when
// it is not plain ASCII.
QString namedCharacter(char32_t c)
{
    const QString code = QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    switch (c) {
    case 0x20: return QStringLiteral("空格");
    case 0x09: return QStringLiteral("制表符");
    case 0x0A:
    case 0x0D: return QStringLiteral("换行符");
    case 0x3000: return QStringLiteral("全角空格（%1）").arg(code);
    case 0xA0: return QStringLiteral("不换行空格（%1）").arg(code);
    default: break;
    }
    const QString shown = QString::fromUcs4(&c, 1);
    // Two UTF-16 units mean a character beyond the basic plane. It counts as visible, since
    // isPrint on half of the pair would say nothing about the whole.
    const bool visible = shown.size() == 2 || (shown.at(0).isPrint() && !shown.at(0).isSpace());
    if (!visible)
        return QStringLiteral("不可见字符（%1）").arg(code);
    return c < 0x80 ? QStringLiteral("“%1”").arg(shown) : QStringLiteral("“%1”（%2）").arg(shown, code);
}
}  // namespace

// Reads the digits left by numberBody into 64 bits. value is written only for Whole. A text with
// no digits, with a point or with an exponent is NotWhole, even if its value would be a whole
// number, as in "1.0".
WholeText ReadWholeNumberText(QStringView text, qint64 *value)
{
    bool negative = false;
    const QStringView body = numberBody(text, &negative);
    if (body.isEmpty())
        return WholeText::NotWhole;
    // The negative side reaches one further: 9223372036854775808 is allowed with a minus and is
    // too large without one.
    const quint64 limit = quint64(std::numeric_limits<qint64>::max()) + (negative ? 1 : 0);
    quint64 v = 0;
    bool past = false;
    for (const QChar ch : body) {
        const char16_t c = ch.unicode();
        if (c < '0' || c > '9')
            return WholeText::NotWhole;
        const quint64 d = c - '0';
        // The test is made before multiplying, so v never overflows. Once past is set the loop
        // still goes on, because a later letter makes the text NotWhole rather than a number too
        // large.
        if (past || v > (limit - d) / 10)
            past = true;
        else
            v = v * 10 + d;
    }
    if (past)
        return WholeText::Past64Bits;
    *value = negative ? qint64(0 - v) : qint64(v);
    return WholeText::Whole;
}

// Says why a text is no whole number by naming the first character that does not belong: for "12O"
// it names the letter O.
QString NotWholeNumberText(const QString &text)
{
    const QString head = QStringLiteral("【%1】不是整数").arg(shownValue(text));
    // The first character that is neither a digit nor a blank or sign where they may stand.
    bool negative = false;
    const QStringView body = numberBody(text, &negative);
    for (qsizetype i = 0; i < body.size(); ++i) {
        char32_t c = body[i].unicode();
        if (c >= '0' && c <= '9')
            continue;
        // Joins a surrogate pair, so that the message shows the whole character with its real code
        // and not one half of it.
        if (QChar::isHighSurrogate(c) && i + 1 < body.size() && body[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(body[i], body[i + 1]);
        return head + QStringLiteral("：其中的%1不是数字").arg(namedCharacter(c));
    }
    // Reached when only blanks or a sign were there.
    return head + QStringLiteral("：没有数字");
}

// Returns the reason why value does not fit between lo and hi, or an empty string when it does.
// Null and invalid values are accepted here; whether a column may be empty is not this function's
// question.
QString WholeNumberRefusal(const QVariant &value, qint64 lo, qint64 hi)
{
    if (!value.isValid() || value.isNull())
        return {};
    qint64 v = 0;
    bool whole = false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        v = value.toLongLong();
        whole = true;
        break;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Tested before toLongLong, which would turn such a number into a negative one that could
        // pass the range test.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return outOfRange(value, lo, hi);
        v = value.toLongLong();
        whole = true;
        break;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (std::isfinite(d) && d == std::trunc(d)) {
            // This bound lies just below the end of the 64-bit range, so the conversion to qint64
            // is always defined. A fraction, an infinity or a NaN never gets here and is reported
            // as not whole.
            if (std::fabs(d) >= 9.2e18)
                return outOfRange(value, lo, hi);
            v = qint64(d);
            whole = true;
        }
        break;
    }
    case QMetaType::QString: {
        const QString *t = static_cast<const QString *>(value.constData());
        switch (ReadWholeNumberText(*t, &v)) {
        case WholeText::Whole: break;
        case WholeText::Past64Bits: return outOfRange(value, lo, hi);
        case WholeText::NotWhole: return NotWholeNumberText(*t);
        }
        whole = true;
        break;
    }
    default: break;
    }
    // Also catches the types without a case above, such as dates and byte arrays.
    if (!whole)
        return QStringLiteral("【%1】不是整数").arg(shownValue(value));
    if (v < lo || v > hi)
        return outOfRange(v, lo, hi);
    return {};
}

QString DbFieldPlace(const QString &table, const QString &keyName, const QVariant &key, const QString &column)
{
    // The part about the row is left out when there is no key to name it by.
    const QString row = keyName.isEmpty() || !key.isValid() || key.isNull()
                            ? QString()
                            : QStringLiteral("中 %1 为 %2 的行").arg(keyName, shownValue(key));
    return QStringLiteral("表【%1】%2，字段【%3】").arg(table, row, column);
}

// Names the place first and then the reason, without saying what became of the operation;
// DbRangeRefusal adds that nothing was saved.
QString DbRangePlace(const QString &table, const QString &keyName, const QVariant &key, const QString &column,
                     const QVariant &value, qint64 lo, qint64 hi)
{
    QString why = WholeNumberRefusal(value, lo, hi);
    if (why.isEmpty())  // as the engine gave it: the number itself out of range
        why = outOfRange(value, lo, hi);
    return DbFieldPlace(table, keyName, key, column) + QStringLiteral("：") + why;
}

QString DbRangeRefusal(const QString &table, const QString &keyName, const QVariant &key, const QString &column,
                       const QVariant &value, qint64 lo, qint64 hi)
{
    return DbRangePlace(table, keyName, key, column, value, lo, hi) + QStringLiteral("，本次操作没有保存！");
}

// Compiled once, on the first call, and shared by ServerRefusedWholeNumber and
// serverWholeNumberWords. The capture runs to the last quote of the line, so a value that holds
// quotes itself is taken whole.
static const QRegularExpression &serverSyntax()
{
    static const QRegularExpression syntax(QStringLiteral("invalid input syntax for type (?:integer|smallint|bigint): \"(.*)\""));
    return syntax;
}

static const QRegularExpression &serverRange()
{
    static const QRegularExpression range(QStringLiteral("value \"(.*)\" is out of range for type (integer|smallint|bigint)"));
    return range;
}

// Extracts the refused value from the server's text. When the result is false, value is left as it
// was.
bool ServerRefusedWholeNumber(const QString &raw, QString *value)
{
    for (const QRegularExpression *e : {&serverSyntax(), &serverRange()})
        if (const QRegularExpressionMatch m = e->match(raw); m.hasMatch()) {
            *value = m.captured(1);
            return true;
        }
    return false;
}

// The server's refusal of a value for a whole-number column names the value (never the
// column): the user's words for it, or empty when raw is no such refusal.
static QString serverWholeNumberWords(const QString &raw)
{
    const QRegularExpression &syntax = serverSyntax();
    const QRegularExpression &range = serverRange();
    if (const QRegularExpressionMatch m = syntax.match(raw); m.hasMatch())
        return NotWholeNumberText(m.captured(1)) + QStringLiteral("，本次操作没有保存！");
    // The server names only the type, so the limits are derived from it: "70000" refused for
    // smallint is reported with the range -32768 to 32767.
    if (const QRegularExpressionMatch m = range.match(raw); m.hasMatch()) {
        const QString type = m.captured(2);
        const qint64 lo = type == QLatin1String("smallint") ? std::numeric_limits<qint16>::min()
                          : type == QLatin1String("integer") ? std::numeric_limits<qint32>::min()
                                                             : std::numeric_limits<qint64>::min();
        const qint64 hi = type == QLatin1String("smallint") ? std::numeric_limits<qint16>::max()
                          : type == QLatin1String("integer") ? std::numeric_limits<qint32>::max()
                                                             : std::numeric_limits<qint64>::max();
        return outOfRange(m.captured(1), lo, hi) + QStringLiteral("，本次操作没有保存！");
    }
    return {};
}

// Goes from the most exact words to the most general: codes with a fixed answer, the guard's text,
// a refused whole number, then the message of the failure's kind. With an empty code each of the
// text tests is tried, since only the wording is left to go by.
QString UserDbMessage(const QString &raw, const QString &code)
{
    if (code == QLatin1String("NUL"))
        return kDbNulTextMessage;
    if (code == QLatin1String("EXACT"))  // the program's own words, naming the value
        return raw;
    // The server's guard of what a backup keeps names the table, the row, the column and the value.
    if (code == QLatin1String(ServerValueGuard::kRefusedCode) || code.isEmpty())
        if (const QString words = ServerValueGuard::ServerGuardWords(raw); !words.isEmpty())
            return words;
    if (code == QLatin1String("22P02") || code == QLatin1String("22003") || code.isEmpty())
        if (const QString words = serverWholeNumberWords(raw); !words.isEmpty())
            return words;
    // The wording decides only without a code, because a code does not change with the server's
    // language.
    const Kind kind = code.isEmpty() ? KindOfText(raw) : KindOfCode(code);
    // The program's own texts (a closed connection, an undone transaction) pass unchanged.
    if (kind == Kind::Other && !code.isEmpty() && KindOfText(raw) == Kind::Own)
        return raw;
    return Words(kind, raw, code);
}

// True when the failure lies with the disk, the file, the rights or the connection, not with the
// data being saved.
bool IsDbPlaceFailure(const QString &raw, const QString &code)
{
    Kind kind = code.isEmpty() ? KindOfText(raw) : KindOfCode(code);
    // A code that explains nothing gets a second chance through its wording.
    if (kind == Kind::Other)
        kind = KindOfText(raw);
    return kind == Kind::Full || kind == Kind::FileAccess || kind == Kind::Rights || kind == Kind::Connection ||
           kind == Kind::Moved;
}

QString UserDbMessage(const DbAdo &db) { return UserDbMessage(db.LastError(), db.LastErrorCode()); }

QString UserDbMessage(const QSqlError &error)
{
    const QString db = error.databaseText().trimmed();
    // The database's own text is preferred, because error.text() may add the driver's words to it.
    // They serve only when the database gave none.
    return UserDbMessage(db.isEmpty() ? error.text().trimmed() : db, error.nativeErrorCode());
}

// True for failures that may go away when the same work is tried again. RunDbTransaction repeats
// its body on the strength of this answer, so a code added here is also retried.
bool IsDbConflict(const QString &code)
{
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
        return true;
    if (!code.startsWith(QLatin1String("sqlite:")))
        return false;
    // Only the low byte counts, so extended codes are covered too: 517 & 0xff is 5.
    const int n = code.mid(7).toInt();
    return (n & 0xff) == 5 || (n & 0xff) == 6;
}

void NoteDbFailure(const QString &raw, const QString &code)
{
    const QString t = raw.trimmed();
    // A very short text could turn up by chance inside ordinary words and be replaced there.
    // Without a code there is nothing more to tell from than the text itself.
    if (t.size() < 6 || code.isEmpty())
        return;
    QMutexLocker lock(&g_notedLock);
    // A text noted again moves to the end with its new code, so it appears once and is the last to
    // be dropped.
    for (int i = 0; i < g_noted.size(); ++i)
        if (g_noted[i].raw == t) {
            g_noted.removeAt(i);
            break;
        }
    g_noted.append({t, code});
    while (g_noted.size() > kNotedMax)
        g_noted.removeFirst();
}

// Replaces each noted engine text found inside text with the user's words for it and leaves the
// rest alone.
QString ScrubDbText(const QString &text)
{
    QList<Noted> noted;
    {
        // The list is copied and the lock released at once, so sorting and building messages hold
        // up no thread that is noting a failure.
        QMutexLocker lock(&g_notedLock);
        noted = g_noted;
    }
    QString out = text;
    // The longest first, so that a text holding a shorter one is replaced whole.
    std::sort(noted.begin(), noted.end(), [](const Noted &a, const Noted &b) { return a.raw.size() > b.raw.size(); });
    for (const Noted &n : noted)
        if (out.contains(n.raw))
            out.replace(n.raw, UserDbMessage(n.raw, n.code));
    return out;
}

// Runs body in a transaction and commits when it returns true. After a conflict the whole body
// runs a second time, so it has to begin afresh and must not count on what the first run left in
// its variables.
bool RunDbTransaction(DbAdo &db, const std::function<bool(QString *error)> &body, QString *error)
{
    QString why;
    // Inside a transaction already open, body simply joins it. There is no commit and no second
    // try here, because the earlier work belongs to the outer transaction, whose owner has to
    // decide. The error is passed on as body wrote it.
    if (db.TransDepth() > 0) {
        const bool ok = body(&why);
        if (error)
            *error = why;
        return ok;
    }
    for (int attempt = 0;; ++attempt) {
        why.clear();
        bool ok = false;
        QString code;
        {
            // The block ends tx before a second attempt begins, so the next round starts its own
            // transaction.
            DbTransaction tx(db);
            if (!tx.IsActive()) {
                code = db.LastErrorCode();
                why = UserDbMessage(db);
            } else {
                ok = body(&why);
                // A failed commit counts as a failure of the whole, although body succeeded.
                if (ok && !tx.Commit()) {
                    ok = false;
                    why = UserDbMessage(db);
                }
                // Read while tx still exists, before anything its destructor does on the
                // connection could replace the error.
                code = db.LastErrorCode();
            }
        }
        if (ok) {
            if (error)
                error->clear();
            return true;
        }
        if (IsDbConflict(code)) {
            // One repeat only; a second conflict is reported to the user.
            if (attempt == 0)
                continue;
            // Replaces whatever body wrote with the message about another workstation changing the
            // same data.
            why = UserDbMessage(QString(), code);
        }
        // body may have put the engine's text into its own message, so the noted texts are
        // replaced before the user sees it. A body that gave no reason gets a general one.
        if (error)
            *error = why.isEmpty() ? QStringLiteral("保存失败！") : ScrubDbText(why);
        return false;
    }
}
