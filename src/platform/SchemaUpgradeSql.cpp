// The column definitions of the schema sources, as an upgrade reads and adds them.

#include "SchemaUpgradeSql.h"

#include <QRegularExpression>

namespace
{
QRegularExpression pattern(const char *re)
{
    return QRegularExpression(QString::fromLatin1(re), QRegularExpression::CaseInsensitiveOption |
                                                           QRegularExpression::DotMatchesEverythingOption);
}
} // namespace

// The column definitions of a CREATE TABLE text, by lower-case name (constraints left out).
QList<QPair<QString, QString>> SchemaUpgradeSql::ColumnDefs(const QString &statement)
{
    QList<QPair<QString, QString>> r;
    const int open = statement.indexOf(QLatin1Char('('));
    const int close = statement.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return r;
    const QString body = statement.mid(open + 1, close - open - 1);
    int depth = 0;
    bool quoted = false;
    QString part;
    auto flush = [&] {
        const QString d = part.trimmed();
        part.clear();
        static const QRegularExpression constraint = pattern("^(PRIMARY|UNIQUE|CONSTRAINT|FOREIGN|CHECK)\\b");
        if (d.isEmpty() || constraint.match(d).hasMatch())
            return;
        r << qMakePair(
            d.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).remove(QLatin1Char('"')).toLower(),
            d);
    };
    for (const QChar c : body) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (!quoted) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')'))
                --depth;
            else if (c == QLatin1Char(',') && depth == 0) {
                flush();
                continue;
            }
        }
        part += c;
    }
    flush();
    return r;
}

// A column definition as an added column can take it: a column added to rows that are
// there cannot insist on a value or on the time of its insert.
QString SchemaUpgradeSql::AddableColumn(QString def)
{
    static const QRegularExpression defaultNow = pattern("\\s+DEFAULT\\s+NOW\\b");
    static const QRegularExpression hasDefault = pattern("\\bDEFAULT\\b");
    static const QRegularExpression notNull = pattern("\\s+NOT\\s+NULL\\b");
    def.remove(defaultNow);
    if (!hasDefault.match(def).hasMatch())
        def.remove(notNull);
    return def;
}
