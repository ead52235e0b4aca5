// The arithmetic of the Rotate and Add Border dialogs: the running angle of
// the turn buttons, the typed angle as the wanted total, the thickness read
// from the border box and the canvas it makes.

#include "editor/rotate_border_rules.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace rotate_rules;

class RotateBorderRules : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(RotateBorderRules, TurnButtonsKeepTheRunningAngleWithinOneTurn)
{
    // Each row: the steps in order and the angles the box shows after each.
    const struct {
        const char* what;
        std::vector<int> steps;
        std::vector<int> shown;
    } rows[] = {
        {"two quarter turns right", {90, 90}, {90, 180}},
        {"left then half", {-90, -180}, {270, 90}},
        {"four right come round to 0", {90, 90, 90, 90}, {90, 180, 270, 0}},
        {"half twice", {-180, -180}, {180, 0}},
        {"left from 0 and back", {-90, 90}, {270, 0}},
        {"three left", {-90, -90, -90}, {270, 180, 90}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        int total = 0;
        std::vector<int> shown;
        for (const int step : r.steps) {
            total = next_total_angle(total, step);
            shown.push_back(total);
        }
        EXPECT_EQ(shown, r.shown);
    }
}

TEST_F(RotateBorderRules, TypedAngleAcceptsPointOrCommaAndNothingElse)
{
    const struct {
        const char* text;
        std::optional<double> angle;
    } rows[] = {
        {"45", 45.0},
        {" 45 ", 45.0},
        {"45.5", 45.5},
        {"45,5", 45.5},
        {"-90", -90.0},
        {"+30", 30.0},
        {".5", 0.5},
        {"0", 0.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"45abc", std::nullopt},
        {"1,000.5", std::nullopt},
        {"1e3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"4 5", std::nullopt},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(typed_angle(QString::fromLatin1(r.text)), r.angle);
    }
}

TEST_F(RotateBorderRules, OkTurnsByTheTypedTotalLessWhatTheButtonsTurned)
{
    const struct {
        const char* text;
        int total;
        int turn;
    } rows[] = {
        {"45", 0, 45},                                                       // typed without the buttons
        {"45.5", 0, 46},                                                     // halves to even
        {"44.5", 0, 44}, {"44,5", 0, 44},     {"-45", 0, -45}, {"0", 0, 0},  // the box left at 0
        {"90", 90, 0},                                                       // the angle the buttons put there
        {"180", 90, 90},                                                     // the wanted total after one quarter turn
        {"45", 90, -45}, {"0", 270, -270},    {"90.4", 90, 0},               // differs as typed, the same once rounded
        {"360", 0, 0},                                                       // whole turns change nothing
        {"450", 0, 90},  {"-360", 180, -180}, {"abc", 0, 0},                 // no number: no further turn
        {"abc", 90, 0},  // ... after the buttons too: their turn stands
        {"", 180, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " after " + std::to_string(r.total));
        EXPECT_EQ(further_turn(QString::fromLatin1(r.text), r.total), r.turn);
    }
}

TEST_F(RotateBorderRules, ThicknessIsTheNumberAtTheStartOfTheText)
{
    const struct {
        const char* text;
        double thickness;
    } rows[] = {
        {"1", 1},   {"10", 10}, {"2.5", 2.5}, {"3abc", 3}, {"3.5px", 3.5}, {"abc", 0}, {"", 0},
        {"  7", 7}, {"-3", -3}, {"+4", 4},    {".5", 0.5}, {"2,5", 2},     {"1e2", 1}, {"x10", 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_DOUBLE_EQ(thickness_from_text(QString::fromLatin1(r.text)), r.thickness);
    }
}

TEST_F(RotateBorderRules, BorderCanvasGrowsByTwiceTheThicknessWithThePictureAtItsRoundedPlace)
{
    const QSize picture(100, 50);
    const struct {
        double thickness;
        BorderCanvas canvas;
    } rows[] = {
        {1, {102, 52, 1, 1}},
        {10, {120, 70, 10, 10}},
        {2.5, {105, 55, 2, 2}},   // 2 x 2.5 = 5 exactly; the place 2.5 rounds to 2
        {3.5, {107, 57, 4, 4}},   // 3.5 rounds to 4
        {0.25, {100, 50, 0, 0}},  // 100.5 rounds to 100
        {0.75, {102, 52, 1, 1}},  // 101.5 rounds to 102
        {0, {100, 50, 0, 0}},
        {-3, {100, 50, 0, 0}},  // negative counts as 0
        {std::numeric_limits<double>::quiet_NaN(), {100, 50, 0, 0}},
        {1e12, {2000100, 2000050, 1000000, 1000000}},  // held, and refused by the cap
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.thickness);
        EXPECT_EQ(border_canvas(picture, r.thickness), r.canvas);
    }
}

}  // namespace
