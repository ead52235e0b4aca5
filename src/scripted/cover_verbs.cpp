/*
 * Gives test scripts verbs that work the cover windows as a user would: moving the frame, dropping
 * files, printing, choosing a cover type, taking pictures and opening the preview.
 * add_cover_verbs() registers them, and the helpers above it do the longer jobs. Where a verb
 * takes arguments, they start at the second word, after the verb itself. The verbs act on state
 * shared with the rest of the program, namely active_cover, settings and paper_class, so what one
 * verb changes is still there for the next.
 */
#include "scripted/cover_verbs.h"

#include "app/main_window_host.h"
#include "app/settings.h"
#include "app/value_convert.h"
#include "covers/cover_provider.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/frm_preview.h"
#include "covers/ui/frm_text_cover.h"
#include "platform/test_mode.h"
#include "scripted/script_verbs.h"
#include "scripted/window_clicks.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace scripted {
namespace {

void drop_on_active_cover(const QStringList& paths)
{
    frm_cover* cover = active_cover;
    if (!cover) {
        test_mode::log(QStringLiteral("do"), QStringLiteral("drop: there is no cover window"));
        return;
    }
    // May live on the stack, because sendEvent() delivers at once and both events are finished
    // before the function returns.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    data.setUrls(urls);
    // The drop goes to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cover, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cover, &drop);
}

// The frame of the active cover window, the window itself without one.
QWidget* active_cover_frame()
{
    frm_cover* cover = active_cover;
    if (!cover)
        return nullptr;
    // In the window area it is the sub-window that has a place and a title bar; the cover widget
    // sits inside it, so moving the cover would not move the frame.
    return cover->sub_window() ? static_cast<QWidget*>(cover->sub_window()) : static_cast<QWidget*>(cover);
}

QString widget_picture_path(const QStringList& words)
{
    // Puts a path with spaces together again: "preview", "/tmp/my", "shot.png" gives "/tmp/my
    // shot.png". Without arguments the result is empty.
    return words.mid(1).join(QLatin1Char(' '));
}

// Grabs the preview once its modal loop runs, reports it and closes it.
void grab_preview_when_shown(const QString& path)
{
    // The timer fires when an event loop next runs, which is the preview's own. The path is
    // captured by value, since this function has returned by then.
    QTimer::singleShot(0, [path] {
        auto* preview = qobject_cast<frm_preview*>(QApplication::activeModalWidget());
        // Also left when some other modal window is in front: the cast gives null for it, and
        // nothing is logged or pressed.
        if (!preview)
            return;
        const PrintPreview& m = preview->model();
        test_mode::log(QStringLiteral("preview"), QStringLiteral("papers=%1 selected=%2 box=%3x%4 locked=%5")
                                                      .arg(m.papers().join(QLatin1Char('|')), m.selected_paper())
                                                      .arg(m.box().width())
                                                      .arg(m.box().height())
                                                      .arg(m.locked() ? 1 : 0));
        // An empty path means report only. The picture has to be taken before the press below
        // closes the window.
        if (!path.isEmpty())
            preview->grab().save(path);
        press_in(*preview, QStringLiteral("cmd_close"));
    });
}

}  // namespace

void add_cover_verbs()
{
    // "cover-move X Y" moves the active cover window's frame to X, Y pixels
    // of the window area, where the user's drag of its title bar ends;
    // "cover-place" writes the frame's place in pixels to the test log.
    script_verbs::add_verb(QStringLiteral("cover-move"), [](const QStringList& words, const QString&) {
        // A missing or unreadable number counts as 0, so "cover-move 40" goes to 40, 0.
        if (QWidget* frame = active_cover_frame())
            frame->move(words.value(1).toInt(), words.value(2).toInt());
        else
            test_mode::log(QStringLiteral("do"), QStringLiteral("cover-move: there is no cover window"));
    });
    script_verbs::add_verb(QStringLiteral("cover-place"), [](const QStringList&, const QString&) {
        // The place is relative to the frame's parent, the same terms cover-move uses: after
        // "cover-move 40 25" an undisturbed frame logs "40,25".
        if (const QWidget* frame = active_cover_frame())
            test_mode::log(QStringLiteral("cover-place"), QStringLiteral("%1,%2").arg(frame->x()).arg(frame->y()));
        else
            test_mode::log(QStringLiteral("cover-place"), QStringLiteral("none"));
    });
    // Each word after the verb is one path, and all of them arrive in a single drop.
    script_verbs::add_verb(QStringLiteral("drop"),
                           [](const QStringList& words, const QString&) { drop_on_active_cover(words.mid(1)); });
    script_verbs::add_verb(QStringLiteral("print"),
                           [](const QStringList&, const QString&) { cover_provider().start_print(); });
    script_verbs::add_verb(QStringLiteral("report printer"), [](const QStringList&, const QString&) {
        // Reads the settings in memory, so it shows changes whether or not they have been stored.
        test_mode::log(QStringLiteral("printer-settings"),
                       QStringLiteral("Selected_Printer=") + settings.Selected_Printer + QStringLiteral(" Quality=") +
                           settings.Quality + QStringLiteral(" Print_Copies=") +
                           QString::number(settings.Print_Copies) + QStringLiteral(" Save_Printer=") +
                           convert::bool_text(settings.Save_Printer) + QStringLiteral(" No_8x11_Nag=") +
                           convert::bool_text(settings.No_8x11_Nag) + QStringLiteral(" DVD_Template=") +
                           settings.DVD_Template);
    });
    // The text cover window and the print preview.
    script_verbs::add_verb(QStringLiteral("text-title"), [](const QStringList& words, const QString&) {
        if (frm_text_cover* window = text_cover_window()) {
            // The caption is filled in before the click, so whatever the button starts finds the
            // new title.
            window->txt_caption->setText(words.mid(1).join(QLatin1Char(' ')));
            window->cmd_font->click();
        }
    });
    script_verbs::add_verb(QStringLiteral("cover-type"), [](const QStringList& words, const QString&) {
        // As a Cover Templates command would: the type, its paper class and
        // check marks, the active cover window laid out for it.
        settings.Mode = words.mid(1).join(QLatin1Char(' '));
        // A type without a paper class leaves paper_class at its former value, while Mode has
        // already changed; the menu marks and the layout are renewed in either case.
        if (const std::optional<std::int16_t> c = paper_class_of(settings.Mode, settings.Case_Type))
            paper_class = *c;
        cover_provider().check_mode_menu();
        cover_provider().layout_cover();
    });
    script_verbs::add_verb(QStringLiteral("grab-text-cover"), [](const QStringList& words, const QString&) {
        frm_text_cover* window = text_cover_window(false);
        // The window can exist without being on show, so visibility is checked too. The sub-window
        // is grabbed rather than its content, which brings the title bar into the picture.
        if (window && window->sub_window() && window->sub_window()->isVisible())
            window->sub_window()->grab().save(widget_picture_path(words));
        else
            test_mode::log(QStringLiteral("do"), QStringLiteral("grab-text-cover: the text cover window is not shown"));
    });
    script_verbs::add_verb(QStringLiteral("preview"), [](const QStringList& words, const QString&) {
        QAction* item = main_host().menu_item(QStringLiteral("mnu_file_print_preview"));
        if (!item) {
            test_mode::log(QStringLiteral("do"), QStringLiteral("preview: there is no main window"));
            return;
        }
        // Must come before trigger(), which does not return until the preview's modal loop ends;
        // set afterwards, the timer would find no preview to grab or close.
        grab_preview_when_shown(widget_picture_path(words));
        item->trigger();
    });
}

}  // namespace scripted
