#pragma once
// A number a person types into a field or a grid cell, or a number cell of a file being
// imported. The whole text (blanks around it aside, full-width digits as typed with a Chinese
// input method read as their plain form, digits grouped by thousands with commas read without
// them) must be one number, finite and inside the limits; an empty text is 0. Anything else is
// refused with a message that names the field, and the caller writes nothing.
//
// This is deliberately stricter than Vb::Val, which reads the number at the start of a
// text ("2x" → 2, "abc" → 0): a stored value or a setting may be read that way, a value
// typed for money or stock may not.

#include <QString>

#include <optional>

// The largest magnitude a typed amount, price or quantity may have: well inside the digits a
// double keeps exactly with four decimals, and far beyond any real figure of the business.
inline constexpr double kNumberInputLimit = 1e12;

// The value of text, or nothing when it is not one finite number (no range check).
std::optional<double> ParseNumberInput(const QString &text);

// The value of text inside [min, max], or nothing with *message naming caption.
std::optional<double> TakeNumberInput(const QString &text, const QString &caption, QString *message,
                                      double min = -kNumberInputLimit, double max = kNumberInputLimit);

// The same for a count (guests, days): a whole number inside [min, max].
std::optional<double> TakeWholeNumberInput(const QString &text, const QString &caption, QString *message,
                                           double min = -2147483647.0, double max = 2147483647.0);

// The caption of a field in one row of a table ("第3行 单价"), for the messages above; the
// field alone when row is empty.
QString NumberInputCaption(const QString &field, const QString &row);
