// The Resize dialog's rules without its widgets: the size OK asks for in
// percent and pixel mode with the side caps, the width and height boxes
// dropping what is no digit and tied by the aspect ratio, the spin's steps
// and limits, and the method list with the numbers its entries pass.

#include "editor/imaging/limits.h"
#include "editor/resize_rules.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

using namespace resize_rules;

class ResizeRules : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// In percent mode the percentage loses its fraction first, then each side is multiplied and
// rounded with halves to even, and last a result below 1 becomes 1. So 33.9 counts as 33 and 100
// by 200 gives 33 by 66. Pixel mode takes the boxes as they are and rounds down.
TEST_F(ResizeRules, OkSizeInPercentAndPixelModeWithTheSideCaps)
{
    const struct {
        const char* what;
        Mode mode;
        const char* percent;
        const char* width;
        const char* height;
        // What is used when a text holds no number. In percent mode both sides then stay; in pixel
        // mode each box is judged by itself, so a bad width keeps only the width.
        QSize current;
        // The cap is not applied here, only the range of int: 1e12 percent of 400 is limited to
        // 2147483647, because converting a larger double to int is undefined. Whoever takes this
        // size has to check it against max_side.
        QSize wanted;
    } rows[] = {
        // 603.5 and 412.5 go to the even neighbours.
        {"half", Mode::percent, "50", "", "", {1207, 825}, {604, 412}},
        // 1810.5 and 1237.5.
        {"one and a half", Mode::percent, "150", "", "", {1207, 825}, {1810, 1238}},
        {"the whole part of the percentage", Mode::percent, "33.9", "", "", {100, 200}, {33, 66}},
        {"blanks around the percentage", Mode::percent, " 200 ", "", "", {10, 20}, {20, 40}},
        {"no number: the picture's own size", Mode::percent, "abc", "", "", {1207, 825}, {1207, 825}},
        {"empty percentage", Mode::percent, "", "", "", {64, 48}, {64, 48}},
        {"the pixel boxes do not count in percent mode", Mode::percent, "100", "5", "5", {64, 48}, {64, 48}},
        // 20000 is over the cap: asked for all the same, so that the resize
        // refuses it rather than growing the height alone.
        {"a side over the cap stays as asked", Mode::percent, "200", "", "", {10000, 100}, {20000, 200}},
        {"5000 percent", Mode::percent, "5000", "", "", {400, 300}, {20000, 15000}},
        {"beyond the int range", Mode::percent, "1e12", "", "", {400, 300}, {2147483647, 2147483647}},
        {"exactly the cap", Mode::percent, "200", "", "", {8192, 100}, {imaging::max_side, 200}},
        // 1 % of 20 is 0.2, rounded 0: a side below 1 becomes 1.
        {"a side below 1 becomes 1", Mode::percent, "1", "", "", {20, 300}, {1, 3}},
        {"zero percent", Mode::percent, "0", "", "", {20, 30}, {1, 1}},
        {"negative percent", Mode::percent, "-50", "", "", {20, 30}, {1, 1}},
        {"pixels", Mode::pixels, "", "320", "240", {640, 480}, {320, 240}},
        {"pixels floored", Mode::pixels, "", "320.9", "240.2", {640, 480}, {320, 240}},
        {"no width: the width stays", Mode::pixels, "", "x", "240", {640, 480}, {640, 240}},
        {"empty height: the height stays", Mode::pixels, "", "320", "", {640, 480}, {320, 480}},
        {"over the cap in pixels", Mode::pixels, "", "16385", "40000", {640, 480}, {16385, 40000}},
        {"one side over the cap in pixels", Mode::pixels, "", "17000", "12750", {400, 300}, {17000, 12750}},
        {"the cap in pixels", Mode::pixels, "", "16384", "1", {640, 480}, {16384, 1}},
        {"below 1 in pixels", Mode::pixels, "", "0", "-7", {640, 480}, {1, 1}},
        {"the percentage does not count in pixel mode", Mode::pixels, "50", "640", "480", {640, 480}, {640, 480}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(ok_size(r.mode, QString::fromLatin1(r.percent), QString::fromLatin1(r.width),
                          QString::fromLatin1(r.height), r.current),
                  r.wanted);
    }
}

TEST_F(ResizeRules, LeadingBoxFiltersItsTextAndDrivesItsPartner)
{
    // Width over height, so a leading width is divided by it and a leading height multiplied.
    // Partners are rounded down: width 50 gives 37.5 and so 37, height 45 gives 60.
    const double ratio = 640.0 / 480.0;
    const struct {
        const char* what;
        const char* typed;
        Lead lead;
        bool keep_ratio;
        // Trailing characters that are no digits go in either case. With the ratio on, a text that
        // still is no number keeps losing characters: "1-2" loses the 2, then the dash, and leaves
        // "1". With the ratio off it stays "1-2".
        const char* kept;
        const char* partner;  // nullptr: the partner is not touched
    } rows[] = {
        {"width 50 gives height 37", "50", Lead::width, true, "50", "37"},
        {"height 45 gives width 60", "45", Lead::height, true, "45", "60"},
        {"a single character does not drive", "5", Lead::width, true, "5", nullptr},
        {"a letter after 7 goes", "7a", Lead::width, true, "7", nullptr},
        {"a letter after 70 goes and 70 drives", "70a", Lead::width, true, "70", "52"},
        {"several trailing letters go one by one", "12ab.", Lead::height, true, "12", "16"},
        {"a decimal point at the end goes", "64.", Lead::width, true, "64", "48"},
        {"a decimal inside is floored", "64.9", Lead::width, true, "64.9", "48"},
        {"no number as a whole loses digits too", "1-2", Lead::width, true, "1", nullptr},
        {"only letters empty the box", "ab", Lead::width, true, "", nullptr},
        {"empty stays empty", "", Lead::height, true, "", nullptr},
        {"unchecked ratio still filters", "7a", Lead::height, false, "7", nullptr},
        {"unchecked ratio does not drive", "450", Lead::height, false, "450", nullptr},
        {"unchecked ratio keeps a text that is no number", "1-2", Lead::width, false, "1-2", nullptr},
        {"the picture's own width", "640", Lead::width, true, "640", "480"},
        {"the picture's own height", "480", Lead::height, true, "480", "640"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The partner follows the filtered text, not the typed one, and only from two characters
        // on: "70a" drives as 70, while "7a" is cut to "7" and leaves the other box alone.
        const BoxChange change = leading_box_changed(QString::fromLatin1(r.typed), r.lead, r.keep_ratio, ratio);
        EXPECT_EQ(change.text, QString::fromLatin1(r.kept));
        // The message after the second check reads the partner's value, which is fine because
        // GoogleTest evaluates it only when the check fails, that is, when there is a value.
        if (r.partner)
            EXPECT_EQ(change.partner, QString::fromLatin1(r.partner));
        else
            EXPECT_FALSE(change.partner.has_value()) << change.partner->toStdString();
    }
}

// Steps start from the whole part: 100.7 goes to 101 or 99, and 1.9 already counts as the lower
// limit 1. Each limit stops its own direction only, so a typed 5000 can step down to 4999 and -5
// can step up to -4, with neither pulled into the range first.
TEST_F(ResizeRules, SpinStepsWithinItsLimits)
{
    const struct {
        const char* what;
        int position;
        const char* percent;
        const char* stepped;  // nullptr: the text stays
        // After a step the spin returns to the middle so that the next click can register. At a
        // limit, or without a number, it stays where the arrow put it.
        int rests_at;
    } rows[] = {
        {"upper arrow on 100.7", spin_up, "100.7", "101", spin_rest},
        {"lower arrow on 100.7", spin_down, "100.7", "99", spin_rest},
        {"lower arrow on 2", spin_down, "2", "1", spin_rest},
        {"lower arrow on 1 stays down", spin_down, "1", nullptr, spin_down},
        {"lower arrow on 1.9 stays down", spin_down, "1.9", nullptr, spin_down},
        {"upper arrow on 1999", spin_up, "1999", "2000", spin_rest},
        {"upper arrow on 2000 stays up", spin_up, "2000", nullptr, spin_up},
        {"upper arrow on a typed 5000 stays up", spin_up, "5000", nullptr, spin_up},
        {"lower arrow on a typed 5000", spin_down, "5000", "4999", spin_rest},
        {"upper arrow on a negative percentage", spin_up, "-5", "-4", spin_rest},
        {"back in the middle nothing happens", spin_rest, "50", nullptr, spin_rest},
        {"no number: nothing changes", spin_up, "abc", nullptr, spin_up},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const SpinStep step = spin_moved(r.position, QString::fromLatin1(r.percent));
        if (r.stepped)
            EXPECT_EQ(step.percent, QString::fromLatin1(r.stepped));
        else
            EXPECT_FALSE(step.percent.has_value()) << step.percent->toStdString();
        EXPECT_EQ(step.position, r.rests_at);
    }
}

// On 1 the lower arrow leaves the spin at its lower end; the next upper
// arrow only brings it back to the middle, the one after that steps to 2.
TEST_F(ResizeRules, SpinAtItsLowerEndNeedsTwoUpperClicksToStep)
{
    QString percent = QStringLiteral("1");
    int position = spin_rest;
    // Plays the dialog's part by feeding text and position from one click into the next. Positions
    // grow downwards, as in a vertical scroll bar, so +1 is the lower arrow and -1 the upper one.
    const auto click = [&](int direction) {
        // An arrow moves the scroll bar one position.
        const SpinStep step = spin_moved(position + direction, percent);
        if (step.percent)
            percent = *step.percent;
        // Carrying the position over is what the test depends on: starting each click from the
        // middle would make the first upper click step to 2 at once.
        position = step.position;
    };
    // Middle plus one is the lower end, and 1 cannot go lower, so text and position stay.
    click(+1);
    EXPECT_EQ(percent, QStringLiteral("1"));
    EXPECT_EQ(position, spin_down);
    // One up from the lower end is only the middle, where nothing is stepped.
    click(-1);
    EXPECT_EQ(percent, QStringLiteral("1"));
    EXPECT_EQ(position, spin_rest);
    // Now the click starts in the middle and reaches the upper position, so 1 becomes 2 and the
    // spin rests again.
    click(-1);
    EXPECT_EQ(percent, QStringLiteral("2"));
    EXPECT_EQ(position, spin_rest);
}

TEST_F(ResizeRules, MethodListAndTheNumbersItsEntriesPass)
{
    const QStringList& names = method_names();
    // An assertion, since the loop below indexes up to position 21 and would read past the end of
    // a shorter list.
    ASSERT_EQ(names.size(), 22);
    EXPECT_EQ(names[opening_method], QStringLiteral("Decimate"));
    const struct {
        int position;
        const char* text;
    } rows[] = {
        {0, "Bi-Linear"},        {1, "Bi-Cubic"},        {2, "Simple"},           {3, "Decimate"},
        {4, "Default"},          {5, "Box Filter"},      {6, "Triangle Filter"},  {7, "Hamming Filter"},
        {8, "Triangle Filter"},  {9, "Gaussian Filter"}, {10, "Bell Filter"},     {11, "B-Spline Filter"},
        {12, "Cubic1 Filter"},   {13, "Cubic2 Filter"},  {14, "Triangle Filter"}, {15, "Lanczos3 Filter"},
        {16, "Mitchell Filter"}, {17, "Sinc Filter"},    {18, "Hermite Filter"},  {19, "Triangle Filter"},
        {20, "Hanning Filter"},  {21, "Catrom Filter"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.position);
        EXPECT_EQ(names[r.position], QString::fromLatin1(r.text));
        // The number passed on equals the position in the list, so inserting or reordering entries
        // would change the method that a choice selects.
        EXPECT_EQ(method_number(r.position), r.position);
    }
    // The four "Triangle Filter" entries each pass their own position.
    QList<int> triangles;
    // The text cannot identify an entry, as four of them read the same; a lookup by name would
    // find position 6 for all four.
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == QStringLiteral("Triangle Filter"))
            triangles << method_number(i);
    EXPECT_EQ(triangles, (QList<int>{6, 8, 14, 19}));
    // -1 is what Qt's list widgets report when nothing is selected, and it falls back to the
    // method shown at opening.
    EXPECT_EQ(method_number(-1), opening_method);
}

// "Whole" refers to the text, not the value: all of it has to be one number, so 33.9 and 1e3 are
// read but "5%" and "1-2" are not. Blanks around the number are allowed, and a comma is no decimal
// point.
TEST_F(ResizeRules, ReadNumberTakesWholeNumbersOnly)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } rows[] = {
        {"50", 50},
        {" 33.9 ", 33.9},
        {"-5", -5},
        {"+7", 7},
        {"1e3", 1000},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"5%", std::nullopt},
        {"1-2", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"33,9", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(read_number(QString::fromLatin1(r.text)), r.value);
    }
}

}  // namespace
