// Opening files and loading covers, in the test process over a main window:
// the dispatcher by ending, the conversion to temp.jpg, the loader's choice
// of window and picture, the window's name and its assets row, the log and
// download.hst, and a failed load.

#include "app/app_state.h"
#include "app/language.h"
#include "app/log.h"
#include "app/mod_fileio.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/cover_services.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/layout_cover.h"
#include "library/job_queue.h"
#include "library/media_types.h"
#include "library/transfer.h"
#include "library/ui/library_ui_services.h"
#include "library/ui/open_files.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_multi.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/program_state.h"
#include "support/provider_hooks.h"
#include "support/temp_root.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <memory>

namespace {

// A one-pixel GIF of a red pixel: Qt reads GIF but writes none.
QByteArray red_gif_bytes()
{
    // The picture test pairs these bytes with a shown size of 1 by 1 and compares the pixel with
    // Qt::red, so a change here has to be matched in its "still.gif" case.
    return QByteArray::fromHex("474946383961010001008000"
                               "00ff0000000000"
                               "21f90400000000"
                               "00"
                               "2c00000000010001000002024401003b");
}

// Compares channel by channel and ignores alpha. JPEG is lossy, so an exact match would fail: a
// red of 200 is accepted from 193 to 207, while a difference of 8 already counts as another
// colour.
bool near_colour(QRgb a, QColor b)
{
    return std::abs(qRed(a) - b.red()) < 8 && std::abs(qGreen(a) - b.green()) < 8 && std::abs(qBlue(a) - b.blue()) < 8;
}

// Each test gets a temporary program folder, scripted prompts and file dialogs, and a real main
// window. Tests act through the program's globals (open_path, settings, active_cover) and then
// read the windows, the assets list, the captured log and the files left on disk. The starting
// state is a full DVD cover; a test that needs another media type sets Download_Mode before it
// writes covers or lays a window out.
class OpenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset comes first, because the settings assigned below have to outlast it.
        reset_program_state();
        // Lines written through test_mode::log are read back from this file, which is how the list
        // test learns which services were asked and in what order. It is separate from the log
        // member, which captures the program's own log.
        env.set("JACKETEER_TEST_LOG", test_log());
        test_mode::reset();
        QFile::copy(QStringLiteral(JK_SOURCE_DIR "/data/language.dat"), root.program_dir() + "/language.dat");
        user_language = QStringLiteral("English");
        // Mode and Case_Type are set as a pair here, the same pair lay_out() chooses for a full
        // DVD cover. Tests that never call lay_out() depend on it.
        settings.Mode = cover_mode::dvd_full_cover;
        settings.Case_Type = case_size::one_or_two;
        settings.Download_Mode = QStringLiteral("DVD");
        // Tests that look for "Cover loaded" lines run at this level. The cancelled-dialog test
        // lowers it itself, to find where its message starts to appear.
        settings.Logging_Level = 3;
        // The prompter and the dialogs are members of the fixture and are handed over by address,
        // so they may be used only while the test object lives. Messages are collected for
        // comparison instead of waiting for a click.
        set_prompter(&prompts);
        set_file_dialogs(&dialogs);
        reg_create_key(HKEY_CURRENT_USER, reg_keys::cover_window);
        reset_all_providers();
        install_cover_services();
        install_library_services();
        main = std::make_unique<frm_main>();
        // The program reaches the window through this plain pointer, while the fixture keeps
        // ownership in main. TearDown() has to clear it by hand.
        main_window = main.get();
        main->show();
        // Set after the window is built and shown, so lines logged during start-up do not reach
        // log. The lambda captures this and must not be called once the fixture is gone.
        set_log_sink([this](int, const QString& line) { log << line; });
    }

    void TearDown() override
    {
        // Cleared before the window is destroyed, so that code running during the destruction
        // finds null and not a pointer to a half-destroyed object.
        main_window = nullptr;
        main.reset();
        QApplication::processEvents();
        // processEvents() does not carry out deleteLater() requests, so they are sent explicitly.
        // Widgets waiting for deletion are then gone before the state is reset and the next test
        // builds its own window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        reset_program_state();
    }

    QString test_log() const { return root.root() + "/test.log"; }
    // A single fixed name for every conversion. A file left by an earlier picture would look like
    // the result of the next, so tests that check for it remove it or replace it first.
    QString temp_jpeg() const { return root.program_dir() + "/temp.jpg"; }
    QString history() const { return root.program_dir() + "/download.hst"; }
    // download.hst's lines: CR LF between them, none after the last.
    QStringList history_lines() const { return read_text(history()).split("\r\n"); }

    // Without a format Qt chooses the writer by the file's ending. Passing one allows endings Qt
    // does not write by name, such as BMP content in "e.dib", and content that contradicts the
    // name, such as a PNG called "h.jpg".
    QString write_picture(const QString& name, QSize size, QColor colour, const char* format = nullptr)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = root.root() + "/" + name;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so
        // cannot be used in a function that returns a path.
        EXPECT_TRUE(image.save(path, format)) << name.toStdString();
        return path;
    }

    // A cover of the media type's folder, as a download leaves it.
    QString write_cover(const QString& file, QSize size, QColor colour)
    {
        // The folder follows Download_Mode at the moment of the call, so the media type has to be
        // set before a cover is written. The file name is appended without a separator, which
        // relies on media_local_folder() ending in one.
        QDir().mkpath(media_local_folder(settings.Download_Mode));
        const QString path = media_local_folder(settings.Download_Mode) + file;
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // The counterpart of write_cover() for content that must not decode: the bytes go to disk
    // unchanged under a name the loader will look for.
    QString write_file_in_covers(const QString& file, const QByteArray& bytes)
    {
        QDir().mkpath(media_local_folder(settings.Download_Mode));
        const QString path = media_local_folder(settings.Download_Mode) + file;
        write_bytes(path, bytes);
        return path;
    }

    // open_file() takes no argument and finds its file in the global open_path. Tests expect that
    // global to be empty again afterwards, whether the file was opened or refused.
    void open(const QString& path)
    {
        open_path = path;
        open_file();
    }

    // The shown cover windows in the order they were made.
    QList<frm_cover*> windows() const
    {
        // Creation order makes first() the oldest window and last() the newest, whichever is
        // active. Subwindows that are hidden or hold something other than a cover are left out, so
        // the size of the list is the number of covers on view.
        QList<frm_cover*> out;
        for (QMdiSubWindow* sub : main->mdi()->subWindowList(QMdiArea::CreationOrder))
            if (auto* cover = qobject_cast<frm_cover*>(sub->widget()); cover && !sub->isHidden())
                out << cover;
        return out;
    }

    // Joins the first two columns with a slash, so a row titled "X.jpg" reads "X.jpg/" followed by
    // the cover mode. One comparison then checks number, order and content of the rows.
    QStringList asset_rows() const
    {
        QStringList rows;
        for (int i = 0; i < main->lst_assets()->topLevelItemCount(); ++i)
            rows << main->lst_assets()->topLevelItem(i)->text(0) + "/" + main->lst_assets()->topLevelItem(i)->text(1);
        return rows;
    }

    // Lays the active window (a new one when there is none) out for mode.
    void lay_out(const QString& mode)
    {
        // The mode has to be in place before the window is opened and laid out. Case_Type is
        // filled only for the full DVD cover and emptied for the rest, so nothing carries over
        // from an earlier layout.
        settings.Mode = mode;
        settings.Case_Type = mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
        // An existing active window is used again. A test that calls this in a loop therefore
        // works on the same window unless something else has changed active_cover.
        if (!active_cover)
            open_cover_window();
        layout_cover();
    }

    // Declared first and so destroyed last: members go in reverse order, and the temporary folder
    // outlives the objects that use files in it.
    TempRoot root;
    EnvGuard env;
    ScriptedPrompter prompts;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<frm_main> main;
    QStringList log;
};

TEST_F(OpenFiles, ConvertibleEndingsAreTheTwentyTwoInLowerCase)
{
    const QStringList convertible = {".dib", ".emf", ".icb", ".ico", "jpeg", ".pbm", ".pcd", ".pcx",
                                     ".pgm", ".png", ".ppm", ".psd", ".psp", ".rle", ".sgi", ".tga",
                                     ".tif", "tiff", ".vda", ".vst", "wbmp", ".wmf"};
    // Each ending is exactly four characters long, which is why "jpeg", "tiff" and "wbmp" carry no
    // dot. The same rule explains the refusals below: "tif" and "png" without their dot are three
    // characters and match nothing. Lowering the case is the caller's job.
    for (const QString& ending : convertible)
        EXPECT_TRUE(is_convertible_image(ending)) << ending.toStdString();
    // Shown as they are, lists, other files, and endings not yet lowered.
    for (const char* ending : {".jpg", ".gif", ".bmp", ".zpl", ".zcn", ".txt", "tif", "png", ".PNG", "TIFF", ""})
        EXPECT_FALSE(is_convertible_image(QString::fromLatin1(ending))) << ending;
}

// Each picture the dispatcher opens: shown as it is, or converted to
// temp.jpg first and then titled temp.jpg.
TEST_F(OpenFiles, PicturesAreShownAtOnceOrConvertedToTempJpegFirst)
{
    // The GIF case has its own size and colour; the others share these, so the checks in the loop
    // can tell the two kinds apart by the expected size alone.
    const QColor colour(200, 40, 40);
    const QSize size(40, 30);
    struct Case {
        QString name;
        // A function and not a ready path, so that each file is written inside the loop, where a
        // failure is reported under the name of its case.
        std::function<QString(const QString&)> write;
        bool converted;
        QSize shown = {40, 30};
    } cases[] = {
        {"Photo.JPG", [&](const QString& n) { return write_picture(n, size, colour, "JPEG"); }, false},
        {"still.gif", [&](const QString& n) { return root.write(n, red_gif_bytes()); }, false, {1, 1}},
        {"art.BMP", [&](const QString& n) { return write_picture(n, size, colour, "BMP"); }, false},
        {"photo.jpeg", [&](const QString& n) { return write_picture(n, size, colour, "JPEG"); }, true},
        {"scan.png", [&](const QString& n) { return write_picture(n, size, colour, "PNG"); }, true},
        {"a.TIFF", [&](const QString& n) { return write_picture(n, size, colour, "TIFF"); }, true},
        {"a.tif", [&](const QString& n) { return write_picture(n, size, colour, "TIFF"); }, true},
        {"b.tga", [&](const QString& n) { return root.write(n, targa(size, colour, false)); }, true},
        {"c.icb", [&](const QString& n) { return root.write(n, targa(size, colour, false)); }, true},
        {"d.VST", [&](const QString& n) { return root.write(n, targa(size, colour, false)); }, true},
        {"e.dib", [&](const QString& n) { return write_picture(n, size, colour, "BMP"); }, true},
        {"f.ppm", [&](const QString& n) { return write_picture(n, size, colour, "PPM"); }, true},
        {"g.ico", [&](const QString& n) { return write_picture(n, size, colour, "ICO"); }, true},
        // The content decides: a PNG under a JPEG name reads all the same.
        {"h.jpg", [&](const QString& n) { return write_picture(n, size, colour, "PNG"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString path = c.write(c.name);
        // With the old conversion gone, whether temp.jpg exists after open() says if this very
        // picture was converted.
        QFile::remove(temp_jpeg());
        // Download mode goes off before the picture is loaded.
        settings.Downloads = true;
        // Both modes are switched on so that finding them off afterwards proves that opening a
        // picture cleared them.
        settings.MultiPrint = true;
        open(path);
        EXPECT_TRUE(open_path.isEmpty());
        EXPECT_FALSE(settings.Downloads);
        EXPECT_FALSE(settings.MultiPrint);
        EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
        ASSERT_TRUE(active_cover);
        const QImage shown = active_cover->picture(CoverImage::full);
        ASSERT_EQ(shown.size(), c.shown);
        // Samples the middle of the picture: pixel (20, 15) for 40 by 30, and (0, 0) for the
        // one-pixel GIF.
        EXPECT_TRUE(near_colour(shown.pixel(c.shown.width() / 2, c.shown.height() / 2),
                                c.shown == size ? colour : QColor(Qt::red)));
        EXPECT_TRUE(active_cover->image_visible(CoverImage::full));
        const QString title = c.converted ? QStringLiteral("temp.jpg") : c.name;
        EXPECT_EQ(active_cover->cover_title, title);
        EXPECT_EQ(active_cover->caption(), active_cover->cover_prefix + " - " + title);
        // A full cover uses the left path as well. After a conversion it names temp.jpg and not
        // the file the user chose.
        EXPECT_EQ(left_image_path, c.converted ? temp_jpeg() : path);
        EXPECT_EQ(QFile::exists(temp_jpeg()), c.converted);
        // An entry is the title followed by a closing quote, with no opening one. The history
        // grows from case to case, so only its last line is compared.
        EXPECT_EQ(history_lines().value(history_lines().size() - 1), title + "\"");
        EXPECT_TRUE(log.contains("Cover loaded: \"" + title + "\"")) << log.join('\n').toStdString();
        // The next picture gets a window of its own.
        active_cover->force_unload();
        QApplication::processEvents();
    }
}

TEST_F(OpenFiles, ConvertedPictureIsAJpegOfTopQuality)
{
    // A picture with fine detail: quality 100 keeps each pixel within a few
    // levels, where the writer's default (75) does not.
    QImage detail(64, 64, QImage::Format_RGB32);
    // A one-pixel checkerboard of 250 and 10 changes at every step, the finest detail a picture
    // can hold and the first that stronger JPEG compression damages. A flat colour would survive
    // any quality and prove nothing.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            detail.setPixel(x, y, ((x + y) % 2) ? qRgb(250, 250, 250) : qRgb(10, 10, 10));
    const QString path = root.root() + "/detail.png";
    ASSERT_TRUE(detail.save(path));
    open(path);
    // Naming the format makes Qt read the file as JPEG. If the conversion had merely copied the
    // PNG to temp.jpg, the image would be null and the size check would fail.
    const QImage written(temp_jpeg(), "JPEG");
    ASSERT_EQ(written.size(), detail.size());
    int worst = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            worst = std::max(worst, std::abs(qRed(written.pixel(x, y)) - qRed(detail.pixel(x, y))));
    // The pattern is grey, so the red channel stands for all three. The limit is 40 levels at the
    // worst pixel, against a step of 240 between neighbours.
    EXPECT_LT(worst, 40);
}

TEST_F(OpenFiles, ListsGoToTheirReadersWithTheModesTheyNeed)
{
    struct Case {
        QString name;
        QStringList services;
        bool downloads;
        // The user's cover stays as it is: a list replaces the list, not
        // his cover. The wanted window sets it aside; the print list (its
        // reader standing aside here) leaves it where it is.
        bool still_active;
    } cases[] = {
        {"List.ZPL", {"service: read_print_list"}, false, true},
        {"wanted.zcn", {"service: show_needed_window", "service: open_needed_list"}, true, false},
    };
    // The dispatch alone: the print-list reader, which sets the work mode
    // from the list, stands aside and only says it was asked.
    ScopedHooks<LibraryServiceHooks> hooks;
    // The hooks write to the test log, so the order of the calls is recorded too: for a wanted
    // list the window must be shown before its reader is asked.
    hooks->on_read_print_list = [] { test_mode::log("service", "read_print_list"); };
    // The wanted window and its reader likewise.
    hooks->on_open_needed_list = [] { test_mode::log("service", "open_needed_list"); };
    ScopedHooks<LibraryHooks> provider_hooks;
    provider_hooks->on_show_needed_window = [] { test_mode::log("service", "show_needed_window"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        // Starts the test log afresh, otherwise the second case would also count the service lines
        // of the first.
        QFile::remove(test_log());
        // Both modes start off. A print list must switch on MultiPrint alone, a wanted list both.
        settings.Downloads = false;
        settings.MultiPrint = false;
        // A queued job and a loaded cover go first.
        lay_out(cover_mode::dvd_full_cover);
        open(write_picture("shown.jpg", {20, 20}, Qt::green, "JPEG"));
        queue_count = 3;
        // Taken after the picture is open, since that may have moved to a new window. A QPointer
        // becomes null when its object is deleted, so the assertion further down can detect a
        // destroyed window without touching freed memory.
        const QPointer<frm_cover> shown = active_cover.data();
        ASSERT_TRUE(shown);
        const QString path = root.write(c.name, "list");
        open(path);
        EXPECT_TRUE(open_path.isEmpty());
        EXPECT_TRUE(settings.MultiPrint);
        EXPECT_EQ(settings.Downloads, c.downloads);
        EXPECT_EQ(queue_count, 0);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->has_picture(CoverImage::full));
        EXPECT_EQ(shown->cover_title, "shown.jpg");
        EXPECT_EQ(active_cover.data() == shown.data(), c.still_active);
        QStringList services;
        // Only service lines count here; other kinds of entry in the same file are passed over.
        for (const QString& line : read_lines(test_log()))
            if (line.startsWith("service: "))
                services << line;
        EXPECT_EQ(services, c.services);
        EXPECT_TRUE(prompts.texts().isEmpty());
    }
}

TEST_F(OpenFiles, ListReadersFindTheFileStillNamed)
{
    QStringList named;
    ScopedHooks<LibraryServiceHooks> hooks;
    // The readers get no argument and take the file from open_path. It may therefore be cleared
    // only after they return; cleared any earlier, both entries in named would be empty.
    hooks->on_read_print_list = [&named] { named << open_path; };
    hooks->on_open_needed_list = [&named] { named << open_path; };
    const QString print_list = root.write("jobs.zpl", "x");
    const QString wanted = root.write("wanted.ZCN", "x");
    open(print_list);
    open(wanted);
    EXPECT_EQ(named, QStringList({print_list, wanted}));
    EXPECT_TRUE(open_path.isEmpty());
}

TEST_F(OpenFiles, OtherEndingsAreRefusedAndChangeNoMode)
{
    // The names cover an unknown ending, no ending at all, a picture ending that is not the last
    // one, and a name shorter than the four characters an ending takes.
    for (const char* name : {"notes.txt", "README", "a.jpg.part", "x"}) {
        SCOPED_TRACE(name);
        prompts.clear_texts();
        // Opening a picture clears both modes, so they are set here to show that a refused file is
        // turned away before that step.
        settings.Downloads = true;
        settings.MultiPrint = true;
        open(root.write(QString::fromLatin1(name), "text"));
        EXPECT_EQ(prompts.texts(), QStringList{get_text("21088")});
        EXPECT_TRUE(open_path.isEmpty());
        EXPECT_TRUE(settings.Downloads);
        EXPECT_TRUE(settings.MultiPrint);
        EXPECT_FALSE(active_cover);
    }
    EXPECT_FALSE(QFile::exists(history()));
}

// Endings the program converts but has no reader for, and pictures that
// are damaged (the PCX file claims no colour planes, the Photoshop file no
// colour mode): "21087", and nothing opens, even with an earlier
// conversion's temp.jpg at hand.
TEST_F(OpenFiles, FailedConversionOpensNothingNotEvenAnOldTempJpeg)
{
    QByteArray png;
    {
        // A real PNG is written and read back so that "broken.png" can be cut from it. Its first
        // third begins as a valid picture and then stops, unlike "text.tif", which is wrong from
        // the start.
        const QString p = write_picture("whole.png", {40, 30}, Qt::blue, "PNG");
        QFile f(p);
        f.open(QIODevice::ReadOnly);
        png = f.readAll();
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"x.wmf", QByteArray::fromHex("d7cdc69a0000000000000000e80340000000") + QByteArray(64, '\x01')},
        {"x.emf", QByteArray::fromHex("01000000840000000000000000000000") + QByteArray(24, '\0') + " EMF" +
                      QByteArray(64, '\x02')},
        {"x.pcx", QByteArray::fromHex("0a05010800000000270027004800480000") + QByteArray(120, '\0')},
        {"x.psd",
         QByteArray("8BPS") + QByteArray::fromHex("000100000000000000030000001e000000280008") + QByteArray(64, '\0')},
        {"x.sgi", QByteArray::fromHex("01da0101000300280028000300000000000000ff") + QByteArray(500, '\0')},
        {"x.rle", QByteArray::fromHex("52cc0000000028002800030008000100") + QByteArray(64, '\0')},
        {"x.psp", QByteArray("Paint Shop Pro Image File\n\x1a") + QByteArray(64, '\0')},
        {"x.pcd", QByteArray(2048, '\xff') + QByteArray("PCD_IPI") + QByteArray(64, '\0')},
        {"broken.png", png.left(png.size() / 3)},
        {"empty.tga", QByteArray()},
        {"text.tif", QByteArray("not a picture at all")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear_texts();
        // Plants a readable temp.jpg before every case. If a failed conversion went on to load
        // that name, a yellow 10 by 10 cover would open and the checks on windows and history
        // would fail.
        write_picture("temp.jpg", {10, 10}, Qt::yellow, "JPEG");
        // QFile::rename() does not overwrite, so it returns false when the target exists. The
        // second condition accepts that, as all the case needs is some temp.jpg in place.
        ASSERT_TRUE(QFile::rename(root.root() + "/temp.jpg", temp_jpeg()) || QFile::exists(temp_jpeg()));
        open(root.write(QString::fromLatin1(c.name), c.bytes));
        EXPECT_EQ(prompts.texts(), QStringList{get_text("21087")});
        EXPECT_TRUE(open_path.isEmpty());
        // The old file must be gone as well, so a later step cannot mistake it for the result of
        // this conversion.
        EXPECT_FALSE(QFile::exists(temp_jpeg()));
        EXPECT_TRUE(windows().isEmpty());
        EXPECT_FALSE(QFile::exists(history()));
    }
}

// The open dialog leaves the job list alone: cancelled it changes nothing,
// and a picture opened from it goes into a cover window, not over the list.
TEST_F(OpenFiles, CancelledOpenCoverDialogIsLoggedAtLevelTwoAndKeepsTheList)
{
    // The two levels lie on either side of the threshold: at 1 the cancellation leaves no line, at
    // 2 it does.
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        log.clear();
        settings.Logging_Level = std::int16_t(level);
        // A count and a saved name stand for a list in use. Both must survive the cancelled
        // dialog, which is queued as nullopt.
        queue_count = 4;
        last_save_name = "kept.zpl";
        dialogs.queue(std::nullopt);
        main->item("mnu_file_open_cover")->trigger();
        EXPECT_EQ(queue_count, 4);
        EXPECT_EQ(last_save_name, "kept.zpl");
        EXPECT_EQ(log.contains(get_text("21089")), level == 2);
        EXPECT_TRUE(windows().isEmpty());
        // The main window must accept input again once the dialog is dismissed.
        EXPECT_TRUE(main->isEnabled());
    }
    // A chosen picture opens.
    dialogs.queue(write_picture("Chosen.jpg", {30, 20}, Qt::red, "JPEG"));
    main->item("mnu_file_open_cover")->trigger();
    EXPECT_EQ(queue_count, 4);
    ASSERT_EQ(windows().size(), 1);
    // The number is still 1, so the two cancelled dialogs used up no cover window.
    EXPECT_EQ(windows().first()->caption(), "Cover 1 - Chosen.jpg");
    queue_count = 0;
    last_save_name.clear();
}

TEST_F(OpenFiles, TwoPictureWindowTakesLeftRightThenLeftAgain)
{
    // The three pictures differ in width (40, 20 and 10), so the size alone tells which of them
    // ended up on which side.
    lay_out(cover_mode::jewel_case);
    frm_cover* w = active_cover;
    const QString a = write_picture("a.jpg", {40, 30}, Qt::red, "JPEG");
    const QString b = write_picture("b.jpg", {20, 30}, Qt::blue, "JPEG");
    const QString c = write_picture("c.jpg", {10, 30}, Qt::green, "JPEG");
    load_cover_image(a);
    // import_ names the side the next picture goes to: 2 after the left is filled, 1 after the
    // right. The third picture therefore replaces the first and leaves the second where it is.
    EXPECT_EQ(w->import_, 2);
    load_cover_image(b);
    EXPECT_EQ(w->import_, 1);
    load_cover_image(c);
    EXPECT_EQ(w->picture(CoverImage::left).size(), QSize(10, 30));
    EXPECT_EQ(w->picture(CoverImage::right).size(), QSize(20, 30));
    EXPECT_TRUE(w->image_visible(CoverImage::left));
    EXPECT_TRUE(w->image_visible(CoverImage::right));
    EXPECT_FALSE(w->has_picture(CoverImage::full));
    EXPECT_EQ(left_image_path, c);
    EXPECT_EQ(right_image_path, b);
    EXPECT_EQ(w->import_, 2);
    // The loader alone names nothing.
    EXPECT_TRUE(w->cover_title.isEmpty());
    EXPECT_TRUE(asset_rows().isEmpty());
}

TEST_F(OpenFiles, TextCoverLayoutLoadsNothingYetTitlesTheWindow)
{
    lay_out(cover_mode::dvd_text_cover);
    frm_cover* w = active_cover;
    open(write_picture("Notes.jpg", {40, 30}, Qt::red, "JPEG"));
    // The open window is used although it has no place for a picture; no second window appears.
    ASSERT_EQ(windows(), QList<frm_cover*>{w});
    for (CoverImage which : {CoverImage::full, CoverImage::left, CoverImage::right})
        EXPECT_FALSE(w->has_picture(which));
    EXPECT_TRUE(left_image_path.isEmpty());
    EXPECT_EQ(w->caption(), "Cover 1 - Notes.jpg");
    EXPECT_EQ(asset_rows(), QStringList{"Notes.jpg/" + cover_mode::dvd_text_cover});
    // A missing file is no failure where nothing is loaded.
    EXPECT_TRUE(load_cover_image(root.root() + "/missing.jpg"));
}

TEST_F(OpenFiles, JewelCaseOfACdTakesTwoLocalPicturesThenOpensANewWindow)
{
    settings.Download_Mode = QStringLiteral("CD");
    lay_out(cover_mode::jewel_case);
    frm_cover* first = active_cover;
    // Unlike a direct call of load_cover_image(), open() also names the window, so this test sees
    // titles, rows and history grow along with the pictures.
    open(write_picture("A.jpg", {40, 30}, Qt::red, "JPEG"));
    open(write_picture("B.jpg", {20, 30}, Qt::blue, "JPEG"));
    ASSERT_EQ(windows(), QList<frm_cover*>{first});
    EXPECT_EQ(first->picture(CoverImage::left).size(), QSize(40, 30));
    EXPECT_EQ(first->picture(CoverImage::right).size(), QSize(20, 30));
    // The two names are joined differently: by four spaces in the caption, by " & " in
    // cover_title. The assets list keeps one row for the window, renamed to the joined title, and
    // gains no second.
    EXPECT_EQ(first->caption(), "Cover 1 - A.jpg    B.jpg");
    EXPECT_EQ(first->cover_title, "A.jpg & B.jpg");
    EXPECT_EQ(asset_rows(), QStringList{"A.jpg & B.jpg/" + cover_mode::jewel_case});

    // Both sides are taken, so the third picture must not replace the left one, as the loader
    // called by itself would do. It starts on the left of a new window.
    open(write_picture("C.jpg", {10, 30}, Qt::green, "JPEG"));
    ASSERT_EQ(windows().size(), 2);
    frm_cover* second = windows().last();
    EXPECT_EQ(active_cover.data(), second);
    EXPECT_EQ(second->picture(CoverImage::left).size(), QSize(10, 30));
    EXPECT_FALSE(second->has_picture(CoverImage::right));
    EXPECT_EQ(second->caption(), "Cover 2 - C.jpg");
    EXPECT_EQ(asset_rows(),
              QStringList({"A.jpg & B.jpg/" + cover_mode::jewel_case, "C.jpg/" + cover_mode::jewel_case}));
    EXPECT_EQ(history_lines(), QStringList({"A.jpg\"", "B.jpg\"", "C.jpg\""}));
}

// For the other media types a window that shows a cover is not filled
// again: the next picture gets a window of its own.
TEST_F(OpenFiles, OtherMediaTypesOpenANewWindowOnceTheCurrentOneIsNamed)
{
    // No window is open yet, so opening the picture also creates the first one.
    open(write_picture("X.jpg", {40, 30}, Qt::red, "JPEG"));
    ASSERT_EQ(windows().size(), 1);
    EXPECT_EQ(windows().first()->caption(), "Cover 1 - X.jpg");
    open_cover_window();
    // "Cover 2" shows nothing yet: it takes the next picture.
    open(write_picture("Y.jpg", {40, 30}, Qt::blue, "JPEG"));
    ASSERT_EQ(windows().size(), 2);
    EXPECT_EQ(windows().last()->caption(), "Cover 2 - Y.jpg");
    // "Cover 2" now has a name, so this picture gets a third window, whereas the one before it
    // filled the empty window opened by hand.
    open(write_picture("Z.jpg", {40, 30}, Qt::green, "JPEG"));
    ASSERT_EQ(windows().size(), 3);
    EXPECT_EQ(windows().last()->caption(), "Cover 3 - Z.jpg");
    EXPECT_EQ(asset_rows(), QStringList({"X.jpg/" + cover_mode::dvd_full_cover, "Y.jpg/" + cover_mode::dvd_full_cover,
                                         "Z.jpg/" + cover_mode::dvd_full_cover}));
}

TEST_F(OpenFiles, SecondTitleJoinsTheFirstOnlyWhereItsRowIsListed)
{
    settings.Download_Mode = QStringLiteral("CD");
    lay_out(cover_mode::disc_label);
    frm_cover* w = active_cover;
    set_cover_title(QStringLiteral("First"));
    EXPECT_EQ(w->caption(), "Cover 1 - First");
    EXPECT_EQ(asset_rows(), QStringList{"First/" + cover_mode::disc_label});
    // A download names the window's second half by the title as listed.
    write_cover("Second__Title-cd.jpg", {50, 50}, Qt::gray);
    const TransferRequest second = cover_request(TransferKind::cover, "Second  Title", "CD", cover_mode::disc_label);
    EXPECT_TRUE(load_fetched_cover(second, active_cover).ok);
    EXPECT_EQ(w->caption(), "Cover 1 - First    Second  Title");
    EXPECT_EQ(w->cover_title, "First & Second  Title");
    EXPECT_EQ(asset_rows(), QStringList{"First & Second  Title/" + cover_mode::disc_label});

    // No row of the title: only the caption changes.
    main->lst_assets()->clear();
    set_cover_title(QStringLiteral("Third"));
    // The caption is built from the stored title, four spaces and the new name. As cover_title
    // stays unchanged, "Third" is only displayed and would not be part of a later join.
    EXPECT_EQ(w->caption(), "Cover 1 - First & Second  Title    Third");
    EXPECT_EQ(w->cover_title, "First & Second  Title");
    EXPECT_TRUE(asset_rows().isEmpty());
}

TEST_F(OpenFiles, DownloadedDvdCoverIsLoggedWithItsFullPathAndRecorded)
{
    const QString file = write_cover("The_Matrix_full.jpg", {60, 40}, Qt::darkGreen);
    lay_out(cover_mode::dvd_full_cover);
    const CoverLoad load = load_fetched_cover(
        cover_request(TransferKind::cover, "The Matrix", "DVD", cover_mode::dvd_full_cover), active_cover);
    frm_cover* w = active_cover;
    EXPECT_EQ(w->picture(CoverImage::full).size(), QSize(60, 40));
    // One file was loaded and images is still 2, so the value must not be read as a number of
    // files.
    EXPECT_EQ(load.images, 2);
    EXPECT_TRUE(load.ok);
    EXPECT_FALSE(load.refetch);
    EXPECT_EQ(w->caption(), "Cover 1 - The Matrix");
    EXPECT_EQ(asset_rows(), QStringList{"The Matrix/" + cover_mode::dvd_full_cover});
    EXPECT_EQ(log.value(log.size() - 1), "Cover loaded: \"" + file + "\"");
    // For a DVD the history holds the full path; the PSX and CD tests find the bare file name.
    // Comparing the bytes also shows that no line break surrounds a single entry.
    EXPECT_EQ(read_bytes(history()), (file + "\"").toUtf8());
    // Its print deletes that file, when the settings say so.
    EXPECT_EQ(w->fetched_files, QStringList{file});
}

TEST_F(OpenFiles, DownloadedJewelCaseLoadsFrontLeftAndBackRight)
{
    settings.Download_Mode = QStringLiteral("PSX");
    // The sizes differ, 70 and 90 wide, so a swap of front and back would show.
    const QString front = write_cover("Final__Fantasy-front.jpg", {70, 70}, Qt::red);
    const QString back = write_cover("Final__Fantasy-back.jpg", {90, 70}, Qt::blue);
    lay_out(cover_mode::jewel_case);
    frm_cover* w = active_cover;
    // A window left pointing at its right picture still starts on the left.
    w->import_ = 2;
    // The existing entry has no line break after it. The loader has to put CR LF in front of what
    // it adds, or the first new name would run into "Earlier.jpg".
    write_text_file(history(), "Earlier.jpg\"");
    const CoverLoad load = load_fetched_cover(
        cover_request(TransferKind::cover, "Final  Fantasy", "PSX", cover_mode::jewel_case), active_cover);
    EXPECT_EQ(w->picture(CoverImage::left).size(), QSize(70, 70));
    EXPECT_EQ(w->picture(CoverImage::right).size(), QSize(90, 70));
    EXPECT_EQ(left_image_path, front);
    EXPECT_EQ(right_image_path, back);
    EXPECT_EQ(load.images, 2);
    EXPECT_TRUE(load.ok);
    EXPECT_EQ(w->caption(), "Cover 1 - Final  Fantasy");
    EXPECT_EQ(read_bytes(history()),
              QByteArray("Earlier.jpg\"\r\nFinal__Fantasy-front.jpg\"\r\nFinal__Fantasy-back.jpg\""));
    // The log gives full paths where the history gives bare names, and the front comes before the
    // back in both.
    EXPECT_EQ(log.mid(log.size() - 2),
              QStringList({"Cover loaded: \"" + front + "\"", "Cover loaded: \"" + back + "\""}));
}

TEST_F(OpenFiles, DiscLabelIsOneOfTwoOnASheetOnlyWhereItsSecondFollows)
{
    settings.Download_Mode = QStringLiteral("CD");
    struct Case {
        const char* title;
        bool first_label_of_sheet;
        int images;
    } cases[] = {{"One", true, 1}, {"Two", false, 2}};
    // Both labels load one file each, and only the flag differs: the first label of a sheet gives
    // 1, the other 2. Laying out again also starts the title afresh, so the second pass ends with
    // "Two" and not "One & Two".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        lay_out(cover_mode::disc_label);
        write_cover(QString::fromLatin1(c.title) + "-cd.jpg", {50, 50}, Qt::gray);
        const CoverLoad load = load_fetched_cover(
            cover_request(TransferKind::job_row, QString::fromLatin1(c.title), "CD", cover_mode::disc_label),
            active_cover, c.first_label_of_sheet);
        EXPECT_EQ(load.images, c.images);
        EXPECT_TRUE(load.ok);
        EXPECT_EQ(active_cover->cover_title, QString::fromLatin1(c.title));
    }
    // The loader opens no window: whoever asked chose it.
    EXPECT_EQ(history_lines().first(), "One-cd.jpg\"");
}

TEST_F(OpenFiles, UnreadableDownloadIsDeletedAndFetchedAgainThenReportedOnce)
{
    lay_out(cover_mode::dvd_full_cover);
    TransferRequest request = cover_request(TransferKind::cover, "Heat", "DVD", cover_mode::dvd_full_cover);
    // The first fetch is fetched again without a word; the second is told.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again ? "fetched again" : "first fetch");
        // The failed load deletes the file, so each pass writes it anew. The length is given
        // outright: four leading bytes and ten of text make 14.
        const QString file = write_file_in_covers("Heat_full.jpg", QByteArray("\xff\xd8\xff\xe0 cut short", 14));
        request.again = again;
        const CoverLoad load = load_fetched_cover(request, active_cover);
        EXPECT_FALSE(load.ok);
        // True on both passes, so refetch alone never tells the caller to stop. The again flag in
        // the request changes only whether the user is told.
        EXPECT_TRUE(load.refetch);
        EXPECT_FALSE(QFile::exists(file));
        // The prompts are not cleared between passes, so a single text at the end proves that the
        // first failure was silent.
        EXPECT_EQ(prompts.texts(), again ? QStringList{get_text("21087")} : QStringList());
        EXPECT_FALSE(active_cover->has_picture(CoverImage::full));
        EXPECT_TRUE(left_image_path.isEmpty());
        // fetched_files lists what may be deleted after printing, so a file that never loaded must
        // not be in it.
        EXPECT_TRUE(active_cover->fetched_files.isEmpty());
        // A picture that never showed names no window.
        EXPECT_TRUE(active_cover->cover_title.isEmpty());
    }
}

TEST_F(OpenFiles, JewelCaseWithABrokenFrontIsFetchedAgainOnce)
{
    settings.Download_Mode = QStringLiteral("VCD");
    const QString front = write_file_in_covers("Brazil-front.jpg", "broken");
    const QString back = write_cover("Brazil-back.jpg", {90, 70}, Qt::blue);
    lay_out(cover_mode::jewel_case);
    TransferRequest request = cover_request(TransferKind::cover, "Brazil", "VCD", cover_mode::jewel_case);
    // Marks this as the repeated fetch, the one whose failure is reported. The broken front still
    // yields a single message, as the load ends there and never reaches the back.
    request.again = true;
    const CoverLoad load = load_fetched_cover(request, active_cover);
    EXPECT_FALSE(load.ok);
    EXPECT_TRUE(load.refetch);
    EXPECT_FALSE(QFile::exists(front));
    // The back waits for the new fetch.
    EXPECT_TRUE(QFile::exists(back));
    EXPECT_FALSE(active_cover->has_picture(CoverImage::right));
    EXPECT_EQ(prompts.texts(), QStringList{get_text("21087")});
}

// With download mode off a picture that fails keeps its file, and shows
// "21087" only where the job list is disabled (a multi window that is not
// open counts as enabled).
TEST_F(OpenFiles, FailedLocalLoadKeepsTheFileAndSpeaksOnlyOverADisabledJobList)
{
    lay_out(cover_mode::dvd_full_cover);
    const QString broken = root.write("broken.jpg", "no picture");
    EXPECT_FALSE(load_cover_image(broken));
    EXPECT_TRUE(prompts.texts().isEmpty());
    EXPECT_TRUE(QFile::exists(broken));

    frm_multi* multi = main->open_multi(true);
    // Disabling the list is the only change between the two loads of the same broken file, so it
    // alone accounts for the message.
    multi->lst_multi()->setEnabled(false);
    EXPECT_FALSE(load_cover_image(broken));
    EXPECT_EQ(prompts.texts(), QStringList{get_text("21087")});
    EXPECT_TRUE(QFile::exists(broken));
    // A good picture afterwards is a success again.
    EXPECT_TRUE(load_cover_image(write_picture("good.jpg", {20, 20}, Qt::red, "JPEG")));
}

TEST_F(OpenFiles, CatalogueNameThatLeavesItsFolderIsRefused)
{
    settings.Downloads = true;
    settings.Download_Mode = QStringLiteral("CD");
    lay_out(cover_mode::disc_label);
    // The names climb out of the folder, contain a separator, begin with a dot, or are empty. Each
    // is refused before a title is set or the history written.
    for (const char* name : {"../../x", "a/b", ".hidden", ""}) {
        SCOPED_TRACE(name);
        const CoverLoad load = load_fetched_cover(
            cover_request(TransferKind::cover, QString::fromLatin1(name), "CD", cover_mode::disc_label), active_cover);
        EXPECT_FALSE(load.ok);
        // False although download mode is on: the name itself is at fault, so fetching again would
        // end the same way. An unreadable picture, by contrast, does ask for a new fetch.
        EXPECT_FALSE(load.refetch);
        EXPECT_TRUE(active_cover->cover_title.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(history()));
}

}  // namespace
