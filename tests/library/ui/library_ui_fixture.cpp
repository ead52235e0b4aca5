/*
 * Builds a complete main window for one test, drives it through its own widgets and handlers, and
 * takes it down again. Google Test runs SetUp() before the test body and TearDown() after it, so
 * the helpers, which work on the main window, the request values and the temporary installation,
 * belong between the two. Program starts go to the recording launcher, where
 * expect_one_hidden_varevu_start() looks for them, until use_real_varevu() takes that launcher
 * out.
 */
#include "library/ui/library_ui_fixture.h"

#include "app/app_state.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/request_values.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_ui_services.h"
#include "library/ui/library_ui_services.h"
#include "platform/launcher.h"
#include "mainwindow/side_pane_controls.h"
#include "support/event_wait.h"
#include "support/local_servers.h"
#include "support/program_state.h"
#include "support/site_files.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPushButton>
#include <QTreeWidget>

void LibraryUiFixture::SetUp()
{
    // Run at both ends of a test, because settings and main_window are globals that outlive the
    // fixture object.
    reset_program_state();
    user_language = QStringLiteral("English");
    set_prompter(&prompts);
    set_launcher(&launcher);
    // The assignments below must follow this call, so that they have the last word over the
    // defaults.
    parse_settings(std::nullopt);  // a new user's defaults
    settings.Logging_Level = 3;
    settings.Downloads = true;
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::one_or_two;
    settings.Download_Mode = QStringLiteral("DVD");
    // What the start-up makes: the request key and the cover window's key;
    // the version that lets Varevu work for this program.
    reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
    reg_create_key(HKEY_CURRENT_USER, reg_keys::cover_window);
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, QStringLiteral("version"), QStringLiteral("4.0.0"));
    // make_cover() relies on these folders: QImage::save() creates no directories, so a media name
    // outside this list fails there.
    for (const char* type : {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"})
        QDir().mkpath(root.covers_dir() + "/" + type);

    main = std::make_unique<frm_main>();
    // A plain pointer beside the owning one; TearDown() clears it before the window is destroyed.
    main_window = main.get();
    main->imgMenuShow(false);
    main->coverMenuShow(false);
    main->NonImageMenuShow(true);
    install_cover_services();
    install_library_services();
    startup_done = true;
    host.emplace();
    services.emplace();
    cover_library.emplace();
}

void LibraryUiFixture::TearDown()
{
    // The reverse of the order in SetUp(). Destroying the members would follow the same order, but
    // too late for the steps between and after these.
    cover_library.reset();
    services.reset();
    host.reset();
    main_window = nullptr;
    main.reset();
    QApplication::processEvents();
    // Deletions asked for with deleteLater() are not reliably run by processEvents() outside a
    // running event loop, so they are delivered here by name.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    reset_program_state();
}

void LibraryUiFixture::use_real_varevu(const QString& main_host_name, const QString& second_host_name)
{
    // Later starts no longer reach launcher.starts, so expect_one_hidden_varevu_start() cannot
    // count them.
    set_launcher(nullptr);
    write_site(root, {
                         {"main_web_host", main_host_name},
                         {"second_web_host", second_host_name.isEmpty() ? dead_host() : second_host_name},
                         {"low_speed_time", "60"},
                     });
}

void LibraryUiFixture::list_titles(const QStringList& titles)
{
    main_host().show_cover_titles(titles, QString());
}

void LibraryUiFixture::select_title(const QString& title)
{
    // The row selected and the window's handler of a click on the list run,
    // as a click on the row does (the window is not on the screen here: the
    // scripted mode's click, scripted/widget_verbs.h, is a real one).
    TitleList* list = main->lst_covers();
    list->clearSelection();
    list->select_title(title);
    main->lst_covers_Click();
}

void LibraryUiFixture::press_download()
{
    // Qt ignores click() on a disabled button, so a press that comes too early does nothing and
    // reports nothing.
    main->cmd_download()->click();
}

std::optional<QString> LibraryUiFixture::value(const QString& name)
{
    return varevu::request_value(name);
}

void LibraryUiFixture::set_value(const QString& name, const QString& text)
{
    varevu::write_request_value(name, text);
}

QStringList LibraryUiFixture::log_rows() const
{
    QStringList out;
    // Column 1 holds the text; only top-level rows are read.
    for (int i = 0; i < main->lst_error()->topLevelItemCount(); ++i)
        out << main->lst_error()->topLevelItem(i)->text(1);
    return out;
}

QString LibraryUiFixture::text(const char* key)
{
    return get_text(QString::fromLatin1(key));
}

QString LibraryUiFixture::titled(const QString& what, const QString& title)
{
    return what + " \"" + title + "\"";
}

QString LibraryUiFixture::cover_path(const QString& media, const QString& name) const
{
    return root.covers_dir() + "/" + media + "/" + name;
}

QString LibraryUiFixture::make_cover(const QString& media, const QString& name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 90, 200));
    const QString path = cover_path(media, name);
    // The format is named, so the file is a JPEG whatever its extension. A failed save marks the
    // test as failed but still returns the path.
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

QAction* LibraryUiFixture::menu(const char* name) const
{
    return main->item(QString::fromLatin1(name));
}

bool LibraryUiFixture::run_until(const std::function<bool()>& pred, int timeout_ms)
{
    return run_events_until(pred, timeout_ms);
}

void LibraryUiFixture::expect_one_hidden_varevu_start() const
{
    // ASSERT leaves this function when the count is not 1, which keeps starts[0] in range; the
    // calling test goes on.
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, root.program_dir() + "/varevu");
    EXPECT_EQ(launcher.starts[0].args, QStringList{"jacketeer"});
    EXPECT_TRUE(launcher.starts[0].hidden);
}
