// A text written to a whole-number column of a local file is read as the server reads it.
// The engine makes a text that looks like a number ('1e3', '12.0', ' 12 ') the number before
// the row's triggers see it, so they cannot tell '1e3' from 1000, which the server refuses.
// A statement that writes such a text as a literal or a bound value is read here before it
// runs: the columns of an insert's rows (VALUES) and of an update's fields (SET) that take a
// plain value are matched with the whole-number columns of the table, and a text that looks
// like a number but is no whole number to the server is refused, naming the table, the row
// (where its key is a plain value of the statement), the field and the value. Every other
// text the engine leaves a text, and the triggers refuse it; a text holding a whole number
// ('+12', ' 12 ') is one on both engines.
//
// Only a statement holding such a text, as a literal or a value, is read at all.
//
// On the server the same reading finds a value the server would keep otherwise than the program
// judges it: a text of a date past the year 9999 (which no backup's restore takes back), one
// the server rounds or cuts (a fraction of a second, a zone) or reads as a date where the
// judgement sees none ('20261225', a byte-order mark before it), 'inf' or 'NaN' written to a
// number column, and bytes written to a text column (stored as their \x text). Each is refused
// as every writer refuses it (ColumnValueRefusal).

#include "DbAdoPrivate.h"
#include "DbErrors.h"
#include "StoredValue.h"

#include <QSqlQuery>
#include <QVarLengthArray>

#include <functional>

namespace DbAdoRangeText
{
bool blank(QChar c) { return c == QLatin1Char(' ') || (c >= QLatin1Char('\t') && c <= QLatin1Char('\r')); }

// A text the engine reads as a number: blanks around, a sign, digits with a point, an exponent.
bool numberLike(QStringView text)
{
    qsizetype i = 0, end = text.size();
    while (i < end && blank(text[i]))
        ++i;
    while (end > i && blank(text[end - 1]))
        --end;
    const auto digits = [&] {
        const qsizetype from = i;
        while (i < end && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
            ++i;
        return i - from;
    };
    if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    qsizetype mantissa = digits();
    if (i < end && text[i] == QLatin1Char('.')) {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < end && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        if (i < end && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == end;
}

// Such a text that the server reads as no whole number (or one past 64 bits).
bool suspect(QStringView text)
{
    qint64 v = 0;
    return numberLike(text) && ReadWholeNumberText(text, &v) != WholeText::Whole;
}

struct Token
{
    enum Kind { Word, Ident, Str, Number, Param, Op, Blob };
    Kind kind = Op;
    QString text;   // a word, a name unquoted, a literal's value, an operator
    int param = 0;  // a parameter's number (1 for the first)
};

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c.unicode() >= 0x80; }

// The statement's tokens without blanks and comments; parameters numbered as the engine numbers
// them (?NNN its own number, a name its first one).
QVector<Token> tokens(const QString &s)
{
    QVector<Token> out;
    QHash<QString, int> named;
    int lastParam = 0;
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto quoted = [&](QChar close, qsizetype from, QString *value) {
        qsizetype j = from;
        while (j < n) {
            if (s[j] == close) {
                if (j + 1 < n && s[j + 1] == close) {
                    *value += close;
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            *value += s[j++];
        }
        return n;
    };
    while (i < n) {
        const QChar c = s[i];
        Token t;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? n : end;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            continue;
        }
        if ((c == QLatin1Char('x') || c == QLatin1Char('X')) && i + 1 < n && s[i + 1] == QLatin1Char('\'')) {
            t.kind = Token::Blob;
            i = quoted(QLatin1Char('\''), i + 2, &t.text);
        } else if (c == QLatin1Char('\'')) {
            t.kind = Token::Str;
            i = quoted(c, i + 1, &t.text);
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            t.kind = Token::Ident;
            i = quoted(c, i + 1, &t.text);
        } else if (c == QLatin1Char('[')) {
            t.kind = Token::Ident;
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            t.text = s.mid(i + 1, (end < 0 ? n : end) - i - 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('?') || c == QLatin1Char(':') || c == QLatin1Char('@') || c == QLatin1Char('$')) {
            qsizetype j = i + 1;
            while (j < n && isWordChar(s[j]))
                ++j;
            t.kind = Token::Param;
            const QString name = s.mid(i, j - i);
            bool numbered = false;
            const int number = c == QLatin1Char('?') ? name.mid(1).toInt(&numbered) : 0;
            if (numbered)
                t.param = number;
            else if (c != QLatin1Char('?') && named.contains(name))
                t.param = named.value(name);
            else
                t.param = lastParam + 1;
            if (c != QLatin1Char('?') && !named.contains(name))
                named.insert(name, t.param);
            lastParam = qMax(lastParam, t.param);
            i = j;
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            qsizetype j = i;
            while (j < n && (isWordChar(s[j]) || s[j] == QLatin1Char('.')
                             || ((s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')) && (s[j - 1] == QLatin1Char('e') || s[j - 1] == QLatin1Char('E')))))
                ++j;
            t.kind = Token::Number;
            t.text = s.mid(i, j - i);
            i = j;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(s[j]))
                ++j;
            t.kind = Token::Word;
            t.text = s.mid(i, j - i);
            i = j;
        } else {
            t.text = c;
            ++i;
        }
        out.append(t);
    }
    return out;
}

bool isWord(const QVector<Token> &t, qsizetype i, const char *word)
{
    return i < t.size() && t[i].kind == Token::Word && t[i].text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}
bool isOp(const QVector<Token> &t, qsizetype i, char op)
{
    return i < t.size() && t[i].kind == Token::Op && t[i].text == QLatin1Char(op);
}
bool isName(const QVector<Token> &t, qsizetype i)
{
    return i < t.size() && (t[i].kind == Token::Word || t[i].kind == Token::Ident || t[i].kind == Token::Str);
}

// The value of a plain value of the statement (a literal, a parameter given, a number); null
// for anything else.
QVariant plainValue(const QVector<Token> &t, qsizetype from, qsizetype to, const QVariantList *params)
{
    if (to - from != 1)
        return {};
    const Token &v = t[from];
    switch (v.kind) {
    case Token::Str: return v.text;
    case Token::Number: return v.text;
    case Token::Param:
        if (params && v.param >= 1 && v.param <= params->size())
            return params->at(v.param - 1);
        return {};
    default: return {};
    }
}

// The end of an expression starting at i: the first comma or closing parenthesis outside
// parentheses, or a word of stops outside them.
qsizetype expressionEnd(const QVector<Token> &t, qsizetype i, const QStringList &stops = {})
{
    int depth = 0;
    for (; i < t.size(); ++i) {
        if (isOp(t, i, '(')) {
            ++depth;
        } else if (isOp(t, i, ')')) {
            if (depth == 0)
                return i;
            --depth;
        } else if (depth == 0 && (isOp(t, i, ',') || isOp(t, i, ';'))) {
            return i;
        } else if (depth == 0 && t[i].kind == Token::Word && stops.contains(t[i].text, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return i;
}

struct Written
{
    QString column;      // by name, or empty for position
    int position = -1;   // in the table's columns, for an insert that names none
    QVariant value;      // null unless a plain value
};
}  // namespace DbAdoRangeText

namespace DbAdoRangeText
{
// A text a server's date column takes that no backup keeps: a date of a year past 9999.
bool yearPast9999(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && blank(text[i]))
        ++i;
    const qsizetype from = i;
    while (i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'))
        ++i;
    return i - from >= 5 && i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('/'));
}

// A text the server reads otherwise than the program's judgement: a date past 9999, a date
// and time with more than whole seconds (a fraction, a zone, an era), one of digits only
// ('20261225'), one behind a byte-order mark, or a number's infinity or NaN. Only a statement
// holding one is read.
bool serverSuspect(QStringView text)
{
    if (yearPast9999(text))
        return true;
    qsizetype i = 0, end = text.size();
    while (i < end && blank(text[i]))
        ++i;
    while (end > i && blank(text[end - 1]))
        --end;
    if (i == end)
        return false;
    if (text[i] == QChar(0xFEFF))
        return true;
    const QStringView t = text.mid(i, end - i);
    if (t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-') || t[0].isLetter()) {
        const QStringView word = t[0].isLetter() ? t : t.mid(1);
        for (const char *special : {"inf", "infinity", "nan"})
            if (word.compare(QLatin1String(special), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    if (!t[0].isDigit())
        return false;
    bool digits = true;
    for (const QChar c : t)
        digits = digits && c.isDigit();
    if (digits)
        return t.size() >= 6;
    // After a time's last colon, anything but its seconds.
    const qsizetype colon = t.lastIndexOf(QLatin1Char(':'));
    if (colon < 0 || (t.indexOf(QLatin1Char('-')) < 0 && t.indexOf(QLatin1Char('/')) < 0))
        return false;
    for (qsizetype k = colon + 1; k < t.size(); ++k)
        if (!t[k].isDigit())
            return true;
    return false;
}

// Why a value the server's column of kind would change is refused: bytes go to a binary
// column only (the server writes them to a text as their \x text); else the judgement.
QString serverRefusal(StoredKind kind, const QVariant &v)
{
    if (v.typeId() == QMetaType::QByteArray && kind != StoredKind::Blob)
        return QStringLiteral("二进制数据【%1】不能存入文字、数值或日期的列")
            .arg(ShownStoredText(QStringLiteral("\\x") + QString::fromLatin1(v.toByteArray().left(20).toHex())));
    // A server's date column keeps an infinite date and one of an era before the first year
    // exactly, and its backup gives them back (a local file's restore refuses them by name).
    if (kind == StoredKind::Date && v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("infinity"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("-infinity"), Qt::CaseInsensitive) == 0
            || t.compare(QLatin1String("+infinity"), Qt::CaseInsensitive) == 0)
            return {};
        if (t.endsWith(QLatin1String(" BC"), Qt::CaseInsensitive)) {
            QString ad = t.chopped(3).trimmed();
            return yearPast9999(ad) ? ColumnValueRefusal(kind, ad, true) : QString();
        }
    }
    return ColumnValueRefusal(kind, v, true);
}

// A value to read on the server: a suspect text, or bytes.
bool serverChecked(const QVariant &v)
{
    return v.typeId() == QMetaType::QByteArray
           || (v.typeId() == QMetaType::QString && serverSuspect(*static_cast<const QString *>(v.constData())));
}

using RangeTable = DbAdo::Private::RangeTable;
using RangeColumn = DbAdo::Private::RangeColumn;

// The table an insert or an update writes, and the place of the token after its name; -1 for
// another statement, or a table of another schema than the file's own.
qsizetype writtenTable(const QVector<Token> &t, bool *insert, QString *table)
{
    *insert = isWord(t, 0, "insert") || isWord(t, 0, "replace");
    if (!*insert && !isWord(t, 0, "update"))
        return -1;
    qsizetype i = 1;
    if (isWord(t, i, "or"))
        i += 2;
    if (*insert && !isWord(t, i++, "into"))
        return -1;
    if (!isName(t, i))
        return -1;
    *table = t[i++].text;
    if (isOp(t, i, '.')) {
        if (table->compare(QLatin1String("main"), Qt::CaseInsensitive) != 0 || !isName(t, i + 1))
            return -1;
        *table = t[i + 1].text;
        i += 2;
    }
    return i;
}

// The refusal of the first suspect text of an insert's rows or an update's fields written to
// a column of the table find gives (null: none to check), or empty. server: the judged columns
// are checked (ColumnValueRefusal), the whole-number ones otherwise.
QString writtenRefusal(const QByteArray &statement, const QVariantList *params, bool (*suspect)(QStringView),
                       const std::function<const RangeTable *(const QString &)> &find, bool server)
{
    // Only a statement that holds a suspect text is read.
    bool any = false;
    if (params)
        for (const QVariant &v : *params)
            if ((v.typeId() == QMetaType::QString && suspect(*static_cast<const QString *>(v.constData())))
                || (server && v.typeId() == QMetaType::QByteArray)) {
                any = true;
                break;
            }
    for (qsizetype at = statement.indexOf('\''); !any && at >= 0;) {
        qsizetype end = at + 1;
        QByteArray literal;
        for (; end < statement.size(); ++end) {
            if (statement[end] == '\'') {
                if (end + 1 < statement.size() && statement[end + 1] == '\'') {
                    literal += '\'';
                    ++end;
                    continue;
                }
                break;
            }
            literal += statement[end];
        }
        any = suspect(QString::fromUtf8(literal));
        at = end + 1 < statement.size() ? statement.indexOf('\'', end + 1) : -1;
    }
    if (!any)
        return {};

    const QVector<Token> t = tokens(QString::fromUtf8(statement));
    bool insert = false;
    QString table;
    qsizetype i = writtenTable(t, &insert, &table);
    if (i < 0)
        return {};
    const RangeTable *found = find(table);
    if (!found || found->columns.isEmpty())
        return {};
    const RangeTable &rt = *found;

    // The rows: each the values written with the key's.
    QList<QList<Written>> rows;
    QVariant updatedKey;
    if (insert) {
        if (isWord(t, i, "as"))
            i += 2;
        QStringList named;
        if (isOp(t, i, '(')) {
            for (++i; isName(t, i); i += 2) {
                named << t[i].text;
                if (!isOp(t, i + 1, ','))
                    break;
            }
            if (!isOp(t, ++i, ')'))
                return {};
            ++i;
        }
        if (!isWord(t, i++, "values"))
            return {};
        while (isOp(t, i, '(')) {
            QList<Written> row;
            for (++i;;) {
                const qsizetype end = expressionEnd(t, i);
                Written w;
                if (named.isEmpty())
                    w.position = int(row.size());
                else if (row.size() < named.size())
                    w.column = named.at(row.size());
                else
                    return {};
                w.value = plainValue(t, i, end, params);
                row.append(w);
                i = end;
                if (!isOp(t, i, ','))
                    break;
                ++i;
            }
            if (!isOp(t, i++, ')') || (named.isEmpty() && row.size() != rt.width))
                return {};
            rows.append(row);
            if (!isOp(t, i, ','))
                break;
            ++i;
        }
    } else {
        if (isWord(t, i, "as"))
            ++i;
        while (i < t.size() && !isWord(t, i, "set"))
            ++i;
        QList<Written> row;
        static const QStringList stops{QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("returning"),
                                       QStringLiteral("order"), QStringLiteral("limit")};
        for (++i; i < t.size();) {
            const bool plain = isName(t, i) && isOp(t, i + 1, '=');
            const qsizetype from = plain ? i + 2 : i;
            const qsizetype end = expressionEnd(t, from, stops);
            if (plain)
                row.append({t[i].text, -1, plainValue(t, from, end, params)});
            i = end;
            if (!isOp(t, i, ','))
                break;
            ++i;
        }
        // The row of "WHERE key = value" alone.
        if (isWord(t, i, "where") && isName(t, i + 1) && !rt.key.isEmpty()
            && t[i + 1].text.compare(rt.key, Qt::CaseInsensitive) == 0 && isOp(t, i + 2, '=')) {
            const qsizetype end = expressionEnd(t, i + 3, stops);
            if (end == t.size() || isWord(t, end, "returning"))
                updatedKey = plainValue(t, i + 3, end, params);
        }
        rows.append(row);
    }

    for (const QList<Written> &row : std::as_const(rows)) {
        QVariant key = updatedKey;
        for (const Written &w : row)
            if (w.column.isEmpty() ? w.position == rt.keyPosition : w.column.compare(rt.key, Qt::CaseInsensitive) == 0)
                key = w.value;
        for (const Written &w : row) {
            if (server ? !serverChecked(w.value)
                       : w.value.typeId() != QMetaType::QString || !suspect(*static_cast<const QString *>(w.value.constData())))
                continue;
            for (const RangeColumn &c : rt.columns) {
                if (c.Judged() != server
                    || !(w.column.isEmpty() ? w.position == c.position : w.column.compare(c.name, Qt::CaseInsensitive) == 0))
                    continue;
                if (!server)
                    return DbRangeRefusal(rt.name, rt.key, key, c.name, w.value, c.lo, c.hi);
                if (const QString why = serverRefusal(c.judged, w.value); !why.isEmpty())
                    return DbFieldPlace(rt.name, rt.key, key, c.name) + QStringLiteral("：") + why + QStringLiteral("，本次操作没有保存！");
            }
        }
    }
    return {};
}
}  // namespace DbAdoRangeText

namespace DbAdoRangeText
{
QString ParamField(const QString &sql, int param)
{
    const QVector<Token> t = tokens(sql);
    bool insert = false;
    QString table;
    qsizetype i = writtenTable(t, &insert, &table);
    if (i < 0)
        return {};
    const auto isParam = [&](qsizetype from, qsizetype end) {
        return end - from == 1 && t[from].kind == Token::Param && t[from].param == param;
    };
    const auto place = [&](const QString &column) { return DbFieldPlace(table, QString(), QVariant(), column); };
    if (insert) {
        QStringList named;
        if (!isOp(t, i, '('))
            return {};
        for (++i; isName(t, i); i += 2) {
            named << t[i].text;
            if (!isOp(t, i + 1, ','))
                break;
        }
        if (!isOp(t, ++i, ')') || !isWord(t, ++i, "values"))
            return {};
        for (++i; isOp(t, i, '(');) {
            qsizetype from = i + 1, end = from;
            for (qsizetype n = 0;; ++n) {
                end = expressionEnd(t, from);
                if (isParam(from, end))
                    return n < named.size() ? place(named.at(n)) : QString();
                if (!isOp(t, end, ','))
                    break;
                from = end + 1;
            }
            i = end;  // the row's closing parenthesis
            if (!isOp(t, i, ')') || !isOp(t, ++i, ','))
                break;
            ++i;
        }
        return {};
    }
    while (i < t.size() && !isWord(t, i, "set"))
        ++i;
    static const QStringList stops{QStringLiteral("from"), QStringLiteral("where"), QStringLiteral("returning")};
    for (++i; i < t.size();) {
        const bool plain = isName(t, i) && isOp(t, i + 1, '=');
        const qsizetype from = plain ? i + 2 : i;
        const qsizetype end = expressionEnd(t, from, stops);
        if (plain && isParam(from, end))
            return place(t[i].text);
        i = end;
        if (!isOp(t, i, ','))
            break;
        ++i;
    }
    return {};
}
}  // namespace DbAdoRangeText

QString DbAdo::Private::statementRanges(const QByteArray &statement, const QVariantList *params) const
{
    using namespace DbAdoRangeText;
    return writtenRefusal(statement, params, suspect, [this](const QString &table) {
        const auto found = rangeTables.constFind(table.toLower());
        return found == rangeTables.cend() ? nullptr : &*found;
    }, false);
}

QString DbAdo::Private::serverJudgedTexts(const QString &sql, const QVariantList *params)
{
    using namespace DbAdoRangeText;
    const QString head = sql.trimmed().left(6);
    if (head.compare(QLatin1String("insert"), Qt::CaseInsensitive) != 0 && head.compare(QLatin1String("update"), Qt::CaseInsensitive) != 0)
        return {};
    return writtenRefusal(sql.toUtf8(), params, serverSuspect, [this](const QString &table) { return serverJudgedTable(table); }, true);
}

QString DbAdo::Private::serverBulkJudged(const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    using namespace DbAdoRangeText;
    const RangeTable *t = serverJudgedTable(table);
    if (!t)
        return {};
    // Each named column's judged column, or none; its date columns apart.
    QVarLengthArray<const RangeColumn *, 32> judged(columns.size(), nullptr);
    bool dates = false;
    for (qsizetype i = 0; i < columns.size(); ++i)
        for (const RangeColumn &c : t->columns)
            if (c.name.compare(columns.at(i), Qt::CaseInsensitive) == 0) {
                judged[i] = &c;
                dates = dates || c.judged == StoredKind::Date;
            }
    for (const QVariantList &row : rows)
        for (qsizetype i = 0; i < row.size() && i < columns.size(); ++i) {
            const RangeColumn *c = judged[i];
            if (!c)
                continue;
            const QVariant &v = row.at(i);
            // A number bound as text would be read by the server as a date (20261225 as
            // 2026-12-25): a date column's number is judged as on every other path.
            const int type = v.typeId();
            const bool number = dates && c->judged == StoredKind::Date
                                && (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
                                    || type == QMetaType::ULongLong || type == QMetaType::Double);
            if (!number && !serverChecked(v))
                continue;
            if (const QString why = serverRefusal(c->judged, v); !why.isEmpty()) {
                qsizetype keyAt = -1;
                for (qsizetype k = 0; k < columns.size() && !t->key.isEmpty(); ++k)
                    if (columns.at(k).compare(t->key, Qt::CaseInsensitive) == 0)
                        keyAt = k;
                return DbFieldPlace(t->name, t->key, keyAt >= 0 ? row.value(keyAt) : QVariant(), c->name) + QStringLiteral("：") + why
                       + QStringLiteral("，本次操作没有保存！");
            }
        }
    return {};
}

const DbAdo::Private::RangeTable *DbAdo::Private::serverJudgedTable(const QString &table)
{
    const QString name = table.toLower();
    auto found = serverJudgedTables.find(name);
    if (found == serverJudgedTables.end()) {
        // The table's judged columns, its key and its width, as the server names them.
        RangeTable t;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT table_name, column_name, data_type, datetime_precision FROM information_schema.columns "
                                 "WHERE table_schema = current_schema() AND lower(table_name) = ? ORDER BY ordinal_position"));
        q.addBindValue(name);
        if (!q.exec())
            return nullptr;
        while (q.next()) {
            RangeColumn c;
            t.name = q.value(0).toString();
            c.name = q.value(1).toString();
            c.position = t.width++;
            if (c.name.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0) {
                t.key = c.name;
                t.keyPosition = c.position;
            }
            c.judged = StoredKindOfColumn(q.value(2).toString(), true);
            // Only the types the program's columns have are judged so; a column of another
            // type (an owner's timestamptz, numeric or real) keeps what the engine reads.
            const QString type = q.value(2).toString();
            const bool programs = c.judged == StoredKind::Text
                                  || (c.judged == StoredKind::Number && type == QLatin1String("double precision"))
                                  || (c.judged == StoredKind::Date && type == QLatin1String("timestamp without time zone")
                                      && q.value(3).toInt() == 0);
            if (programs)
                t.columns.append(c);
        }
        found = serverJudgedTables.insert(name, t);
    }
    return &*found;
}


