#include "SqlDialect.h"

#include <QDateTime>
#include <QRegularExpression>

// First cut: texts pass unchanged. The rewriter replaces this.
QString SqlDialect::Convert(const QString &sql, Engine) { return sql; }
bool SqlDialect::RegisterSqliteFunctions(sqlite3 *) { return true; }
QString SqlDialect::PostgresFunctionsSql() { return QString(); }

QString SqlEscape(const QString &text)
{
    QString r = text;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return r;
}

QString SqlText(const QString &text) { return QLatin1Char('\'') + SqlEscape(text) + QLatin1Char('\''); }

QString SqlLikeEscape(const QString &text)
{
    QString r;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            r += QLatin1Char('\\');
        r += c;
    }
    return SqlEscape(r);
}

QString SqlDate(const QDateTime &dt)
{
    return QLatin1Char('#') + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('#');
}

QString SqlCheckedName(const QString &name)
{
    static const QRegularExpression ok(QStringLiteral("^[A-Za-z0-9_]{1,63}$"));
    return ok.match(name).hasMatch() ? name : QString();
}
