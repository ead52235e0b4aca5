#include "app/value_convert.h"

#include <cmath>
#include <limits>

// Choices made here:
//  - blanks (any white space) around a number, a Boolean word or a date are
//    allowed; the settings reader has dropped them already anyway;
//  - numbers are read by QLocale: the locale's decimal and group separators,
//    an optional sign and an exponent ("1e3"); "nan" and "inf" do not convert;
//  - a Boolean number is read in the default locale, then in the C locale, so
//    "0.0" and "-1" convert whatever the user's locale;
//  - dates are written in the locale's short form with a four-digit year, so
//    that any day reads back as the same day; a two-digit year (a short form
//    typed by hand) is placed in the hundred years from 80 years before this
//    year to 19 years after it. Qt reads such a year as 19yy first, so the
//    one day that year lacks, "2/29/00", does not convert.

namespace convert {
namespace {

bool parse_number(const QString& text, const QLocale& locale, double& out)
{
    bool ok = false;
    const double v = locale.toDouble(text, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

template <typename Int>
bool to_int(const QString& text, Int& field, const QLocale& locale)
{
    double v = 0;
    if (!parse_number(text, locale, v))
        return false;
    const double r = round_half_even(v);
    if (r < double(std::numeric_limits<Int>::min()) || r > double(std::numeric_limits<Int>::max()))
        return false;
    field = static_cast<Int>(r);
    return true;
}

// Walks the runs of "y" of a date format outside quoted literal text and
// calls on_run(start, length) for each.
template <typename F>
void for_each_year_run(const QString& format, F on_run)
{
    bool quoted = false;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        if (c == u'\'') {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (!quoted && c == u'y') {
            qsizetype j = i;
            while (j < format.size() && format[j] == u'y')
                ++j;
            on_run(i, j - i);
            i = j;
            continue;
        }
        ++i;
    }
}

bool has_two_digit_year(const QString& format)
{
    bool found = false;
    for_each_year_run(format, [&](qsizetype, qsizetype length) { found = found || length == 2; });
    return found;
}

QString with_four_digit_year(const QString& format)
{
    QString out = format;
    qsizetype shift = 0;
    for_each_year_run(format, [&](qsizetype start, qsizetype length) {
        if (length == 2) {
            out.insert(start + shift, QStringLiteral("yy"));
            shift += 2;
        }
    });
    return out;
}

// Qt reads a two-digit year as 19yy; move it into the window described above.
QDate in_century_window(const QDate& d)
{
    const int lowest = QDate::currentDate().year() - 80;
    int year = lowest - lowest % 100 + d.year() % 100;
    if (year < lowest)
        year += 100;
    return QDate(year, d.month(), d.day());
}

}  // namespace

bool to_bool(const QString& text, bool& field)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) {
        field = true;
        return true;
    }
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        field = false;
        return true;
    }
    double v = 0;
    if (parse_number(t, QLocale(), v) || parse_number(t, QLocale::c(), v)) {
        field = v != 0;
        return true;
    }
    return false;
}

bool to_int16(const QString& text, std::int16_t& field, const QLocale& locale)
{
    return to_int(text, field, locale);
}

bool to_int32(const QString& text, std::int32_t& field, const QLocale& locale)
{
    return to_int(text, field, locale);
}

bool to_date(const QString& text, QDate& field, const QLocale& locale)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    if (has_two_digit_year(format)) {
        const QDate d = locale.toDate(t, format);
        if (d.isValid()) {
            const QDate moved = in_century_window(d);
            if (moved.isValid()) {
                field = moved;
                return true;
            }
        }
    }
    const QDate d = locale.toDate(t, with_four_digit_year(format));
    if (!d.isValid())
        return false;
    field = d;
    return true;
}

QString bool_text(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

QString date_text(const QDate& d, const QLocale& locale)
{
    if (!d.isValid())
        return {};
    return locale.toString(d, with_four_digit_year(locale.dateFormat(QLocale::ShortFormat)));
}

double round_half_even(double v)
{
    if (!std::isfinite(v))
        return v;
    const double lower = std::floor(v);
    const double fraction = v - lower;  // exact for every finite double
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace convert
