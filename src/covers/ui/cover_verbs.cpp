#include "covers/ui/cover_verbs.h"

#include "app/settings.h"
#include "app/value_convert.h"
#include "covers/ui/cover_windows.h"
#include "covers/cover_provider.h"
#include "platform/script_verbs.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QDropEvent>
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

}  // namespace

void register_cover_verbs()
{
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
