// The walker's meetings on recorded observations: the table of what a
// command does while something runs, the text of a meeting step, the end of
// a job as its lines tell it, and the meeting's invariants.

#include "walk/walk_core.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace {

using walk::Cell;
using walk::MeetingCommand;
using walk::MeetingRecord;

TEST(WalkMeetingText, ReadsWhatRunsAndItsCommandsInOrder)
{
    const std::optional<walk::Meeting> m = walk::parse_meeting("job-download: on mnu_view_multiprint, remove-row 1");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->running, "job-download");
    EXPECT_EQ(m->commands, (QStringList{"on mnu_view_multiprint", "remove-row 1"}));
    // What runs must be one the stand-in can hold, each command one of the
    // table's; a meeting without a command is none.
    EXPECT_FALSE(walk::parse_meeting("upload: side-button"));
    EXPECT_FALSE(walk::parse_meeting("single: dance"));
    EXPECT_FALSE(walk::parse_meeting("single:"));
    EXPECT_FALSE(walk::parse_meeting("side-button"));
}

TEST(WalkMeetingText, EveryMeetingOfTheTableReadsBack)
{
    const walk::Action* meeting = walk::find_action("meeting");
    ASSERT_NE(meeting, nullptr);
    EXPECT_EQ(meeting->how, walk::How::meeting);
    for (const QString& p : meeting->parameters)
        EXPECT_TRUE(walk::parse_meeting(p)) << p.toStdString();
    // Each running state and each command is met somewhere.
    QStringList states;
    QStringList verbs;
    for (const QString& p : meeting->parameters) {
        const walk::Meeting m = *walk::parse_meeting(p);
        states << m.running;
        for (const QString& c : m.commands)
            verbs << c.section(' ', 0, 0);
    }
    for (const QString& s : walk::meeting_states())
        EXPECT_TRUE(states.contains(s)) << s.toStdString();
    for (const QString& v : walk::meeting_commands())
        EXPECT_TRUE(verbs.contains(v)) << v.toStdString();
}

struct CellCase {
    const char* command;
    const char* running;
    QStringList before;
    Cell cell;
};

class WalkMeetingCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(WalkMeetingCells, AreTheTables)
{
    const CellCase& c = GetParam();
    EXPECT_EQ(walk::meeting_cell(c.command, c.running, c.before), c.cell) << c.command << " / " << c.running;
}

INSTANTIATE_TEST_SUITE_P(
    Table, WalkMeetingCells,
    ::testing::Values(
        CellCase{"template mnu_mode_vhs_full", "catalogue", {}, Cell::ahead},
        CellCase{"template mnu_mode_vhs_full", "single", {}, Cell::refused},
        CellCase{"media PSX", "job-print", {}, Cell::refused},
        // A batch mode switched on while a cover is on its way would take
        // the side pane's Cancel away: refused.
        CellCase{"on mnu_view_multiprint", "single", {}, Cell::refused},
        CellCase{"on mnu_view_multidownload", "single", {}, Cell::refused},
        // So is a module switch: "Load Cover" or no side pane at all.
        CellCase{"on mnu_view_browser", "single", {}, Cell::refused},
        CellCase{"off mnu_view_download", "single", {}, Cell::refused},
        CellCase{"on mnu_view_browser", "catalogue", {}, Cell::ahead},
        CellCase{"off mnu_view_download", "job-download", {}, Cell::refused},
        CellCase{"on mnu_view_imgtool", "single", {}, Cell::refused},
        CellCase{"off mnu_view_imgtool", "single", {}, Cell::ahead},
        CellCase{"on mnu_view_multiprint", "catalogue", {}, Cell::ahead},
        CellCase{"on mnu_view_multiprint", "job-download", {}, Cell::refused},
        // The job's own mode off ends it; another's is refused.
        CellCase{"off mnu_view_multidownload", "job-download", {}, Cell::cancelled},
        CellCase{"off mnu_view_multiprint", "job-print", {}, Cell::cancelled},
        CellCase{"off mnu_view_multiprint", "job-download", {}, Cell::refused},
        // The side pane's button: Download cancels a single
        // download and waits behind the list; "Add to ..."
        // (a batch mode switched on first) adds rows.
        CellCase{"side-button", "single", {}, Cell::cancelled},
        // A refused batch mode leaves the button Cancel.
        CellCase{"side-button", "single", {"on mnu_view_multiprint"}, Cell::cancelled},
        CellCase{"side-button", "catalogue", {"on mnu_view_multiprint"}, Cell::ahead},
        CellCase{"side-button", "catalogue", {"options chk_multiprint on"}, Cell::ahead},
        CellCase{"side-button", "catalogue", {"on mnu_view_multiprint", "off mnu_view_multiprint"}, Cell::queued},
        // Tools > Options' Save & Exit with a work mode changed: as the
        // View menu's switch of that mode.
        CellCase{"options chk_multiprint off", "job-print", {}, Cell::cancelled},
        CellCase{"options chk_multiprint off", "job-download", {}, Cell::cancelled},
        CellCase{"options chk_download off", "job-download", {}, Cell::refused},
        CellCase{"options chk_multiprint on", "job-print", {}, Cell::refused},
        CellCase{"options chk_multiprint on", "single", {}, Cell::refused},
        CellCase{"options chk_download off", "single", {}, Cell::refused},
        CellCase{"options chk_download off", "catalogue", {}, Cell::ahead},
        CellCase{"options chk_multiprint on", "catalogue", {}, Cell::ahead},
        CellCase{"side-button", "catalogue", {}, Cell::queued},
        CellCase{"side-button", "job-download", {}, Cell::refused},
        CellCase{"remove-row 1", "job-print", {}, Cell::refused}, CellCase{"open-list", "single", {}, Cell::ahead},
        CellCase{"compare", "job-print", {}, Cell::refused}, CellCase{"save-as", "job-download", {}, Cell::ahead},
        CellCase{"print", "single", {}, Cell::ahead}, CellCase{"print-all", "catalogue", {}, Cell::queued},
        CellCase{"print-all", "single", {}, Cell::refused}, CellCase{"print-all", "job-download", {}, Cell::cancelled},
        CellCase{"print-all", "job-print", {}, Cell::cancelled},
        CellCase{"update-list", "catalogue", {}, Cell::refused}, CellCase{"freshen", "single", {}, Cell::cancelled},
        CellCase{"close-cover", "job-download", {}, Cell::ahead},
        CellCase{"close-multi", "job-print", {}, Cell::cancelled}, CellCase{"close-multi", "single", {}, Cell::ahead},
        CellCase{"close-wanted", "job-print", {}, Cell::ahead}, CellCase{"exit", "catalogue", {}, Cell::cancelled}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(WalkMeetingRefusal, IsTheRunningStateAndWhatWaitsForIt)
{
    EXPECT_TRUE(walk::is_refusal_line("status: Download running: choose a cover type after it"));
    EXPECT_TRUE(walk::is_refusal_line("log: 12 Multi-Print running: open the list after it"));
    EXPECT_TRUE(walk::is_refusal_line("status: Cover list downloading: start the job after it"));
    EXPECT_FALSE(walk::is_refusal_line("status: Download running"));
    EXPECT_FALSE(walk::is_refusal_line("status: Something running: open it after it"));
    EXPECT_FALSE(walk::is_refusal_line("prompt: Download running: download the cover after it"));
}

TEST(WalkMeetingTypes, TheTickedCoverTypeAsTheAssetsListNamesIt)
{
    EXPECT_EQ(walk::cover_type_ticked({"mnu_format_cutlines", "mnu_mode_case_3", "mnu_view_assets"}), "DVD Full Cover");
    EXPECT_EQ(walk::cover_type_ticked({"mnu_mode_vhs_full"}), "VHS Full Cover");
    EXPECT_EQ(walk::cover_type_ticked({"mnu_mode_disc"}), "CD\\DVD Disc Label");
    EXPECT_EQ(walk::cover_type_ticked({"mnu_view_assets"}), "");
    EXPECT_EQ(walk::menu_of("mnu_mode_jewel"), "mnu_cover_templates");
}

struct EndCase {
    const char* name;
    QStringList lines;
    walk::JobEnd::Kind kind;
    QString verb;
    int done;
    int rows;
    bool cancelled;
};

class WalkJobEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(WalkJobEnd, ReadsTheSummaryOrTheBoxThatStoppedIt)
{
    const EndCase& c = GetParam();
    const walk::JobEnd end = walk::job_end(c.lines);
    EXPECT_EQ(end.kind, c.kind);
    EXPECT_EQ(end.verb, c.verb);
    EXPECT_EQ(end.done, c.done);
    EXPECT_EQ(end.rows, c.rows);
    EXPECT_EQ(end.cancelled, c.cancelled);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkJobEnd,
    ::testing::Values(
        EndCase{"NoneYet",
                {"status: Working through the job list...", "status: Downloading the cover..."},
                walk::JobEnd::Kind::none,
                "",
                -1,
                -1,
                false},
        EndCase{"Downloaded",
                {"status: The job is finished.", "prompt: Downloaded 2 of 3 covers."},
                walk::JobEnd::Kind::summary,
                "Downloaded",
                2,
                3,
                false},
        EndCase{"Printed", {"prompt: Printed: 3 of 3 covers."}, walk::JobEnd::Kind::summary, "Printed", 3, 3, false},
        EndCase{"CancelledOnItsOwnLine",
                {"prompt: Multi-Download cancelled: the mode was switched off\\nDownloaded 1 of 3 covers."},
                walk::JobEnd::Kind::summary,
                "Downloaded",
                1,
                3,
                true},
        EndCase{"CancelledPrint",
                {"prompt: Multi-Print cancelled: Jacketeer is closing\\n\\nPrinted: 0 of 2 covers."},
                walk::JobEnd::Kind::summary,
                "Printed",
                0,
                2,
                true},
        // The status line of a print is no summary.
        EndCase{"PrintedStatusIsNoSummary",
                {"status: Printed: jacketeer-1.pdf"},
                walk::JobEnd::Kind::none,
                "",
                -1,
                -1,
                false},
        EndCase{"StoppedByTheCoverType",
                {"prompt: Covers of this type cannot be downloaded. Choose a DVD full cover, a jewel case or a disc "
                 "label."},
                walk::JobEnd::Kind::stopped,
                "",
                -1,
                -1,
                false},
        EndCase{"StoppedByAnError",
                {"prompt: The multi-print stopped because of an error.\\nCheck the files in the list and try again."},
                walk::JobEnd::Kind::stopped,
                "",
                -1,
                -1,
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// A multi-download of three rows held at its first row; every row's
// request reached the stand-in, the summary counted them, nothing printed.
MeetingRecord download_job(const QStringList& commands = {"save-as"})
{
    MeetingRecord r;
    r.meeting = {"job-download", commands};
    for (const QString& c : commands)
        r.commands << MeetingCommand{c, true, {"mnu_mode_case_1"}, {"mnu_mode_case_1"}, {}};
    r.held = true;
    r.job_started = true;
    r.job_kind = "download";
    r.job_titles = {"Harbor Lights", "Iron Meadow", "Glass Lighthouse"};
    r.windows_before = {"Cover 1 - Blue Summit"};
    r.windows_after = {"Cover 1 - Blue Summit", "Cover 2 - Harbor Lights", "Cover 3 - Iron Meadow",
                       "Cover 4 - Glass Lighthouse"};
    r.assets_after = {"Blue Summit/DVD Full Cover", "Harbor Lights/DVD Full Cover", "Iron Meadow/DVD Full Cover",
                      "Glass Lighthouse/DVD Full Cover"};
    r.type_before = r.type_after = "DVD Full Cover";
    r.lines = {"status: Working through the job list...",
               "log: 8 Requesting the cover Harbor_Lights",
               "log: 10 Cover downloaded \"Harbor Lights\"",
               "log: 13 Cover downloaded \"Iron Meadow\"",
               "log: 16 Cover downloaded \"Glass Lighthouse\"",
               "status: The job is finished.",
               "prompt: Downloaded 3 of 3 covers."};
    r.requests = {"GET /content/jacketeersoft/dvd/Harbor_Lights_full.jpg",
                  "GET /content/jacketeersoft/dvd/Iron_Meadow_full.jpg",
                  "GET /content/jacketeersoft/dvd/Glass_Lighthouse_full.jpg"};
    return r;
}

// The same rows as a multi-print: a page and a printed.hst line each.
MeetingRecord print_job(const QStringList& commands = {"save"})
{
    MeetingRecord r = download_job(commands);
    r.meeting.running = "job-print";
    r.job_kind = "print";
    r.windows_after = {"Cover 1 - Blue Summit"};
    r.lines.last() = "prompt: Printed: 3 of 3 covers.";
    r.new_pages = 3;
    r.printed_titles = r.job_titles;
    r.rows_end = {"Harbor Lights: Printed", "Iron Meadow: Printed", "Glass Lighthouse: Printed"};
    return r;
}

// A single download of "Harbor Lights" into "Cover 2", the window its
// press opened, beside the user's "Cover 1".
MeetingRecord single_download(const QStringList& commands = {"save"})
{
    MeetingRecord r;
    r.meeting = {"single", commands};
    for (const QString& c : commands)
        r.commands << MeetingCommand{c, true, {"mnu_mode_case_1"}, {"mnu_mode_case_1"}, {}};
    r.held = true;
    r.title = "Harbor Lights";
    r.named_window = "Cover 2";
    r.windows_before = {"Cover 1 - Blue Summit"};
    r.windows_after = {"Cover 1 - Blue Summit", "Cover 2 - Harbor Lights"};
    r.assets_after = {"Blue Summit/DVD Full Cover", "Harbor Lights/DVD Full Cover"};
    r.type_before = r.type_after = "DVD Full Cover";
    r.lines = {"status: Downloading the cover...", "log: 6 Cover loaded: \"/c/DVD/Harbor_Lights_full.jpg\"",
               "status: Cover downloaded", "log: 7 Cover downloaded \"Harbor Lights\""};
    r.requests = {"GET /content/jacketeersoft/dvd/Harbor_Lights_full.jpg"};
    return r;
}

QStringList names(const std::vector<walk::Broken>& broken)
{
    QStringList n;
    for (const walk::Broken& b : broken)
        n << b.invariant;
    return n;
}

struct MeetingCase {
    const char* name;
    std::function<MeetingRecord()> record;
    QStringList broken;
};

class WalkMeetingInvariants : public ::testing::TestWithParam<MeetingCase> {};

TEST_P(WalkMeetingInvariants, BreakExactlyTheseOnTheRecord)
{
    const MeetingCase& c = GetParam();
    const std::vector<walk::Broken> broken = walk::check_meeting(c.record());
    QStringList details;
    for (const walk::Broken& b : broken)
        details << b.invariant + ": " + b.detail;
    EXPECT_EQ(names(broken), c.broken) << details.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkMeetingInvariants,
    ::testing::Values(MeetingCase{"DownloadJobThatEndsAsAsked", [] { return download_job(); }, {}},
                      MeetingCase{"PrintJobThatEndsAsAsked", [] { return print_job(); }, {}},
                      MeetingCase{"SingleDownloadIntoItsWindow", [] { return single_download(); }, {}},
                      // Every job ends with its summary or a box that names why.
                      MeetingCase{"JobWithNoSummary",
                                  [] {
    MeetingRecord r = download_job({"side-button"});
    r.commands[0].lines = {"status: Multi-Download running: add the cover after it"};
    r.lines = {"status: Working through the job list...", "log: 9 Download cancelled \"X\""};
    return r;
                                  },
                                  {"job-unended"}},
                      MeetingCase{"JobStoppedByABoxThatSaysWhy",
                                  [] {
    MeetingRecord r = download_job();
    r.lines.last() = "prompt: Covers of this type cannot be downloaded. Choose a DVD full cover, a jewel case "
                     "or a disc label.";
    return r;
                                  },
                                  {}},
    MeetingCase{"JobThatNeverStartedNeedsNoSummary",
                [] {
    MeetingRecord r = download_job();
    r.job_started = false;
    r.lines.clear();
    return r;
                },
                {}},
    // A command that cancels the job has its summary say why.
    MeetingCase{"JobCancelledWithTheUsualSummary",
                [] {
    MeetingRecord r = download_job({"close-multi"});
    r.lines.last() = "prompt: Downloaded 0 of 3 covers.";
    return r;
                },
                {"job-unended"}},
    MeetingCase{"JobCancelledWithASummaryThatSaysWhy",
                [] {
    MeetingRecord r = download_job({"close-multi"});
    r.lines.last() = "prompt: Multi-Download cancelled: the multi window was closed\\nDownloaded 0 of 3 covers.";
    return r;
                },
                {}},
    MeetingCase{"JobEndedByExitWithoutItsSummary",
                [] {
    MeetingRecord r = download_job({"exit"});
    r.lines.removeLast();
    r.lines.removeLast();
    return r;
                },
                {"job-unended"}},
    // Each row marked done had its request reach the stand-in, or its
    // cover on disk; a printed row has its page.
    MeetingCase{"SummaryCountsARowNeverAsked",
                [] {
    MeetingRecord r = download_job({"remove-row 1"});
    r.commands[0].lines = {"status: Multi-Download running: remove the row after it"};
    r.removed = {"Harbor Lights"};
    r.requests.removeAt(1);
    r.lines.last() = "prompt: Downloaded 2 of 2 covers.";
    return r;
                },
                {"row-unfounded"}},
    MeetingCase{"RowWhoseCoverWasOnDisk",
                [] {
    MeetingRecord r = download_job();
    r.requests.removeAt(1);
    r.on_disk = {"Iron Meadow"};
    return r;
                },
                {}},
    MeetingCase{"PrintedRowsWithoutTheirPages",
                [] {
    MeetingRecord r = print_job();
    r.new_pages = 2;
    r.printed_titles.removeLast();
    r.rows_end.last() = "Glass Lighthouse: Nothing was printed";
    return r;
                },
                {"row-unfounded"}},
    MeetingCase{"RowMarkedPrintedNeverAsked",
                [] {
    MeetingRecord r = print_job();
    r.lines.last() = "prompt: Printed: 2 of 3 covers.";
    r.requests.removeAt(2);
    r.printed_titles.removeLast();
    r.new_pages = 2;
    r.rows_end = {"Harbor Lights: Printed", "Iron Meadow: Nothing was printed", "Glass Lighthouse: Printed"};
    return r;
                },
                {"row-unfounded"}},
    MeetingCase{"RowsMarkedPrintedBeyondThePages",
                [] {
    MeetingRecord r = print_job();
    r.lines.last() = "prompt: Printed: 1 of 3 covers.";
    r.new_pages = 1;
    r.printed_titles = {"Harbor Lights"};
    r.rows_end.last() = "Glass Lighthouse: Nothing was printed";
    return r;
                },
                {"row-unfounded"}},
    // Nothing prints unless a print job was started; a job keeps its
    // kind.
    MeetingCase{"DownloadJobThatPrints",
                [] {
    MeetingRecord r = download_job({"on mnu_view_multiprint"});
    r.commands[0].lines = {"status: Multi-Download running: switch it on after it"};
    r.new_pages = 2;
    r.printed_titles = {"Iron Meadow", "Glass Lighthouse"};
    return r;
                },
                {"printed-unstarted"}},
    MeetingCase{"DownloadJobThatEndsAsAPrintJob",
                [] {
    MeetingRecord r = download_job();
    r.lines.last() = "prompt: Printed: 0 of 3 covers.";
    return r;
                },
                {"printed-unstarted"}},
    MeetingCase{"RemovedRowPrinted",
                [] {
    MeetingRecord r = print_job({"remove-row 1"});
    r.commands[0].lines = {"status: Multi-Print running: remove the row after it"};
    r.removed = {"Harbor Lights"};
    r.lines.last() = "prompt: Printed: 2 of 2 covers.";
    r.rows_end.removeFirst();
    return r;
                },
                {"printed-unstarted"}},
    MeetingCase{"SingleDownloadMetByMultiPrintPrints",
                [] {
    MeetingRecord r = single_download({"on mnu_view_multiprint"});
    r.commands[0].lines = {"status: Download running: switch Multi-Print on after it"};
    r.new_pages = 1;
    r.printed_titles = {"Harbor Lights"};
    return r;
                },
                {"printed-unstarted"}},
    MeetingCase{"FilePrintDuringASingleDownloadPrints",
                [] {
    MeetingRecord r = single_download({"print"});
    r.new_pages = 1;
    r.printed_titles = {"Blue Summit"};
    return r;
                },
                {}},
    // A download let go arrives or fails by name; one that no command
    // cancels is not cancelled.
    MeetingCase{"SingleDownloadCancelledByASave",
                [] {
    MeetingRecord r = single_download({"save"});
    r.lines = {"status: Downloading the cover...", "log: 8 Download cancelled \"Harbor Lights\""};
    r.windows_after = r.windows_before;
    return r;
                },
                {"download-dropped"}},
    // A batch mode switched on while a cover is on its way is refused: the
    // side pane's button stays its Cancel.
    MeetingCase{"MultiUploadRefusedThenTheButtonCancels",
                [] {
    MeetingRecord r = single_download({"on mnu_view_multiupload", "side-button"});
    r.commands[0].lines = {"status: Download running: switch Multi-Upload on after it"};
    r.lines = {"status: Downloading the cover...", "log: 8 Download cancelled \"Harbor Lights\""};
    r.windows_after = r.windows_before;
    return r;
                },
                {}},
    MeetingCase{"MultiPrintTakenDuringASingleDownload",
                [] {
    MeetingRecord r = single_download({"on mnu_view_multiprint"});
    r.commands[0].checked_after << "mnu_view_multiprint";
    return r;
                },
                {"refusal-unsaid", "refusal-unsaid"}},
    // Options' Save & Exit unticking Multi-Print during its job ends it:
    // its summary says why.
    MeetingCase{"OptionsUntickingMultiPrintLeavesTheJobRunning",
                [] {
    MeetingRecord r = print_job();
    r.meeting.commands = {"options chk_multiprint off"};
    r.commands = {MeetingCommand{"options chk_multiprint off", true, {}, {}, {}}};
    return r;
                },
                {"job-unended"}},
    MeetingCase{"SingleDownloadCancelledByItsButton",
                [] {
    MeetingRecord r = single_download({"side-button"});
    r.lines = {"status: Downloading the cover...", "log: 8 Download cancelled \"Harbor Lights\""};
    r.windows_after = r.windows_before;
    return r;
                },
                {}},
    MeetingCase{"SingleDownloadThatNeverEnds",
                [] {
    MeetingRecord r = single_download({"close-cover"});
    r.lines = {"status: Downloading the cover..."};
    r.windows_after = r.windows_before;
    return r;
                },
                {"download-never-ended"}},
    MeetingCase{"ListThatNeverCame",
                [] {
    MeetingRecord r = single_download({"save"});
    r.meeting.running = "catalogue";
    r.lines = {"log: 3 Getting the latest cover list..."};
    r.windows_after = r.windows_before;
    return r;
                },
                {"download-never-ended"}},
    // No Varevu of the run outlives jacketeer.
    MeetingCase{"VarevuLeftAfterFreshen",
                [] {
    MeetingRecord r = single_download({"freshen"});
    r.lines = {"status: Downloading the cover..."};
    r.windows_after.clear();
    r.assets_after.clear();
    r.program_ended = true;
    r.varevu_left = {"varevu (4711)"};
    return r;
                },
                {"varevu-left"}},
    // A cover goes only into the window its request named, or a new or
    // empty one, never into another cover's.
    MeetingCase{"CoverIntoAnotherCoversWindow",
                [] {
    MeetingRecord r = download_job({"off mnu_view_multidownload"});
    r.lines = {"status: Working through the job list...", "log: 10 Cover downloaded \"Harbor Lights\"",
               "prompt: Downloaded 1 of 3 covers."};
    r.lines.last() = "prompt: Multi-Download cancelled: the mode was switched off\\nDownloaded 1 of 3 covers.";
    r.windows_after = {"Cover 1 - Harbor Lights"};
    return r;
                },
                {"cover-elsewhere"}},
    MeetingCase{"CoverIntoAnEmptyWindow",
                [] {
    MeetingRecord r = single_download();
    r.windows_before = {"Cover 1 - Blue Summit", "Cover 3"};
    r.named_window = "Cover 9";
    r.windows_after = {"Cover 1 - Blue Summit", "Cover 3 - Harbor Lights"};
    return r;
                },
                {}},
    MeetingCase{"CoverLoadedWithoutItsFile",
                [] {
    MeetingRecord r = single_download({"on mnu_view_multiprint"});
    r.commands[0].lines = {"status: Download running: switch Multi-Print on after it"};
    r.lines.insert(1, "log: 5 Cover loaded: \"\"");
    return r;
                },
                {"cover-elsewhere"}},
    MeetingCase{"PrintJobsCoverInItsOwnWindow",
                [] {
    MeetingRecord r = print_job();
    r.windows_before << "Muliti-Print - Yellow Kite";
    r.windows_after << "Muliti-Print - Harbor Lights";
    return r;
                },
                {}},
    // It is laid out in the type it was asked in.
    MeetingCase{"TypeSwitchLaysOutTheCoverOnItsWay",
                [] {
    MeetingRecord r = single_download({"template mnu_mode_vhs_full"});
    r.commands[0].lines = {"status: Download running: choose the cover type after it"};
    r.type_after = "VHS Full Cover";
    r.assets_after.last() = "Harbor Lights/VHS Full Cover";
    return r;
                },
                {"cover-retyped"}},
    MeetingCase{"TypeSwitchRefusedKeepsTheType",
                [] {
    MeetingRecord r = single_download({"template mnu_mode_vhs_full"});
    r.commands[0].lines = {"status: Download running: choose the cover type after it"};
    return r;
                },
                {}},
    // A refused command says so and keeps the ticks.
    MeetingCase{"RefusedCommandSaysNothing",
                [] { return single_download({"template mnu_mode_vhs_full"}); },
                {"refusal-unsaid"}},
    MeetingCase{"RefusedCommandChangesTheTicks",
                [] {
    MeetingRecord r = download_job({"on mnu_view_multiprint"});
    r.commands[0].lines = {"log: 9 Multi-Download running: switch Multi-Print on after it"};
    r.commands[0].checked_after << "mnu_view_multiprint";
    return r;
                },
                {"refusal-unsaid"}},
    MeetingCase{"CommandThatWasNotGivenNeedNotBeRefused",
                [] {
    MeetingRecord r = single_download({"template mnu_mode_vhs_full"});
    r.commands[0].given = false;
    return r;
                },
                {}},
    MeetingCase{"NothingHeldNothingRefused",
                [] {
    MeetingRecord r = single_download({"template mnu_mode_vhs_full"});
    r.held = false;
    return r;
                },
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

QImage filled(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(WalkMeetingPictures, AnOpenCoversPictureChangesOnlyWhereExempt)
{
    const QImage blue = filled({100, 60}, QColor(20, 40, 200));
    QImage framed = blue;
    // A focus frame round the picture: fewer than a tenth of its pixels.
    for (int x = 0; x < framed.width(); ++x) {
        framed.setPixel(x, 0, qRgb(0, 0, 0));
        framed.setPixel(x, framed.height() - 1, qRgb(0, 0, 0));
    }
    QImage replaced = blue;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < replaced.width(); ++x)
            replaced.setPixel(x, y, qRgb(230, 120, 20));
    const QMap<QString, walk::PicturePair> pictures = {
        {"Cover 1", {blue, blue}},
        {"Cover 2", {blue, framed}},
        {"Cover 3", {blue, replaced}},
        {"Cover 4", {blue, filled({80, 60}, QColor(20, 40, 200))}},
    };
    EXPECT_EQ(names(walk::pictures_changed(pictures, {})), (QStringList{"picture-changed", "picture-changed"}));
    const std::vector<walk::Broken> broken = walk::pictures_changed(pictures, {"Cover 4"});
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_TRUE(broken[0].detail.contains("\"Cover 3\"")) << broken[0].detail.toStdString();
}

TEST(WalkMeetingPictures, TheWindowsACommandMayChangeAreTheTables)
{
    // A cover type chosen while the list comes lays the active window out
    // anew; while a cover is on its way it is refused and may change none.
    MeetingRecord r = single_download({"template mnu_mode_vhs_full"});
    r.meeting.running = "catalogue";
    r.named_window.clear();
    r.windows_before = {"Cover 1 - Blue Summit", "Cover 3"};
    EXPECT_EQ(walk::acted_on_windows(r, "Cover 1"), (QStringList{"Muliti-Print", "Cover 3", "Cover 1"}));
    r.meeting.running = "single";
    r.named_window = "Cover 2";
    EXPECT_EQ(walk::acted_on_windows(r, "Cover 1"), (QStringList{"Cover 2", "Muliti-Print", "Cover 3"}));
    // A mode switched off lays out the cover window it makes active.
    MeetingRecord off = download_job({"off mnu_view_multidownload"});
    off.commands[0].lines = {"status: Cover 1 - Blue Summit is Active form"};
    EXPECT_EQ(walk::acted_on_windows(off, "Multi"), (QStringList{"Muliti-Print", "Multi", "Cover 1"}));
}

}  // namespace

namespace {

// The multi window's picture: white, with a dark line of text for the
// header and each of three rows in the list's first column.
QImage multi_window_picture(const QRect& list, const QRect& window)
{
    QImage picture(window.width(), window.height() + 400, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int left = list.left() - window.left() + 6;
    const int top = list.top() - window.top();
    for (int line = 0; line < 4; ++line)
        for (int y = top + 4 + line * 20; y < top + 12 + line * 20; ++y)
            for (int x = left; x < std::min(picture.width(), left + 30); ++x)
                picture.setPixel(x, y, qRgb(0, 0, 0));
    return picture;
}

struct RowPointCase {
    const char* name;
    QRect list;
    QRect window;
    int row;
    bool found;
};

class WalkMultiRowPoint : public ::testing::TestWithParam<RowPointCase> {};

TEST_P(WalkMultiRowPoint, LandsOnTheRowInsideTheList)
{
    const RowPointCase& c = GetParam();
    const QImage picture = multi_window_picture(c.list, c.window);
    const std::optional<QPoint> at = walk::multi_row_point(picture, c.list, c.window, c.row);
    ASSERT_EQ(at.has_value(), c.found);
    if (!at)
        return;
    EXPECT_TRUE(c.list.contains(*at)) << at->x() << "," << at->y();
    // The middle of the row's line of text.
    EXPECT_EQ(at->y(), c.list.top() + 8 + c.row * 20);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WalkMultiRowPoint,
    ::testing::Values(RowPointCase{"WideWindow", {120, 260, 400, 300}, {100, 40, 450, 700}, 1, true},
                      // Tiled among a dozen cover windows, the multi window
                      // shows only 72 pixels of itself and its list 60.
                      RowPointCase{"SqueezedWindow", {1017, 254, 60, 368}, {1005, 38, 72, 827}, 1, true},
                      RowPointCase{"LastRow", {1017, 254, 60, 368}, {1005, 38, 72, 827}, 3, true},
                      RowPointCase{"NoSuchRow", {1017, 254, 60, 368}, {1005, 38, 72, 827}, 4, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WalkMeetingRoads, AreTheFaultsRoadsByWhatRunsAndTheCommands)
{
    EXPECT_EQ(walk::fault_roads_of("job-print: side-button"), QStringList{"job-side-button"});
    EXPECT_EQ(walk::fault_roads_of("job-download: on mnu_view_multiprint, remove-row 1"),
              (QStringList{"download-multiprint", "job-row-removed"}));
    EXPECT_EQ(walk::fault_roads_of("job-print: on mnu_view_multidownload"), QStringList{});
    EXPECT_EQ(walk::fault_roads_of("job-print: remove-row 2"), QStringList{});
    EXPECT_EQ(walk::fault_roads_of("single: side-button"), QStringList{});
    EXPECT_EQ(walk::fault_roads_of("single: media PSX"), QStringList{"single-type"});
    EXPECT_EQ(walk::fault_roads_of("job-download: freshen"), QStringList{});
    EXPECT_EQ(walk::fault_roads_of("job-print: options chk_multiprint off"), QStringList{"job-options"});
    EXPECT_EQ(walk::fault_roads_of("single: on mnu_view_multiprint"), QStringList{"single-batch"});
    EXPECT_EQ(walk::fault_roads_of("single: options chk_multiprint on"), QStringList{"single-batch"});
    EXPECT_EQ(walk::fault_roads_of("single: options chk_download off"), QStringList{});
    EXPECT_EQ(walk::fault_roads_of("no meeting"), QStringList{});
    // A step of a road's own action takes that road.
    EXPECT_EQ(walk::roads_of({"imgtool-trip", "unchanged"}), QStringList{"imgtool-trip"});
    EXPECT_EQ(walk::roads_of({"meeting", "job-print: side-button"}), QStringList{"job-side-button"});
    EXPECT_EQ(walk::roads_of({"download", "DVD:Blue Summit"}), QStringList{});
    for (const QString& road : walk::road_actions())
        EXPECT_NE(walk::find_action(road), nullptr) << road.toStdString();
}

TEST(WalkMeetingRoads, EachIsTakenOnceBeforeTheMeetingsAreDrawnFromTheWholeList)
{
    int walks_with_all = 0;
    const int walks = 300;
    for (std::uint64_t seed = 1; seed <= walks; ++seed) {
        QStringList taken;
        // The meetings' roads come after the first roads (first_roads),
        // within a walk's first fifty steps.
        const walk::Sequence first = walk::draw_sequence(seed, 50);
        for (const walk::Step& s : first) {
            const QStringList roads = walk::roads_of(s);
            // A meeting drawn while its own roads are left takes one of
            // them.
            bool meeting_roads_left = false;
            for (const QString& r : walk::fault_roads())
                meeting_roads_left = meeting_roads_left || (!taken.contains(r) && !walk::road_actions().contains(r));
            bool new_road = false;
            for (const QString& r : roads)
                new_road = new_road || !taken.contains(r);
            if (s.action == QLatin1String("meeting") && meeting_roads_left)
                ASSERT_TRUE(new_road) << "seed " << seed << ": " << s.parameter.toStdString();
            taken += roads;
        }
        int in_forty = 0;
        for (const QString& r : walk::fault_roads())
            in_forty += taken.contains(r);
        walks_with_all += in_forty == walk::fault_roads().size();
    }
    // Most walks take every fault road in those steps.
    EXPECT_GT(double(walks_with_all) / walks, 0.85) << walks_with_all << " of " << walks;
}

}  // namespace
