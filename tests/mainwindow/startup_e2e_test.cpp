// The real jacketeer program in a temporary installation, driven by the
// scripted test mode.

#include "app/app_version.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "support/installation.h"
#include "support/log_wait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QStringList k_stages = {
    "stage: Loading...Program Language",        "stage: Loading...Performing Check",
    "stage: Loading...Download Module Filters", "stage: Loading...Settings",
    "stage: Loading...Paper Templates",         "stage: Loading...Form Controls",
    "stage: Loading...Checking for Updates",    "stage: Loading...Load Complete",
};

QStringList stage_lines(const QStringList& log)
{
    QStringList out;
    for (const QString& l : log)
        if (l.startsWith("stage: "))
            out << l;
    return out;
}

void stop(QProcess& p)
{
    p.kill();
    p.waitForFinished(5000);
}

// The first line of the print a command line asks for: its printer dialog
// or, ahead of it, the letter-paper warning. -1 when no print began.
int start_print_line(const QStringList& log)
{
    const int dialog = index_of_prefix(log, "print-dialog: ");
    const int warning = index_of_prefix(log, "nag: ");
    if (dialog < 0 || warning < 0)
        return std::max(dialog, warning);
    return std::min(dialog, warning);
}

TEST(JacketeerStartup, StagesAppearInOrderAndTheCaptionNamesTheVersion)
{
    Installation inst;
    auto p = inst.start("jacketeer");
    ASSERT_TRUE(inst.wait_for_log("ready: ")) << inst.log_lines().join('\n').toStdString();
    stop(*p);
    const QStringList log = inst.log_lines();
    EXPECT_EQ(stage_lines(log), k_stages);
    EXPECT_GE(index_of_prefix(log, "ready: Jacketeer 4.0.0"), 0);
    // Each stage's work runs after its text: the filters are read before the
    // settings and the installation check starts the companions.
    EXPECT_LT(index_of_prefix(log, "stage: Loading...Performing Check"), index_of_prefix(log, "start: varevu"));
    EXPECT_LT(index_of_prefix(log, "start: varevu"), index_of_prefix(log, "stage: Loading...Download Module"));
}

// The main window is on the screen, painted, before the splash names its
// first stage: the menus and the panes are built behind that first picture,
// and the start-up then goes its usual way to a window whose menus answer.
TEST(JacketeerStartup, TheWindowIsPaintedBeforeTheFirstStage)
{
    Installation inst;
    inst.set_script({"do: key Ctrl+N", "do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();
    const int painted = index_of_prefix(log, "painted: frm_main");
    ASSERT_GE(painted, 0) << log.join('\n').toStdString();
    EXPECT_LT(painted, index_of_prefix(log, "stage: Loading...Program Language"));
    EXPECT_EQ(stage_lines(log), k_stages);
    EXPECT_GT(index_of_prefix(log, "key: Ctrl+N mnu_file_new_cover"), index_of_prefix(log, "ready: "));
}

// An installation of this version that this user has run (the start-up
// keeps the user's values), with a stored filter index that is no number.
void spoil_filter_index(const Installation&)
{
    const QString key = "Software\\Tessaly\\Jacketeer";
    reg_create_key(HKEY_LOCAL_MACHINE, key);
    reg_set_value(HKEY_LOCAL_MACHINE, key, "installed", "1");
    reg_set_value(HKEY_LOCAL_MACHINE, key, "version", app_version::text());
    reg_create_key(HKEY_CURRENT_USER, key);
    reg_set_value(HKEY_CURRENT_USER, key, "existing_user", "1");
    reg_set_value(HKEY_CURRENT_USER, key, "extension", "Jpeg");
}

// The installation turns fatal guards on: a start-up step that fails ends
// the program with its line in the test log. Without the switch the same
// failure is logged and the program carries on. A swatch file that is
// missing or stops at a bad line is no failed step: the colour pane logs
// it and the start-up goes on, fatal guards or not.
TEST(JacketeerStartup, FailedStepEndsTheProgramWhenGuardsAreFatal)
{
    struct Case {
        const char* name;
        void (*spoil)(const Installation&);
        bool fatal;  // false: the switch turned off for this run
        bool ends;   // the program ends at the step
        QString line;
    } cases[] =
        {
            {"no swatch file", [](const Installation& i) { QFile::remove(i.program_dir() + "/swatches/Default.swt"); },
             true, false, "Could not read the swatch file"},
            {"a number-only swatch line",
             [](const Installation& i) {
        QFile f(i.program_dir() + "/swatches/Default.swt");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("255 Red\r\n65280\r\n16711680 Blue\r\n");
             },
             true, false, "swatches/Default.swt\" stops at line 2"},
            {"a stored filter index that is no number", spoil_filter_index, true, true,
             "guard: read the open filter index: filter index is no number"},
            {"a stored filter index that is no number, guards not fatal", spoil_filter_index, false, false,
             "guard: read the open filter index: filter index is no number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst;
        if (!c.fatal)
            inst.set_environment("JACKETEER_FATAL_GUARDS", "0");
        c.spoil(inst);
        auto p = inst.start("jacketeer");
        if (c.ends) {
            ASSERT_TRUE(p->waitForFinished(20000));
            EXPECT_EQ(p->exitStatus(), QProcess::CrashExit);
            const QStringList log = inst.log_lines();
            EXPECT_GE(log.indexOf(c.line), 0) << log.join('\n').toStdString();
            // The start-up went no further than the failing step.
            EXPECT_LT(index_of_prefix(log, "stage: Loading...Checking for Updates"), 0);
            EXPECT_LT(index_of_prefix(log, "ready: "), 0);
        } else {
            ASSERT_TRUE(inst.wait_for_log("ready: ")) << inst.log_lines().join('\n').toStdString();
            stop(*p);
            const QStringList log = inst.log_lines();
            EXPECT_EQ(log.filter(c.line).size(), 1) << log.join('\n').toStdString();
        }
    }
}

TEST(JacketeerStartup, SecondInstanceEndsAtOnceAndLeavesTheFirstRunning)
{
    Installation inst;
    auto first = inst.start("jacketeer");
    ASSERT_TRUE(inst.wait_for_log("ready: "));
    // The first instance's version check goes on after "ready" (its server
    // is a dead host): its last line is the status "Ready" after the line
    // with the list's address. The companions it started at its start write
    // to the log too, until they end. From then on nothing writes to the
    // log by itself.
    ASSERT_TRUE(wait_for_lines(
        inst.log_path(),
        [](const QStringList& log) {
        const int check = index_of_prefix(log, "version-check: ");
        return check >= 0 && index_of_prefix(log, "status: Ready", check + 1) >= 0 && started_programs_end(log, 0);
        },
        60000))
        << inst.log_lines().join('\n').toStdString();
    const QStringList lines_before = inst.log_lines();

    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_EQ(first->state(), QProcess::Running);
    // The second process said that the program runs, in a message and a log
    // line, and went no further: no stage, no window.
    const QStringList log = inst.log_lines();
    EXPECT_EQ(log.mid(0, lines_before.size()), lines_before);
    EXPECT_EQ(log.mid(lines_before.size()), (QStringList{"log: 1 Another Jacketeer is running: this start ends",
                                                         "prompt: Jacketeer is already running.", "answer: OK"}))
        << log.join('\n').toStdString();
    stop(*first);
}

TEST(JacketeerStartup, SeparateInstallationsRunSideBySide)
{
    Installation a;
    Installation b;
    auto pa = a.start("jacketeer");
    auto pb = b.start("jacketeer");
    EXPECT_TRUE(a.wait_for_log("ready: "));
    EXPECT_TRUE(b.wait_for_log("ready: "));
    stop(*pa);
    stop(*pb);
}

TEST(JacketeerStartup, ScreenshotOfTheReadyWindow)
{
    Installation inst;
    QDir().mkpath(QString(JK_BINARY_DIR) + "/artifacts");
    const QString png = QString(JK_BINARY_DIR) + "/artifacts/main_window.png";
    QFile::remove(png);
    inst.set_script({"do: grab " + png, "do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_TRUE(QFileInfo::exists(png));
}

TEST(JacketeerShutdown, FileExitWritesPlacementPaneSizesVersionAndSettings)
{
    // No settings file before: the exit writes it.
    Installation inst(Installation::Start::first);
    inst.set_script({"do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_GE(index_of_prefix(inst.log_lines(), "exit: 0"), 0);

    // First start after the installation: all nine user values and the
    // machine version exist afterwards.
    const QString& main = reg_keys::main_window;
    for (const char* name : {"top", "left", "width", "height"})
        EXPECT_TRUE(reg_get_value(HKEY_CURRENT_USER, main, name).isValid()) << name;
    for (const char* name : {"logs_left", "preview_left", "assets_left", "bottom_height"})
        EXPECT_TRUE(reg_get_value(HKEY_CURRENT_USER, main + "\\bottom", name).isValid()) << name;
    EXPECT_TRUE(reg_get_value(HKEY_CURRENT_USER, main + "\\DLBar", "width").isValid());
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version"), "4.0.0");
    EXPECT_TRUE(QFileInfo::exists(inst.program_dir() + "/settings.dat"));

    // The second start marks the user as known; the pane sizes of the first
    // exit are the user's and come back unchanged at the second exit.
    QStringList first;
    for (const char* name : {"logs_left", "preview_left", "assets_left", "bottom_height"})
        first << reg_get_text(HKEY_CURRENT_USER, main + "\\bottom", name);
    first << reg_get_text(HKEY_CURRENT_USER, main + "\\DLBar", "width");
    inst.set_script({"do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::jacketeer, "existing_user"), "1");
    QStringList second;
    for (const char* name : {"logs_left", "preview_left", "assets_left", "bottom_height"})
        second << reg_get_text(HKEY_CURRENT_USER, main + "\\bottom", name);
    second << reg_get_text(HKEY_CURRENT_USER, main + "\\DLBar", "width");
    EXPECT_EQ(second, first);
}

TEST(JacketeerStartup, LanguageChosenAtTheFirstStartIsNotAskedAgain)
{
    Installation inst;
    inst.set_script({"do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_GE(index_of_prefix(inst.log_lines(), "chooser: "), 0);
    // The first start also sets the registry up for the installation; the
    // choice made just before must survive it.
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language"), "English");

    QFile::remove(inst.log_path());
    inst.set_script({"do: menu mnu_file_exit"});
    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_EQ(index_of_prefix(inst.log_lines(), "chooser: "), -1);
}

TEST(JacketeerStartup, MissingLanguageFileHandsOverToFreshenAndEnds)
{
    Installation inst;
    ASSERT_TRUE(QFile::remove(inst.program_dir() + "/language.dat"));
    EXPECT_EQ(inst.run("jacketeer"), 0);
    const QStringList log = inst.log_lines();
    const int message = index_of_prefix(log, "prompt: Language File Missing, acquire from Freshen");
    const int freshen = index_of_prefix(log, "start: freshen");
    const int end = index_of_prefix(log, "exit: 0");
    ASSERT_GE(message, 0) << log.join('\n').toStdString();
    EXPECT_GT(freshen, message);
    EXPECT_GT(end, freshen);
    EXPECT_EQ(index_of_prefix(log, "stage: Loading...Performing Check"), -1);
    EXPECT_EQ(index_of_prefix(log, "ready: "), -1);
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::language_record, "version"), "0.0.0");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::language_record, "installed"), "1");
}

TEST(JacketeerShutdown, CloseBoxEndsThroughTheSameUnloadStep)
{
    // No settings file before: the exit writes it. The side pane dragged 40
    // pixels wider than the 3000 twips a first start gives it: only the
    // unload step writes that width.
    Installation inst(Installation::Start::first);
    inst.set_script({"do: menu mnu_view_download", "do: drag picVBar -40 0", "do: close"});
    EXPECT_EQ(inst.run("jacketeer"), 0);
    EXPECT_TRUE(QFileInfo::exists(inst.program_dir() + "/settings.dat"));
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::main_window_dlbar, "width"), "3600");
}

TEST(JacketeerCommandLine, QuotedPathWithBlanksOpensThatFile)
{
    Installation inst;
    const QString path = inst.root() + "/My Covers/a b.jpg";
    auto p = inst.start("jacketeer", {"\"" + path + "\""});
    ASSERT_TRUE(inst.wait_for_log("ready: "));
    stop(*p);
    const QStringList log = inst.log_lines();
    const int stage = index_of_prefix(log, "stage: Loading...Command-Line Parameter");
    ASSERT_GE(stage, 0);
    EXPECT_GT(index_of_prefix(log, "open-file: " + path), stage);
    EXPECT_EQ(start_print_line(log), -1) << log.join('\n').toStdString();
}

TEST(JacketeerCommandLine, LowerCasePPrintsAfterOpening)
{
    Installation inst;
    // A picture, not a print list: a list that queues nothing starts no
    // print at all.
    const QString path = inst.root() + "/cover.jpg";
    auto p = inst.start("jacketeer", {"/p", path});
    ASSERT_TRUE(inst.wait_for_log("ready: "));
    stop(*p);
    const QStringList log = inst.log_lines();
    const int open = index_of_prefix(log, "open-file: " + path);
    ASSERT_GE(open, 0);
    // Nothing was printed, so the program stays open instead of ending.
    EXPECT_GT(start_print_line(log), open) << log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "exit: "), -1);
}

TEST(JacketeerCommandLine, UpperCasePIsPartOfTheFileName)
{
    Installation inst;
    auto p = inst.start("jacketeer", {"/P", "x"});
    ASSERT_TRUE(inst.wait_for_log("ready: "));
    stop(*p);
    const QStringList log = inst.log_lines();
    // "/P x" has no ending the program opens: its message, and no print.
    EXPECT_GE(index_of_prefix(log, "stage: Loading...Command-Line Parameter"), 0);
    EXPECT_EQ(index_of_prefix(log, "open-file: "), -1);
    EXPECT_GE(index_of_prefix(log, "prompt: "), 0);
    EXPECT_EQ(start_print_line(log), -1) << log.join('\n').toStdString();
}

}  // namespace
