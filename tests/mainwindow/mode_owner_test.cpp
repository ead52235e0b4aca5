// What a change of the work modes amounts to at the meeting table, road by
// road: the commands it is asked as, and whether it ends the running job.
// (What the table answers for each command while a transfer or a job runs
// is the library's meeting tests'; what the window shows, the window's.)

#include "library/job.h"
#include "mainwindow/mode_owner.h"

#include <gtest/gtest.h>

namespace {

using Asked = QList<Command>;

// Feeds meeting_of a requested mode change, the modes in force and the kind of job running, and
// compares the commands it yields and whether the job is to end. No window is built and nothing
// carries over between rows, so each row can be read and changed alone. The two helpers build
// requests for the View menu and the Options dialog, the constants give common starting modes, and
// the remaining roads are written out in the table.
struct Case {
    const char* name;
    ModeRequest request;
    ModeFlags now;
    // Given apart from the modes because a mode can be on with nothing running. Multi-Print
    // switched off through Options asks batch_mode when this is empty, but asks nothing and ends
    // the job when it is a print job.
    std::optional<JobKind> job;
    // Compared as a list, so order and repeats count. Empty means the change needs no command,
    // which can go together with ending a job.
    Asked asked;
    bool ends_job;
};

// Sets only the switch and its new state. The other fields keep the defaults of ModeRequest.
ModeRequest view(ModeSwitch which, bool on)
{
    return {.road = ModeRoad::view_menu, .which = which, .on = on};
}

// Carries the state of all its boxes at once, not a single change, so what was changed only shows
// against the modes in force. With downloads on and multi_print off, options(true, false) asks
// nothing, while options(false, false) asks module_switch. The four other boxes are held fixed so
// that rows differ in these two alone.
ModeRequest options(bool downloads, bool multi_print)
{
    return {.road = ModeRoad::options_save,
            .downloads = downloads,
            .multi_print = multi_print,
            .img_tool = true,
            .show_logging = false,
            .show_preview = true,
            .show_assets = true};
}

// Fields not named here and below keep the defaults of ModeFlags.
constexpr ModeFlags k_catalogue{.downloads = true};
constexpr ModeFlags k_multi_print{.downloads = true, .multi_print = true};
// Has Multi-Print on beneath Multi-Download, which is where the two roads part during a download
// job: View > Multi-Print off asks batch_mode and leaves the job, while unticking it in Options
// asks nothing and ends the job.
constexpr ModeFlags k_multi_download{.downloads = true, .multi_print = true, .multi_download = true};
constexpr ModeFlags k_multi_upload{.multi_print = true, .multi_upload = true};

TEST(ModeMeeting, EachRoadIsAskedAsTheCommandsItGives)
{
    // In the View rows, switching a batch mode off during its own job ends that job without a
    // command; for Multi-Print both print and local_print count as its own. Options asks for
    // Multi-Print when the tick differs from the mode in force, or when it stays ticked with
    // list_left set. One save can do both: options(false, false) during a print job asks
    // module_switch and also ends the job. The rows for an opened file, the start's restore, a
    // print list and the closed multi window ask nothing and end nothing, even where their flags
    // differ from those in force.
    const Case cases[] = {
        {"View > Download Module off",
         view(ModeSwitch::download, false),
         k_catalogue,
         std::nullopt,
         {Command::module_switch},
         false},
        {"View > File Browser on",
         view(ModeSwitch::browser, true),
         k_catalogue,
         std::nullopt,
         {Command::module_switch},
         false},
        {"View > Multi-Print on",
         view(ModeSwitch::multi_print, true),
         k_catalogue,
         std::nullopt,
         {Command::batch_mode},
         false},
        {"View > Multi-Print off, its own job",
         view(ModeSwitch::multi_print, false),
         k_multi_print,
         JobKind::print,
         {},
         true},
        {"View > Multi-Print off, a local print job",
         view(ModeSwitch::multi_print, false),
         k_multi_print,
         JobKind::local_print,
         {},
         true},
        {"View > Multi-Print off during a Multi-Download",
         view(ModeSwitch::multi_print, false),
         k_multi_download,
         JobKind::download,
         {Command::batch_mode},
         false},
        {"View > Multi-Download off, its own job",
         view(ModeSwitch::multi_download, false),
         k_multi_download,
         JobKind::download,
         {},
         true},
        {"View > Multi-Upload off, its own job",
         view(ModeSwitch::multi_upload, false),
         k_multi_upload,
         JobKind::upload,
         {},
         true},
        {"View > Multi-Upload off, no job",
         view(ModeSwitch::multi_upload, false),
         k_multi_upload,
         std::nullopt,
         {Command::batch_mode},
         false},
        {"View > Image Tool on",
         view(ModeSwitch::image_tool, true),
         k_catalogue,
         std::nullopt,
         {Command::image_tool},
         false},
        {"View > Image Tool off gives back, takes nothing",
         view(ModeSwitch::image_tool, false),
         ModeFlags{},
         JobKind::print,
         {},
         false},
        {"View > Logging", view(ModeSwitch::logging, false), k_multi_print, JobKind::print, {}, false},
        {"Options, nothing of the modes changed", options(true, false), k_catalogue, std::nullopt, {}, false},
        {"Options, Download Module unticked",
         options(false, false),
         k_catalogue,
         std::nullopt,
         {Command::module_switch},
         false},
        {"Options, Multi-Print ticked", options(true, true), k_catalogue, std::nullopt, {Command::batch_mode}, false},
        {"Options, Multi-Print left ticked over a list a cover type left",
         options(true, true),
         ModeFlags{.downloads = true, .multi_print = true, .list_left = true},
         std::nullopt,
         {Command::batch_mode},
         false},
        {"Options, Multi-Print left ticked during Multi-Print",
         options(true, true),
         k_multi_print,
         JobKind::print,
         {},
         false},
        {"Options, Multi-Print unticked during its job", options(true, false), k_multi_print, JobKind::print, {}, true},
        {"Options, Multi-Print unticked during a Multi-Download",
         options(true, false),
         k_multi_download,
         JobKind::download,
         {},
         true},
        {"Options, Multi-Print unticked with no job",
         options(true, false),
         k_multi_print,
         std::nullopt,
         {Command::batch_mode},
         false},
        {"Options, Download Module and Multi-Print unticked during its job",
         options(false, false),
         k_multi_print,
         JobKind::print,
         {Command::module_switch},
         true},
        // The first image window brings the editor in as View > Image
        // Tool does; with the editor in, another takes nothing.
        {"the first image window",
         {.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = true},
         k_multi_print,
         JobKind::print,
         {Command::image_tool},
         false},
        {"another image window",
         {.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = true},
         ModeFlags{.multi_print = true, .img_tool = true},
         JobKind::print,
         {},
         false},
        {"the last image window gone",
         {.road = ModeRoad::image_window, .which = ModeSwitch::image_tool, .on = false},
         ModeFlags{.multi_print = true, .img_tool = true},
         JobKind::print,
         {},
         false},
        {"a picture opened",
         {.road = ModeRoad::opened_file, .downloads = false, .multi_print = false},
         k_multi_print,
         std::nullopt,
         {},
         false},
        {"the start's restore", {.road = ModeRoad::start_restore}, ModeFlags{}, std::nullopt, {}, false},
        {"an opened print list",
         {.road = ModeRoad::print_list, .downloads = true, .multi_print = true},
         k_catalogue,
         std::nullopt,
         {},
         false},
        {"the multi window closed", {.road = ModeRoad::multi_closed}, k_multi_print, JobKind::print, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ModeMeeting m = meeting_of(c.request, c.now, c.job);
        // Neither check stops the test, so a failing row shows both results and the rows after it
        // still run.
        EXPECT_EQ(m.asked, c.asked);
        EXPECT_EQ(m.ends_job, c.ends_job);
    }
}

}  // namespace
