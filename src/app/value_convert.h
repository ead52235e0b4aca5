#pragma once
// Conversions of setting texts to typed fields. Each returns false and leaves
// the field untouched when the text does not convert or the number is out of
// the field's range: the callers rely on "a value that does not convert leaves
// the field as it was".

#include <QDate>
#include <QLocale>
#include <QString>

#include <cstdint>

namespace convert {

// "True"/"False" in any letter case, or a number: zero is false, anything
// else true. "yes" does not convert.
bool to_bool(const QString& text, bool& field);

// A number in the given locale (decimal separator and all), rounded to a
// whole number with halves to the even neighbour, then range-checked.
bool to_int16(const QString& text, std::int16_t& field, const QLocale& locale = QLocale());
bool to_int32(const QString& text, std::int32_t& field, const QLocale& locale = QLocale());

// A date in the locale's short form (as date_text writes it, or with a
// two-digit year, placed from 80 years before this year to 19 after it).
bool to_date(const QString& text, QDate& field, const QLocale& locale = QLocale());

// Written forms. date_text writes the short form with a four-digit year so
// that every day reads back as the same day; an invalid date gives "".
QString bool_text(bool v);  // "True" / "False"
QString date_text(const QDate& d, const QLocale& locale = QLocale());

// Rounds half to even (banker's rounding), the one rounding rule of the programs.
double round_half_even(double v);
// The same as a whole number (pixel positions, sizes, label values).
inline int rounded(double v)
{
    return static_cast<int>(round_half_even(v));
}

}  // namespace convert
