// The walker's pieces on fixture states: the seeded sequences and their
// text, the shrinker, and the invariants between two observations.

#include "walk/walk_core.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRegularExpression>

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>

namespace {

using walk::Observation;
using walk::Sequence;
using walk::Step;

// Builds a sequence from action names alone, with default parameters. The shrinker's tests can do
// with that because holds_all compares nothing but the action name of a step.
Sequence steps_named(const QStringList& names)
{
    Sequence s;
    for (const QString& n : names)
        s.push_back({n, {}});
    return s;
}

// Greedy test for a subsequence: `at` is the count of names found so far, and one step can advance
// it by one at most. With names {cover-template, download}, the steps print, cover-template,
// search, download move it 0, 1, 1, 2 and the answer is true; with the two steps swapped it ends
// at 1 and the answer is false. An empty list of names holds for whatever sequence is given.
bool holds_all(const Sequence& s, const QStringList& names)
{
    // In this order, not necessarily next to each other.
    qsizetype at = 0;
    // The size check has to come before names[at]: once the last name is matched, `at` equals the
    // size while the loop still runs over the remaining steps.
    for (const Step& step : s)
        if (at < names.size() && step.action == names[at])
            ++at;
    return at == names.size();
}

// A walk has to be repeatable from its seed and length alone, so two draws with equal arguments
// must compare equal step by step, parameters included. The neighbouring seed 43 guards against a
// generator that ignores its seed.
TEST(WalkSequence, TheSameSeedDrawsTheSameStepsAndAnotherSeedOthers)
{
    const Sequence a = walk::draw_sequence(42, 60);
    EXPECT_EQ(a, walk::draw_sequence(42, 60));
    EXPECT_NE(a, walk::draw_sequence(43, 60));
    // A drawn name without an entry in the table could not be turned into script lines later,
    // since step_lines takes the entry itself. ASSERT stops at the first such name and prints it.
    for (const Step& s : a)
        ASSERT_NE(walk::find_action(s.action), nullptr) << s.action.toStdString();
}

TEST(WalkSequence, AModeTypeWindowPrintOrEndOftenFollowsADownload)
{
    // The roads where a transfer meets the rest of the program: a walk
    // takes them far more often while a download is on its way than at
    // random.
    const QStringList meeting = {"view-switch",   "cover-template", "choose-type", "covers-needed", "print",
                                 "print-preview", "close-window",   "exit",        "kill",          "update-list",
                                 "open-cover",    "multi-print",    "options"};
    // Two pairs of counters split the drawn steps by their predecessor: those right after a
    // download, and the rest. In either group the second counter holds the steps whose action is
    // in the meeting list, so the two shares can be compared.
    int after_download = 0;
    int meeting_after_download = 0;
    int other = 0;
    int meeting_other = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Sequence s = walk::draw_sequence(seed, 100);
        // Starts at 1 because a step is judged by the one before it; the first step of a walk has
        // no predecessor and is counted in neither group. A walk of 100 steps therefore adds 99
        // pairs.
        for (size_t i = 1; i < s.size(); ++i) {
            const bool meets = meeting.contains(s[i].action);
            if (s[i - 1].action == QLatin1String("download")) {
                ++after_download;
                // The bool adds 0 or 1, so the counter grows just when the step is one of the
                // meeting actions.
                meeting_after_download += meets;
            } else {
                ++other;
                meeting_other += meets;
            }
        }
    }
    // Comes before the division by after_download and also makes sure the share rests on more than
    // a handful of pairs. If downloads become rare in the table, this line fails first, not the
    // comparison of shares.
    ASSERT_GT(after_download, 500);
    const double share_after = double(meeting_after_download) / after_download;
    const double share_other = double(meeting_other) / other;
    // The margin is absolute, not a factor: with 0.30 of the other steps in the meeting list, more
    // than 0.55 of the steps after a download must be in it.
    EXPECT_GT(share_after, share_other + 0.25) << share_after << " after a download, " << share_other << " elsewhere";
}

// A round trip through text: what sequence_text writes, parse_sequence must read back as equal
// steps. A change to the text form has to be made on both sides at once or saved sequences no
// longer replay.
TEST(WalkSequence, TextReadsBackAsTheSameSteps)
{
    const Sequence a = walk::draw_sequence(7, 50);
    // A comment line and a blank line are put in front, so the parser must skip both without
    // making steps of them; a step too many would make the comparison below fail.
    const auto back = walk::parse_sequence("# a comment\n\n" + walk::sequence_text(a));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, a);
}

// The real-dialogs step is allowed at index 0, or at index 1 behind an interrupted-start. The two
// places exclude each other, since at index 1 the first step must be the interrupted start, so
// while the placement check holds, a walk adds at most one to the count and `with` is the number
// of walks that have the step.
TEST(WalkSequence, TheRealDialogsStartOnlyOpensAWalkAndOpensAboutHalfOfThem)
{
    int with = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        const Sequence s = walk::draw_sequence(seed, 40);
        // The length asked for is the length drawn: steps that open a walk, such as real-dialogs,
        // count among the 40 and do not lengthen it.
        ASSERT_EQ(s.size(), 40u);
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i].action != "real-dialogs")
                continue;
            // After a first start cut off, or first.
            EXPECT_TRUE(i == 0 || (i == 1 && s[0].action == "interrupted-start")) << seed;
            ++with;
        }
    }
    // Half of 200 walks would be 100. The bounds leave 40 to either side, less one as both are
    // strict, so a change of chance that stays near a half passes while a step drawn nearly always
    // or hardly ever fails.
    EXPECT_GT(with, 60);
    EXPECT_LT(with, 140);
}

// Draws 40 walks of 200 steps, 8000 in all, and asks that each action with a weight above zero
// turns up at least once. An action of weight 0 is exempt, so it may be in the table without being
// drawn. A new action with a very small weight can fail here by mere chance of the seeds.
TEST(WalkSequence, EveryRoadOfTheTableIsDrawn)
{
    QStringList drawn;
    for (std::uint64_t seed = 1; seed <= 40; ++seed)
        for (const Step& s : walk::draw_sequence(seed, 200))
            drawn << s.action;
    for (const walk::Action& a : walk::action_table())
        if (a.weight > 0)
            EXPECT_TRUE(drawn.contains(a.name)) << a.name.toStdString();
}

// A download's parameter has the form TYPE:Title, with an optional " then ITEM" behind it. The
// title is what lies between the colon and that " then ", so "CD:Amber Fields then
// mnu_view_multiprint" gives "Amber Fields". Titles keep their inner blanks.
TEST(WalkSequence, ADownloadsTitleIsThePartBeforeWhatFollowsIt)
{
    EXPECT_EQ(walk::download_title("DVD:Blue Summit"), "Blue Summit");
    EXPECT_EQ(walk::download_title("CD:Amber Fields then mnu_view_multiprint"), "Amber Fields");
    EXPECT_EQ(walk::download_title("PSX2:Deep Reef then mnu_mode_vhs_full"), "Deep Reef");
}

TEST(WalkSequence, ASwitchMeetsADownloadInTheSameStepInMostWalks)
{
    // Multi-Print switched on while a single download is on its way: a walk
    // of a hundred steps takes that road more often than not.
    int walks_with = 0;
    // Counts walks, not steps: `with` stays true once a matching step is seen, so a walk that
    // takes the road three times still adds one. More than 50 of the 100 walks must have it.
    for (std::uint64_t seed = 1; seed <= 100; ++seed) {
        bool with = false;
        // The text is looked for at the end of the parameter, with its leading blank, so a title
        // that merely contains the item's name would not count.
        for (const Step& s : walk::draw_sequence(seed, 100))
            with = with || (s.action == "download-meets" && s.parameter.endsWith(" then mnu_view_multiprint"));
        walks_with += with;
    }
    EXPECT_GT(walks_with, 50);
}

// met_by lists what tends to come right after an action. The table is plain text on both sides, so
// a renamed action or a reworded parameter breaks a follow-up without a compile error; this test
// is what notices it.
TEST(WalkFollowUps, EachNamesAnActionOfTheTableAndParametersItHas)
{
    // A follow-up that names no action, or a parameter text none of its
    // parameters holds, would draw a step the walk cannot carry out.
    for (const walk::Action& a : walk::action_table()) {
        for (const walk::FollowUp& f : a.met_by) {
            // The lookup is asserted because the loop below reads next->parameters; going on with
            // a null pointer would crash the test program and not name the entry at fault.
            const walk::Action* next = walk::find_action(f.action);
            ASSERT_NE(next, nullptr) << a.name.toStdString() << " -> " << f.action.toStdString();
            // A weight of zero or less would make the follow-up pointless or upset the sum the
            // chances are taken from.
            EXPECT_GT(f.weight, 0) << a.name.toStdString() << " -> " << f.action.toStdString();
            // A follow-up without a parameter text is content with whichever parameter is drawn,
            // so there is nothing further to look up.
            if (f.parameter_with.isEmpty())
                continue;
            // One parameter that contains the text is enough. The match is on a part, not on the
            // whole: " then mnu_view_multiprint" is held by a parameter that starts with a type
            // and a title.
            bool held = false;
            for (const QString& p : next->parameters)
                held = held || p.contains(f.parameter_with);
            EXPECT_TRUE(held) << a.name.toStdString() << " -> " << f.action.toStdString() << " with "
                              << f.parameter_with.toStdString();
        }
    }
}

// One crossing to measure: `after` is the step that comes first, `action` the one that meets it,
// and parameter_with a text the second step's parameter must contain. With no such text the action
// alone decides.
struct FollowCase {
    const char* name;
    const char* after;
    const char* action;
    QString parameter_with;
};

// Holds no state of its own and exists to carry the case. The plain TEST entries with the same
// suite name do not use it; the parametrised ones are registered under the instantiation's prefix,
// as Crossings/WalkFollowUps, so a test filter must name that to reach them.
class WalkFollowUps : public ::testing::TestWithParam<FollowCase> {};

// The chance of the step by the table's weights alone.
double table_chance(const QString& action, const QString& parameter_with)
{
    // The chance is the action's weight over the sum of weights, times the part of its parameters
    // that hold the text. An action of weight 6 in a table summing to 120, with the text in 1 of
    // its 4 parameters, gets 6 * 0.25 / 120 = 0.0125.
    int total = 0;
    for (const walk::Action& a : walk::action_table())
        total += a.weight;
    // The pointer is followed unchecked, so the action must be one of the table; callers pass
    // names written in the cases of this test.
    const walk::Action& a = *walk::find_action(action);
    double share = 1;
    // Counts parameters as equally likely to be drawn. A text may be asked for just where the
    // action has parameters, because their number is the divisor.
    if (!parameter_with.isEmpty()) {
        int holding = 0;
        for (const QString& p : a.parameters)
            holding += p.contains(parameter_with);
        share = double(holding) / double(a.parameters.size());
    }
    return a.weight * share / total;
}

TEST_P(WalkFollowUps, TheStepThatMeetsTheOneBeforeIsDrawnMoreOftenRightAfterIt)
{
    // Counted in drawn walks: how often the step comes right after the one
    // it meets, against its chance by the table's weights alone.
    const FollowCase& c = GetParam();
    // `after` counts the occasions, `it_after` the times the awaited step came, and `chance` sums
    // the predicted chance of the same occasions. Dividing the last two by the first gives an
    // observed and a predicted share over exactly the same places in the walks.
    int after = 0;
    int it_after = 0;
    double chance = 0;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        const Sequence s = walk::draw_sequence(seed, 100);
        for (size_t i = 1; i < s.size(); ++i) {
            // The pair is looked at from its second step; places where another action came before
            // are no occasion for this crossing.
            if (s[i - 1].action != QLatin1String(c.after))
                continue;
            ++after;
            // `contains` is true for an empty text, so cases without parameter_with are decided by
            // the action name alone. The comparison adds 0 or 1.
            it_after += s[i].action == QLatin1String(c.action) && s[i].parameter.contains(c.parameter_with);
            // The weights depend on what the steps so far left.
            chance += walk::follow_chance(c.after, c.action, c.parameter_with,
                                          walk::drawn_after(Sequence(s.begin(), s.begin() + std::ptrdiff_t(i))));
        }
    }
    // Turns the sum into a mean. The chance can differ from place to place within one walk, so one
    // figure taken for a fixed state would not be comparable with the observed share.
    chance /= after;
    ASSERT_GT(after, 300);
    const double share_after = double(it_after) / after;
    // Compared as a factor of two and not as a fixed gap, because the crossings differ widely in
    // how likely they are to begin with: a step with 0.01 by the table must exceed 0.02, one with
    // 0.10 must exceed 0.20.
    const double alone = table_chance(c.action, c.parameter_with);
    EXPECT_GT(share_after, 2 * alone) << share_after << " right after, " << alone << " by the table alone";
    // The drawn share is the chance the weights give.
    EXPECT_NEAR(share_after, chance, 0.25 * chance + 0.01);
}

// A crossing is added by one line here. Its first member becomes the end of the test's name, so it
// must be unique within the list and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Crossings, WalkFollowUps,
    ::testing::Values(FollowCase{"WantedWindowOverADownloadedCover", "download", "covers-needed", {}},
                      FollowCase{"WantedWindowOverAnOpenedCover", "open-cover", "covers-needed", {}},
                      FollowCase{"MultiPrintMeetsTheNextDownload", "download", "download-meets",
                                 " then mnu_view_multiprint"},
                      FollowCase{"DownloadAfterATemplate", "cover-template", "vhs-download", {}},
                      FollowCase{"PastedBlockMoved", "editor-paste", "editor-move", {}},
                      FollowCase{"CopyPasted", "editor-copy", "editor-paste", {}},
                      FollowCase{"OpenedPictureSelected", "editor-open", "editor-select", {}},
                      FollowCase{"OpenedPictureCopiedPastedAndMoved", "editor-open", "editor-clipboard", {}},
                      FollowCase{"WantedListCompared", "needed-add", "needed-compare", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkFollowUps, AStepNoFollowUpNamesIsDrawnByTheTablesWeightAlone)
{
    // Right after a history view nothing meets anything: the chance of a
    // print is its weight in the table.
    int total = 0;
    // Sums the weights afresh from the table, so the expected chance follows when weights are
    // changed and no number has to be kept in step here.
    for (const walk::Action& a : walk::action_table())
        total += a.weight;
    // The rest of the test depends on this: if history were given follow-ups, the chance of a
    // print after it would no longer be weight over total, and the failure would point at the
    // wrong place.
    ASSERT_TRUE(walk::find_action("history")->met_by.isEmpty());
    // Called without a state, so the default one applies, in which nothing is waiting to be met.
    // The result must then be print's weight divided by the sum.
    EXPECT_DOUBLE_EQ(walk::follow_chance("history", "print"), double(walk::find_action("print")->weight) / total);
    // The counterpart to the line before: with a follow-up of its own in play, moving the block
    // just pasted is more likely than everything else taken together.
    EXPECT_GT(walk::follow_chance("editor-paste", "editor-move"), 0.5);
    // An unknown action has no weight to contribute; the answer is a plain zero and not an error,
    // so a caller that misspells a name gets no warning from this function.
    EXPECT_EQ(walk::follow_chance("history", "no-such-action"), 0.0);
}

// The image editor's pointer steps need a picture: one that met none is
// followed by opening one most of the time (the walks had most of their
// editor steps on an empty editor), one with a picture by its own
// follow-ups as before.
TEST(WalkFollowUps, AnEditorStepThatMetNoPictureIsMostOftenFollowedByOpeningOne)
{
    // The steps of the editor that need a picture to act on. They are the places where the next
    // draw is looked at, split by whether a picture was open.
    const QStringList pointer_steps = {"editor-select", "editor-copy", "editor-paste", "editor-move",
                                       "editor-clipboard"};
    int without = 0, opened_without = 0, with = 0, opened_with = 0;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        const Sequence s = walk::draw_sequence(seed, 100);
        // Written as i + 1 < s.size() because the step after i is read below, and because size() -
        // 1 would wrap round to a huge number for an empty sequence.
        for (size_t i = 0; i + 1 < s.size(); ++i) {
            if (!pointer_steps.contains(s[i].action))
                continue;
            // Here the prefix includes step i, hence the + 1: the question is what the walk looks
            // like when step i + 1 is drawn. For i = 4 the first five steps are handed over.
            const bool open = walk::drawn_after(Sequence(s.begin(), s.begin() + std::ptrdiff_t(i) + 1)).picture_open;
            // Opening a file and making a new picture both give the editor something to work on,
            // so either counts. The two conditional expressions below pick the counter itself, so
            // the addition goes to the group the step belongs to.
            const bool opens =
                s[i + 1].action == QLatin1String("editor-open") || s[i + 1].action == QLatin1String("editor-new");
            (open ? with : without) += 1;
            (open ? opened_with : opened_without) += opens;
        }
    }
    // Both groups are checked, since both become divisors and both shares are judged. A table that
    // seldom leaves the editor empty would fail here and not with a misleading share.
    ASSERT_GT(without, 200);
    ASSERT_GT(with, 200);
    const double share_without = double(opened_without) / without;
    const double share_with = double(opened_with) / with;
    // The two limits work together: a raised chance of opening while there is no picture, and a
    // low one while there is. A weight that ignored the state would push both shares the same way
    // and fail one of them.
    EXPECT_GT(share_without, 0.4);
    EXPECT_LT(share_with, 0.1);
    // The chances of the two actions may be added because a draw yields one action or the other.
    // The braces are the state, in the order picture open, cover waiting; the third member, the
    // wanted window being open, keeps its default.
    const double chance = walk::follow_chance("editor-select", "editor-open", {}, {false, false}) +
                          walk::follow_chance("editor-select", "editor-new", {}, {false, false});
    EXPECT_NEAR(share_without, chance, 0.25 * chance);
}

// A cover shown meets Tools > Covers Needed, whose load sets the shown
// cover aside: while one waits for it, the wanted window is drawn after any
// step, not only right after the cover came.
TEST(WalkFollowUps, ACoverShownIsMetByTheWantedWindowSoonerWhileItWaits)
{
    // waiting and met split the looked-at places; needed_waiting and needed_met count how often
    // Covers Needed was drawn in each. `met` takes whatever is not a waiting cover with the wanted
    // window closed, so it also holds the places where that window is open.
    int waiting = 0, needed_waiting = 0, met = 0, needed_met = 0;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        const Sequence s = walk::draw_sequence(seed, 100);
        for (size_t i = 1; i < s.size(); ++i) {
            // Right after the cover came the step before's own follow-ups
            // weigh in: counted are the steps after one that showed none.
            if (s[i - 1].action != QLatin1String("view-switch") && s[i - 1].action != QLatin1String("print"))
                continue;
            // With the wanted window open its File > Exit is drawn instead.
            const walk::Drawn drawn = walk::drawn_after(Sequence(s.begin(), s.begin() + std::ptrdiff_t(i)));
            // Both conditions are needed: a cover that waits while the wanted window is open is
            // met by closing that window, which the next test measures. Counting those places here
            // would water down the share.
            const bool waits = drawn.cover_waits && !drawn.needed_open;
            const bool needed = s[i].action == QLatin1String("covers-needed");
            (waits ? waiting : met) += 1;
            (waits ? needed_waiting : needed_met) += needed;
        }
    }
    // Either count is a divisor below. The groups must also be large enough that a factor of three
    // between the shares is no accident.
    ASSERT_GT(waiting, 300);
    ASSERT_GT(met, 300);
    const double share_waiting = double(needed_waiting) / waiting;
    const double share_met = double(needed_met) / met;
    // Asks for a factor, as the share without a waiting cover is already small. With 0.03
    // elsewhere, more than 0.09 must be drawn while a cover waits.
    EXPECT_GT(share_waiting, 3 * share_met) << share_waiting << " while a cover waits, " << share_met << " else";
    // The state says picture open and cover waiting, wanted window closed by default. `print` is
    // one of the two steps the places were taken from and stands for both of them.
    const double chance = walk::follow_chance("print", "covers-needed", {}, {true, true});
    EXPECT_NEAR(share_waiting, chance, 0.3 * chance);
}

// With the wanted window open, opening it again does not load it: a cover
// shown meanwhile waits for the window's File > Exit, which is drawn after
// any step then, and Tools > Covers Needed no more often than elsewhere.
TEST(WalkFollowUps, AnOpenWantedWindowIsClosedSoonerWhileACoverWaits)
{
    // Three actions' worth of counting in one pass: exits and openings while a cover waits behind
    // the open window, and exits elsewhere as the measure to compare with.
    int waiting = 0, exit_waiting = 0, needed_waiting = 0, other = 0, exit_other = 0;
    for (std::uint64_t seed = 1; seed <= 600; ++seed) {
        const Sequence s = walk::draw_sequence(seed, 100);
        for (size_t i = 1; i < s.size(); ++i) {
            if (s[i - 1].action != QLatin1String("view-switch") && s[i - 1].action != QLatin1String("print"))
                continue;
            const walk::Drawn drawn = walk::drawn_after(Sequence(s.begin(), s.begin() + std::ptrdiff_t(i)));
            // The parameter matters: needed-exit with "Cancel" leaves the window open and so lets
            // nothing load, and an exit of that kind must not be counted as the step that helps
            // the waiting cover.
            const bool exits = s[i].action == QLatin1String("needed-exit") && s[i].parameter == QLatin1String("No");
            // The window being open is required here, where the test before excluded it. Together
            // the two tests cover both ways a waiting cover can be met.
            if (drawn.cover_waits && drawn.needed_open) {
                ++waiting;
                exit_waiting += exits;
                needed_waiting += s[i].action == QLatin1String("covers-needed");
            } else {
                ++other;
                exit_other += exits;
            }
        }
    }
    // A lower limit than in the neighbouring tests, as both conditions must have come together in
    // the walk before a place counts.
    ASSERT_GT(waiting, 100);
    const double share_waiting = double(exit_waiting) / waiting;
    const double share_other = double(exit_other) / other;
    EXPECT_GT(share_waiting, 3 * share_other) << share_waiting << " while a cover waits, " << share_other << " else";
    // All three members are given: no picture, a cover waiting, the wanted window open. The
    // parameter "No" narrows the chance to the exits that were counted.
    const double chance = walk::follow_chance("print", "needed-exit", "No", {false, true, true});
    EXPECT_NEAR(share_waiting, chance, 0.3 * chance);
    // An upper limit for once: opening the window again would load nothing, so its share must stay
    // below twice the chance it has in the default state.
    EXPECT_LT(double(needed_waiting) / waiting, 2 * walk::follow_chance("print", "covers-needed", {}, {}));
}

// A short history and the state it must leave. `left` is written in the order picture open, cover
// waiting, wanted window open; members left out are false, so {false, true} means a waiting cover
// and no wanted window.
struct DrawnCase {
    const char* name;
    std::vector<walk::Step> steps;
    walk::Drawn left;
};

class WalkDrawnState : public ::testing::TestWithParam<DrawnCase> {};

// drawn_after is the walker's estimate made from the steps alone, with no program running. The
// drawing of the next step relies on it, so each case fixes one rule by which a step sets or
// clears a member.
TEST_P(WalkDrawnState, IsWhatTheStepsLeft)
{
    EXPECT_EQ(walk::drawn_after(GetParam().steps), GetParam().left);
}

// The cases pair up so that a rule is seen from both sides. A download sets the waiting cover and
// Covers Needed clears it, giving {false, false, true}; with the order turned round the window is
// open already, nothing loads, and the cover goes on waiting: {false, true, true}. A needed-exit
// counts as closing with "No" but not with "Cancel".
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkDrawnState,
    ::testing::Values(
        DrawnCase{"NothingYet", {{"choose-type", "DVD"}, {"editor-select", "small"}}, {false, false}},
        DrawnCase{"PictureOpened",
                  {{"editor-open", "x.jpg"}, {"editor-select", "small"}, {"view-switch", "v"}},
                  {true, false}},
        DrawnCase{"PictureMadeNew", {{"editor-new", {}}, {"editor-paste", "menu"}}, {true, false}},
        DrawnCase{"ItsWindowMayBeTheOneClosed", {{"editor-open", "x.jpg"}, {"close-window", {}}}, {false, false}},
        DrawnCase{"GoneWithTheProgramKilled",
                  {{"editor-open", "x.jpg"}, {"download", "DVD:Blue Summit"}, {"kill", {}}},
                  {false, false}},
        DrawnCase{"OpenedAgainAfterANewStart",
                  {{"editor-open", "x.jpg"}, {"print-list", {}}, {"editor-open", "x.jpg"}},
                  {true, false}},
        DrawnCase{"CoverDownloaded", {{"download", "DVD:Blue Summit"}, {"print", {}}}, {false, true}},
        DrawnCase{"CoverOpened", {{"open-cover", "dvd/Blue_Summit_full.jpg"}}, {false, true}},
        DrawnCase{"OpeningCancelled", {{"open-cover", "cancel"}}, {false, false}},
        DrawnCase{"CoverMetByTheWantedWindow",
                  {{"download", "DVD:Blue Summit"}, {"covers-needed", {}}},
                  {false, false, true}},
        DrawnCase{"CoverMetByTheWantedWindowARowOpened",
                  {{"download", "DVD:Blue Summit"}, {"needed-add", "Blue Summit"}},
                  {false, false, true}},
        DrawnCase{"AnotherCoverAfterTheWantedWindow",
                  {{"download", "DVD:Blue Summit"}, {"covers-needed", {}}, {"vhs-download", "DVD:Iron Meadow"}},
                  {false, true, true}},
        // Opened again, the wanted window is not loaded again: the cover
        // shown meanwhile still waits, until the window closed loads anew.
        DrawnCase{"CoverStillWaitsForTheOpenWantedWindow",
                  {{"covers-needed", {}}, {"download", "DVD:Blue Summit"}, {"covers-needed", {}}},
                  {false, true, true}},
        DrawnCase{"WantedWindowClosedThenLoadedOverTheCover",
                  {{"covers-needed", {}},
                   {"download", "DVD:Blue Summit"},
                   {"needed-exit", "No"},
                   {"needed-type", "Blue Summit"}},
                  {false, false, true}},
        DrawnCase{"WantedWindowKeptByACancelledExit",
                  {{"needed-add", "Blue Summit"}, {"download", "DVD:Blue Summit"}, {"needed-exit", "Cancel"}},
                  {false, true, true}},
        DrawnCase{"WantedWindowGoneWithAnEnd",
                  {{"covers-needed", {}}, {"kill", {}}, {"open-cover", "dvd/Blue_Summit_full.jpg"}},
                  {false, true, false}},
        DrawnCase{"CoverGoneWithAnExit",
                  {{"download-meets", "DVD:Blue Summit then mnu_view_imgtool"}, {"exit", {}}},
                  {false, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first line is valid and the second is not, so the parser may not return the part it
// understood. The reason goes out through the pointer and must name the action, so that a
// hand-written sequence can be corrected.
TEST(WalkSequence, AnUnknownActionIsRefusedAndNamed)
{
    QString why;
    EXPECT_FALSE(walk::parse_sequence("download | DVD:Blue Summit\nfly | high\n", &why));
    EXPECT_TRUE(why.contains("fly"));
}

// `failing` is the walk as first seen to fail; `needed` is the part the made-up failure depends
// on, which is also the exact result expected of the shrinker.
struct ShrinkCase {
    const char* name;
    QStringList failing;
    // The failure needs these steps in this order.
    QStringList needed;
};

class WalkShrink : public ::testing::TestWithParam<ShrinkCase> {};

// The callback takes the place of a real run: it returns true when the candidate still fails,
// which here means that it still holds the needed steps in order. The shrinker must therefore keep
// a candidate on true and turn it down on false.
TEST_P(WalkShrink, EndsAtTheStepsTheFailureNeeds)
{
    const ShrinkCase& c = GetParam();
    // Counted by the callback through its reference capture. In a real walk a trial means running
    // the steps again, so the number of trials is a cost and is limited below.
    int runs = 0;
    const Sequence shrunk = walk::shrink(steps_named(c.failing), [&](const Sequence& candidate) {
        ++runs;
        return holds_all(candidate, c.needed);
    });
    QStringList names;
    for (const Step& s : shrunk)
        names << s.action;
    // Equality, not mere containment: a step left over that the failure does not need makes the
    // test fail, just as a lost one does.
    EXPECT_EQ(names, c.needed);
    EXPECT_LE(runs, 200);
}

// ThreeInOrder has a trap: editor-copy stands at indexes 4 and 8, the paste at 6 and the move at
// 9. Dropping the first copy leaves the second behind the paste, which no longer holds the order,
// so the shrinker must keep the one at 4 and drop the other. AlreadyShort checks that a single
// needed step survives.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkShrink,
    ::testing::Values(
        ShrinkCase{"OneStep", {"print", "search", "covers-needed", "exit", "download"}, {"covers-needed"}},
        ShrinkCase{"TwoApart",
                   {"print", "cover-template", "search", "kill", "history", "update-list", "download", "exit"},
                   {"cover-template", "download"}},
        ShrinkCase{"ThreeInOrder",
                   {"editor-open", "print", "editor-select", "search", "editor-copy", "exit", "editor-paste", "history",
                    "editor-copy", "editor-move", "kill"},
                   {"editor-copy", "editor-paste", "editor-move"}},
        ShrinkCase{"AlreadyShort", {"download"}, {"download"}}),
    [](const auto& info) { return std::string(info.param.name); });

// What one action must be turned into for one parameter. `present` is matched as a subsequence, so
// a case can name the lines that matter and leave others between them unmentioned.
struct LinesCase {
    const char* name;
    const char* action;
    QString parameter;
    // Lines of the step (or of its road when setup is set), in order, that
    // must be there; and a text that must be in none of them.
    QStringList present;
    // The two defaults let a case end after `present`. A case that sets `setup` has to write
    // `absent` first, if only as empty braces, because the members are filled by position.
    QString absent = {};
    bool setup = false;
};

class WalkStepLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(WalkStepLines, PutTheParameterAndThePlacesIn)
{
    const LinesCase& c = GetParam();
    const walk::Places places{"/w/stand-in", "/w/home"};
    const walk::Action& action = *walk::find_action(c.action);
    // setup_lines gives the way to the step, step_lines the step itself. For a download met by a
    // switch the first turns the three batch modes off and the second chooses, presses and
    // switches.
    const QStringList lines =
        c.setup ? walk::setup_lines(action, c.parameter, places) : walk::step_lines(action, c.parameter, places);
    // The same greedy matching as in holds_all, on whole lines. `at` stops at the first expected
    // line that is missing or out of order, and the message prints the lines that were produced.
    qsizetype at = 0;
    for (const QString& line : lines)
        if (at < c.present.size() && line == c.present[at])
            ++at;
    EXPECT_EQ(at, c.present.size()) << lines.join('\n').toStdString();
    for (const QString& line : lines) {
        // Checked for the complete output and not just the expected lines: an opening brace still
        // there after the parameter and the places were put in means that part of the text was
        // left unfilled.
        EXPECT_FALSE(line.contains('{')) << line.toStdString();
        // Guarded because an empty text is contained in whatever line it is looked for in; without
        // the condition a case that sets no `absent` would fail on its first line.
        if (!c.absent.isEmpty())
            EXPECT_FALSE(line.contains(c.absent)) << line.toStdString();
    }
}

// The parameter is taken apart differently from action to action. "PSX:Crystal Caves then
// mnu_view_multiprint" yields the type PSX, the title Crystal Caves and the menu item, and the
// word "then" may not reach a line. The wanted row with a comma and quotes must come through
// unchanged, as it is typed text. `cancel` replaces the file dialog's answer by a press of its
// Cancel.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkStepLines,
    ::testing::Values(
        LinesCase{"OpenCoverTypesThePictureInTheRealDialog",
                  "open-cover",
                  "dvd/Blue_Summit_full.jpg",
                  {"do: menu mnu_file_open_cover",
                   "do: answer-file-dialog /w/stand-in/content/jacketeersoft/dvd/Blue_Summit_full.jpg"}},
        LinesCase{"OpenCoverCancelledPressesCancel",
                  "open-cover",
                  "cancel",
                  {"do: menu mnu_file_open_cover", "do: cancel-file-dialog"},
                  "answer-file-dialog"},
        LinesCase{
            "EditorOpenAnswersBothKindsOfDialog",
            "editor-open",
            "psx/Crystal_Caves-front.jpg",
            {"open: /w/stand-in/content/jacketeersoft/psx/Crystal_Caves-front.jpg", "do: menu mnu_file_open_in_editor",
             "do: answer-file-dialog /w/stand-in/content/jacketeersoft/psx/Crystal_Caves-front.jpg"}},
        LinesCase{"OptionsSavedWithTheChoiceTicked",
                  "options",
                  "save-exit on",
                  {"do: menu mnu_tool_options", "do: on-modal check chk_logging on", "do: on-modal press cmd_save 1"}},
        LinesCase{"OptionsLeftByTheCloseBox",
                  "options",
                  "close-box off",
                  {"do: on-modal check chk_logging off", "do: on-modal close"},
                  "cmd_save"},
        LinesCase{"FileAssociationCancelled",
                  "file-association",
                  "cancel",
                  {"do: menu mnu_tool_assoc", "do: on-modal press cmd_task 0"},
                  "cancel-file-dialog"},
        LinesCase{"WantedRowTypedAndAdded",
                  "needed-add",
                  "Comma, \"Quoted\"",
                  {"walk: window Covers Needed | do: menu mnu_tool_cneeded",
                   "do: needed type txt_needed Comma, \"Quoted\"", "do: press frm_needed/cmd_add"}},
        LinesCase{"WantedListSavedIntoTheHome",
                  "needed-compare",
                  "",
                  {"do: press frm_needed/cmd_compare", "do: answer-file-dialog /w/home/wanted.zcn"}},
        LinesCase{"PrintListSavedIntoTheHome",
                  "save-print-list",
                  "",
                  {"walk: on mnu_view_multiprint", "do: window-menu Multi", "do: menu mnu_file_save",
                   "do: answer-file-dialog /w/home/walk-list.zpl"}},
        LinesCase{"VhsRoadDownloadsTwiceSwitchesABatchModeThenVhs",
                  "vhs-download",
                  "DVD:Iron Meadow",
                  {"walk: on mnu_view_download", "do: choose cmb_type DVD", "do: click lst_covers Iron Meadow",
                   "do: press cmd_download", "walk: wait", "do: press cmd_download", "walk: wait",
                   "do: menu mnu_view_multidownload", "do: menu mnu_view_multidownload", "do: menu mnu_mode_vhs_full"},
                  {},
                  true},
        LinesCase{"VhsRoadThenTheDownloadAlone",
                  "vhs-download",
                  "DVD:Iron Meadow",
                  {"do: click lst_covers Iron Meadow", "do: press cmd_download"},
                  "mnu_mode"},
        LinesCase{
            "SingleDownloadMetByASwitchBeginsWithTheBatchModesOff",
            "download-meets",
            "PSX:Crystal Caves then mnu_view_multiprint",
            {"walk: off mnu_view_multiprint", "walk: off mnu_view_multidownload", "walk: off mnu_view_multiupload"},
            "do: ",
            true},
        LinesCase{"DownloadThenMultiPrintInTheSameStep",
                  "download-meets",
                  "PSX:Crystal Caves then mnu_view_multiprint",
                  {"do: choose cmb_type PSX", "do: click lst_covers Crystal Caves", "do: press cmd_download",
                   "do: menu mnu_view_multiprint", "walk: wait"},
                  "then"}),
    [](const auto& info) { return std::string(info.param.name); });

// A small observation in which nothing is wrong: a state and the five menus are filled in so that
// comparing two of these finds no difference there. A case then changes just the members it is
// about.
Observation seen(const QStringList& windows = {}, const QStringList& lines = {})
{
    Observation o;
    o.windows = windows;
    o.seen_lines = lines;
    o.state = "main";
    o.menus = {"mnu_file", "mnu_cover_templates", "mnu_view", "mnu_tools", "mnu_help"};
    return o;
}

// Reduces the findings to their names, in the order check_step gives them. The action must be in
// the table, because the pointer is followed at once; what the action permits is part of the
// judgement.
QStringList invariants(const QString& action, const Observation& before, const Observation& after)
{
    QStringList names;
    for (const walk::Broken& b : walk::check_step(*walk::find_action(action), before, after))
        names << b.invariant;
    return names;
}

// `make` is handed both observations and may alter either, so a case can take something away
// afterwards or add something beforehand. `broken` is the complete list expected; an empty one
// says that the change is permitted for this action.
struct InvariantCase {
    const char* name;
    const char* action;
    std::function<void(Observation& before, Observation& after)> make;
    QStringList broken;
};

class WalkInvariants : public ::testing::TestWithParam<InvariantCase> {};

// Both sides start with the window Cover 1, and the later one has seen a status line, so a case
// that changes nothing passes for a download. A case about silence has to clear seen_lines itself.
TEST_P(WalkInvariants, BreaksExactlyTheseOnTheFixture)
{
    const InvariantCase& c = GetParam();
    Observation before = seen({"Cover 1"});
    Observation after = seen({"Cover 1"}, {"status: Cover downloaded"});
    c.make(before, after);
    // The lists are compared whole, so an additional finding fails the case as much as a missing
    // one.
    EXPECT_EQ(invariants(c.action, before, after), c.broken);
}

// Many cases come in pairs that make the same change under two actions or with one detail altered,
// and expect opposite answers. When a rule is loosened for an action, its partner here shows
// whether the rule still holds elsewhere. The lambda's second parameter is the later observation.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkInvariants,
    ::testing::Values(
        InvariantCase{"QuietDownloadStepPasses", "download", [](Observation&, Observation&) {}, {}},
        InvariantCase{"PageWithoutPrintCommand",
                      "view-switch",
                      [](Observation&, Observation& a) { a.pdf_pages = 1; },
                      {"printed-unasked"}},
        InvariantCase{"HistoryLineWithoutPrintCommand",
                      "download",
                      [](Observation&, Observation& a) { a.printed_lines = 2; },
                      {"printed-unasked"}},
        InvariantCase{"PageAfterPrintIsFine", "print", [](Observation&, Observation& a) { a.pdf_pages = 1; }, {}},
        InvariantCase{"CoverFileLost",
                      "covers-needed",
                      [](Observation& b, Observation&) {
    // The file is put into the earlier observation alone, so to the check it was there and is
    // gone.
    b.files.insert("data/c/blue.jpg", {100, "x"});
                      },
                      {"file-lost"}},
        InvariantCase{"CatalogueEmptied",
                      "update-list",
                      [](Observation& b, Observation& a) {
    // The first value of a file entry is its size. The file still exists but went from 100 to 0,
    // which must be reported as emptied and not as lost or merely shortened.
    b.files.insert("data/cover_list.dat", {100, "x"});
    a.files.insert("data/cover_list.dat", {0, ""});
                      },
                      {"file-emptied"}},
    InvariantCase{"CatalogueCutShort",
                  "update-list",
                  [](Observation& b, Observation& a) {
    // From 100 to 60 with other content: the file is neither gone nor empty, so the third of the
    // file findings applies.
    b.files.insert("data/cover_list.dat", {100, "x"});
    a.files.insert("data/cover_list.dat", {60, "y"});
                  },
                  {"file-shortened"}},
    // A print of the wanted list's rows marks them printed in its file:
    // "False" becomes "True", a byte less for each row.
    InvariantCase{"WantedListRowsMarkedPrinted",
                  "print",
                  [](Observation& b, Observation& a) {
    // One row and one byte less, 27 to 26, is within what marking rows can take away. The row
    // counts on both sides let the check tell this from a cut.
    b.files.insert("home/wanted.zcn", {27, "x"});
    b.list_rows.insert("home/wanted.zcn", 1);
    a.files.insert("home/wanted.zcn", {26, "y"});
    a.list_rows.insert("home/wanted.zcn", 1);
                  },
                  {}},
    InvariantCase{"WantedListLosesARow",
                  "print",
                  [](Observation& b, Observation& a) {
    // Two bytes less would be acceptable for a list of three rows, but the count went from 3 to 2.
    // A lost row is reported whatever the number of bytes.
    b.files.insert("home/wanted.zcn", {60, "x"});
    b.list_rows.insert("home/wanted.zcn", 3);
    a.files.insert("home/wanted.zcn", {58, "y"});
    a.list_rows.insert("home/wanted.zcn", 2);
                  },
                  {"file-shortened"}},
    InvariantCase{"WantedListCutShortInItsRows",
                  "print",
                  [](Observation& b, Observation& a) {
    // The counterpart: the rows stay at 2, but ten bytes are gone where marking two rows explains
    // two at most.
    b.files.insert("home/wanted.zcn", {60, "x"});
    b.list_rows.insert("home/wanted.zcn", 2);
    a.files.insert("home/wanted.zcn", {50, "y"});
    a.list_rows.insert("home/wanted.zcn", 2);
                  },
                  {"file-shortened"}},
    InvariantCase{"NotAUserFile",
                  "update-list",
                  [](Observation& b, Observation&) {
    // The file vanishes just as in the CoverFileLost case, yet no finding is expected: a name of
    // this kind is not counted among the user's files.
    b.files.insert("data/.x.jk-part-1", {100, "x"});
                  },
                  {}},
    InvariantCase{"UndoMayChangeFiles",
                  "editor-undo",
                  [](Observation& b, Observation&) {
    b.files.insert("home/a.png", {100, "x"});
                  },
                  {}},
    // The wanted window hides the active cover window on purpose; the
    // session then brings it back through the Window menu.
    InvariantCase{"CoverWindowMayHideOnCoversNeeded",
                  "covers-needed",
                  [](Observation&, Observation& a) { a.windows = {"Covers Needed"}; },
                  {}},
    // Multi-Print's own cover window shows once a cover arrives into it;
    // active, it is hidden by the wanted window like any cover window. The
    // multi window, whose caption begins alike, is no cover window.
    InvariantCase{"MultiPrintsCoverWindowMayHideOnCoversNeeded",
                  "covers-needed",
                  [](Observation& b, Observation& a) {
    // The caption is spelt as the expected text has it; the check goes by this very spelling, so
    // correcting it here alone would change what the case tests. The part after the dash is what
    // makes it a cover window.
    b.windows = {"Cover 1", "Muliti-Print - Blue_Summit"};
    a.windows = {"Cover 1", "Covers Needed"};
                  },
                  {}},
    InvariantCase{"MultiWindowLeavesOnCoversNeeded",
                  "covers-needed",
                  [](Observation& b, Observation& a) {
    // Without a dash and a title the same words name the multi window, for which Covers Needed is
    // no excuse to disappear.
    b.windows = {"Multi", "Muliti-Print"};
    a.windows = {"Covers Needed"};
                  },
                  {"window-vanished"}},
    InvariantCase{"MultiPrintsCoverWindowLeavesOnAPrint",
                  "print",
                  [](Observation& b, Observation& a) {
    // The window from the permitted case, now leaving on a print. The permission belongs to the
    // action and not to the window.
    b.windows = {"Cover 1", "Muliti-Print - Blue_Summit"};
    a.windows = {"Cover 1"};
                  },
                  {"window-vanished"}},
    InvariantCase{"ImageWindowLeavesOnCoversNeeded",
                  "covers-needed",
                  [](Observation& b, Observation& a) {
    // Cover 1 leaves as well, which this action permits; the one finding expected is for the image
    // window.
    b.windows = {"Cover 1", "Heat.jpg - 70%"};
    a.windows = {"Covers Needed"};
                  },
                  {"window-vanished"}},
    InvariantCase{"HiddenCoverKeepsItsRow",
                  "covers-needed",
                  [](Observation& b, Observation& a) {
    // The window may be hidden, but its row in the asset list may not go with it. The windows are
    // changed too, so the case shows that the permission for one does not spill over to the other.
    b.assets = {"Iron Meadow/DVD Full Cover"};
    a.windows = {"Covers Needed"};
                  },
                  {"asset-vanished"}},
    InvariantCase{"RowKnownByItsTitleNotItsType",
                  "print",
                  [](Observation& b, Observation& a) {
    // A row reads title, slash, type. The type changes and the title stays, and that is taken as
    // the same row still being there. The doubled backslash is a single one in the text.
    b.assets = {"Iron Meadow/DVD Full Cover"};
    a.assets = {"Iron Meadow/CD\\DVD Disc Label"};
                  },
                  {}},
    // A failed download closes the empty window opened for it, in whatever
    // step its answer arrives; a window that shows a cover stays.
    InvariantCase{"EmptyCoverWindowLeavesWithItsFailedDownload",
                  "update-list",
                  [](Observation&, Observation& a) {
    // The window that leaves is Cover 1 from the shared start. Its caption carries no title, which
    // marks it as empty, and the log line supplies the reason for its going.
    a.windows.clear();
    a.seen_lines = {"log: 7 Could not download \"Harbor Lights\""};
                  },
                  {}},
    // The side pane's Cancel ends the download the same way: the empty
    // window opened for it goes with it (the user pressed Download for
    // another title and met the Cancel the button had become).
    InvariantCase{"EmptyCoverWindowLeavesWithItsCancelledDownload",
                  "download",
                  [](Observation& b, Observation& a) {
    b.windows = {"Cover 1"};
    a.windows.clear();
    a.seen_lines = {"status: Download cancelled", "log: 6 Download cancelled \"Apex Drift\""};
                  },
                  {}},
    InvariantCase{"CoverWindowWithACoverStaysWhenADownloadIsCancelled",
                  "download",
                  [](Observation& b, Observation& a) {
    // One difference from the case before: the caption has a title behind the dash, so the window
    // shows a cover and the cancelled download is no reason for it to leave.
    b.windows = {"Cover 1 - Blue Summit"};
    a.windows.clear();
    a.seen_lines = {"status: Download cancelled", "log: 6 Download cancelled \"Apex Drift\""};
                  },
                  {"window-vanished"}},
    InvariantCase{"CoverWindowWithACoverStaysWhenADownloadFails",
                  "update-list",
                  [](Observation& b, Observation& a) {
    // The same distinction for a failure in place of a cancel: the line names another title than
    // the one in the window.
    b.windows = {"Cover 1 - Blue Summit"};
    a.windows.clear();
    a.seen_lines = {"log: 7 Could not download \"Harbor Lights\""};
                  },
                  {"window-vanished"}},
    InvariantCase{"TemplateSwitchMayHideTheTextCover",
                  "cover-template",
                  [](Observation& b, Observation& a) {
    // Choosing a template may hide the text cover. The TextCoverLeavesOnAPrint case below makes
    // the identical change under a print and expects a finding.
    b.windows = {"Cover 1", "Text Cover"};
    a.windows = {"Cover 1"};
                  },
                  {}},
    InvariantCase{"DownloadOfAnotherTypeMayHideTheTextCover",
                  "download",
                  [](Observation& b, Observation& a) {
    b.windows = {"Cover 1", "Text Cover"};
    a.windows = {"Cover 1"};
                  },
                  {}},
    InvariantCase{"TextCoverLeavesOnAPrint",
                  "print",
                  [](Observation& b, Observation& a) {
    b.windows = {"Cover 1", "Text Cover"};
    a.windows = {"Cover 1"};
                  },
                  {"window-vanished"}},
    // The multi window leaves with a multi-download's summary, and with a
    // multi-print's that printed every row; never on its own.
    InvariantCase{"MultiWindowLeavesWithADownloadJobsSummary",
                  "history",
                  [](Observation& b, Observation& a) {
    // The action is one that has nothing to do with the multi window. The summary among the seen
    // lines is what excuses its leaving, in whichever step it happens to show.
    b.windows = {"Multi"};
    a.windows = {"Cover 1 - Blue Summit"};
    a.seen_lines = {"prompt: Downloaded 1 of 1 covers."};
                  },
                  {}},
    InvariantCase{"MultiWindowLeavesWithASummaryShownJustBeforeTheStep",
                  "history",
                  [](Observation& b, Observation& a) {
    // The summary can fall into the gap between two steps. Lines from that gap are kept apart in
    // between_lines and must be searched too, or the window's leaving would be charged to the
    // step.
    b.windows = {"Multi"};
    a.between_lines = {"prompt: Downloaded 2 of 3 covers."};
                  },
                  {}},
    InvariantCase{"MultiWindowStaysAfterAPrintJobThatPrintedEveryRow",
                  "print-preview",
                  [](Observation& b, Observation& a) {
    // A print summary excuses nothing here, even with 2 of 2 printed: the missing multi window is
    // still reported. The word that counts is in the summary of the download job.
    b.windows = {"Multi"};
    a.seen_lines = {"prompt: Printed: 2 of 2 covers."};
                  },
                  {"window-vanished"}},
    InvariantCase{"MultiWindowStaysAfterAPrintJobWithFailedRows",
                  "print-preview",
                  [](Observation& b, Observation& a) {
    // Together with the case before, this shows that the numbers in the print summary make no
    // difference to the finding.
    b.windows = {"Multi"};
    a.seen_lines = {"prompt: Printed: 1 of 2 covers."};
                  },
                  {"window-vanished"}},
    InvariantCase{"MultiWindowNeverLeavesWithoutASummary",
                  "print",
                  [](Observation& b, Observation&) { b.windows = {"Multi"}; },
                  {"window-vanished"}},
    InvariantCase{"TemplateSwitchMayClearTheCover",
                  "cover-template",
                  [](Observation& b, Observation&) { b.assets = {"Iron Meadow/DVD Full Cover"}; },
                  {}},
    InvariantCase{"CloseMayTakeAWindow", "close-window", [](Observation&, Observation& a) { a.windows.clear(); }, {}},
    InvariantCase{"AssetRowLeaves",
                  "covers-needed",
                  [](Observation& b, Observation&) { b.assets = {"Cover 1/DVD"}; },
                  {"asset-vanished"}},
    InvariantCase{"DownloadThatDoesNothing",
                  "download",
                  [](Observation&, Observation& a) { a.seen_lines.clear(); },
                  {"nothing-happened"}},
    InvariantCase{"TemplateAlreadyChosenMayDoNothing",
                  "cover-template",
                  [](Observation&, Observation& a) { a.seen_lines.clear(); },
                  {}},
    InvariantCase{"StateChangeIsSomething",
                  "view-switch",
                  [](Observation&, Observation& a) {
    // No line was seen, but the reported state differs from the starting "main". A changed state
    // is enough to count the step as having done something.
    a.seen_lines.clear();
    a.state = "main | multi-print";
                  },
                  {}},
    // Options and File Association change nothing on the screen once
    // closed: the window that showed and took the user's choice is
    // something; a menu item that showed nothing is not.
    InvariantCase{"OptionsThatShowedIsSomething",
                  "options",
                  [](Observation&, Observation& a) {
    // Lines that begin with "modal:" record what was done in a dialog. They count as something
    // seen, so no status line is needed.
    a.seen_lines = {"modal: Options check chk_logging on", "modal: Options press cmd_save 1"};
                  },
                  {}},
    InvariantCase{"OptionsThatNeverShowed",
                  "options",
                  [](Observation&, Observation& a) { a.seen_lines.clear(); },
                  {"nothing-happened"}},
    InvariantCase{"FileAssociationThatNeverShowed",
                  "file-association",
                  [](Observation&, Observation& a) { a.seen_lines.clear(); },
                  {"nothing-happened"}},
    InvariantCase{"OptionsSaveMayRewriteTheSettings",
                  "options",
                  [](Observation& b, Observation& a) {
    // The settings shrink from 300 to 200, which would be a shortened file under an action without
    // this permission, as with the catalogue cut short above.
    b.files.insert("data/settings.dat", {300, "x"});
    a.files.insert("data/settings.dat", {200, "y"});
                  },
                  {}},
    InvariantCase{"WantedWindowHidesTheCoverItOpensOver",
                  "needed-add",
                  [](Observation&, Observation& a) { a.windows = {"Covers Needed"}; },
                  {}},
    InvariantCase{"WantedRowAddedKeepsTheImageWindow",
                  "needed-add",
                  [](Observation& b, Observation& a) {
    // The cover window and the wanted window are both there afterwards; the image window is the
    // one that is missing and the one reported.
    b.windows = {"Cover 1", "Heat.jpg - 70%"};
    a.windows = {"Covers Needed", "Cover 1"};
                  },
                  {"window-vanished"}},
    InvariantCase{"MultiPrintPrints", "multi-print", [](Observation&, Observation& a) { a.pdf_pages = 2; }, {}},
    InvariantCase{"SavedPrintListIsNoPrint",
                  "save-print-list",
                  [](Observation&, Observation& a) { a.pdf_pages = 1; },
                  {"printed-unasked"}},
    InvariantCase{"VhsDownloadThatDoesNothing",
                  "vhs-download",
                  [](Observation&, Observation& a) { a.seen_lines.clear(); },
                  {"nothing-happened"}},
    InvariantCase{"ViewMenuLeaves",
                  "cover-template",
                  [](Observation&, Observation& a) { a.menus.removeAll("mnu_view"); },
                  {"menu-vanished"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The gate is the list of invariants a run is held to. Blanks round a name are dropped, a name
// given twice is kept once, and the order of first mention stays: "crash, no-answer,crash" gives
// crash, no-answer.
TEST(WalkGate, NamesTheInvariantsOrAllOfThem)
{
    EXPECT_EQ(walk::parse_gate(""), walk::invariant_names());
    EXPECT_EQ(walk::parse_gate("all"), walk::invariant_names());
    EXPECT_EQ(walk::parse_gate("crash, no-answer,crash"), (QStringList{"crash", "no-answer"}));
    QString why;
    // One unknown name spoils the whole list, although "crash" itself is valid. A misspelt gate
    // thus cannot quietly check less than was asked for; the reason names the word.
    EXPECT_EQ(walk::parse_gate("crash,crashed", &why), std::nullopt);
    EXPECT_EQ(why, "no invariant named crashed");
}

// Lines are told apart by the word before the colon. This decides whether a step counts as having
// done something, so a line the walker caused itself must not be let in: with "mark:" accepted, a
// step that did nothing would always look busy.
TEST(WalkSeenLines, TheWalkersOwnReportsAreNotWhatAUserSees)
{
    EXPECT_TRUE(walk::is_seen_line("status: Cover downloaded"));
    EXPECT_TRUE(walk::is_seen_line("prompt: Save changes?"));
    EXPECT_FALSE(walk::is_seen_line("mark: m3"));
    EXPECT_FALSE(walk::is_seen_line("windows: Cover 1"));
    EXPECT_FALSE(walk::is_seen_line("state: main"));
    EXPECT_FALSE(walk::is_seen_line("do: menu mnu_file_print"));
    EXPECT_FALSE(walk::is_seen_line("items: mnu_view mnu_view_multiprint=shown,checked"));
    // A window the step worked in showed; the walker's answers are its own.
    EXPECT_TRUE(walk::is_seen_line("modal: Options press cmd_save 1"));
    EXPECT_FALSE(walk::is_seen_line("answered: message OK"));
}

// `items` is a menu as the program reports it, want_on says whether the tick should be set, and
// `chosen` whether the walker has to choose the item to get there.
struct MenuItemCase {
    const char* name;
    QString items;
    QString item;
    bool want_on;
    bool chosen;
};

class WalkMenuItems : public ::testing::TestWithParam<MenuItemCase> {};

// "walk: on ITEM" and "walk: off ITEM" choose an item only when its tick is
// not as wanted and a user who opens its menu can choose it. A cover type
// hides View > Multi-Print; a hidden item keeps a tick a mode may set, and
// choosing it anyway switched Multi-Print off under the multi window.
TEST_P(WalkMenuItems, OnlyAnItemAUserCanReachIsChosen)
{
    // menu_item reads one entry out of the report and gives nothing when it is not listed;
    // chooses_item must accept that and answer no.
    const MenuItemCase& c = GetParam();
    EXPECT_EQ(walk::chooses_item(walk::menu_item(c.items, c.item), c.want_on), c.chosen);
}

// The menu's name comes first, then one entry per item with its flags behind the equals sign. An
// item counts as enabled unless "disabled" is among them. The six items cover shown, hidden,
// ticked and greyed out in the combinations the cases need.
const QString k_view_items = "mnu_view mnu_view_download=shown,checked mnu_view_browser=shown "
                             "mnu_view_multiprint=hidden,disabled,checked mnu_view_multidownload=shown,checked "
                             "mnu_view_multiupload=shown,disabled mnu_view_imgtool=hidden";

// The last case asks for "mnu_view_multi", which is the beginning of three entries but no entry
// itself. A search by plain text would take the first of those for it; the name has to match up to
// the equals sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkMenuItems,
    ::testing::Values(MenuItemCase{"on, shown and unticked", k_view_items, "mnu_view_browser", true, true},
                      MenuItemCase{"on, ticked already", k_view_items, "mnu_view_download", true, false},
                      MenuItemCase{"off, shown and ticked", k_view_items, "mnu_view_download", false, true},
                      MenuItemCase{"off, unticked already", k_view_items, "mnu_view_browser", false, false},
                      MenuItemCase{"on, hidden with its tick", k_view_items, "mnu_view_multiprint", true, false},
                      MenuItemCase{"off, hidden with its tick", k_view_items, "mnu_view_multiprint", false, false},
                      MenuItemCase{"on, hidden", k_view_items, "mnu_view_imgtool", true, false},
                      MenuItemCase{"on, shown but disabled", k_view_items, "mnu_view_multiupload", true, false},
                      MenuItemCase{"on, not in the menu", k_view_items, "mnu_view_history", true, false},
                      MenuItemCase{"a name that begins another's", k_view_items, "mnu_view_multi", true, false}),
    [](const ::testing::TestParamInfo<MenuItemCase>& info) {
    // The case names are sentences, but a test name may not hold blanks or commas. A run of other
    // characters becomes one underscore, so "on, shown and unticked" turns into
    // on_shown_and_unticked. Two names that differ in punctuation alone would collide.
    QString name = info.param.name;
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
    });

TEST(WalkMenuItems, AnItemsMenuIsTheMenuBarTitleItsNameBeginsWith)
{
    // The menu is the first two parts of the item's name, joined by the underscore: mnu_view of
    // mnu_view_multiprint. Longer names still lead to the same menu.
    EXPECT_EQ(walk::menu_of("mnu_view_multiprint"), "mnu_view");
    EXPECT_EQ(walk::menu_of("mnu_file_save"), "mnu_file");
    // Reads the entry "hidden,disabled,checked". The three flags are independent, so a tick on a
    // hidden item is kept and reported, and it is for the caller to look at all of them.
    const std::optional<walk::MenuItem> item = walk::menu_item(k_view_items, "mnu_view_multiprint");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->shown);
    EXPECT_FALSE(item->enabled);
    EXPECT_TRUE(item->checked);
}

// The View menu's entries come and go with the work modes and cover
// types: a script line that chooses one is carried out only when a user who
// opens the menu finds it there and enabled (View > Multi-Upload is greyed
// out while the catalogue is on).
TEST(WalkMenuItems, AViewMenuChoiceIsTakenOnlyWhenInReach)
{
    // Recognises a script line that chooses an item of the View menu and returns the item. Other
    // menus give nothing, and so does a "walk: on" line, which is an instruction to the walker and
    // not yet a command to the program.
    EXPECT_EQ(walk::view_menu_choice("do: menu mnu_view_multiupload"), "mnu_view_multiupload");
    EXPECT_EQ(walk::view_menu_choice("do: menu mnu_file_print"), std::nullopt);
    EXPECT_EQ(walk::view_menu_choice("do: menu mnu_tool_cneeded"), std::nullopt);
    EXPECT_EQ(walk::view_menu_choice("walk: on mnu_view_multiprint"), std::nullopt);
    // Being in reach means shown and enabled; the tick plays no part, as multidownload is ticked
    // and browser is not, and both are in reach. An item that is not listed is out of reach.
    EXPECT_TRUE(walk::in_reach(walk::menu_item(k_view_items, "mnu_view_multidownload")));
    EXPECT_TRUE(walk::in_reach(walk::menu_item(k_view_items, "mnu_view_browser")));
    EXPECT_FALSE(walk::in_reach(walk::menu_item(k_view_items, "mnu_view_multiupload")));
    EXPECT_FALSE(walk::in_reach(walk::menu_item(k_view_items, "mnu_view_multiprint")));
    EXPECT_FALSE(walk::in_reach(walk::menu_item(k_view_items, "mnu_view_history")));
}

// After File > Open Cover the batch ticks stand for no mode: only a batch
// item the program is sent makes them tell one again. A step that names the
// item in a "walk: on" line (File > Save of the multi window) sends nothing
// where the stale tick is on, and its Print All then prints at once.
struct BatchChoiceCase {
    // `sent` holds lines as they go to the program, and `chosen` whether a batch item is among
    // them.
    const char* name;
    QStringList sent;
    bool chosen;
};

class WalkBatchChoice : public ::testing::TestWithParam<BatchChoiceCase> {};

TEST_P(WalkBatchChoice, OnlyABatchItemSentIsAChoice)
{
    EXPECT_EQ(walk::chooses_batch_mode(GetParam().sent), GetParam().chosen);
}

// Three items count as batch modes: Multi-Print, Multi-Download and Multi-Upload, wherever in the
// list they stand. The "walk: on" case names one of them and must still be false, because the
// decision to send it had not been taken when the line was written.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkBatchChoice,
    ::testing::Values(BatchChoiceCase{"multi print sent", {"do: menu mnu_view_multiprint"}, true},
                      BatchChoiceCase{"multi download among others",
                                      {"do: choose cmb_type DVD", "do: menu mnu_view_multidownload", "do: mark m3"},
                                      true},
                      BatchChoiceCase{"multi upload sent", {"do: menu mnu_view_multiupload"}, true},
                      BatchChoiceCase{
                          "walk on left to the walker",
                          {"walk: on mnu_view_multiprint", "do: window-menu Multi", "do: menu mnu_file_save"},
                          false},
                      BatchChoiceCase{"menu read only", {"do: report items mnu_view"}, false},
                      BatchChoiceCase{"another view item", {"do: menu mnu_view_download"}, false},
                      BatchChoiceCase{"nothing sent", {}, false}),
    [](const ::testing::TestParamInfo<BatchChoiceCase>& info) {
    // The same conversion as for the menu items: the case names contain blanks, which a test name
    // may not.
    QString name = info.param.name;
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
    });

// Apart from redo and delete the items are shown and enabled, even though the menu itself may be
// off the bar. The cases below use that: the same entry must be reachable with one state and not
// with the other.
const QString k_edit_items = "mnu_edit mnu_edit_undo=shown mnu_edit_redo=shown,disabled mnu_edit_cut=shown "
                             "mnu_edit_copy=shown mnu_edit_paste=shown mnu_edit_delete=hidden";

// `state` is a whole state report, from which the titles on the menu bar are read, and `item` the
// entry a step would like to choose.
struct MenuBarCase {
    const char* name;
    QString state;
    QString item;
    bool reachable;
};

class WalkMenuBar : public ::testing::TestWithParam<MenuBarCase> {};

// The editor's Edit menu leaves the menu bar outside the editor (Image Tool
// off, a multi mode) while its items still say shown and enabled: an image
// window clicked to the front then is no editor a user can copy or paste
// in, and the walker that pasted through the hidden item expected a block
// the user could never have pasted.
TEST_P(WalkMenuBar, AnItemIsReachableOnlyWhenItsMenuIsOnTheBar)
{
    // Two sources are joined: the bar from the state report and the item's own flags from the menu
    // report. Either can rule the item out, and neither is enough by itself.
    const MenuBarCase& c = GetParam();
    EXPECT_EQ(walk::on_menu_bar(walk::menu_bar_of(c.state), c.item, walk::menu_item(k_edit_items, c.item)),
              c.reachable);
}

// The report is cut into parts by bars, each with its own label. The part that matters is the one
// labelled "menus:"; the image window and the picture are the same in the two states, so the cases
// differ in the menus and not in what is in front.
const QString k_editor_state = "state: windows: Jacketeer 4.0.0, pic.jpg - 70% | active: Jacketeer 4.0.0 / pic.jpg - "
                               "70% | modal: none | menu: none | status:  | log: 11 No file was chosen. | menus: "
                               "mnu_file mnu_cover_templates mnu_edit mnu_view mnu_format mnu_image | checked: "
                               "mnu_view_imgtool | assets: 0 | picture: pic.jpg - 70% 1075x725 zoom 70";
const QString k_multi_state = "state: windows: Jacketeer 4.0.0, pic.jpg - 70%, Multi | active: Jacketeer 4.0.0 / "
                              "pic.jpg - 70% | modal: none | menu: none | status:  | log: 17 Loaded | menus: mnu_file "
                              "mnu_cover_templates mnu_view mnu_format mnu_tools mnu_window mnu_help | checked: "
                              "mnu_view_multiprint | assets: 1 | picture: pic.jpg - 70% 1075x725 zoom 70";

// The last case puts a title mnu_editor_panes into the multi state. The search text "mnu_view "
// ends in a blank, so it meets the menu's title and not mnu_view_multiprint in the "checked:"
// part. The copy is needed because replace changes the string it is called on. Titles must be
// compared whole, or "mnu_edit" would be found at the start of the new one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkMenuBar,
    ::testing::Values(MenuBarCase{"EditorInUse", k_editor_state, "mnu_edit_paste", true},
                      MenuBarCase{"EditMenuOffTheBarInAMultiMode", k_multi_state, "mnu_edit_paste", false},
                      MenuBarCase{"CopyAlikeOffTheBar", k_multi_state, "mnu_edit_copy", false},
                      MenuBarCase{"DisabledItemOnTheBar", k_editor_state, "mnu_edit_redo", false},
                      MenuBarCase{"HiddenItemOnTheBar", k_editor_state, "mnu_edit_delete", false},
                      MenuBarCase{"ItemNotInTheMenu", k_editor_state, "mnu_edit_select_all", false},
                      MenuBarCase{"NoStateLine", "", "mnu_edit_paste", false},
                      // "mnu_edit" must be a title of its own, not the start
                      // of another's.
                      MenuBarCase{"ATitleThatOnlyBeginsLikeIt",
                                  QString(k_multi_state).replace("mnu_view ", "mnu_editor_panes mnu_view "),
                                  "mnu_edit_paste", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines the program wrote while a button was pressed, and whether the press counts as carried
// out.
struct PressCase {
    const char* name;
    QStringList lines;
    bool taken;
};

class WalkPress : public ::testing::TestWithParam<PressCase> {};

// A tool button the program could not press leaves the tool as it was: a
// drag after it is no selection (or move) of the walker's.
TEST_P(WalkPress, APressIsTakenUnlessTheProgramSaysWhyNot)
{
    EXPECT_EQ(walk::press_taken(GetParam().lines), GetParam().taken);
}

// Silence means success: a press is taken unless an answer beginning with "do: press:" says
// otherwise. The second colon makes the difference, as "do: press LeftBar/Cmd 5" without it is the
// echo of the command. The complaint may stand before or after a mark, so the whole list has to be
// searched.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkPress,
    ::testing::Values(
        PressCase{"NothingSaid", {"mark: m164"}, true}, PressCase{"ToolChosen", {"tool: 5", "mark: m164"}, true},
        PressCase{"ToolBarHidden", {"do: press: LeftBar/Cmd 5 is hidden or disabled", "mark: m164"}, false},
        PressCase{"NoSuchButton", {"mark: m163", "do: press: no button LeftBar/Cmd 5"}, false},
        // The script's own echo of the command is no answer.
        PressCase{"TheCommandEchoed", {"do: press LeftBar/Cmd 5", "mark: m164"}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// `modal` is the box as reported, title and text; `answers` are the buttons tried in order without
// the rule, and `best` the order to be used on the way out.
struct LeavingCase {
    const char* name;
    const char* modal;
    QStringList answers;
    QStringList best;
};

class WalkLeaving : public ::testing::TestWithParam<LeavingCase> {};

// On the way out a window's changes are dropped: a Yes would open the save
// dialog, whose cancel keeps the program running.
TEST_P(WalkLeaving, AQuestionToSaveIsAnsweredNoAndAnyOtherBoxAsAsked)
{
    EXPECT_EQ(walk::leaving_answers(GetParam().modal, GetParam().answers), GetParam().best);
}

// "No" is put in front and the other answers are kept behind it, for a box that has no such
// button. Where it leads already it is not added a second time. The box "Save failed. Close
// anyway?" has the word save in it but does not ask whether to save, so its answers must stay as
// they are.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkLeaving,
    ::testing::Values(
        LeavingCase{"WantedList",
                    "Covers Needed: The Covers Needed list has changed. Save it before the window closes?",
                    {"Yes", "OK"},
                    {"No", "Yes", "OK"}},
        LeavingCase{"WantedListReplaced",
                    "Covers Needed: The Covers Needed list has changed. Save it before another list takes its place?",
                    {"Yes"},
                    {"No", "Yes"}},
        LeavingCase{"ChangedPicture",
                    "Jacketeer: The image has been changed.\r\n\r\nDo you wish to save the changes?",
                    {"Yes", "OK"},
                    {"No", "Yes", "OK"}},
        LeavingCase{"NoAlreadyFirst",
                    "Jacketeer: The image has been changed.\r\n\r\nDo you wish to save the changes?",
                    {"No", "OK"},
                    {"No", "OK"}},
        // Yes here lets the window close after all: the user goes on leaving.
        LeavingCase{"SaveFailedCloseAnyway",
                    "Jacketeer: Save failed.\r\n\r\nClose anyway?",
                    {"Yes", "OK"},
                    {"Yes", "OK"}},
        LeavingCase{"AnyOtherBox", "Jacketeer: A download is running. Stop it?", {"Yes", "OK"}, {"Yes", "OK"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Five windows with changes ask five times on the way out: the fifth must
// not take the scripted default (Yes, then a cancelled save dialog).
TEST(WalkLeavingLines, EveryWindowOpenHasANoQueuedBeforeTheExit)
{
    // The exit action's lines are taken from the table with no parameter and no places, so the
    // test follows when that action is changed.
    const walk::Action* exit = walk::find_action("exit");
    ASSERT_NE(exit, nullptr);
    const QStringList lines = walk::step_lines(*exit, {}, {});
    // Six captions: the program's own window, four changed pictures and the wanted list. The
    // number is what counts below, and the program's own window is included in it.
    const QStringList windows = {"Jacketeer 4.0.0",     "/home/u/a.jpg - 70%", "/home/u/b.jpg - 70%",
                                 "/home/u/c.jpg - 70%", "/home/u/d.jpg - 70%", "Covers Needed"};
    const QStringList leaving = walk::leaving_lines(lines, windows);
    // Finds the exit by the complete line and gives -1 when it is missing. The assertion is needed
    // because the position is used as a length in the next check.
    const qsizetype exit_at = leaving.indexOf("do: menu mnu_file_exit");
    ASSERT_GE(exit_at, 0);
    // Looks just at the lines in front of the exit, since an answer queued behind it would come
    // too late for the questions the exit raises. For these windows at least six "No" answers are
    // required.
    EXPECT_GE(leaving.mid(0, exit_at).count("message: No"), windows.size());
    // Nothing of the step's own is lost or reordered.
    EXPECT_EQ(leaving.mid(leaving.size() - lines.size()), lines);
}

struct NeededBoxCase {
    const char* name;
    // The steps before, each carried out with its table lines.
    std::vector<walk::Step> before;
    // The step to be judged. `before` above leads up to it, and may_change_nothing is the verdict:
    // true when typing could leave the box looking the same.
    walk::Step step;
    bool may_change_nothing;
};

class WalkNeededBox : public ::testing::TestWithParam<NeededBoxCase> {};

// Typing into the wanted window's box the text it holds already shows
// nothing new: the walker must not ask a change of it. Any other text in
// the box must show.
TEST_P(WalkNeededBox, TypingWhatItMayHoldMayChangeNothing)
{
    const walk::Places places{"/s", "/h"};
    // The text is carried from step to step: the lines of one go in together with what the box
    // held before them, and the result is the start for the next. After needed-type "Blue Summit"
    // and a download it is still "Blue Summit", because the download types nothing into the box.
    QString may_hold;
    for (const walk::Step& s : GetParam().before)
        may_hold =
            walk::needed_box_after(may_hold, walk::step_lines(*walk::find_action(s.action), s.parameter, places));
    // The text is a possibility and not a certainty, as the program is not asked. It serves to
    // excuse a step that showed nothing, so a wrong guess makes the walker milder and not
    // stricter.
    EXPECT_EQ(walk::types_what_the_box_may_hold(GetParam().step, may_hold), GetParam().may_change_nothing)
        << "the box may hold \"" << may_hold.toStdString() << "\"";
}

// TheLastTypedCounts has the judged text typed first and another after it, so a check that
// remembered earlier texts would wrongly excuse the step. An add is judged by its press as well as
// its typing, which is why the same text is no excuse there.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkNeededBox,
    ::testing::Values(
        NeededBoxCase{"NothingTypedYet", {{"covers-needed", {}}}, {"needed-type", "Blue Summit"}, false},
        NeededBoxCase{"TheSameTextAgain",
                      {{"needed-type", "Blue Summit"}, {"download", "DVD:Iron Meadow"}},
                      {"needed-type", "Blue Summit"},
                      true},
        NeededBoxCase{"AnotherText", {{"needed-type", "Blue Summit"}}, {"needed-type", "Harbor Lights"}, false},
        NeededBoxCase{"TheLastTypedCounts",
                      {{"needed-type", "Blue Summit"}, {"needed-type", "Harbor Lights"}},
                      {"needed-type", "Blue Summit"},
                      false},
        // An Add refused (or not yet pressed) leaves its text in the box.
        NeededBoxCase{"TheTextAnAddTyped", {{"needed-add", "Nowhere Else"}}, {"needed-type", "Nowhere Else"}, true},
        // Add presses after typing: a row or a box shows, whatever the box held.
        NeededBoxCase{"AddOfTheSameText", {{"needed-type", "Crystal Caves"}}, {"needed-add", "Crystal Caves"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Tools > Covers Needed hides the active cover window, which must come back
// from the Window menu; an empty one whose download failed meanwhile was
// closed by that failure instead, as it is when nothing hides it.
TEST(WalkHiddenCovers, AnEmptyCoverWindowWhoseDownloadFailedNeedNotComeBack)
{
    // The usual pair of lines after a failure: a status without a title and a log line with one.
    // The title belongs to the download and is not compared with the window's caption, which has
    // none.
    const QStringList failed = {"status: The download failed.", "log: 24 Could not download \"Garden Tour\""};
    EXPECT_TRUE(walk::empty_download_window_closed("Cover 3", failed));
    // The status line alone is enough, so the check does not depend on the titled log line having
    // been written already.
    EXPECT_TRUE(walk::empty_download_window_closed("Cover 3", {"status: The download failed."}));
    // A window that shows a cover is not the empty one the download opened.
    EXPECT_FALSE(walk::empty_download_window_closed("Cover 3 - Blue Summit", failed));
    // Two reasons to say no: a download that ended well does not close its window, and the multi
    // window is not a cover window, whatever failed in the meantime.
    EXPECT_FALSE(walk::empty_download_window_closed("Cover 3", {"status: Cover downloaded", "log: 24 Cover loaded"}));
    EXPECT_FALSE(walk::empty_download_window_closed("Multi", failed));
    // Its Cancel (or a command that cancels it) ends it as well.
    EXPECT_TRUE(walk::empty_download_window_closed("Cover 3", {"log: 9 Download cancelled \"Garden Tour\""}));
    // Same lines as the cancel above, other caption: the title behind the dash shows that the
    // window holds a cover, and that outweighs the cancelled download.
    EXPECT_FALSE(
        walk::empty_download_window_closed("Cover 3 - Blue Summit", {"log: 9 Download cancelled \"Garden Tour\""}));
}

// The list of windows, the state report with the active one, and the answer expected for the
// wanted window. Both sources are given because being open and being in front are read from
// different ones.
struct ReachCase {
    const char* name;
    QStringList windows;
    QString state;
    walk::Reach reach;
};

class WalkWindowReach : public ::testing::TestWithParam<ReachCase> {};

// The wanted window's controls are worked only in front: a cover window
// the walker brought back from the Window menu after the step before stood
// over it, and an Add pressed behind it showed the user nothing.
TEST_P(WalkWindowReach, TheWantedWindowIsInFrontBehindOrNotShown)
{
    // The caption is not written down here but read from the action's own lines, where it stands
    // behind "walk: window". The test thereby also covers the way the walker learns which window a
    // step works in.
    const ReachCase& c = GetParam();
    const walk::Action* add = walk::find_action("needed-add");
    ASSERT_NE(add, nullptr);
    const QString caption = walk::step_window(add->lines);
    EXPECT_EQ(caption, "Covers Needed");
    EXPECT_EQ(walk::window_reach(caption, c.windows, c.state), c.reach);
}

// A caption with slashes and a dash of its own. In the state report the active child follows the
// program's window behind a slash with blanks round it, and the slashes inside this path must not
// be mistaken for that.
const QString k_editor_window = "/w/stand-in/content/jacketeersoft/psx/Crystal_Caves-front.jpg - 80%";
// Common to the states below. It mentions the Covers Needed form in its log part, even where the
// window is not shown, so finding the words somewhere in the report is no proof of the window.
const QString k_state_tail = " | modal: none | menu: none | status:  | log: 4 Loaded the Covers Needed Form | menus: "
                             "mnu_file mnu_edit mnu_view mnu_tools mnu_window mnu_help |";

// The place in the window list says nothing about what is in front: in one case the wanted window
// is the first of two and behind the image window. A report without a child behind the program's
// name counts as behind too, since no control of the wanted window is then being worked in front.
// Not shown is decided by the list alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkWindowReach,
    ::testing::Values(
        ReachCase{"InFront",
                  {"Cover 1 - Harbor Lights", k_editor_window, "Covers Needed"},
                  "state: windows: Jacketeer 4.0.0, Cover 1 - Harbor Lights, Covers Needed | active: Jacketeer "
                  "4.0.0 / Covers Needed" +
                      k_state_tail,
                  walk::Reach::in_front},
        ReachCase{"BehindACoverWindowBroughtBack",
                  {"Cover 1 - Harbor Lights", "Cover 2", k_editor_window, "Covers Needed"},
                  "state: windows: Jacketeer 4.0.0, Cover 1 - Harbor Lights, " + k_editor_window +
                      ", Covers Needed, Cover 2 | active: Jacketeer 4.0.0 / Cover 2" + k_state_tail,
                  walk::Reach::behind},
        ReachCase{"BehindTheImageWindow",
                  {"Covers Needed", k_editor_window},
                  "state: windows: Jacketeer 4.0.0, Covers Needed, " + k_editor_window +
                      " | active: Jacketeer 4.0.0 / " + k_editor_window + k_state_tail,
                  walk::Reach::behind},
        ReachCase{"NoChildWindowActive",
                  {"Covers Needed"},
                  "state: windows: Jacketeer 4.0.0, Covers Needed | active: Jacketeer 4.0.0" + k_state_tail,
                  walk::Reach::behind},
        ReachCase{"NotShown",
                  {"Cover 1 - Harbor Lights", "Cover 2"},
                  "state: windows: Jacketeer 4.0.0, Cover 1 - Harbor Lights, Cover 2 | active: Jacketeer 4.0.0 / "
                  "Cover 2" +
                      k_state_tail,
                  walk::Reach::not_shown},
        ReachCase{"NoWindowAtAll",
                  {},
                  "state: windows: Jacketeer 4.0.0 | active: Jacketeer 4.0.0" + k_state_tail,
                  walk::Reach::not_shown}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// own_end is the status the program gave when it ended itself, or nothing when the run has to be
// treated as a failed start.
struct CommandLineEndCase {
    const char* name;
    QStringList log;
    std::optional<int> own_end;
};

class WalkCommandLineEnd : public ::testing::TestWithParam<CommandLineEndCase> {};

// `jacketeer /p LIST` may end the run itself after the print, as the
// settings ask (status 0 all printed, else why not): the walk then starts
// the program again. A run that ended before its command-line stage, or
// without an end of its own (a crash, a kill), is a failed start.
TEST_P(WalkCommandLineEnd, TheProgramsOwnEndAfterTheCommandLinePrintIsNoFailedStart)
{
    // The status is handed on and not reduced to yes or no: 1 and 2 are ends of the program's own
    // just as 0 is, and the caller can still see which it was.
    const CommandLineEndCase& c = GetParam();
    EXPECT_EQ(walk::ended_after_command_line_print(c.log), c.own_end);
}

// A complete run up to the point where the cases part; what follows is the exit line or its
// absence. Line breaks are written in the log as a backslash and a letter, hence the doubled
// backslashes.
const QStringList k_print_run = {"stage: Loading...Command-Line Parameter", "command-line: /p /home/u/walk-list.zpl",
                                 "open-file: /home/u/walk-list.zpl",
                                 "prompt: File Not Found\\n\\n/home/u/walk-list.zpl\\nNo covers were queued."};

// Two things must both be in the log: a command line with /p and an exit line. The last two cases
// each have the exit line but lack the other part, so "exit: 0" by itself must not be taken for
// the end after a print.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkCommandLineEnd,
    ::testing::Values(
        CommandLineEndCase{"every cover printed", k_print_run + QStringList{"exit: 0"}, 0},
        CommandLineEndCase{"rows not printed", k_print_run + QStringList{"exit: 1"}, 1},
        CommandLineEndCase{"nothing queued", k_print_run + QStringList{"exit: 2"}, 2},
        CommandLineEndCase{"no end of its own", k_print_run, std::nullopt},
        CommandLineEndCase{"ended before the stage", {"stage: Loading...Settings", "exit: 0"}, std::nullopt},
        CommandLineEndCase{"a command line without /p", {"command-line: /home/u/a.jpg", "exit: 0"}, std::nullopt}),
    [](const ::testing::TestParamInfo<CommandLineEndCase>& info) {
    // Turns the sentence into a test name, as a blank or a slash may not stand in one: "a command
    // line without /p" becomes a_command_line_without_p.
    QString name = info.param.name;
    name.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
    return name.toStdString();
    });

// Lines as the log holds them and the end to be read from them. `pending` is the answer as long as
// nothing in the lines belongs to this download's end.
struct DownloadCase {
    const char* name;
    QStringList lines;
    walk::DownloadEnd end;
};

// Carries the cases for a cover. The test that follows shares the suite name but is a plain one,
// with the cover list's own lines in it.
class WalkDownloadEnd : public ::testing::TestWithParam<DownloadCase> {};

TEST(WalkDownloadEnd, TheCoverListEndsUpToDateOrSaysWhyNot)
{
    using walk::DownloadEnd;
    // The cover list has no title, so it goes by the fixed name "cover list" and by status lines
    // worded for it. "Getting the latest cover list..." speaks of it without ending it, and is
    // therefore still pending.
    EXPECT_EQ(walk::download_end("cover list", {"status: The cover list is up to date."}), DownloadEnd::arrived);
    EXPECT_EQ(walk::download_end("cover list", {"status: The cover list could not be updated."}),
              DownloadEnd::failed_named);
    EXPECT_EQ(walk::download_end("cover list", {"status: The download failed.", "log: 2 Could not download \"\""}),
              DownloadEnd::failed_unnamed);
    EXPECT_EQ(walk::download_end("cover list", {"status: Getting the latest cover list..."}), DownloadEnd::pending);
}

TEST_P(WalkDownloadEnd, ReadsTheEndFromTheLog)
{
    // The title stays the same for all cases, so a line that names another title shows whether the
    // end is matched to the right download.
    EXPECT_EQ(walk::download_end("Blue Summit", GetParam().lines), GetParam().end);
}

// Three points deserve care. A general status followed by a log line with the title counts as
// named, so the first line found may not settle the matter. An end that names Iron Meadow leaves
// Blue Summit pending. A cover reported as loaded and then as impossible to load has failed: the
// later line outweighs the earlier one.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkDownloadEnd,
    ::testing::Values(
        DownloadCase{"Nothing", {"do: press cmd_download"}, walk::DownloadEnd::pending},
        DownloadCase{"Arrived",
                     {"status: Loading the cover...", "status: Cover downloaded"},
                     walk::DownloadEnd::arrived},
        DownloadCase{"FailedNamed", {"status: Could not download \"Blue Summit\""}, walk::DownloadEnd::failed_named},
        DownloadCase{"FailedEmptyName", {"status: Could not download \"\""}, walk::DownloadEnd::failed_unnamed},
        DownloadCase{"FailedStatusThenTitledLine",
                     {"status: The download failed.", "log: 7 Could not download \"Blue Summit\""},
                     walk::DownloadEnd::failed_named},
        DownloadCase{"AnotherTitlesEndIsNotThisOnes",
                     {"status: The cover could not be shown.", "log: 9 Cover downloaded but not shown \"Iron Meadow\""},
                     walk::DownloadEnd::pending},
        DownloadCase{"ShownButNotLoaded",
                     {"log: 7 Cover loaded: \"Blue Summit\"", "log: 8 Could not load \"Blue Summit\": file not found"},
                     walk::DownloadEnd::failed_named}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnsentCase {
    const char* name;
    QString title;
    QStringList lines;
    QStringList requests;
    std::optional<QString> told;
};

// Found by GoogleTest through the argument's namespace when it prints a parameter, so it has to
// stay beside the struct. Without it the printed value would be the raw bytes of the struct, which
// help nobody who reads a failed case.
void PrintTo(const UnsentCase& c, std::ostream* os)
{
    *os << c.name;
}

class WalkUnsentFailure : public ::testing::TestWithParam<UnsentCase> {};

// A failed download while the stand-in had no fault mode is the program's
// own failure only when its request never reached the stand-in.
TEST_P(WalkUnsentFailure, OnlyARequestThatNeverReachedTheStandIn)
{
    // The answer is the text of the failure line and not a flag, so a report can quote the
    // program's own words.
    EXPECT_EQ(walk::unsent_failure(GetParam().title, GetParam().lines, GetParam().requests), GetParam().told);
}

// Named because the cases use them twice: once among the lines going in and once as the line
// expected back. Both uses must be the same text, character for character.
const QString k_list_gone = "log: 1 The cover list request was gone before its answer";
const QString k_list_failed = "status: The cover list could not be updated.";
const QString k_cover_failed = "log: 7 Could not download \"Blue Summit\"";

// A request belongs to a title when its path holds the title with its blanks written as
// underscores or as %20. Other requests are no excuse: asking for the list or for Iron Meadow does
// not mean that Blue Summit was asked for. With no request at all a cancel, an ended Varevu or a
// cover already loaded from disk still explains the failure, and nothing is reported.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkUnsentFailure,
    ::testing::Values(
        UnsentCase{"TheFirstStartsCoverListNeverAsked", "cover list", {k_list_gone, k_list_failed}, {}, k_list_failed},
        UnsentCase{"TheCoverListAskedForAndFailed",
                   "cover list",
                   {k_list_failed},
                   {"GET /content/jacketeersoft/clist.txt"},
                   std::nullopt},
        UnsentCase{"ACoverNeverAsked",
                   "Blue Summit",
                   {"status: The download failed.", k_cover_failed},
                   {"GET /content/jacketeersoft/clist.txt"},
                   k_cover_failed},
        UnsentCase{"ACoverTheStandInDoesNotHold",
                   "Blue Summit",
                   {"status: The download failed: 404", k_cover_failed + ": 404"},
                   {"GET /content/jacketeersoft/cd/Blue_Summit-cd.jpg"},
                   std::nullopt},
        UnsentCase{"AnotherCoverAskedIsNotThisOne",
                   "Blue Summit",
                   {k_cover_failed},
                   {"GET /content/jacketeersoft/dvd/Iron_Meadow_full.jpg"},
                   k_cover_failed},
        UnsentCase{"AskedWithItsBlanksEncoded",
                   "Blue Summit",
                   {k_cover_failed},
                   {"GET /content/jacketeersoft/dvd/Blue%20Summit_full.jpg"},
                   std::nullopt},
        UnsentCase{"CancelledBeforeItWasSent",
                   "Blue Summit",
                   {"log: 5 Download cancelled \"Blue Summit\"", k_cover_failed},
                   {},
                   std::nullopt},
        UnsentCase{"ItsVarevuEndedByTheProgram",
                   "Blue Summit",
                   {"log: 6 No answer for \"Blue Summit\": our Varevu ended without writing one", k_cover_failed},
                   {},
                   std::nullopt},
        UnsentCase{"ACoverOnDiskThatWouldNotLoad",
                   "Blue Summit",
                   {"log: 7 Cover loaded: \"Blue Summit\"", "log: 8 Could not load \"Blue Summit\": file not found"},
                   {},
                   std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// `running` tells whether a job is still going on at the last of the lines.
struct JobCase {
    const char* name;
    QStringList lines;
    bool running;
};

class WalkJobRunning : public ::testing::TestWithParam<JobCase> {};

// A download job prints each cover after its step's question is answered,
// when the cover has come: until the job ends its pages are that step's.
TEST_P(WalkJobRunning, FromItsStartToItsEnd)
{
    EXPECT_EQ(walk::job_running(GetParam().lines), GetParam().running);
}

// The job begins with the status "Working through the job list..."; the question and its answer
// come before that and do not start it. Cases append to this list, so it must end in the middle of
// a job.
const QStringList k_job_start = {
    "prompt: Jacketeer will download and print 1 covers.\\nPress OK to start, or Cancel to go back to the list.",
    "answered: message OK", "status: Working through the job list...", "status: Downloading the cover...",
    "log: 21 Requesting the cover Apex_Drift"};

// The last start or end in the lines decides, as ASecondJobAfterTheFirstEnded shows. A written
// page is no end, because more may come. Besides the status that the job is finished, the message
// that it stopped because of an error ends it. An upload has a starting line of its own wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkJobRunning,
    ::testing::Values(
        JobCase{"NoJob", {"do: press frm_multi/cmd_print", "prompt: The download list is empty."}, false},
        JobCase{"QuestionCancelled",
                {"prompt: Jacketeer will download and print 1 covers.", "answered: message Cancel"},
                false},
        JobCase{"DownloadStillComing", k_job_start, true},
        JobCase{"PrintedButNoSummaryYet",
                k_job_start + QStringList{"status: Cover downloaded", "pdf: /tmp/w/pdf/jacketeer-1.pdf",
                                          "status: Printed: jacketeer-1.pdf"},
                true},
        JobCase{"Finished",
                k_job_start + QStringList{"pdf: /tmp/w/pdf/jacketeer-1.pdf", "status: The job is finished.",
                                          "prompt: Downloaded 0 of 1 covers."},
                false},
        JobCase{
            "LocalPrintStoppedOnAnError",
            {"status: Working through the job list...",
             "prompt: The multi-print stopped because of an error.\\r\\nCheck the files in the list and try again."},
            false},
        JobCase{"UploadRunning", {"status: Uploading the covers...", "status: Sending the cover..."}, true},
        JobCase{"ASecondJobAfterTheFirstEnded",
                k_job_start + QStringList{"status: The job is finished.", "status: Working through the job list..."},
                true}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture in which neighbouring pixels differ: one column on changes red by 4 and blue by 1, one
// row on changes green by 5. The pixel at (30, 20) is red 120, green 100, blue 50. A block
// compared at the wrong place thus gives other values, which a plain surface would not.
QImage gradient(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 4 % 256, y * 5 % 256, (x + y) % 256));
    return img;
}

// `targets` lists windows and pictures together in screen order as reported, and `active` is the
// caption in front. The choice is an index into that mixed list plus whether the picture belongs
// to the active window.
struct PictureCase {
    const char* name;
    QList<walk::ScreenTarget> targets;
    QString active;
    walk::PictureChoice chosen;
};

class WalkPicture : public ::testing::TestWithParam<PictureCase> {};

// The editor's commands act on the active image window: the walker's drags
// must land on its picture, and what it knows of a selection or a pasted
// block holds only there.
TEST_P(WalkPicture, IsTheActiveImageWindowsOrTheLastListed)
{
    // Both members are compared. The second tells the walker whether it may go on using what it
    // knows of a selection or a block.
    EXPECT_EQ(walk::choose_picture(GetParam().targets, GetParam().active), GetParam().chosen);
}

// Two captions that stand both in window and in picture entries. The prefix in front of them
// separates the two kinds, so one caption can name a window and its picture.
const QString k_summit = "/s/dvd/Blue_Summit_full.jpg - 70%";
const QString k_caves = "/s/psx/Crystal_Caves-front.jpg - 70%";

// Indexes count the window entries as well: {2, true} is the third entry, the summit picture,
// although the caves picture is listed after it. Where two pictures carry the active caption the
// later one is taken, index 3 and not 2. Without a match the last picture is chosen with false,
// and with no picture in the list the index is -1.
INSTANTIATE_TEST_SUITE_P(Cases, WalkPicture,
                         ::testing::Values(PictureCase{"TheActiveOne",
                                                       {{"window:" + k_caves, {120, 120, 400, 300}},
                                                        {"window:" + k_summit, {100, 100, 400, 300}},
                                                        {"picture:" + k_summit, {110, 130, 380, 260}},
                                                        {"picture:" + k_caves, {510, 150, 10, 260}}},
                                                       k_summit,
                                                       {2, true}},
                                           // The same file opened twice: the older window, behind the new one,
                                           // shows a strip of its picture beside it and is listed first; the
                                           // picture is the new one's, and the strip is no view's corner.
                                           PictureCase{"TheFrontOfTwoWindowsOfOneCaption",
                                                       {{"window:" + k_summit, {100, 100, 430, 300}},
                                                        {"window:" + k_summit, {120, 120, 400, 300}},
                                                        {"picture:" + k_summit, {520, 150, 10, 240}},
                                                        {"picture:" + k_summit, {130, 150, 380, 260}}},
                                                       k_summit,
                                                       {3, true}},
                                           // A cover window is active: a drag on the last listed picture makes
                                           // its window active, whatever the walker knew of another.
                                           PictureCase{"NoImageWindowActive",
                                                       {{"window:" + k_caves, {100, 100, 400, 300}},
                                                        {"window:Cover 4 - Harbor Lights", {120, 120, 400, 300}},
                                                        {"picture:" + k_summit, {520, 150, 10, 240}},
                                                        {"picture:" + k_caves, {110, 130, 10, 260}}},
                                                       "Cover 4 - Harbor Lights",
                                                       {3, false}},
                                           PictureCase{"NoPictureShows",
                                                       {{"window:Cover 4 - Harbor Lights", {120, 120, 400, 300}}},
                                                       "Cover 4",
                                                       {-1, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WalkBlockPixels, TheCopiedBlockFoundAtItsPlaceOrOnePixelOff)
{
    // The block is 40 by 30 and taken from (30, 20); set down at (100, 60) it ends at column 139
    // and row 89, inside the 200 by 120 picture. Its old and new places do not overlap, so the
    // paste leaves the source untouched.
    const QImage picture = gradient(200, 120);
    const QImage copied = picture.copy(30, 20, 40, 30);
    QImage pasted = picture;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            pasted.setPixel(100 + x, 60 + y, copied.pixel(x, y));
    EXPECT_FALSE(walk::block_differs(copied, pasted, 100, 60));
    // The place is given one column too far right and one row too high, and the block must still
    // be found. The walker works out the place from a drag on the screen, where a pixel is easily
    // lost.
    EXPECT_FALSE(walk::block_differs(copied, pasted, 101, 59));
}

TEST(WalkBlockPixels, AVanishedBlockWithAnEmptyFrameIsFound)
{
    const QImage picture = gradient(200, 120);
    const QImage copied = picture.copy(30, 20, 40, 30);
    // The target area is painted white in place of receiving the block, as if the paste had shown
    // its frame without the content. No shift by a pixel brings the copied colours back, so the
    // difference must be reported.
    QImage emptied = picture;
    for (int y = 60; y < 90; ++y)
        for (int x = 100; x < 140; ++x)
            emptied.setPixel(x, y, qRgb(255, 255, 255));
    const auto differs = walk::block_differs(copied, emptied, 100, 60);
    // The result is empty when the block is there and a text when it is not, so the assertion has
    // to come before the text is read.
    ASSERT_TRUE(differs);
    EXPECT_TRUE(differs->contains("differ")) << differs->toStdString();
}

}  // namespace

namespace {

// The catalogue face as the reports show it: a new user's Download Module.
Observation catalogue_shown()
{
    Observation o;
    // Several cases below edit this text by replacing exact parts of it, such as "modal: none" or
    // "checked: mnu_view_assets". A replacement that finds nothing changes nothing and says
    // nothing, so a change of wording here must be carried over to them.
    o.state = "windows: Jacketeer | active: Jacketeer | modal: none | menu: none | status: | log: | menus: mnu_file "
              "mnu_view mnu_tools mnu_help | checked: mnu_view_assets mnu_view_download | assets: 0";
    // Says that the reports were read at all. The other members mean something only together with
    // it, as an observation without reports would otherwise look like a pane with everything
    // missing.
    o.count_read = true;
    o.count_shown = true;
    o.section_shown = true;
    o.controls = {"cmb_type", "cmb_letter", "lst_covers", "cmd_download"};
    return o;
}

// `change` spoils a complete catalogue face in one respect, and `broken` says whether that must be
// reported.
struct ControlsCase {
    const char* name;
    std::function<void(Observation&)> change;
    bool broken;
};

class WalkModuleControls : public ::testing::TestWithParam<ControlsCase> {};

TEST_P(WalkModuleControls, ATickedDownloadModuleShowsItsCatalogueFace)
{
    // A fresh observation per case, so the changes do not add up from one case to the next.
    Observation o = catalogue_shown();
    GetParam().change(o);
    const std::optional<walk::Broken> b = walk::module_controls_missing(o);
    EXPECT_EQ(b.has_value(), GetParam().broken) << (b ? b->detail.toStdString() : std::string("none"));
    // The name is checked just where something was reported; whether it should have been is
    // settled by the comparison above.
    if (b)
        EXPECT_EQ(b->invariant, "controls-missing");
}

// The cases follow two questions: whether the face has to be there at all, and whether it is
// complete. While a batch mode like Multi-Print is on, the button may be missing but the list may
// not. A missing count or button alone is enough for a finding when no such mode is on.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalkModuleControls,
    ::testing::Values(ControlsCase{"Whole", [](Observation&) {}, false},
                      // The pane after the Image Tool and Options: "Cover Mode" alone.
                      ControlsCase{"OnlyTheMediaType",
                                   [](Observation& o) {
    o.controls = {"cmb_type"};
    o.count_shown = false;
    o.section_shown = false;
                                   },
                                   true},
                      ControlsCase{"NoButton", [](Observation& o) { o.controls.removeAll("cmd_download"); }, true},
                      ControlsCase{"NoCount", [](Observation& o) { o.count_shown = false; }, true},
                      // Multi-Print keeps the catalogue; its button follows its own rules.
                      ControlsCase{"BatchModeWithoutButton",
                                   [](Observation& o) {
    // Adds Multi-Print to the ticked items while the Download Module stays ticked, so the pane is
    // still expected and the rule for its button is what changes.
    o.state.replace("checked: mnu_view_assets", "checked: mnu_view_assets mnu_view_multiprint");
    o.controls.removeAll("cmd_download");
                                   },
                                   false},
    ControlsCase{"BatchModeWithoutList",
                 [](Observation& o) {
    o.state.replace("checked: mnu_view_assets", "checked: mnu_view_assets mnu_view_multiprint");
    o.controls.removeAll("lst_covers");
                 },
                 true},
    // Modes whose rules hide the catalogue face, the module unticked,
    // a dialog open, the reports not read.
    ControlsCase{"ImageTool",
                 [](Observation& o) {
    // The module's tick is kept and the Image Tool's is added behind it. The controls are gone
    // altogether, yet nothing is wrong, because this mode takes the catalogue face away.
    o.state.replace("mnu_view_download", "mnu_view_download mnu_view_imgtool");
    o.controls.clear();
                 },
                 false},
    ControlsCase{"MultiUpload",
                 [](Observation& o) {
    o.state.replace("mnu_view_download", "mnu_view_download mnu_view_multiupload");
    o.controls.clear();
                 },
                 false},
    ControlsCase{"Unticked",
                 [](Observation& o) {
    // The leading blank is removed together with the name, leaving a well-formed list. With the
    // module unticked there is no face to look for.
    o.state.replace(" mnu_view_download", "");
    o.controls.clear();
                 },
                 false},
    ControlsCase{"DialogOpen",
                 [](Observation& o) {
    // With a dialog open the face is not judged, whatever the controls say.
    o.state.replace("modal: none", "modal: Options");
    o.controls.clear();
                 },
                 false},
    ControlsCase{"Unread",
                 [](Observation& o) {
    // Unread reports and missing controls together: the check must hold back, since the absence
    // may lie in the reading.
    o.count_read = false;
    o.controls.clear();
                 },
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkPanes, ASizeKeptThatChangedIsNamedWhateverElseChanged)
{
    // One line of name=value pairs. Some are sizes the user sets by dragging, such as logs_left;
    // others, the px positions and side_pane, follow from what is shown at the moment.
    const QString before = "logs_left=303 preview_left=600 assets_left=900 bottom_height=160 dlbar_width=240 "
                           "side_pane=shown logs_bottom_px=700 assets_bottom_px=700 client_bottom_px=700";
    QString hidden = before;
    // Hiding the side pane moves the lower edge of the logs, but neither value is a kept size, so
    // the list of changes must be empty.
    hidden.replace("side_pane=shown", "side_pane=hidden").replace("logs_bottom_px=700", "logs_bottom_px=650");
    EXPECT_EQ(walk::pane_changes(before, hidden), QStringList{});
    QString narrowed = before;
    narrowed.replace("logs_left=303", "logs_left=262");
    // A change is given as name, old value, arrow, new value, which is also what a reader of the
    // finding gets to see.
    EXPECT_EQ(walk::pane_changes(before, narrowed), QStringList{"logs_left 303 -> 262"});
    // Without an earlier reading there is nothing to compare with, and no change is claimed.
    EXPECT_EQ(walk::pane_changes({}, narrowed), QStringList{});

    // A step that is no drag may not change them; a drag may.
    Observation a = catalogue_shown();
    // Copied before the panes are set, so the two observations differ in the panes and in nothing
    // else; a second finding would otherwise spoil the count below.
    Observation b = a;
    a.panes = before;
    b.panes = narrowed;
    // An action made by hand, not from the table, so its permissions are exactly those given.
    // Being allowed silence matters: the observations have no seen lines, and without it the step
    // would also be reported as having done nothing.
    walk::Action switched;
    switched.allow = walk::allow_silent | walk::allow_window_close;
    const std::vector<walk::Broken> found = walk::check_step(switched, a, b);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].invariant, "pane-resized");
    walk::Action dragged = switched;
    // Adds a single permission to the ones already there. The same pair of observations then
    // passes, which shows that this flag and no other difference decides.
    dragged.allow |= walk::allow_pane_drag;
    EXPECT_TRUE(walk::check_step(dragged, a, b).empty());
}

TEST(WalkPrintList, TheRowsShownAreTheRowsItsQuestionCounts)
{
    // The rows as the window shows them; their number is compared and not their text. Three rows
    // match a question about 3 covers and differ from one about 0.
    const QStringList shown = {"Blue Summit: ", "Harbor Lights: ", "Iron Meadow: "};
    const QStringList three = {"prompt: Jacketeer will download and print your print list of 3 covers.\r\nMake "
                               "sure the printer is switched on"};
    const QStringList none = {"prompt: Jacketeer will download and print your print list of 0 covers."};
    EXPECT_EQ(walk::job_question_rows(three), 3);
    // The question has more than one wording, and it may come without the "prompt:" in front. The
    // number before "covers" is what is read.
    EXPECT_EQ(walk::job_question_rows({"status: Working", "Jacketeer will now print 2 covers."}), 2);
    // A summary also holds numbers and the word covers, but it is no question. Reading 3 from it
    // would compare the list with a job that has already run.
    EXPECT_EQ(walk::job_question_rows({"prompt: Printed: 1 of 3 covers."}), std::nullopt);
    EXPECT_FALSE(walk::list_differs(shown, walk::job_question_rows(three)));
    // When no question was seen there is no number to hold against the rows, so no finding is
    // made.
    EXPECT_FALSE(walk::list_differs(shown, std::nullopt));
    const std::optional<walk::Broken> b = walk::list_differs(shown, walk::job_question_rows(none));
    ASSERT_TRUE(b);
    EXPECT_EQ(b->invariant, "list-differs");
}

// A sheet of w x h with a grey cover box drawn at the parts given.
QImage sheet_with(int w, int h, QRectF cover, const QRect& frame = {})
{
    // Without a frame the image is the sheet itself. With one, it is the frame's size plus 40 by
    // 60, filled with grey, and the sheet lies at the frame's corner: for a frame of 366 by 283 at
    // (16, 32) the image is 406 by 343 and grey is left on all four sides.
    QImage img(frame.isEmpty() ? QSize(w, h) : frame.size() + QSize(40, 60), QImage::Format_RGB32);
    img.fill(frame.isEmpty() ? Qt::white : QColor(200, 200, 200));
    const QRect sheet = frame.isEmpty() ? img.rect() : QRect(frame.topLeft(), QSize(w, h));
    // The bounds are inclusive because QRect's right() and bottom() name the last column and row
    // inside it. A < here would leave a grey line along two edges of the sheet.
    for (int y = sheet.top(); y <= sheet.bottom(); ++y)
        for (int x = sheet.left(); x <= sheet.right(); ++x)
            img.setPixel(x, y, qRgb(255, 255, 255));
    if (!cover.isEmpty()) {
        // The cover is given in parts of the sheet, so one description fits sheets of different
        // size. On a 330 by 255 sheet, QRectF(0.1, 0.15, 0.8, 0.6) becomes a box at (33, 38) of
        // 264 by 153; fractions of a pixel are cut off.
        const QRect box(sheet.left() + int(cover.left() * w), sheet.top() + int(cover.top() * h),
                        int(cover.width() * w), int(cover.height() * h));
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                img.setPixel(x, y, qRgb(60, 80, 120));
    }
    return img;
}

TEST(WalkPreview, ThePreviewedSheetShowsTheCoverThePageHolds)
{
    // The preview window: a grey frame round the white sheet at 16, 32.
    const QRect sheet = walk::preview_sheet("preview: papers=8 1/2 x 11 selected=8 1/2 x 11 box=5500x4250 locked=0");
    // The sheet's size on the screen comes from the box entry of the report and its corner is
    // fixed. A report without a box gives an empty rectangle, which the next line checks.
    EXPECT_EQ(sheet, QRect(16, 32, 366, 283));
    EXPECT_EQ(walk::preview_sheet("preview: nothing"), QRect());
    // Two covers as parts of the sheet: a wide one, twice as wide as the second, and a narrow tall
    // one. Their shapes are far enough apart that taking one for the other has to be noticed.
    const QRectF full(0.1, 0.15, 0.8, 0.6);
    const QRectF inlay(0.1, 0.1, 0.4, 0.8);
    const QImage previewed = sheet_with(sheet.width(), sheet.height(), full, sheet);
    // The sheet's rectangle is passed along so that the grey frame round it is not counted as part
    // of the cover. The width found is a part of the sheet again, near the 0.8 it was drawn with.
    const walk::InkBox shown = walk::preview_ink(previewed, sheet);
    EXPECT_TRUE(shown.ink);
    EXPECT_NEAR(shown.width, 0.8, 0.03);
    // The page printed at another size, the same cover: the same shape;
    // its cut lines, drawn out to the sheet's edges, are no part of it.
    QImage page = sheet_with(330, 255, full);
    // The line at row 20 and the one at column 30 run beside the cover, whose box starts at column
    // 33 and row 38. Were they taken for ink, the box would reach from edge to edge and the
    // measured width and height would be near 1, not 0.8 and 0.6.
    for (int x = 0; x < page.width(); ++x)
        page.setPixel(x, 20, qRgb(0, 0, 0));
    for (int y = 0; y < page.height(); ++y)
        page.setPixel(30, y, qRgb(0, 0, 0));
    const walk::InkBox printed = walk::page_ink(page);
    EXPECT_NEAR(printed.height, 0.6, 0.03);
    EXPECT_NEAR(printed.width, 0.8, 0.03);
    // Preview and page have different pixel sizes, 366 by 283 against 330 by 255, so the
    // comparison has to rest on proportions and not on pixels.
    EXPECT_FALSE(walk::preview_differs(shown, printed));
    // On a legal sheet (wider) the same cover has the same shape.
    const QRect legal = walk::preview_sheet("preview: box=7000x4250");
    // The width is scaled by 330 / 466, from 0.8 to about 0.57, as the same cover takes up a
    // smaller part of a wider sheet, while its part of the height stays 0.6. A comparison of the
    // parts alone would therefore report a difference that is none.
    const walk::InkBox on_legal = walk::preview_ink(
        sheet_with(legal.width(), legal.height(), QRectF(0.2, 0.15, 0.8 * 330 / 466.0, 0.6), legal), legal);
    EXPECT_FALSE(walk::preview_differs(on_legal, printed)) << on_legal.shape << " " << printed.shape;
    // An in-lay's box in the preview, a full cover printed.
    const walk::InkBox squeezed = walk::preview_ink(sheet_with(sheet.width(), sheet.height(), inlay, sheet), sheet);
    // The narrow cover on the preview against the wide one on the page: here the difference is
    // real and must come with its name.
    std::optional<walk::Broken> b = walk::preview_differs(squeezed, printed);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->invariant, "preview-differs");
    // An empty sheet previewed.
    const walk::InkBox empty = walk::preview_ink(sheet_with(sheet.width(), sheet.height(), {}, sheet), sheet);
    EXPECT_FALSE(empty.ink);
    // One side with a cover and one without is a difference; two empty sheets are none. The flag
    // for ink has to be looked at before the shapes, since an empty sheet has no shape to compare.
    EXPECT_TRUE(walk::preview_differs(empty, printed));
    EXPECT_FALSE(walk::preview_differs(empty, walk::page_ink(sheet_with(330, 255, {}))));
}

TEST(WalkPreview, ThePreviewIsComparedWithThePagePrintedForItsWindow)
{
    // File > Print prints every open cover window, sorted by type: the
    // previewed window's page need not be the last one written.
    const QStringList log{"pdf: /w/pdf/old.pdf",
                          "log: 3 Cover \"Blue Summit\" printed",
                          "service: start_print",
                          "pdf: /w/pdf/a.pdf",
                          "log: 12 Cover sent to the printer: /w/pdf/a.pdf",
                          "log: 13 Cover \"Blue_Summit_full.jpg\" printed",
                          "prompt: Please Ensure the Appropriate Paper is loaded",
                          "pdf: /w/pdf/b.pdf",
                          "log: 14 Cover sent to the printer: /w/pdf/b.pdf",
                          "log: 15 Cover \"Blue Summit\" printed"};
    // The index skips the first two lines, the round before. From there Blue Summit leads to
    // b.pdf; from 0 the first match wins and it is old.pdf. Starting too early would compare the
    // preview with a page from an earlier step.
    EXPECT_EQ(walk::printed_file_of(log, 2, "Blue_Summit_full.jpg"), "/w/pdf/a.pdf");
    EXPECT_EQ(walk::printed_file_of(log, 2, "Blue Summit"), "/w/pdf/b.pdf");
    EXPECT_EQ(walk::printed_file_of(log, 0, "Blue Summit"), "/w/pdf/old.pdf");
    // A title that was not printed gives an empty name and not the nearest file, so the caller can
    // tell that there is no page to compare.
    EXPECT_EQ(walk::printed_file_of(log, 2, "Crystal Caves"), "");
    EXPECT_EQ(walk::printed_file_of(log, 2, ""), "");
}

TEST(WalkRoads, TheOptionsDialogsLinesTickTheModeAndSave)
{
    const walk::Places places{"/s", "/h"};
    const walk::Action* options = walk::find_action("options-mode");
    ASSERT_NE(options, nullptr);
    // A parameter of item and state becomes one check line between opening the dialog and saving
    // it. Tab 0 is chosen first, so the line does not depend on the tab the dialog was left on.
    EXPECT_EQ(walk::step_lines(*options, "chk_multiprint off", places),
              (QStringList{"do: menu mnu_tool_options", "do: on-modal tab 0", "do: on-modal check chk_multiprint off",
                           "do: on-modal press cmd_save 1"}));
    // With "then unchanged" the part in front is a menu item chosen before the dialog opens, and
    // the check line falls away: the options are saved as they were found.
    EXPECT_EQ(walk::step_lines(*options, "mnu_mode_dvd_txt then unchanged", places),
              (QStringList{"do: menu mnu_mode_dvd_txt", "do: menu mnu_tool_options", "do: on-modal tab 0",
                           "do: on-modal press cmd_save 1"}));
    const walk::Action* trip = walk::find_action("imgtool-trip");
    ASSERT_NE(trip, nullptr);
    // The dialog is opened and saved inside the Image Tool, which is switched on before and off
    // after it. The lists are compared whole, so an added or moved line shows.
    EXPECT_EQ(walk::step_lines(*trip, "unchanged", places),
              (QStringList{"walk: on mnu_view_imgtool", "do: menu mnu_tool_options", "do: on-modal tab 0",
                           "do: on-modal press cmd_save 1", "walk: off mnu_view_imgtool"}));
    const walk::Action* open = walk::find_action("open-cancel-rows");
    ASSERT_NE(open, nullptr);
    // Behind the type stand several titles separated by a comma. The type is chosen once for them.
    const QStringList setup = walk::setup_lines(*open, "PSX:Brick Racer,Crystal Caves", places);
    EXPECT_TRUE(setup.contains("do: choose cmb_type PSX"));
    // For each title a click and a press, in the order given. They must be the last four lines of
    // the setup, with no wait between the presses, so the second download is asked for straight
    // after the first.
    EXPECT_EQ(setup.mid(setup.size() - 4),
              (QStringList{"do: click lst_covers Brick Racer", "do: press cmd_download",
                           "do: click lst_covers Crystal Caves", "do: press cmd_download"}));
}

TEST(WalkRoads, MostWalksTakeTheFirstRoadsEarlyAndEveryRoadLater)
{
    // A walk of four minutes takes some twenty steps: the first roads come
    // in them; every road within the first fifty.
    int first_in_twenty = 0;
    // Counts walks. One pass over 50 steps serves both questions, as the state after 20 steps is
    // looked at on the way.
    int all_in_fifty = 0;
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        QStringList taken;
        const Sequence s = walk::draw_sequence(seed, 50);
        for (std::size_t i = 0; i < s.size(); ++i) {
            // A step may stand for several roads or for none; its list is appended, and repeats do
            // no harm because the list is later asked just whether it contains a road.
            taken += walk::roads_of(s[i]);
            // True once per walk, after the twentieth step's roads have been added. Steps 21 to 50
            // must not help the first roads to be complete.
            if (i + 1 == 20) {
                bool all = true;
                for (const QString& r : walk::first_roads())
                    all = all && taken.contains(r);
                first_in_twenty += all;
            }
        }
        // A fresh variable in the outer scope, separate from the one inside the loop. It is judged
        // after the last step, over the longer list of roads.
        bool all = true;
        for (const QString& r : walk::fault_roads())
            all = all && taken.contains(r);
        all_in_fifty += all;
    }
    // Two different demands: three quarters of the walks for the first roads in 20 steps, and 85
    // in 100 for the full list in 50. A new road makes both harder to meet, and the message shows
    // how far off the count is.
    EXPECT_GT(first_in_twenty, 150) << first_in_twenty << " of 200";
    EXPECT_GT(all_in_fifty, 170) << all_in_fifty << " of 200";
    // The first roads must be part of the full list. Otherwise a road could be hurried to the
    // front of a walk and yet be missing from the count over fifty steps.
    for (const QString& r : walk::first_roads())
        EXPECT_TRUE(walk::fault_roads().contains(r)) << r.toStdString();
}

}  // namespace

namespace {

TEST(WalkWantedWindow, ItsLoadTakesTheTextCoverWithItsTypeAndNothingElse)
{
    // Typing into the wanted window opens it first when it is not shown;
    // its load lays the active cover out as a DVD full cover, which hides
    // the text cover's window and the cover windows (the step may hide
    // those and brings them back).
    const walk::Action* typing = walk::find_action("needed-type");
    ASSERT_NE(typing, nullptr);
    Observation before;
    // Four windows that are treated differently when the wanted window loads: a cover window that
    // is still there afterwards, the multi window that must stay, another cover window that may be
    // hidden, and the text cover that leaves with the load.
    before.windows = {"Cover 1 - 1000 Steps", "Multi", "Cover 4", "Text Cover"};
    // The step's lines as the program writes them, filed as the walker
    // files them.
    const auto lines_of_step = [](const QStringList& written) {
        // Builds the later observation from raw lines. Cover 4 and Text Cover are missing from its
        // windows in each use, so what changes between the three checks is the lines and, in the
        // last, the multi window. note_step_line sorts a line into the members that the checks
        // read.
        Observation o;
        o.windows = {"Cover 1 - 1000 Steps", "Multi", "Covers Needed"};
        for (const QString& line : written)
            walk::note_step_line(o, line);
        return o;
    };
    Observation after = lines_of_step({"status: ", "log: 18 Loaded the Covers Needed Form"});
    // The log line about the loaded form is what permits both missing windows. It has to be found
    // among log_lines, which is why the lines go through note_step_line and are not set by hand.
    EXPECT_TRUE(walk::check_step(*typing, before, after).empty());
    EXPECT_TRUE(walk::wanted_window_loaded(after.log_lines));
    // Without its load (the window was open already) the text cover stays.
    after = lines_of_step({"status: "});
    // The windows are as before and the load line is gone. Cover 4 may still be hidden by this
    // step, so exactly one finding is left, for the text cover.
    const std::vector<walk::Broken> found = walk::check_step(*typing, before, after);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].invariant, "window-vanished");
    // Its load takes no other window away.
    after = lines_of_step({"log: 18 Loaded the Covers Needed Form"});
    // The load is back, so the text cover is excused again, and the multi window is taken away in
    // addition. The detail must name it, which shows that the one finding is not about another
    // window.
    after.windows.removeAll("Multi");
    const std::vector<walk::Broken> multi = walk::check_step(*typing, before, after);
    ASSERT_EQ(multi.size(), 1u);
    EXPECT_NE(multi[0].detail.indexOf("Multi"), -1);
}

}  // namespace
