// Setting-value conversions over arbitrary text, in the C locale and in one
// with a decimal comma: a text that does not convert leaves the field as it
// was, and what is written back reads as the same value.

#include "fuzz_support.h"

#include "app/value_convert.h"
#include "platform/codec1252.h"

#include <cmath>
#include <cstdint>

namespace {

using fuzz::check;

template <typename Int>
void check_int(const QString& text, const QLocale& locale, bool (*convert_to)(const QString&, Int&, const QLocale&))
{
    Int field = 77;
    if (!convert_to(text, field, locale)) {
        check(field == 77);
        return;
    }
    Int again = 0;
    check(convert_to(locale.toString(field), again, locale) && again == field);
    check(convert_to(QString::number(field), again, QLocale::c()) && again == field);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("value_convert_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = codec1252::decode(fuzz::bytes_of(data, size));
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::English, QLocale::UnitedStates)};

    bool flag = true;
    if (convert::to_bool(text, flag)) {
        bool again = !flag;
        check(convert::to_bool(convert::bool_text(flag), again) && again == flag);
    } else {
        check(flag);
    }

    for (const QLocale& locale : locales) {
        check_int<std::int16_t>(text, locale, convert::to_int16);
        check_int<std::int32_t>(text, locale, convert::to_int32);

        const QDate before(2001, 2, 3);
        QDate date = before;
        if (convert::to_date(text, date, locale)) {
            check(date.isValid());
            QDate again;
            check(convert::to_date(convert::date_text(date, locale), again, locale) && again == date);
        } else {
            check(date == before);
        }
    }

    // Rounding: a whole number, at most half away, halves to the even side.
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    if (ok && std::isfinite(v) && std::abs(v) < 1e15) {
        const double r = convert::round_half_even(v);
        check(r == std::floor(r) && std::abs(r - v) <= 0.5);
        if (std::abs(r - v) == 0.5)
            check(std::fmod(r, 2.0) == 0.0);
    }
    return 0;
}
