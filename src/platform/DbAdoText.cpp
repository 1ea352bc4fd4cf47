// The connection's texts: date and time texts read, values as they are bound, a script cut
// into statements, and the single source table of a query.

#include "DbAdoPrivate.h"

#include <QDateTime>

// Inside DbAdoText, so that these names (Tok among them) stay apart from other files' when
// the folder is compiled in batches.
namespace DbAdoText
{
namespace
{
// Reads between minN and maxN digits into out, starting at i, and leaves i on the first character
// not taken. i moves even when the result is false, so callers give up instead of trying another
// form from there. A digit beyond maxN is left standing and makes the caller's next check fail.
bool readDigits(const char *t, int len, int &i, int minN, int maxN, int &out)
{
    int n = 0;
    out = 0;
    while (i < len && n < maxN && t[i] >= '0' && t[i] <= '9') {
        out = out * 10 + (t[i] - '0');
        ++i;
        ++n;
    }
    return n >= minN;
}

// Takes hour and minute, then optional seconds, then an optional fraction after a point or comma.
// "9:05:07.5" gives 9, 5, 7 and 500 ms. What follows the time is not looked at here;
// ParseDateParts refuses leftovers by comparing i with len.
bool readTime(const char *t, int len, int &i, QTime *time)
{
    int h, mi, s = 0, ms = 0;
    if (!readDigits(t, len, i, 1, 2, h) || i >= len || t[i] != ':')
        return false;
    ++i;
    if (!readDigits(t, len, i, 2, 2, mi))
        return false;
    if (i < len && t[i] == ':') {
        ++i;
        if (!readDigits(t, len, i, 2, 2, s))
            return false;
        if (i < len && (t[i] == '.' || t[i] == ',')) {
            ++i;
            int digits = 0;
            while (i < len && t[i] >= '0' && t[i] <= '9') {
                // Digits after the third are passed over, so a finer fraction is cut, not rounded:
                // ".1239" gives 123.
                if (digits < 3)
                    ms = ms * 10 + (t[i] - '0');
                ++digits;
                ++i;
            }
            if (digits == 0)
                return false;
            // A short fraction is scaled up to milliseconds: ".5" leaves ms at 5 after one digit,
            // and two more rounds make it 500.
            for (; digits < 3; ++digits)
                ms *= 10;
        }
    }
    *time = QTime(h, mi, s, ms);
    // The digit counts alone would let 24:00 or 10:75 through; QTime refuses them here.
    return time->isValid();
}

// TokName is a name in double quotes or brackets. It is kept apart from TokWord so that a table or
// column quoted as "where" is not taken for the keyword.
enum TokKind { TokWord, TokName, TokString, TokPunct };
struct Tok
{
    TokKind kind;
    QString text;   // as written; names without their quotes
    QString lower;  // text in lower case, for keywords
};

// The top-level tokens of an SQL text (what lies inside parentheses is left out).
QList<Tok> topLevelTokens(const QString &sql)
{
    QList<Tok> out;
    int depth = 0;
    const int n = int(sql.size());
    int i = 0;
    // Drops the token while inside parentheses, so the scan below can treat quotes and comments
    // the same way at every depth.
    auto add = [&](TokKind k, const QString &t) {
        if (depth == 0)
            out.append(Tok{k, t, t.toLower()});
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int e = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = e < 0 ? n : e + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            QString text;
            ++i;
            while (i < n) {
                if (sql[i] == close) {
                    // A doubled quote stands for one quote inside the text: 'O''Neil' becomes
                    // O'Neil. Brackets have no such doubling, so the first ] closes the name.
                    if (close != QLatin1Char(']') && i + 1 < n && sql[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    break;
                }
                text += sql[i++];
            }
            // Steps over the closing quote. For an unclosed text i becomes n + 1, which still ends
            // the loop.
            ++i;
            add(c == QLatin1Char('\'') ? TokString : TokName, text);
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('.')
                   || c == QLatin1Char('#')) {
            // The point counts as part of a word, so a qualified name such as dbo.Item stays one
            // token, which plainIdentifier then refuses.
            const int s = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')
                             || sql[i] == QLatin1Char('.') || sql[i] == QLatin1Char('#')))
                ++i;
            add(TokWord, sql.mid(s, i - s));
        } else {
            if (c == QLatin1Char('(')) {
                // Added before depth is raised, while the depth is still 0. This leaves a mark
                // where a subquery stood, so that "from (select ...)" is not read as having a
                // table name after from. A closing parenthesis leaves no token, and depth is held
                // at 0 when there is one too many.
                add(TokPunct, QString(c));  // only the outermost one is kept
                ++depth;
            }
            else if (c == QLatin1Char(')'))
                depth = qMax(0, depth - 1);
            else
                add(TokPunct, QString(c));
            ++i;
        }
    }
    return out;
}

// True for 1 to 63 letters, digits or underscores not starting with a digit. Letters of any script
// pass; points, blanks, $ and # do not.
bool plainIdentifier(const QString &s)
{
    if (s.isEmpty() || s.size() > 63 || s[0].isDigit())
        return false;
    for (const QChar c : s) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}
}
}

// Accepts a date, a date with a time after a blank or T, or a time alone; blanks at both ends are
// ignored. The results are written only on success, so a caller's variables keep their values when
// the text is refused.
bool DbAdoText::ParseDateParts(const char *t, int len, QDate *dateOut, QTime *timeOut)
{
    if (!t)
        return false;
    while (len > 0 && t[len - 1] == ' ')
        --len;
    int i = 0;
    while (i < len && t[i] == ' ')
        ++i;
    // What the text lacks keeps these values: a time alone gets the date 1899-12-30, a date alone
    // gets midnight.
    QDate date(1899, 12, 30);
    QTime time(0, 0);
    // The fifth character decides the form: '-' or '/' means a date with a four-digit year.
    // "12:30:00" has '3' there and is read as a time.
    if (i + 4 < len && (t[i + 4] == '-' || t[i + 4] == '/')) {
        int y, m, d;
        if (!readDigits(t, len, i, 4, 4, y))
            return false;
        // The first separator is remembered because the second has to be the same: 2024-01/02 is
        // refused.
        const char sep = t[i++];
        if (!readDigits(t, len, i, 1, 2, m) || i >= len || t[i] != sep)
            return false;
        ++i;
        if (!readDigits(t, len, i, 1, 2, d))
            return false;
        date = QDate(y, m, d);
        if (!date.isValid())
            return false;
        // Trailing blanks are already cut off, so a blank found here must be followed by a time.
        if (i < len) {
            if (t[i] != ' ' && t[i] != 'T')
                return false;
            ++i;
            if (!readTime(t, len, i, &time))
                return false;
        }
    } else if (!readTime(t, len, i, &time)) {
        return false;
    }
    // Refuses a text with anything left over, such as a zone mark after the seconds.
    if (i != len)
        return false;
    *dateOut = date;
    *timeOut = time;
    return true;
}

// Gives a date text as one number, the day number times the milliseconds of a day plus the time of
// day. Texts of exactly 19 characters take the quick way; other forms go through ParseDateParts
// and RawValue::DateKey. Both ways have to give the same number for the same moment, so a change
// to one must be matched in the other.
bool DbAdoText::ParseDateKey(const char *t, int len, qint64 *key)
{
    // The form every date is written in, read digit by digit: going through QDate and QTime
    // costs more than reading the row it came from.
    const auto digit = [t](int at) { return unsigned(t[at] - '0'); };
    if (t && len == 19 && (t[4] == '-' || t[4] == '/') && t[7] == t[4] && (t[10] == ' ' || t[10] == 'T') && t[13] == ':'
        && t[16] == ':') {
        bool digits = true;
        // digit() is unsigned, so a character below '0' wraps to a huge number and the one
        // comparison catches both ends of the range.
        for (int at : {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18})
            digits = digits && digit(at) <= 9;
        if (digits) {
            const int y = int(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
            const int m = int(digit(5) * 10 + digit(6)), d = int(digit(8) * 10 + digit(9));
            const int h = int(digit(11) * 10 + digit(12)), mi = int(digit(14) * 10 + digit(15));
            const int sec = int(digit(17) * 10 + digit(18));
            static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
            // A text of the right form with an impossible date or time is refused at once, since
            // QDate and QTime would refuse it too. The month is tested before kDays is indexed
            // with m - 1.
            if (y < 1 || m < 1 || m > 12 || d < 1 || d > kDays[m - 1] + (m == 2 && leap ? 1 : 0) || h > 23 || mi > 59
                || sec > 59)
                return false;
            // The day number of the proleptic Gregorian calendar, as QDate counts it.
            const int a = (14 - m) / 12;
            // The year is counted from March, so that a leap day falls at its end; January and
            // February belong to the year before (a is 1). For 2000-01-01: yy = 6799, mm = 10, and
            // the day number comes to 2451545.
            const qint64 yy = qint64(y) + 4800 - a;
            const qint64 mm = m + 12 * a - 3;
            const qint64 day = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
            *key = day * Recordset::RawValue::kMsPerDay + (qint64(h) * 3600 + mi * 60 + sec) * 1000;
            return true;
        }
    }
    QDate date;
    QTime time;
    if (!ParseDateParts(t, len, &date, &time))
        return false;
    *key = Recordset::RawValue::DateKey(date, time);
    return true;
}

QDateTime DbAdoText::ParseDateTime(const char *t, int len)
{
    QDate date;
    QTime time;
    // A refused text gives an invalid QDateTime, which callers have to test for.
    return ParseDateParts(t, len, &date, &time) ? QDateTime(date, time) : QDateTime();
}

QDateTime DbAdoText::ParseDateTime(const QString &text)
{
    // Checked before the conversion, so that each character becomes exactly one byte and nothing
    // is replaced on the way.
    for (const QChar c : text) {
        if (c.unicode() > 127)
            return {};
    }
    const QByteArray b = text.toLatin1();
    return ParseDateTime(b.constData(), int(b.size()));
}

// Brings a value into the form it is bound in. Dates and times become fixed texts, and invalid
// ones become a null QVariant. Types without a case pass through unchanged.
QVariant DbAdoText::BindValue(const QVariant &v, bool server)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        // On the server a quoted '1' or '0' fits boolean and number columns alike, as
        // True and False do in the local-file dialect.
        return server ? QVariant(v.toBool() ? QStringLiteral("1") : QStringLiteral("0")) : v;
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // The result has 19 characters, the form ParseDateKey reads the quick way. Fractions of a
        // second are dropped.
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))) : QVariant();
    }
    case QMetaType::QDate: {
        const QDate dt = v.toDate();
        // A date alone is given midnight, so it has the same form as a date with a time and the
        // two sort together as text.
        return dt.isValid() ? QVariant(dt.toString(QStringLiteral("yyyy-MM-dd 00:00:00"))) : QVariant();
    }
    case QMetaType::QTime: {
        const QTime tm = v.toTime();
        return tm.isValid() ? QVariant(tm.toString(QStringLiteral("HH:mm:ss"))) : QVariant();
    }
    case QMetaType::Double:
        // A minus zero is zero: a local file keeps no sign of it, so the server keeps none
        // either, and a set reads the same on both engines and after a restore.
        return !v.isNull() && v.toDouble() == 0.0 ? QVariant(0.0) : v;
    default: return v;
    }
}

// Cuts at each semicolon that stands outside quotes, comments and dollar-quoted texts. The pieces
// come back trimmed and without their semicolon, and those with nothing but blanks and comments
// are left out: "a; -- x", a line break, then "; b" gives "a" and "b". A comment in front of a
// statement stays in its piece.
QStringList DbAdoText::SplitStatements(const QString &sql)
{
    QStringList out;
    const int n = int(sql.size());
    int start = 0;
    int i = 0;
    bool content = false;  // the piece holds more than blanks and comments
    auto identChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    auto flush = [&](int end) {
        if (content)
            out.append(sql.mid(start, end - start).trimmed());
        start = end + 1;
        content = false;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // An E counts only when it stands alone before the quote; in a longer word ending in E
            // it is part of that word, and backslashes are then plain characters.
            content = true;
            // E'...' strings take backslash escapes.
            const bool backslash = c == QLatin1Char('\'') && i > 0 && (sql[i - 1] == QLatin1Char('E') || sql[i - 1] == QLatin1Char('e'))
                && (i < 2 || !identChar(sql[i - 2]));
            ++i;
            while (i < n) {
                if (backslash && sql[i] == QLatin1Char('\\')) {
                    // Skips the escaped character too, so that \' does not close the string.
                    i += 2;
                    continue;
                }
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            int depth = 1;
            i += 2;
            while (i < n && depth > 0) {
                if (sql[i] == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')) {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            }
        } else if (c == QLatin1Char('$') && (i == 0 || !identChar(sql[i - 1]))) {
            // $tag$ ... $tag$
            content = true;
            // The branch is entered only when the $ does not continue an identifier, so the one in
            // a$b opens nothing.
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_')))
                ++j;
            // The tag may be empty, as in $$, but may not begin with a digit, which leaves
            // parameters such as $1 as ordinary text.
            if (j < n && sql[j] == QLatin1Char('$') && !(j > i + 1 && sql[i + 1].isDigit())) {
                // The tag is taken with both its $ signs, and only the same text closes it, so
                // semicolons, quotes and other tags inside are passed over. Without a closing tag
                // the rest of the script belongs to this statement.
                const QString tag = sql.mid(i, j - i + 1);
                const int close = int(sql.indexOf(tag, j + 1));
                i = close < 0 ? n : close + int(tag.size());
            } else {
                i = j;
            }
        } else if (c == QLatin1Char(';')) {
            flush(i);
            ++i;
        } else {
            if (!c.isSpace())
                content = true;
            ++i;
        }
    }
    // The last statement needs no semicolon.
    flush(n);
    return out;
}

// Gives the table's name as written, without quotes, when the query is a plain select from one
// table, and an empty string in every other case. What stands in parentheses does not count:
// "select a, (select max(x) from u) from t" gives t.
QString DbAdoText::SourceTableOf(const QString &sql)
{
    const QList<Tok> t = topLevelTokens(sql);
    if (t.isEmpty() || t[0].kind != TokWord || t[0].lower != QLatin1String("select"))
        return {};
    int from = -1;
    // Runs to the end even after from is found, because a join, group or union behind the table
    // rules the query out as well.
    for (int i = 1; i < t.size(); ++i) {
        if (t[i].kind != TokWord)
            continue;
        const QString &w = t[i].lower;
        if (w == QLatin1String("distinct") || w == QLatin1String("union") || w == QLatin1String("group")
            || w == QLatin1String("join") || w == QLatin1String("having") || w == QLatin1String("intersect")
            || w == QLatin1String("except") || w == QLatin1String("into"))
            return {};
        if (w == QLatin1String("from") && from < 0)
            from = i;
    }
    if (from < 0 || from + 1 >= t.size())
        return {};
    const Tok &table = t[from + 1];
    if ((table.kind != TokWord && table.kind != TokName) || !plainIdentifier(table.text))
        return {};
    const QString name = table.text;
    int k = from + 2;
    auto isWord = [&](int i, const char *w) { return i < t.size() && t[i].kind == TokWord && t[i].lower == QLatin1String(w); };
    // True at the end of the text or at a clause that adds no further table. A semicolon counts
    // only as the last token, so a second statement behind it is refused.
    auto endsHere = [&](int i) {
        return i >= t.size() || isWord(i, "where") || isWord(i, "order") || isWord(i, "limit")
            || isWord(i, "offset") || (t[i].kind == TokPunct && t[i].text == QLatin1String(";") && i + 1 == t.size());
    };
    // Tested before an alias is looked for, or the word where in "from t where" would be taken as
    // the alias. With "from a, b" the comma is neither an end nor an alias, so the result is
    // empty.
    if (!endsHere(k)) {
        if (isWord(k, "as"))
            ++k;
        if (k < t.size() && (t[k].kind == TokWord || t[k].kind == TokName))
            ++k;
        if (!endsHere(k))
            return {};
    }
    return name;
}
