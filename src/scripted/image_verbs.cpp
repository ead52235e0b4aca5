#include "scripted/image_verbs.h"

#include "app/main_window_host.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_fonts.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/view_mapping.h"
#include "mainwindow/frm_main.h"
#include "platform/gui/look_button.h"
#include "platform/gui/input_barrier.h"
#include "platform/gui/picture_reader.h"
#include "scripted/screen_targets.h"
#include "scripted/script_verbs.h"
#include "scripted/widget_verbs.h"
#include "platform/test_mode.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QMdiArea>
#include <QStyle>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <cmath>
#include <functional>

namespace scripted {
namespace {

void note(const QString& text)
{
    test_mode::log(QStringLiteral("do"), text);
}

QString button_names(Qt::MouseButtons buttons)
{
    QStringList names;
    if (buttons.testFlag(Qt::LeftButton))
        names << QStringLiteral("left");
    if (buttons.testFlag(Qt::RightButton))
        names << QStringLiteral("right");
    if (buttons.testFlag(Qt::MiddleButton))
        names << QStringLiteral("middle");
    return names.isEmpty() ? QStringLiteral("none") : names.join(QLatin1Char('+'));
}

// Each pointer event an image window's view gets is logged ("view-mouse:
// press left at 12,34 held left | taken 1"), so that a test driving the
// real pointer tells an event the window system never delivered from one
// the view had and set aside.
void log_view_pointer(const ViewPointerEvent& event)
{
    const QString button = event.button == Qt::NoButton ? QString() : QLatin1Char(' ') + button_names(event.button);
    test_mode::log(QStringLiteral("view-mouse"), QStringLiteral("%1%2 at %3,%4 held %5 | taken %6")
                                                     .arg(QLatin1String(event.what), button)
                                                     .arg(std::lround(event.at.x()))
                                                     .arg(std::lround(event.at.y()))
                                                     .arg(button_names(event.held))
                                                     .arg(event.taken ? 1 : 0));
}

// The pointer event as the window system delivers it to the view.
void send_mouse(frm_img_tool* w, const QString& action, QPointF at, bool right)
{
    const QPointF local = at + QPointF(ImageViewSurface::k_edge, ImageViewSurface::k_edge);
    const QPointF global = w->PaintArea->mapToGlobal(local);
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    QEvent::Type type = QEvent::MouseMove;
    Qt::MouseButton changed = Qt::NoButton;
    Qt::MouseButtons held = Qt::NoButton;
    if (action == QLatin1String("press")) {
        type = QEvent::MouseButtonPress;
        changed = button;
        held = button;
    } else if (action == QLatin1String("release")) {
        type = QEvent::MouseButtonRelease;
        changed = button;
    }
    QMouseEvent event(type, local, global, changed, held, Qt::NoModifier);
    QApplication::sendEvent(w->PaintArea, &event);
}

// The bar's thumb pressed, moved to value and let go, as the pointer does.
void drag_thumb(QScrollBar* bar, int value)
{
    bar->setSliderDown(true);
    bar->setSliderPosition(value);
    bar->setSliderDown(false);
}

void hold_alt(frm_img_tool* w)
{
    QKeyEvent event(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QApplication::sendEvent(w->PaintArea, &event);
}

// The shown list of that object name and its row with that text: the
// font list's painted rows by font name, any other list's label rows by
// caption (blanks around it ignored). Clicked as a user would; false when
// the list is not shown or has no such row.
bool click_row(const QString& list_name, const QString& row_text)
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        const QList<QWidget*> lists = top->findChildren<QWidget*>(list_name);
        for (QWidget* list : lists) {
            if (!list->isVisible())
                continue;
            if (auto* fonts = qobject_cast<frm_img_fonts*>(list)) {
                const int i = static_cast<int>(fonts->names().indexOf(row_text));
                if (i < 0)
                    return false;
                click_at(fonts->FontScroll(), fonts->name_rect(i));
                return true;
            }
            for (QLabel* row : list->findChildren<QLabel*>()) {
                if (row->isVisible() && row->text().trimmed() == row_text) {
                    click_at(row, row->rect());
                    return true;
                }
            }
            return false;
        }
    }
    return false;
}

QString spot(QPoint at)
{
    return QString::number(at.x()) + QLatin1Char(',') + QString::number(at.y());
}

// Lets the event loop run until ready() holds, a minute at most; whether
// it does.
bool wait_until(const std::function<bool()>& ready)
{
    if (ready())
        return true;
    QElapsedTimer waited;
    waited.start();
    QEventLoop loop;
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (ready() || waited.elapsed() > 60000)
            loop.quit();
    });
    look.start();
    loop.exec();
    return ready();
}

void report_popup()
{
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
        test_mode::log(QStringLiteral("popup"), QStringLiteral("none"));
        return;
    }
    QStringList items;
    for (QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator() && !a->objectName().isEmpty())
            items << a->objectName() + QLatin1Char('=') + spot(menu->mapToGlobal(menu->actionGeometry(a).center()));
    test_mode::log(QStringLiteral("popup"), items.join(QLatin1Char(' ')));
}

QString box(const QRectF& r)
{
    return QStringLiteral("%1,%2,%3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

void add_image_verbs()
{
    set_view_pointer_listener(log_view_pointer);
    // "do: pick-row LIST ROW": a click on that row of a shown list (the
    // text bar's font and style lists).
    script_verbs::add_verb(QStringLiteral("pick-row"), [](const QStringList& words, const QString& command) {
        const QString row = command.section(QLatin1Char(' '), 2);
        if (words.size() < 3 || !click_row(words.value(1), row))
            note(QStringLiteral("pick-row: no shown list ") + words.value(1) + QStringLiteral(" with a row ") + row);
    });
    script_verbs::add_verb(QStringLiteral("mouse"), [](const QStringList& words, const QString&) {
        const QString action = words.value(1);
        bool ok_x = false;
        bool ok_y = false;
        const double x = words.value(2).toDouble(&ok_x);
        const double y = words.value(3).toDouble(&ok_y);
        if (!QStringList{QStringLiteral("press"), QStringLiteral("move"), QStringLiteral("release")}.contains(action) ||
            !ok_x || !ok_y) {
            note(QStringLiteral("mouse: press, move or release with a position"));
            return;
        }
        frm_img_tool* w = active_image_window();
        if (!w) {
            note(QStringLiteral("mouse: no image window"));
            return;
        }
        const QStringList flags = words.mid(4);
        if (flags.contains(QStringLiteral("alt")))
            hold_alt(w);
        send_mouse(w, action, {x, y}, flags.contains(QStringLiteral("right")));
    });
    script_verbs::add_verb(QStringLiteral("scroll"), [](const QStringList& words, const QString&) {
        bool ok_x = false;
        bool ok_y = false;
        const int x = words.value(1).toInt(&ok_x);
        const int y = words.value(2).toInt(&ok_y);
        frm_img_tool* w = active_image_window();
        if (!ok_x || !ok_y || !w) {
            note(QStringLiteral("scroll: no position or no image window"));
            return;
        }
        drag_thumb(w->HScroll1, x);
        drag_thumb(w->VScroll1, y);
        test_mode::log(QStringLiteral("scroll"), QString::number(w->HScroll1->value()) + QLatin1Char(' ') +
                                                     QString::number(w->VScroll1->value()));
    });
    script_verbs::add_verb(QStringLiteral("report image"), [](const QStringList&, const QString&) {
        const QString tool = QStringLiteral("tool ") + QString::number(current_tool);
        const frm_img_tool* w = active_image_window();
        if (!w) {
            test_mode::log(QStringLiteral("image"), QStringLiteral("none | ") + tool);
            return;
        }
        const QSize size = w->doc.picture.size();
        test_mode::log(QStringLiteral("image"), QStringLiteral("%1 | %2x%3 | zoom %4 | dirty %5 | %6")
                                                    .arg(w->caption())
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(view::zoom_text(w->doc.zoom))
                                                    .arg(w->doc.dirty ? 1 : 0)
                                                    .arg(tool));
    });
    // "do: maximise-image": the active image window maximised in the main
    // window, as its title bar's button does.
    script_verbs::add_verb(QStringLiteral("maximise-image"), [](const QStringList&, const QString&) {
        frm_img_tool* w = active_image_window();
        if (!w || !w->frame()) {
            note(QStringLiteral("maximise-image: no image window"));
            return;
        }
        w->frame()->showMaximized();
    });
    // "do: report spots": where a hand finds things on the screen (screen
    // pixels): the middle of the Edit menu's title and of the left tool
    // bar's buttons, the top left of the active image window's view inside
    // its edge, that view's zoom and the part of it the window shows, and
    // each image window's title bar.
    script_verbs::add_verb(QStringLiteral("report spots"), [](const QStringList&, const QString&) {
        if (!main_window) {
            note(QStringLiteral("report spots: no main window"));
            return;
        }
        // The window mapped and shown by the window system first: a hand's
        // click before that reaches the screen's root, not the program.
        wait_until([] { return main_window->windowHandle() && main_window->windowHandle()->isExposed(); });
        bring_in_sent_input();
        QStringList spots;
        if (QMenu* m = main_window->menu(QStringLiteral("mnu_edit"))) {
            const QRect title = main_window->menuBar()->actionGeometry(m->menuAction());
            spots << QStringLiteral("mnu_edit=") + spot(main_window->menuBar()->mapToGlobal(title.center()));
        }
        for (int i = 0; i < 14; ++i)
            if (const QWidget* b = main_window->Cmd(i); b && b->isVisible())
                spots << QStringLiteral("tool%1=").arg(i) + spot(b->mapToGlobal(b->rect().center()));
        // Each image window's title bar, where a click brings it to the
        // front, in the window area's order.
        if (const QMdiArea* area = main_host().window_area()) {
            int n = 0;
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (!qobject_cast<frm_img_tool*>(sub->widget()) || !sub->isVisible())
                    continue;
                const int bar = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
                spots << QStringLiteral("title%1=").arg(++n) +
                             spot(sub->mapToGlobal(QPoint(sub->width() / 3, bar / 2)));
            }
        }
        if (const frm_img_tool* w = active_image_window()) {
            // The part of the view the window shows, its first and its last
            // pixel.
            spots << QStringLiteral("seen=") + spot(w->Back->mapToGlobal(QPoint(0, 0)));
            spots << QStringLiteral("seen_end=") + spot(w->Back->mapToGlobal(w->Back->rect().bottomRight()));
            const QPoint edge(ImageViewSurface::k_edge, ImageViewSurface::k_edge);
            spots << QStringLiteral("view=") + spot(w->PaintArea->mapToGlobal(edge));
            // Last, as tests read it.
            spots << QStringLiteral("zoom=") + view::zoom_text(w->doc.zoom);
        }
        test_mode::log(QStringLiteral("spots"), spots.join(QLatin1Char(' ')));
    });
    // "do: report popup": the items of the menu that is dropped down now,
    // by name, at the middle of each (screen pixels); "popup: none" when no
    // menu is dropped down. "do: await-popup" first waits (up to a minute)
    // until one is.
    script_verbs::add_verb(QStringLiteral("report popup"), [](const QStringList&, const QString&) { report_popup(); });
    script_verbs::add_verb(QStringLiteral("await-popup"), [](const QStringList&, const QString&) {
        wait_until([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; });
        report_popup();
    });
    // "do: await-tool N": waits (up to a minute) until tool N is the
    // current tool, then writes "tool: N" ("tool: N not chosen" after the
    // minute).
    script_verbs::add_verb(QStringLiteral("await-tool"), [](const QStringList& words, const QString&) {
        const int tool = words.value(1).toInt();
        const bool chosen = wait_until([tool] { return current_tool == tool; });
        test_mode::log(QStringLiteral("tool"),
                       QString::number(tool) + (chosen ? QString() : QStringLiteral(" not chosen")));
    });
    // "do: report readouts": the top bar's pointer position and drag size
    // read-outs as they show.
    script_verbs::add_verb(QStringLiteral("report readouts"), [](const QStringList&, const QString&) {
        const QLabel* coords = main_window ? main_window->findChild<QLabel*>(QStringLiteral("lblCoords")) : nullptr;
        const QLabel* area = main_window ? main_window->findChild<QLabel*>(QStringLiteral("lblArea")) : nullptr;
        if (!coords || !area) {
            note(QStringLiteral("report readouts: no read-outs"));
            return;
        }
        test_mode::log(QStringLiteral("readouts"),
                       QStringLiteral("coords %1 | area %2").arg(coords->text(), area->text()));
    });
    // "do: report selection": the floating selection of the active image
    // window: shown or not, its outline on the view (view pixels) and its
    // place on the picture.
    script_verbs::add_verb(QStringLiteral("report selection"), [](const QStringList&, const QString&) {
        const frm_img_tool* w = active_image_window();
        if (!w) {
            note(QStringLiteral("report selection: no image window"));
            return;
        }
        test_mode::log(QStringLiteral("selection"), QStringLiteral("shown %1 | area %2 | picture %3 | pixels %4x%5")
                                                        .arg(w->doc.select_area_shown ? 1 : 0)
                                                        .arg(box(w->doc.select_area))
                                                        .arg(box(QRectF(w->doc.selection)))
                                                        .arg(w->doc.selected.width())
                                                        .arg(w->doc.selected.height()));
    });
    script_verbs::add_verb(QStringLiteral("grab-picture"), [](const QStringList& words, const QString& command) {
        const frm_img_tool* w = active_image_window();
        if (words.size() < 2 || !w) {
            note(QStringLiteral("grab-picture: no file named or no image window"));
            return;
        }
        w->doc.picture.save(command.section(QLatin1Char(' '), 1), "PNG");
    });
    // For "report targets": each image window's picture as it shows on the
    // screen, its zoom, and where its pixel (0, 0) begins, so that a pointer
    // reaches picture pixel (x, y) at that point plus (x, y) * ZOOM / 100.
    screen_targets::add_target_source(QStringLiteral("picture"), [] {
        QList<screen_targets::Target> out;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QList<frm_img_tool*> windows = top->findChildren<frm_img_tool*>();
            if (auto* self = qobject_cast<frm_img_tool*>(top))
                windows.prepend(self);
            for (frm_img_tool* w : windows) {
                const QPoint edge(ImageViewSurface::k_edge, ImageViewSurface::k_edge);
                const QRect place = screen_targets::seen_place(w->PaintArea, QRect(edge, w->view_inner_size()));
                if (place.isEmpty())
                    continue;
                const QPoint origin = w->PaintArea->mapToGlobal(edge);
                out << screen_targets::Target{
                    QStringLiteral("picture:") + w->caption(), place,
                    QStringLiteral("%1 %2 %3").arg(w->doc.zoom).arg(origin.x()).arg(origin.y())};
            }
        }
        return out;
    });
    // For "report state": the active image window's picture and its view as
    // the user sees it (a floating selection, the outlines), each as a hash.
    screen_targets::add_state_part(QStringLiteral("picture"), [] {
        frm_img_tool* w = active_image_window();
        if (!w || !w->isVisible())
            return QStringLiteral("none");
        const QImage& picture = w->doc.picture;
        const QImage view = w->grab_view();
        return QStringLiteral("%1 %2x%3 zoom %4 dirty %5 pixels %6 view %7")
            .arg(w->caption())
            .arg(picture.width())
            .arg(picture.height())
            .arg(w->doc.zoom)
            .arg(w->doc.dirty ? 1 : 0)
            .arg(qHashBits(picture.constBits(), static_cast<size_t>(picture.sizeInBytes())), 0, 16)
            .arg(qHashBits(view.constBits(), static_cast<size_t>(view.sizeInBytes())), 0, 16);
    });
    if (test_mode::active()) {
        script_verbs::add_verb(QStringLiteral("open-image"), [](const QStringList& words, const QString& command) {
            const QString path = command.section(QLatin1Char(' '), 1);
            QString reason;
            QByteArray format;
            const QImage picture = words.size() < 2 ? QImage() : read_picture(path, &reason, &format);
            if (picture.isNull()) {
                note(QStringLiteral("open-image: ") + (reason.isEmpty() ? QStringLiteral("no file named") : reason));
                return;
            }
            open_picture_window(picture, path, format);
        });
    }
}

}  // namespace scripted
