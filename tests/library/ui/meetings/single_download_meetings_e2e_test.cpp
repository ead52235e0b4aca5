// The real jacketeer program on a virtual X display with the real varevu
// against a local web server that holds a single download (the side pane's
// Download button in the Download Module) while the user gives another
// command. What would lay the arriving cover out in another type than the
// one it was asked in is refused, and so is a batch mode, which would take
// the download's Cancel button away; a print job of the user's own files is
// refused before any dialog. The cover arrives, once, into the window it
// was asked for. The main window of each run is kept in the build folder's
// artifacts/library.

#include "library/ui/meetings/meeting_fixture.h"

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"

#include <QFileInfo>

namespace {

const ServedCover& k_long_road = k_job_covers[0];

class SingleDownloadMeetingsEndToEnd : public MeetingEndToEnd {
protected:
    // The script run while the server holds the user's own download of
    // "The Long Road" (the user acts once the program has reported its
    // state), until the download has ended.
    void hold_long_road(const QStringList& script)
    {
        run_held(script, {.held_path = dvd_path(k_long_road.name), .acted = "state: ", .after_release = [this] {
                              tell_when_the_download_ended();
                          }});
    }
    // The same, the script being command around the download.
    void hold_long_road_around(const QStringList& command, const QString& png)
    {
        hold_long_road(around_command(download_steps(k_long_road.title), command, png));
    }

    // Adds lines to a section of the installation's catalogue, right after
    // its opening line ("[VCD]").
    void add_catalogue_lines(const QString& section, const QStringList& files) const
    {
        const QString list_file = inst->program_dir() + "/cover_list.dat";
        QByteArray list = read_bytes(list_file);
        QByteArray added = (section + "\r\n").toUtf8();
        for (const QString& file : files)
            added += (file + "\r\n").toUtf8();
        list.replace((section + "\r\n").toUtf8(), added);
        write_bytes(list_file, list);
    }

    // Pictures of the user's own in the covers folder, as the File Browser
    // first shows it.
    void own_files(const QStringList& names) const
    {
        QDir().mkpath(inst->covers_dir());
        for (const QString& name : names)
            write_bytes(inst->covers_dir() + "/" + name,
                        titled_jpeg(QSize(1075, 725), name, k_own_colour, k_own_colour));
    }

    // The steps of a single download held by the server, the command, the
    // arrival and File > Exit: the command's effect is reported before the
    // server lets the cover go, the windows once the cover has arrived.
    static QStringList around_command(const QStringList& download, const QStringList& command, const QString& png)
    {
        QStringList script = {"message: OK"};
        script << download << wait_held() << "do: report titles"
               << "do: report items mnu_cover_templates" << command << "do: mark the command was given"
               << "do: report items mnu_cover_templates"
               << "do: report titles"
               << "do: grab-multi " + png + ".multi.png"
               << "do: report state" << wait_released() << "do: wait-log 90 " + ended_line() << "do: report windows"
               << "do: report assets"
               << "do: grab " + png << "do: menu mnu_file_exit";
        return script;
    }
};

TEST_F(SingleDownloadMeetingsEndToEnd, ACoverOrMediaTypeChosenWhileACoverIsOnItsWayIsRefusedAndItArrivesInItsOwnType)
{
    // A VCD jewel case: its back and front come in one request.
    add_catalogue_lines("[VCD]", {"River_Gate-back.jpg", "River_Gate-front.jpg"});
    const QString vcd = "/content/jacketeersoft/vcd/River_Gate";
    const QColor vcd_colour(120, 200, 230);
    for (const char* side : {"-back.jpg", "-front.jpg"})
        server->put(vcd + side, titled_jpeg(QSize(600, 600), "River Gate", vcd_colour, vcd_colour));
    struct Case {
        QString name;
        QString media;
        QString mode;
        QString title;
        QString held;
        QStringList files;  // what the download brings
        QColor colour;
        QString command;
    } cases[] = {
        {"a disc label chosen",
         "DVD",
         cover_mode::dvd_full_cover,
         k_long_road.title,
         dvd_path(k_long_road.name),
         {dvd_file(k_long_road.name)},
         k_long_road.colour,
         "do: menu mnu_mode_disc"},
        {"a jewel case chosen",
         "DVD",
         cover_mode::dvd_full_cover,
         k_long_road.title,
         dvd_path(k_long_road.name),
         {dvd_file(k_long_road.name)},
         k_long_road.colour,
         "do: menu mnu_mode_jewel"},
        {"a case of three discs chosen",
         "DVD",
         cover_mode::dvd_full_cover,
         k_long_road.title,
         dvd_path(k_long_road.name),
         {dvd_file(k_long_road.name)},
         k_long_road.colour,
         "do: menu mnu_mode_case_3"},
        {"the media type box set to CD",
         "DVD",
         cover_mode::dvd_full_cover,
         k_long_road.title,
         dvd_path(k_long_road.name),
         {dvd_file(k_long_road.name)},
         k_long_road.colour,
         "do: choose cmb_type CD"},
        {"a VCD jewel case met by a disc label",
         "VCD",
         cover_mode::jewel_case,
         "River Gate",
         vcd + "-back.jpg",
         {inst->covers_dir() + "/VCD/River_Gate-back.jpg", inst->covers_dir() + "/VCD/River_Gate-front.jpg"},
         vcd_colour,
         "do: menu mnu_mode_disc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        start_afresh();
        save_media_and_cover_type(c.media, c.mode);
        const QString png = fresh_artifact(
            "library", "meeting_type_" +
                           c.command.section(QLatin1Char(' '), 2).replace(QLatin1Char(' '), QLatin1Char('_')) + "_" +
                           c.media + ".png");
        ASSERT_NO_FATAL_FAILURE(run_held(
            around_command(download_steps(c.title, c.media), {c.command}, png),
            {.held_path = c.held, .acted = "state: ", .after_release = [this] { tell_when_the_download_ended(); }}));

        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        expect_refused(log, "Download running");
        // The cover types keep their marks, the side pane its media type
        // and its titles.
        const QStringList items = after(log, held_line(), "items: ");
        ASSERT_GE(items.size(), 2) << all;
        EXPECT_EQ(items[1], items[0]) << all;
        const QStringList titles = after(log, held_line(), "titles: ");
        ASSERT_EQ(titles.size(), 2) << all;
        EXPECT_EQ(titles[1], titles[0]) << all;
        // Arrived once, laid out in the type it was asked in, in the window
        // it was asked for.
        EXPECT_EQ(server->requests().filter(c.held).size(), 1) << all;
        for (const QString& file : c.files)
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        EXPECT_EQ(logged(log, text("21076") + " \"" + c.title + "\""), 1) << all;
        const QStringList windows = lines(log, "windows: ");
        ASSERT_EQ(windows.size(), 1) << all;
        EXPECT_TRUE(windows[0].startsWith("windows: Cover 1 - ")) << all;
        EXPECT_EQ(windows[0].count(" | "), 0) << all;
        const QStringList assets = lines(log, "assets: ");
        ASSERT_EQ(assets.size(), 1) << all;
        EXPECT_TRUE(assets[0].endsWith("/" + c.mode)) << all;
        EXPECT_EQ(assets[0].count(" | "), 0) << all;
        const SettingsRecord saved = saved_settings();
        EXPECT_EQ(saved.Mode, c.mode);
        if (c.media == "DVD")
            EXPECT_EQ(saved.Case_Type, case_size::one_or_two);
        EXPECT_EQ(saved.Download_Mode, c.media);
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull()) << png.toStdString();
        EXPECT_GT(pixels_of(shot, c.colour), 2000) << png.toStdString();
    }
}

// A batch mode switched on while the user's own cover is on its way is
// refused: the side pane's button is the download's Cancel, and a batch
// would make it "Add to List", leaving the download beyond the user's
// reach. The button still cancels the download afterwards.
TEST_F(SingleDownloadMeetingsEndToEnd, ABatchModeSwitchedOnWhileACoverIsOnItsWayIsRefusedAndTheButtonStillCancels)
{
    struct Case {
        QString name;
        QString mode;
    } cases[] = {
        {"Multi-Print", "do: menu mnu_view_multiprint"},
        {"Multi-Download", "do: menu mnu_view_multidownload"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        start_afresh();
        const QString png = fresh_artifact("library", "meeting_batch_refused_" + c.mode.section('_', 2) + ".png");
        ASSERT_NO_FATAL_FAILURE(
            hold_long_road_around({c.mode, "do: report items mnu_view", "do: press cmd_download"}, png));

        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        expect_refused(log, "Download running");
        EXPECT_FALSE(refusals(log, "Download running", "status").filter("switch the mode").isEmpty()) << all;
        // The batch's item keeps its mark, no multi window came.
        const QStringList items = after(log, held_line(), "items: ").filter("mnu_view_multi");
        ASSERT_FALSE(items.isEmpty()) << all;
        EXPECT_FALSE(items.first().contains(c.mode.section(' ', 2) + "=shown,checked")) << all;
        EXPECT_TRUE(after(log, held_line(), "multi: ").isEmpty()) << all;
        // The button cancelled the download: nothing arrived.
        EXPECT_FALSE(lines(log, "log: ").filter("Download cancelled").isEmpty()) << all;
        EXPECT_EQ(logged(log, text("21076") + " \"" + k_long_road.title + "\""), 0) << all;
        EXPECT_FALSE(QFileInfo::exists(dvd_file(k_long_road.name))) << all;
        EXPECT_EQ(lines(log, "pdf: "), QStringList()) << all;
    }
}

// Download Module off, or File Browser on, while the user's own cover is on
// its way is refused as a batch mode is: the pane would go, or its button
// would become "Load Cover", and the download could no longer be cancelled.
// The same from Tools > Options with the Download Module unticked. An image
// window opened meanwhile (File > Open in Editor, File > New > Cover in
// ImgTool) would bring the editor in and take the side pane, with the
// download's Cancel, away: refused as View > Image Tool is, before any
// dialog or window. The button still cancels.
TEST_F(SingleDownloadMeetingsEndToEnd, ASwitchThatWouldTakeTheSidePaneAwayIsRefusedAndTheButtonStillCancels)
{
    const QString picture = inst->root() + "/Lantern.jpg";
    QImage lantern(320, 200, QImage::Format_RGB32);
    lantern.fill(QColor(200, 120, 30));
    ASSERT_TRUE(lantern.save(picture, "JPEG"));
    struct Case {
        QString name;
        QStringList command;
        // The refusal's words, as the status bar gave them.
        QString refused;
    } cases[] = {
        {"module_refused_browser", {"do: menu mnu_view_browser"}, "switch the mode"},
        {"module_refused_download_off", {"do: menu mnu_view_download"}, "switch the mode"},
        {"module_refused_options",
         {"do: menu mnu_tool_options", "do: on-modal tab 0", "do: on-modal check chk_download off",
          "do: on-modal press cmd_save 1",
          // The dialog's word on the refusal, then its Close.
          "message: OK", "do: on-modal press cmd_save 0"},
         "save the options"},
        {"image_window_refused_open_in_editor",
         {"open: " + picture, "do: menu mnu_file_open_in_editor"},
         "switch the mode"},
        {"image_window_refused_new_image",
         {"new_image: Custom 200 120 White", "do: menu mnu_file_new_imgtool"},
         "switch the mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        start_afresh();
        const QString png = fresh_artifact("library", "meeting_" + c.name + ".png");
        QStringList command = c.command;
        command << "do: report windows"
                << "do: report items mnu_view"
                << "do: press cmd_download";
        ASSERT_NO_FATAL_FAILURE(hold_long_road_around(command, png));

        const QStringList log = inst->log_lines();
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
        EXPECT_FALSE(lines(log, "status: ").filter("Download running: ").filter("after it").isEmpty()) << all;
        EXPECT_FALSE(refusals(log, "Download running", "status").filter(c.refused).isEmpty()) << all;
        // No image window came.
        EXPECT_EQ(lines(log, "open-file: "), QStringList()) << all;
        const QStringList windows = after(log, held_line(), "windows: ");
        ASSERT_FALSE(windows.isEmpty()) << all;
        EXPECT_FALSE(windows.first().contains("Lantern")) << all;
        EXPECT_FALSE(windows.first().contains("Custom")) << all;
        // The Download Module keeps its mark and its pane, the other module
        // gets none.
        const QStringList items = after(log, held_line(), "items: ").filter("mnu_view_download");
        ASSERT_FALSE(items.isEmpty()) << all;
        EXPECT_TRUE(items.first().contains("mnu_view_download=shown,checked")) << all;
        EXPECT_FALSE(items.first().contains("mnu_view_browser=shown,checked")) << all;
        // The button cancelled the download: nothing arrived.
        EXPECT_FALSE(lines(log, "log: ").filter("Download cancelled").isEmpty()) << all;
        EXPECT_EQ(logged(log, text("21076") + " \"" + k_long_road.title + "\""), 0) << all;
        EXPECT_FALSE(QFileInfo::exists(dvd_file(k_long_road.name))) << all;
    }
}

// A cover type without Multi-Print (Mini-Disc Case) switches the batch off
// and clears its View mark, but leaves the multi window and its list for
// the next Multi-Print; the Options dialog shows that window as its
// Multi-Print box ticked. Saving that box ticked while the user's own cover
// is on its way would switch Multi-Print on again, and the side pane's
// button, the download's Cancel, would become "Add to List": refused as
// the save, the mark stays clear, the button still cancels.
TEST_F(SingleDownloadMeetingsEndToEnd, OptionsSavedOverAListACoverTypeLeftIsRefusedWhileACoverIsOnItsWay)
{
    start_afresh();
    const QString png = fresh_artifact("library", "meeting_options_over_left_list.png");
    QStringList steps = {"do: menu mnu_view_download", "do: menu mnu_view_multiprint", "do: menu mnu_mode_mini_case"};
    steps << download_steps(k_long_road.title).mid(1);
    const QStringList command = {
        "do: report windows", "do: report items mnu_view", "do: menu mnu_tool_options", "do: on-modal tab 0",
        "do: on-modal check chk_multiprint on", "do: on-modal press cmd_save 1",
        // The dialog's word on the refusal, then its Close.
        "message: OK", "do: on-modal press cmd_save 0", "do: report items mnu_view", "do: press cmd_download"};
    ASSERT_NO_FATAL_FAILURE(hold_long_road(around_command(steps, command, png)));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // The road the test is about: the multi window still shows, with no
    // Multi-Print mark, when the save is asked.
    const QStringList windows = after(log, held_line(), "windows: ");
    ASSERT_FALSE(windows.isEmpty()) << all;
    EXPECT_TRUE(windows.first().mid(QStringLiteral("windows: ").size()).split(" | ").contains("Multi")) << all;
    const QStringList items = after(log, held_line(), "items: ").filter("mnu_view_multiprint");
    ASSERT_EQ(items.size(), 2) << all;
    for (const QString& line : items) {
        const QString mark = line.split(' ').filter(QRegularExpression("^mnu_view_multiprint=")).value(0);
        EXPECT_FALSE(mark.isEmpty()) << all;
        EXPECT_FALSE(mark.contains("checked")) << line.toStdString() << "\n" << all;
    }
    expect_refused(log, "Download running");
    EXPECT_FALSE(refusals(log, "Download running", "status").filter("save the options").isEmpty()) << all;
    // The button cancelled the download: nothing arrived.
    EXPECT_FALSE(lines(log, "log: ").filter("Download cancelled").isEmpty()) << all;
    EXPECT_EQ(logged(log, text("21076") + " \"" + k_long_road.title + "\""), 0) << all;
    EXPECT_FALSE(QFileInfo::exists(dvd_file(k_long_road.name))) << all;
}

// A print list of the user's own pictures opened while the cover is on its
// way, and its Print All: refused before any dialog. The list stays, the
// cover arrives under its own name.
TEST_F(SingleDownloadMeetingsEndToEnd, PrintAllOfLocalFilesWhileADownloadRunsIsRefusedBeforeAnyDialog)
{
    own_files({"Mine_full.jpg", "Yours_full.jpg"});
    const QString list = inst->root() + "/own.zpl";
    write_bytes(list,
                (inst->covers_dir() + "/Mine_full.jpg\r\n" + inst->covers_dir() + "/Yours_full.jpg\r\n").toUtf8());
    const QString png = fresh_artifact("library", "meeting_local_print_all.png");
    // The confirmation and the summary, were they asked, are answered.
    const QStringList command = {"open: " + list,
                                 "do: menu mnu_file_open_cover",
                                 "do: grab-multi " + png + ".list.png",
                                 "do: press cmd_print",
                                 "message: OK",
                                 "message: OK"};
    ASSERT_NO_FATAL_FAILURE(hold_long_road_around(command, png));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    // The list was opened, with its two rows.
    const QStringList rows = after(log, held_line(), "multi: ");
    ASSERT_EQ(rows.size(), 2) << all;
    EXPECT_EQ(rows[0], "multi: progress 0 | Mine:  | Yours: ") << all;
    expect_refused(log, "Download running");
    EXPECT_EQ(between(log, held_line(), released_line(), "prompt: "), QStringList()) << all;
    EXPECT_EQ(between(log, held_line(), released_line(), "print-dialog"), QStringList()) << all;
    EXPECT_EQ(lines(log, "pdf: "), QStringList()) << all;
    // The list stays as it was opened.
    EXPECT_EQ(rows[1], rows[0]) << all;
    // The cover arrives into its window under its own name.
    EXPECT_EQ(logged(log, text("21076") + " \"" + k_long_road.title + "\""), 1) << all;
    EXPECT_EQ(logged(log, text("21074") + " \"\""), 0) << all;
    const QStringList history = QString::fromUtf8(read_bytes(inst->program_dir() + "/download.hst")).split("\r\n");
    EXPECT_FALSE(history.contains("\"")) << history.join('|').toStdString();
    ASSERT_EQ(lines(log, "windows: ").size(), 1) << all;
    EXPECT_TRUE(lines(log, "windows: ")[0].contains("Cover 1 - " + k_long_road.title)) << all;
    EXPECT_GT(pixels_of(QImage(png), k_long_road.colour), 2000) << png.toStdString();
}

// Help > Freshen ends Jacketeer while the server holds the cover: the
// download is cancelled, its Varevu ends with the program, and nothing of
// it is written once the server lets the cover go. The Freshen it starts
// runs the script's lines after the menu's and is cancelled.
TEST_F(SingleDownloadMeetingsEndToEnd, HelpFreshenDuringADownloadEndsItsVarevuWithJacketeer)
{
    const QString png = fresh_artifact("library", "meeting_freshen_asked.png");
    const QString wizard = fresh_artifact("library", "meeting_freshen_wizard.png");
    QStringList script = {"message: OK"};
    script << download_steps(k_long_road.title) << wait_held() << "do: grab " + png << "do: menu mnu_help_freshen"
           << "do: wait-log 30 freshen-page: 1"
           << "do: grab " + wizard << "do: press cmd_cancel";
    const QString held = dvd_path(k_long_road.name);
    server->set_fault("hold", held);
    start(script);
    ASSERT_TRUE(wait_until([&] { return server->requests().contains("GET " + held); }, 60000)) << log_text();
    const qint64 varevu = held_varevu();
    ASSERT_GT(varevu, 0) << log_text();
    tell_program(held_line());
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0);
    ASSERT_TRUE(inst->wait_for_log("start: freshen", 1000)) << log_text();
    // Gone with the program, while the server still held the cover.
    EXPECT_TRUE(ends_within(varevu, 10000)) << "the Varevu of the download outlived Jacketeer\n" << log_text();
    server->clear_faults();
    // Whatever it was going to write is written once it has ended.
    ASSERT_TRUE(ends_within(varevu, 30000));
    ASSERT_TRUE(inst->wait_for_log("freshen-page: 1", 30000)) << log_text();

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    const int exit = index_of_prefix(log, "exit: ");
    ASSERT_GE(exit, 0) << all;
    // The user was told, before the program ended.
    const int cancelled = index_of_prefix(log.mid(0, exit), "status: Download cancelled \"" + k_long_road.title + "\"");
    EXPECT_GE(cancelled, 0) << all;
    EXPECT_FALSE(log.mid(0, exit)
                     .filter(QRegularExpression("^log: \\d+ Download cancelled \"" + k_long_road.title + "\""))
                     .isEmpty())
        << all;
    EXPECT_FALSE(QFileInfo::exists(dvd_file(k_long_road.name))) << all;
    // The main window as the user was asked, not Freshen's window grabbed
    // over it.
    EXPECT_FALSE(QImage(png).isNull()) << all;
    EXPECT_NE(QImage(png).size(), QImage(wizard).size()) << all;
    for (const char* value : {"http_success", "answer_mark", "server_file"}) {
        QVariant read;
        EXPECT_EQ(reg_get_value_status(HKEY_CURRENT_USER, reg_keys::varevu, value, read), registry::not_found)
            << value << " = " << read.toString().toStdString();
    }
}

// Downloads that fail leave no window behind, and no number used up: the
// cover that comes after them opens as Cover 1.
TEST_F(SingleDownloadMeetingsEndToEnd, FailedDownloadsUseUpNoCoverWindowNumber)
{
    // Amélie has no cover on the server, and the second host is dead.
    // Followed by what the server answered.
    const QString failed = "do: wait-log 60 status: " + text("21078").chopped(1);
    const QString png = fresh_artifact("library", "meeting_after_failed_downloads.png");
    QStringList script = {"message: OK"};
    script << catalogue_face() << "do: click lst_covers Amélie"
           << "do: press cmd_download" << failed << "do: report windows"
           << "do: click lst_covers Amélie"
           << "do: press cmd_download" << failed << "do: report windows"
           << "do: click lst_covers " + k_long_road.title << "do: press cmd_download"
           << "do: wait-log 60 status: " + text("21076") << "do: report windows"
           << "do: report assets"
           << "do: grab " + png << "do: menu mnu_file_exit";
    const QStringList log = run(script, {}, {.timeout_ms = 120000});
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests().filter("lie_full.jpg").size(), 2) << all;
    EXPECT_EQ(lines(log, "windows: "),
              QStringList({"windows: ", "windows: ", "windows: Cover 1 - " + k_long_road.title}))
        << all;
    EXPECT_EQ(lines(log, "assets: "), QStringList{"assets: The Long Road/DVD Full Cover"}) << all;
    EXPECT_GT(pixels_of(QImage(png), k_long_road.colour), 2000) << png.toStdString();
}

// A cover whose picture cannot be read (fetched once more, in vain) leaves
// no empty window behind and says so once.
TEST_F(SingleDownloadMeetingsEndToEnd, ACoverThatCannotBeShownLeavesNoWindowAndOneBox)
{
    server->put(dvd_path(k_long_road.name), QByteArray("\xff\xd8\xff\xe0 no picture follows", 24));
    const QString looked = "test: every fetch has been answered";
    const QString png = fresh_artifact("library", "meeting_cover_not_shown.png");
    QStringList script = {"message: OK"};
    script << download_steps(k_long_road.title) << "do: wait-log 60 status: " + text("21077")
           << "do: wait-log 60 " + looked << "do: report windows"
           << "do: report assets"
           << "do: grab " + png << "do: menu mnu_file_exit";
    start(script);
    // The first failed load says so before it sends the fetch once more:
    // the box comes only when that second fetch's picture has failed too,
    // after its answer was taken. Every Varevu of the run is known by then.
    ASSERT_TRUE(wait_until([&] { return !lines("prompt: " + text("21087")).isEmpty(); }, 60000)) << log_text();
    for (const qint64 pid : varevu_pids(inst->log_lines()))
        EXPECT_TRUE(ends_within(pid, 60000)) << pid;
    EXPECT_TRUE(wait_until([] { return request_values_gone(); }, 60000)) << log_text();
    tell_program(looked);
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0);

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(lines(log, "prompt: " + text("21087")).size(), 1) << all;
    EXPECT_EQ(lines(log, "windows: "), QStringList{"windows: "}) << all;
    EXPECT_EQ(lines(log, "assets: "), QStringList{"assets: "}) << all;
    EXPECT_FALSE(QImage(png).isNull());
}

// The wanted window's roaming Save, refused while the cover is on its way,
// says so in that window's status; once the cover has arrived it no longer
// says that a download runs.
TEST_F(SingleDownloadMeetingsEndToEnd, ARefusalSaysNoMoreThatADownloadRunsOnceItHasEnded)
{
    // An FTP account of the user's own, never reached.
    const SettingsRecord saved = settings;
    load_settings();
    settings.FTP_Host = dead_host();
    settings.FTP_Username = QStringLiteral("roamer");
    settings.FTP_Password = QStringLiteral("roam-meeting-789");
    save_settings();
    settings = saved;
    const QString png = fresh_artifact("library", "meeting_refusal_after_download.png");
    const QStringList wanted_window = {"do: menu mnu_tool_cneeded", "do: needed menu mnu_roam",
                                       "do: needed type txt_id 12", "do: needed type txt_needed Alien",
                                       "do: press cmd_add",         "do: window-menu Cover 1"};
    QStringList script = {"message: OK"};
    script << catalogue_face() << wanted_window << "do: click lst_covers " + k_long_road.title
           << "do: press cmd_download" << wait_held() << "do: needed menu mnu_save"
           << "do: needed report"
           << "do: report state" << wait_released() << "do: wait-log 90 " + ended_line() << "do: needed report"
           << "do: report state"
           << "do: grab " + png
           << "do: needed menu mnu_exit"
           // Not saved.
           << "message: No"
           << "do: menu mnu_file_exit";
    ASSERT_NO_FATAL_FAILURE(hold_long_road(script));

    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    expect_refused(log, "Download running");
    EXPECT_EQ(logged(log, text("21076") + " \"" + k_long_road.title + "\""), 1) << all;
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 2) << all;
    EXPECT_TRUE(reports[0].contains(" ; status=Download running: ")) << all;
    EXPECT_FALSE(reports[1].contains(" ; status=Download running: ")) << reports[1].toStdString();
    const QStringList states = lines(log, "state: ");
    ASSERT_EQ(states.size(), 2) << all;
    EXPECT_FALSE(states[1].contains("| status: Download running: ")) << states[1].toStdString();
    EXPECT_FALSE(QImage(png).isNull());
}

}  // namespace
