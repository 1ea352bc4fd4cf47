#pragma once
// The arithmetic evaluator behind the calculator: numbers, + - * /, unary signs and
// parentheses, with the usual precedence (unary signs first, then * and /, then + and -,
// each left to right). Blanks between tokens are allowed. Anything else (a name, a
// function, an unbalanced parenthesis, a division by zero, an overflow) fails.

#include <QString>

#include <optional>

namespace ExprEval
{
// The value of the text, or nothing (and *error set, when given) when it cannot be
// evaluated.
std::optional<double> Evaluate(const QString &text, QString *error = nullptr);
}
