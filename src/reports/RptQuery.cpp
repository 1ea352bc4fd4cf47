/*
 * Cuts a stored query into its clauses and joins them again with further conditions and, if given,
 * another order. It works on plain text: keywords count only outside quotes, square brackets and
 * parentheses, and no other SQL syntax is understood. BuildAnlySql uses RptSplitQuery and
 * RptQueriedTable, which both rely on RptFindClause, and that tries matchPhrase at each open
 * position. No state is kept between calls.
 */
#include "RptQuery.h"

#include <QStringList>

namespace
{
QString rightTrimmed(const QString &s)
{
    int n = s.size();
    while (n > 0 && s.at(n - 1).isSpace())
        --n;
    return s.left(n);
}

// The underscore belongs to a word, so "where" is not found in "where_used".
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Whether sql holds the words of phrase at pos as whole words; *length the matched length.
bool matchPhrase(const QString &sql, int pos, const QStringList &words, int *length)
{
    if (pos > 0 && isWordChar(sql.at(pos - 1)))
        return false;
    int p = pos;
    for (int w = 0; w < words.size(); ++w) {
        if (w > 0) {
            // Any run of blanks or line breaks may separate the words, but at least one is needed:
            // "order   by" matches with length 10, "orderby" does not.
            const int before = p;
            while (p < sql.size() && sql.at(p).isSpace())
                ++p;
            if (p == before)
                return false;
        }
        const QString &word = words.at(w);
        if (sql.mid(p, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        p += word.size();
    }
    if (p < sql.size() && isWordChar(sql.at(p)))
        return false;
    // Written on a match only; a failed search leaves the caller's value alone.
    if (length)
        *length = p - pos;
    return true;
}
}  // namespace

int RptFindClause(const QString &sql, const QString &phrase, int *length)
{
    const QStringList words = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return -1;
    int depth = 0;
    // Holds the character that ends the current literal or bracketed name, null outside of one.
    // Until it comes, parentheses and keywords are passed over.
    QChar quote;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();  // a doubled quote closes and reopens: same result
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // A surplus closing parenthesis must not take the depth below 0, or the test for depth
            // 0 would miss the keywords after it.
            if (depth > 0)
                --depth;
        } else if (depth == 0 && matchPhrase(sql, i, words, length)) {
            return i;
        }
    }
    return -1;
}

// "Select a From T1 x, T2" gives "T1". For "From (Select ...)" the scan stops at the parenthesis
// at once and the result is empty.
QString RptQueriedTable(const QString &sql)
{
    int len = 0;
    const int at = RptFindClause(sql, QStringLiteral("from"), &len);
    if (at < 0)
        return QString();
    int p = at + len;
    while (p < sql.size() && sql.at(p).isSpace())
        ++p;
    int end = p;
    while (end < sql.size() && !sql.at(end).isSpace() && sql.at(end) != QLatin1Char(',')
           && sql.at(end) != QLatin1Char('(') && sql.at(end) != QLatin1Char(')'))
        ++end;
    return sql.mid(p, end - p);
}

// Cuts from the back, as each piece runs to the end of what is left: taking "where" first would
// swallow the group and order clauses. "Select a From T Where b=1 Order By a" gives main "Select a
// From T", where " Where b=1" and order " Order By a". A "having" stays in the group piece.
RptSqlParts RptSplitQuery(const QString &sql)
{
    RptSqlParts parts;
    QString main = sql;
    int at = RptFindClause(main, QStringLiteral("order by"));
    if (at >= 0) {
        parts.order = QLatin1Char(' ') + main.mid(at).trimmed();
        main = main.left(at);
    }
    at = RptFindClause(main, QStringLiteral("group by"));
    if (at >= 0) {
        parts.group = QLatin1Char(' ') + main.mid(at).trimmed();
        main = main.left(at);
    }
    at = RptFindClause(main, QStringLiteral("where"));
    if (at >= 0) {
        parts.where = QLatin1Char(' ') + main.mid(at).trimmed();
        main = main.left(at);
    }
    parts.main = rightTrimmed(main);
    return parts;
}

QString BuildAnlySql(const QString &storedQuery, const QString &condition, const QString &searchOrder,
                     const std::function<QString(const QString &table)> &groupFilter)
{
    RptSqlParts p = RptSplitQuery(storedQuery);
    if (!searchOrder.trimmed().isEmpty())
        p.order = QLatin1Char(' ') + searchOrder.trimmed();

    QString cond = condition;
    if (groupFilter) {
        const QString filter = groupFilter(RptQueriedTable(storedQuery));
        if (!filter.isEmpty())
            cond += QStringLiteral(" And ") + filter;
    }
    // Trimming brings a leading "And" to position 0, where the test below expects it.
    cond = cond.trimmed();
    // With " And c=3", a stored "Where a=1 Or b=2" becomes " Where (a=1 Or b=2) And c=3"; mid(5)
    // drops the word "Where". Without a stored clause the result is " Where 1=1 And c=3", because
    // "And" needs something before it.
    if (!cond.isEmpty()) {
        // A condition led by " And " joins as it is; a period condition receives the joining
        // word. The test is on the word "and", not on three letters of a column's name.
        const bool ledByAnd = RptFindClause(cond, QStringLiteral("and")) == 0;
        // The stored clause goes in brackets: "A Or B" and a condition C must read
        // "(A Or B) And C", not "A Or (B And C)".
        if (!p.where.isEmpty())
            p.where = QStringLiteral(" Where (") + p.where.trimmed().mid(5).trimmed() + QLatin1Char(')') +
                      (ledByAnd ? QStringLiteral(" ") : QStringLiteral(" And ")) + cond;
        else
            p.where = (ledByAnd ? QStringLiteral(" Where 1=1 ") : QStringLiteral(" Where ")) + cond;
    }
    // Each piece after main brings its own leading blank or is empty, so no separators are needed.
    return p.main + p.where + p.group + p.order;
}
