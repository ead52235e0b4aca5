#include "covers/ui/cover_verbs.h"

#include "app/settings.h"
#include "app/value_convert.h"
#include "covers/ui/cover_windows.h"
#include "covers/cover_provider.h"
#include "scripted/script_verbs.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QDropEvent>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QUrl>

namespace {

void drop_on_active_cover(const QStringList& paths)
{
    frm_cover* cover = active_cover;
    if (!cover) {
        test_mode::log(QStringLiteral("do"), QStringLiteral("drop: there is no cover window"));
        return;
    }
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
    return cover->sub_window() ? static_cast<QWidget*>(cover->sub_window()) : static_cast<QWidget*>(cover);
}

}  // namespace

void register_cover_verbs()
{
    // "cover-move X Y" moves the active cover window's frame to X, Y pixels
    // of the window area, where the user's drag of its title bar ends;
    // "cover-place" writes the frame's place in pixels to the test log.
    script_verbs::add_verb(QStringLiteral("cover-move"), [](const QStringList& words, const QString&) {
        if (QWidget* frame = active_cover_frame())
            frame->move(words.value(1).toInt(), words.value(2).toInt());
        else
            test_mode::log(QStringLiteral("do"), QStringLiteral("cover-move: there is no cover window"));
    });
    script_verbs::add_verb(QStringLiteral("cover-place"), [](const QStringList&, const QString&) {
        if (const QWidget* frame = active_cover_frame())
            test_mode::log(QStringLiteral("cover-place"), QStringLiteral("%1,%2").arg(frame->x()).arg(frame->y()));
        else
            test_mode::log(QStringLiteral("cover-place"), QStringLiteral("none"));
    });
    script_verbs::add_verb(QStringLiteral("drop"),
                           [](const QStringList& words, const QString&) { drop_on_active_cover(words.mid(1)); });
    script_verbs::add_verb(QStringLiteral("print"),
                           [](const QStringList&, const QString&) { cover_provider().start_print(); });
    script_verbs::add_verb(QStringLiteral("report printer"), [](const QStringList&, const QString&) {
        test_mode::log(QStringLiteral("printer-settings"),
                       QStringLiteral("Selected_Printer=") + settings.Selected_Printer + QStringLiteral(" Quality=") +
                           settings.Quality + QStringLiteral(" Print_Copies=") +
                           QString::number(settings.Print_Copies) + QStringLiteral(" Save_Printer=") +
                           convert::bool_text(settings.Save_Printer) + QStringLiteral(" No_8x11_Nag=") +
                           convert::bool_text(settings.No_8x11_Nag) + QStringLiteral(" DVD_Template=") +
                           settings.DVD_Template);
    });
}
