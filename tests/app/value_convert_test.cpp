/*
 * Checks the conversions between text and booleans, whole numbers and dates, and the rounding rule
 * for halves. The converters from text share one contract: they return whether the text converted
 * and write the field only if it did. Each test therefore gives the field a known start value and
 * expects that value back after a failure. Numbers and dates also take a locale, which decides the
 * separators and the order of day and month.
 */
#include "app/value_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// Fixed locales keep the results independent of the machine's settings. The two swap the roles of
// point and comma in numbers.
const QLocale k_us(QLocale::English, QLocale::UnitedStates);
const QLocale k_de(QLocale::German, QLocale::Germany);

// Words match in any case and spaces around them are dropped. A number is true unless it is zero,
// so "2.5" is true and "-0" false, while "nan" and "inf" are refused.
TEST(ValueConvert, BooleanTakesTrueFalseOrANumber)
{
    struct Case {
        const char* text;
        std::optional<bool> result;  // nullopt: does not convert
    };
    const Case cases[] = {
        {"True", true},   {"true", true},   {"TRUE", true}, {"tRuE", true}, {"False", false}, {"FALSE", false},
        {"false", false}, {"-1", true},     {"1", true},    {"2.5", true},  {"0", false},     {"0.0", false},
        {"-0", false},    {" True ", true}, {" 0 ", false}, {"yes", {}},    {"no", {}},       {"", {}},
        {"   ", {}},      {"T", {}},        {"Truth", {}},  {"nan", {}},    {"inf", {}},      {"1x", {}},
    };
    for (const Case& c : cases) {
        // Both start values are needed: a converter that wrote false on failure would go unnoticed
        // if the field already held false.
        for (const bool start : {false, true}) {
            bool field = start;
            EXPECT_EQ(convert::to_bool(c.text, field), c.result.has_value()) << '"' << c.text << '"';
            EXPECT_EQ(field, c.result.value_or(start)) << '"' << c.text << "\" from " << start;
        }
    }
}

TEST(ValueConvert, IntegersRoundHalfToEvenAndKeepTheFieldWhenOutOfRange)
{
    struct Case {
        const char* text;
        std::optional<int> as16;
        std::optional<long long> as32;
    };
    // The range is checked after rounding: "-32768.5" rounds to the even -32768 and still fits 16
    // bits. Group separators and exponents are accepted, but "2,5" is no valid grouping in the US
    // locale and is refused.
    const Case cases[] = {
        {"2.5", 2, 2},
        {"3.5", 4, 4},
        {"0.5", 0, 0},
        {"1.5", 2, 2},
        {"-2.5", -2, -2},
        {"-3.5", -4, -4},
        {"2.49", 2, 2},
        {"2.51", 3, 3},
        {"30", 30, 30},
        {"-1", -1, -1},
        {"+7", 7, 7},
        {" 30 ", 30, 30},
        {"1e3", 1000, 1000},
        {"1,000", 1000, 1000},
        {"32767", 32767, 32767},
        {"-32768", -32768, -32768},
        {"32768", {}, 32768},
        {"-32769", {}, -32769},
        {"40000", {}, 40000},
        {"32767.5", {}, 32768},  // rounds to 32768, out of the 16-bit range
        {"-32768.5", -32768, -32768},
        {"2147483647", {}, 2147483647LL},
        {"-2147483648", {}, -2147483648LL},
        {"2147483648", {}, {}},
        {"1e30", {}, {}},
        {"", {}, {}},
        {"  ", {}, {}},
        {"abc", {}, {}},
        {"12abc", {}, {}},
        {"2,5", {}, {}},
        {"1 000", {}, {}},
        {"0x10", {}, {}},
        {"nan", {}, {}},
        {"inf", {}, {}},
    };
    for (const Case& c : cases) {
        // No row expects 123, or 456 below, so a field left alone cannot be mistaken for a
        // converted one.
        std::int16_t f16 = 123;
        EXPECT_EQ(convert::to_int16(c.text, f16, k_us), c.as16.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(f16, c.as16.value_or(123)) << '"' << c.text << '"';
        std::int32_t f32 = 456;
        EXPECT_EQ(convert::to_int32(c.text, f32, k_us), c.as32.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(f32, c.as32.value_or(456)) << '"' << c.text << '"';
    }
}

TEST(ValueConvert, IntegersUseTheLocaleDecimalSeparator)
{
    struct Case {
        const char* text;
        std::optional<int> result;
    };
    // Here the comma is the decimal sign and the point groups thousands: "3,5" rounds to 4 and
    // "1.000" is one thousand, while "2.5" is refused as bad grouping.
    const Case cases[] = {
        {"2,5", 2}, {"3,5", 4}, {"-2,5", -2}, {"30", 30}, {"1.000", 1000}, {"2.5", {}}, {"2,5x", {}},
    };
    for (const Case& c : cases) {
        std::int16_t f16 = 9;
        EXPECT_EQ(convert::to_int16(c.text, f16, k_de), c.result.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(f16, c.result.value_or(9)) << '"' << c.text << '"';
        std::int32_t f32 = 9;
        EXPECT_EQ(convert::to_int32(c.text, f32, k_de), c.result.has_value()) << '"' << c.text << '"';
        EXPECT_EQ(f32, c.result.value_or(9)) << '"' << c.text << '"';
    }
}

TEST(ValueConvert, RoundHalfEven)
{
    struct Case {
        double v;
        double r;
    };
    // The last row is a tie just below 2 to the power 52, where doubles still step by 0.5; it must
    // go to the even neighbour. 1e300 is far beyond any integer type, so a detour through one
    // would fail.
    const Case cases[] = {
        {0.5, 0},       {1.5, 2},
        {2.5, 2},       {3.5, 4},
        {-0.5, 0},      {-1.5, -2},
        {-2.5, -2},     {2.4999999, 2},
        {2.5000001, 3}, {7, 7},
        {-7.2, -7},     {-7.7, -8},
        {1e300, 1e300}, {4503599627370495.5, 4503599627370496.0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convert::round_half_even(c.v), c.r) << c.v;
    // NaN equals nothing, itself included, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(convert::round_half_even(std::nan(""))));
}

TEST(ValueConvert, DateWrittenInTheShortFormReadsBackAsTheSameDay)
{
    // 1930 and 2030 would both be written as 30 with a two-digit year, so the round trip works
    // only if the text holds all four digits.
    const QDate days[] = {
        QDate(1850, 6, 15), QDate(1930, 1, 1),   QDate(1999, 12, 31), QDate(2000, 2, 29),
        QDate(2024, 3, 5),  QDate(2029, 12, 31), QDate(2030, 1, 1),   QDate(2099, 7, 4),
    };
    for (const QLocale& locale : {k_us, k_de, QLocale::c()}) {
        for (const QDate& d : days) {
            const QString text = convert::date_text(d, locale);
            // A day outside the list, so a match proves that to_date wrote the field.
            QDate back(1, 1, 1);
            EXPECT_TRUE(convert::to_date(text, back, locale)) << text.toStdString();
            EXPECT_EQ(back, d) << locale.name().toStdString() << " " << text.toStdString();
        }
    }
    EXPECT_EQ(convert::date_text(QDate(2024, 3, 5), k_us), "3/5/2024");
    EXPECT_EQ(convert::date_text(QDate(2024, 3, 5), k_de), "05.03.2024");
    EXPECT_EQ(convert::date_text(QDate(), k_us), "");
}

TEST(ValueConvert, DateReadsTwoDigitYearsNearToday)
{
    const int this_year = QDate::currentDate().year();
    // Taken from the clock so that the rows do not age: in 2024 this is 24, and "3/5/24" must give
    // 2024. The padding below keeps a year such as 2105 at two digits, "05".
    const int yy = this_year % 100;
    struct Case {
        QString text;
        QLocale locale;
        std::optional<QDate> result;
    };
    // A month of 13 is refused and not read as a day, and so are a day the month lacks, a date
    // without a year and the year-first form.
    const Case cases[] = {
        {QString("3/5/%1").arg(yy, 2, 10, QChar('0')), k_us, QDate(this_year, 3, 5)},
        {"12/31/99", k_us, QDate(1999, 12, 31)},
        {"3/5/2024", k_us, QDate(2024, 3, 5)},
        {"03/05/2024", k_us, QDate(2024, 3, 5)},
        {" 3/5/2024 ", k_us, QDate(2024, 3, 5)},
        {QString("05.03.%1").arg(yy, 2, 10, QChar('0')), k_de, QDate(this_year, 3, 5)},
        {"05.03.2024", k_de, QDate(2024, 3, 5)},
        {"13/5/2024", k_us, {}},
        {"2/30/2024", k_us, {}},
        {"3/5", k_us, {}},
        {"", k_us, {}},
        {"today", k_us, {}},
        {"2024-03-05", k_us, {}},
    };
    for (const Case& c : cases) {
        const QDate start(1970, 1, 2);
        QDate field = start;
        EXPECT_EQ(convert::to_date(c.text, field, c.locale), c.result.has_value()) << c.text.toStdString();
        EXPECT_EQ(field, c.result.value_or(start)) << c.text.toStdString();
    }
}

TEST(ValueConvert, BoolTextIsTrueOrFalse)
{
    EXPECT_EQ(convert::bool_text(true), "True");
    EXPECT_EQ(convert::bool_text(false), "False");
    for (const bool v : {false, true}) {
        // Starts as the opposite value, so the check below passes only if to_bool wrote the field.
        bool back = !v;
        EXPECT_TRUE(convert::to_bool(convert::bool_text(v), back));
        EXPECT_EQ(back, v);
    }
}

}  // namespace
