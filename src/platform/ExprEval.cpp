/*
 * Works out an arithmetic text by recursive descent, computing values while it reads, with no tree
 * in between. Evaluate makes a Parser for one text and calls Run once; control then goes down from
 * sum through product and unary to primary, which either reads a number or goes back to sum for a
 * parenthesis. They all move one shared position forward and share one error text, which ends the
 * loops and decides in Run whether there is a result.
 */
#include "ExprEval.h"

#include <cmath>

namespace ExprEval
{
namespace
{
// Recursive descent over the text; the first failure stops everything.
class Parser
{
public:
    explicit Parser(const QString &text) : m_text(text) {}

    // Serves one call per Parser, since position, depth and error are not reset. Text left over
    // after a complete sum is an error: "2 3" stops at the 3 and reports position 3, counted from
    // 1.
    std::optional<double> Run(QString &error)
    {
        skipBlanks();
        if (atEnd()) {
            error = QStringLiteral("empty expression");
            return std::nullopt;
        }
        const double v = sum();
        skipBlanks();
        if (m_error.isEmpty() && !atEnd())
            fail(QStringLiteral("unexpected \"%1\" at %2").arg(m_text.at(m_pos)).arg(m_pos + 1));
        // Infinity or NaN from the operations shows up only here, as number checks single
        // literals.
        if (m_error.isEmpty() && !std::isfinite(v))
            fail(QStringLiteral("overflow"));
        if (!m_error.isEmpty()) {
            error = m_error;
            return std::nullopt;
        }
        return v;
    }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }

    void skipBlanks()
    {
        while (!atEnd() && (m_text.at(m_pos) == QLatin1Char(' ') || m_text.at(m_pos) == QLatin1Char('\t')))
            ++m_pos;
    }

    bool take(QChar c)
    {
        skipBlanks();
        if (!atEnd() && m_text.at(m_pos) == c) {
            ++m_pos;
            return true;
        }
        return false;
    }

    // Keeps the first reason, the one nearest the cause. The 0 only lets callers return at once;
    // Run discards it.
    double fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = why;
        return 0;
    }

    double sum()
    {
        double v = product();
        while (m_error.isEmpty()) {
            if (take(QLatin1Char('+')))
                v += product();
            else if (take(QLatin1Char('-')))
                v -= product();
            else
                break;
        }
        return v;
    }

    double product()
    {
        double v = unary();
        while (m_error.isEmpty()) {
            if (take(QLatin1Char('*'))) {
                v *= unary();
            } else if (take(QLatin1Char('/'))) {
                const double d = unary();
                // Also true for a negative zero, so "1/-0" fails too.
                if (m_error.isEmpty() && d == 0)
                    return fail(QStringLiteral("division by zero"));
                v /= d;
            } else {
                break;
            }
        }
        return v;
    }

    double unary()
    {
        // Signs are read in a loop, so a long run of them adds no recursion: "--3" gives 3.
        bool negative = false;
        for (;;) {
            if (take(QLatin1Char('-')))
                negative = !negative;
            else if (!take(QLatin1Char('+')))
                break;
        }
        const double v = primary();
        return negative ? -v : v;
    }

    double primary()
    {
        // Bounds the stack: 199 parentheses around a number pass, 200 fail. The count drops again
        // on the way out, so it measures nesting and not length.
        if (++m_depth > 200)
            return fail(QStringLiteral("expression too deep"));
        double v = 0;
        if (take(QLatin1Char('('))) {
            v = sum();
            if (m_error.isEmpty() && !take(QLatin1Char(')')))
                v = fail(QStringLiteral("missing \")\""));
        } else {
            v = number();
        }
        --m_depth;
        return v;
    }

    // Accepts "5." and ".5" but no exponent. In "1.2.3" it stops at the second point, which Run
    // then reports at 4.
    double number()
    {
        skipBlanks();
        const qsizetype start = m_pos;
        bool digits = false, point = false;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits = true;
            else if (c == QLatin1Char('.') && !point)
                point = true;
            else
                break;
            ++m_pos;
        }
        if (!digits) {
            if (atEnd())
                return fail(QStringLiteral("missing operand"));
            return fail(QStringLiteral("unexpected \"%1\" at %2").arg(m_text.at(m_pos)).arg(m_pos + 1));
        }
        bool ok = false;
        const double v = m_text.mid(start, m_pos - start).toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return fail(QStringLiteral("number too large"));
        return v;
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_error;
};
} // namespace

std::optional<double> Evaluate(const QString &text, QString *error)
{
    QString why;
    Parser p(text);
    const std::optional<double> v = p.Run(why);
    // On success this clears the caller's text.
    if (error)
        *error = why;
    return v;
}
}
