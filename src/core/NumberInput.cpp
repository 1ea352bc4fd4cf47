#include "NumberInput.h"

#include "VbRuntime.h"

#include <QRegularExpression>

#include <cmath>

std::optional<double> ParseNumberInput(const QString &text)
{
    // NFKC turns full-width digits, point and signs into their plain forms.
    const QString t = text.normalized(QString::NormalizationForm_KC).trimmed();
    if (t.isEmpty())
        return 0.0;
    // Digits grouped by thousands ("1,234.5", as a spreadsheet shows them) read without their
    // commas; a comma anywhere else ("1,00", "12,34") is no number, rather than a guess.
    QString plain = t;
    if (t.contains(u',')) {
        static const QRegularExpression grouped(QStringLiteral("^[+-]?[0-9]{1,3}(,[0-9]{3})+(\\.[0-9]*)?$"));
        if (!grouped.match(t).hasMatch())
            return std::nullopt;
        plain.remove(u',');
    }
    // Only digits, one sign, a decimal point and an exponent: "nan", "inf" and hexadecimal
    // forms are no amounts even where the conversion would take them.
    for (const QChar c : plain)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E')
            return std::nullopt;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v == 0 ? 0.0 : v;  // no "-0"
}

std::optional<double> TakeNumberInput(const QString &text, const QString &caption, QString *message, double min,
                                      double max)
{
    const std::optional<double> v = ParseNumberInput(text);
    QString why;
    if (!v)
        why = caption + QStringLiteral("：“") + text.trimmed() + QStringLiteral("”不是有效的数字，请重新输入！");
    else if (*v < min || *v > max)
        // A value of more digits than a figure has is shown as typed ("1e308").
        why = caption + QStringLiteral("：") + (std::abs(*v) < 1e15 ? Vb::NumToText(*v) : text.trimmed()) +
              QStringLiteral("超出允许的范围（") + Vb::NumToText(min) + QStringLiteral(" 至 ") +
              Vb::NumToText(max) + QStringLiteral("），请重新输入！");
    if (!why.isEmpty()) {
        if (message)
            *message = why;
        return std::nullopt;
    }
    return v;
}

std::optional<double> TakeWholeNumberInput(const QString &text, const QString &caption, QString *message, double min,
                                           double max)
{
    const std::optional<double> v = TakeNumberInput(text, caption, message, min, max);
    if (v && *v != std::trunc(*v)) {
        if (message)
            *message = caption + QStringLiteral("：“") + text.trimmed() + QStringLiteral("”不是整数，请重新输入！");
        return std::nullopt;
    }
    return v;
}

QString NumberInputCaption(const QString &field, const QString &row)
{
    return row.isEmpty() ? field : QStringLiteral("第") + row + QStringLiteral("行 ") + field;
}
