/*
 * Builds a real main window on a temporary installation and drives it with synthetic input. SetUp
 * resets the program state, puts scripted prompts, dialogs and URL opening in place, loads default
 * settings and only then constructs the window; TearDown undoes this in reverse. The helpers work
 * on that window or on the temporary folders, and the mouse helpers send events straight to a
 * widget.
 */
#include "main_window_fixture.h"

#include "app/language.h"
#include "app/settings_file.h"
#include "covers/cover_templates_menu.h"
#include "library/cover_list.h"
#include "support/provider_hooks.h"
#include "support/program_state.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QTreeWidget>

void MainWindowFixture::SetUp()
{
    reset_program_state();
    QFile::copy(QString(JK_SOURCE_DIR) + "/data/language.dat", root.program_dir() + "/language.dat");
    user_language = QStringLiteral("English");
    // The services are members of the fixture, so they outlive the window, which TearDown destroys
    // first.
    set_prompter(&prompts);
    set_url_opener(&urls);
    set_file_dialogs(&dialogs);
    parse_settings(std::nullopt);  // a new user's defaults
    // Set after the defaults are loaded, so that they cannot replace it.
    settings.Logging_Level = 3;
    reset_all_providers();
    main = std::make_unique<frm_main>();
    main_window = main.get();
    // The menus of cover work, as the start-up leaves them.
    main->imgMenuShow(false);
    main->coverMenuShow(false);
    main->NonImageMenuShow(true);
}

void MainWindowFixture::TearDown()
{
    // main_window refers to the object that main owns, so it is cleared before that object is
    // destroyed.
    main_window = nullptr;
    main.reset();
    reset_all_providers();
    reset_program_state();
}

void MainWindowFixture::show_main(int width, int height)
{
    main->resize(width, height);
    main->show();
    // Delivers the pending show and resize events before the test goes on.
    QApplication::processEvents();
}

void MainWindowFixture::install_catalogue()
{
    QFile::copy(test_data("catalogue/cover_list.dat"), root.program_dir() + "/cover_list.dat");
}

QString MainWindowFixture::make_cover(const QString& media, const QString& name, int width, int height)
{
    const QString folder = root.covers_dir() + "/" + media;
    QDir().mkpath(folder);
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    const QString path = folder + "/" + name;
    // The format is given explicitly, so the content is JPEG whatever suffix name has. A failed
    // save marks the test failed, but the path is still returned.
    EXPECT_TRUE(image.save(path, "JPEG"));
    return path;
}

QStringList MainWindowFixture::log_rows() const
{
    QStringList out;
    for (int i = 0; i < main->lst_error()->topLevelItemCount(); ++i)
        out << main->lst_error()->topLevelItem(i)->text(1);
    return out;
}

void MainWindowFixture::drag(QWidget* w, int dx, int dy)
{
    // Pressed just inside the one-pixel border: the bar's inner area starts
    // there, so the move reports (dx, dy).
    const QPointF from(1, 1);
    // For example, drag(w, 30, 0) presses at (1, 1) and moves to (31, 1).
    const QPointF to(1 + dx, 1 + dy);
    QMouseEvent press(QEvent::MouseButtonPress, from, w->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A move has no button of its own; the left one is passed as held down. All global positions
    // are computed before the first event is sent, so they stay put even if w shifts during the
    // drag.
    QMouseEvent move(QEvent::MouseMove, to, w->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, w->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &move);
    QApplication::sendEvent(w, &release);
}

void MainWindowFixture::click(QWidget* w)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}
