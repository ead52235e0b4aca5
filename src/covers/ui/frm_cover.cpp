/*
 * Builds the cover window at fixed design places, lays it out on first use and carries its
 * placement over to the next run in twips. The widget holds the pictures, labels and guide lines,
 * while a sub-window of the main window's document area carries the outer rectangle. Control runs
 * from the constructor through ensure_loaded to Load, through Activate whenever the user comes
 * back to the window, and ends in closeEvent, which runs Unload once. The list of loaded windows,
 * active_cover and the main window's cover position are shared between cover windows, so loading,
 * activating and unloading must keep them in step.
 */
#include "covers/ui/frm_cover.h"

#include "app/app_state.h"
#include "app/guarded.h"
#include "app/log.h"
#include "app/main_window_host.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/value_convert.h"
#include "covers/cover_provider.h"
#include "covers/cover_services.h"
#include "covers/ui/cover_type_menu.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/picture_holder.h"
#include "library/library_provider.h"
#include "platform/gui/picture_reader.h"
#include "platform/gui/screen_reach.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"
#include "platform/window_place.h"

#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>

#include <optional>

namespace {

// Twips kept as set while the pixels still show them; the pixels otherwise
// (the user moved the window).
double kept(double t, int px)
{
    // The comparison is made in pixels so that rounding does not pass for a move. At 15 twips to
    // the pixel, 100 twips round to pixel 7: while the window stands at 7 the answer stays 100,
    // not 105; dragged to 8 it becomes 120.
    return twips::to_px_qround(t) == px ? t : twips::to_twips(px);
}

QString twips_text(double twips)
{
    // The registry gets whole twips as text, so the fraction is rounded away first.
    return QString::number(static_cast<qint64>(convert::round_half_even(twips)));
}

// A picture loaded from a file: the empty picture for an empty path,
// std::nullopt when the file gives none.
std::optional<QImage> load_picture(const QString& path)
{
    // An empty path is a valid answer, not a failure: the caller gets an empty picture to set and
    // so clears that place.
    if (path.isEmpty())
        return QImage();
    // Through the one bounded picture reader: the path may by now name a
    // FIFO or an endless file.
    QImage image = read_picture(path);
    // No image from a real path is a failure, kept apart from the empty picture so that the caller
    // does not set it as one.
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Windows from their Load to their Unload.
QList<frm_cover*>& loaded_windows()
{
    // The list is created at the first call and holds plain pointers, so a window must take itself
    // out before it is gone: Unload does so, and the destructor again.
    static QList<frm_cover*> windows;
    return windows;
}

QLabel* make_label(QWidget* parent, const QString& caption)
{
    auto* label = new QLabel(caption, parent);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(12);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->hide();
    return label;
}

}  // namespace

frm_cover::frm_cover(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_cover"));
    setAcceptDrops(true);
    // Without tracking, move events arrive only while a button is held, and MouseMove could not
    // bring the active window back when the mouse merely passes over.
    setMouseTracking(true);
    setWindowTitle(QStringLiteral("Case Cover"));

    // Design values, in the order of the form.
    cmd_reverse = new QPushButton(QStringLiteral("Reverse"), this);
    cmd_reverse->setObjectName(QStringLiteral("cmd_reverse"));
    place_control(cmd_reverse, {7440, 6280, 1215, 255});
    Line(4) = {120, 360, 120, 6150};
    Line(3) = {8700, 360, 8700, 6150};
    Line(2) = {120, 360, 8700, 360};
    Line(1) = {120, 6150, 8700, 6150};
    Line(6) = {4620, 0, 4620, 360};
    Line(5) = {4170, 0, 4170, 360};
    img_left = new PictureHolder(this);
    img_left->setObjectName(QStringLiteral("img_left"));
    place_control(img_left, {120, 360, 4005, 4005});
    img_right = new PictureHolder(this);
    img_right->setObjectName(QStringLiteral("img_right"));
    place_control(img_right, {4125, 360, 4005, 4005});
    img_full = new PictureHolder(this);
    img_full->setObjectName(QStringLiteral("img_full"));
    place_control(img_full, {120, 360, 8595, 5805});
    for (PictureHolder* h : {img_left, img_right, img_full})
        h->hide();
    lbl_right = make_label(this, QStringLiteral("RIGHT"));
    lbl_right->setObjectName(QStringLiteral("lbl_right"));
    place_control(lbl_right, {5880, 2160, 1095, 495});
    lbl_left = make_label(this, QStringLiteral("LEFT"));
    lbl_left->setObjectName(QStringLiteral("lbl_left"));
    place_control(lbl_left, {1440, 2160, 1095, 495});
    // A caption names the place of a picture not there yet: a picture shown
    // in that place covers it.
    for (QLabel* caption : {lbl_right, lbl_left})
        caption->lower();
    connect(cmd_reverse, &QPushButton::clicked, this, [this] { cmd_reverse_Click(); });

    // Set directly and not through set_box, as the sub-window does not exist yet;
    // apply_outer_geometry at the end of the constructor passes the box on to it.
    m_box = {3630, 2520, 8865, 6585};
    // A fixed single border without a maximise button.
    m_sub = main_host().add_child_window(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // Without a sub-window the widget stands for itself: the placement getters then answer m_box
    // alone and only the size is applied.
    if (m_sub) {
        m_sub->setAttribute(Qt::WA_DeleteOnClose);
        m_sub->hide();
        // The signal comes for whichever sub-window becomes active, and with a null pointer when
        // none is, so both cases are filtered out. Passing this as the context ends the connection
        // when the window is destroyed.
        connect(main_host().window_area(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == m_sub)
                Activate();
        });
    }
    apply_outer_geometry();
}

frm_cover::~frm_cover()
{
    // Covers a window destroyed without having been closed; after Unload there is nothing left to
    // remove and the call does nothing.
    loaded_windows().removeAll(this);
}

void frm_cover::ensure_loaded()
{
    // Copies, because Load takes both values by reference: a change of the settings while it runs
    // would otherwise reach the layout halfway.
    const QString mode = settings.Mode;
    const QString case_type = settings.Case_Type;
    ensure_loaded_as(mode, case_type);
}

void frm_cover::ensure_loaded_as(const QString& mode, const QString& case_type)
{
    if (m_loaded)
        return;
    // Set before Load runs, so that a call of ensure_loaded from within the load returns at once
    // instead of loading again. The first call decides the layout; a later one in another cover
    // type changes nothing.
    m_loaded = true;
    loaded_windows().append(this);
    Load(mode, case_type);
}

int frm_cover::shown_count()
{
    int n = 0;
    for (const frm_cover* w : loaded_windows())
        n += w->shown() ? 1 : 0;
    return n;
}

bool frm_cover::shown() const
{
    // Asks whether the window was hidden on purpose, not whether it is on screen: it still counts
    // as shown while the main window is hidden or minimised.
    return m_sub ? !m_sub->isHidden() : !isHidden();
}

void frm_cover::show_window()
{
    // Loading comes first, so the window appears with its final place and layout.
    ensure_loaded();
    if (!m_sub) {
        show();
        return;
    }
    show();
    m_sub->show();
    main_host().activate_child_window(m_sub);
}

void frm_cover::Load(const QString& mode, const QString& case_type)
{
    // Activate reports this number to the main window as the active child.
    my_id = main_host().next_child_number();
    // The icon goes on the frame that shows it too.
    setWindowIcon(resource_icon(icon_resource::cover));
    if (m_sub)
        m_sub->setWindowIcon(windowIcon());
    form_type = QStringLiteral("Cover");
    // From its load to its unload the window carries its title (empty
    // until it shows a cover): the Window menu lists it also while another
    // window hides it.
    setProperty(k_cover_title_property, cover_title);
    if (m_sub) {
        StoredBox stored;
        stored.top = reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("top"));
        stored.left = reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("left"));
        stored.width = reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("width"));
        stored.height = reg_get_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("height"));
        stored.screen = screen_size_twips();
        // The main window's cover position goes into opening_box with the present box and the
        // stored one, and is written back afterwards.
        std::int32_t x = main_host().cover_pos_x();
        std::int32_t y = main_host().cover_pos_y();
        set_box(opening_box(box(), stored, x, y));
        main_host().set_cover_pos(x, y);
    }
    set_layout(mode, case_type);
    import_ = 1;
    // While this is false the Reverse button swaps nothing and only logs a failure.
    switch_ = false;
    // The layout sets the window's size: a stored size holds only until here.
    layout_cover(this, mode, case_type);
    // This has to come last, because whether the window can be reached depends on the size the
    // layout has just set.
    keep_inside_window_area();
}

void frm_cover::keep_inside_window_area()
{
    // A stored place beyond the window area (another screen, a damaged
    // store) would open the window out of reach: it moves just far enough
    // back that the user can reach it. An area not yet shown has no size to
    // keep to.
    const QMdiArea* area = main_host().window_area();
    if (!m_sub || !area || !area->isVisible() || area->viewport()->size().isEmpty())
        return;
    WindowBox b = box();
    const QPointF at = window_place::in_reach(
        QPointF(b.left, b.top), QSizeF(b.width, b.height),
        QSizeF(twips::to_twips(area->viewport()->width()), twips::to_twips(area->viewport()->height())));
    // A place already in reach leaves both the window and the shared cover position untouched.
    if (at == QPointF(b.left, b.top))
        return;
    b.left = at.x();
    b.top = at.y();
    set_box(b);
    // Load has already handed the main window a position from before this move, so the corrected
    // one replaces it.
    main_host().set_cover_pos(static_cast<std::int32_t>(convert::round_half_even(b.left)),
                              static_cast<std::int32_t>(convert::round_half_even(b.top)));
}

void frm_cover::Activate()
{
    // During a multiple download, activation changes nothing: active_cover, the status text and
    // the cover position all stay as they are.
    if (multi_download)
        return;
    main_host().set_cover_pos(static_cast<std::int32_t>(convert::round_half_even(Left())),
                              static_cast<std::int32_t>(convert::round_half_even(Top())));
    guarded("set status text", [this] { set_status_text(caption() + QStringLiteral(" is Active form")); });
    main_host().set_active_app(QStringLiteral("Cover"));
    active_cover = this;
    // The Cover Templates menu marks the type of the window the user works
    // in, which another window's type may have taken from it.
    mark_cover_type(this);
    setFocus(Qt::OtherFocusReason);
    main_host().set_active_child(my_id);
}

void frm_cover::MouseMove()
{
    // The window moved is the active one, which need not be the one under the mouse.
    frm_cover* cover = active_cover;
    if (!cover || !main_host().window_area())
        return;
    const FreeArea a = main_host().free_area();
    const WindowBox kept_in = keep_in_free_area(cover->box(), a.splitter_left, a.main_height, a.side_pane_visible);
    // The geometry is set only when the box really changes, as this runs at every mouse move.
    if (!(kept_in == cover->box()))
        cover->set_box(kept_in);
}

void frm_cover::OLEDragDrop(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return;
    // In the order of the drop; a file that fails does not stop the next.
    for (const QUrl& url : data->urls()) {
        // Only files on this machine can be opened by path; a web address in the drop is passed
        // over.
        if (!url.isLocalFile())
            continue;
        guarded("open file", [&url] {
            // open_file takes no argument, so open_path has to be set before the call, anew for
            // each file.
            open_path = url.toLocalFile();
            library_provider().open_file();
        });
    }
}

void frm_cover::cmd_reverse_Click()
{
    if (switch_) {
        // The paths are exchanged first and each picture is then read again from its new path.
        // With "a.png" on the left and nothing on the right, the right place gets "a.png" and the
        // left one an empty picture.
        std::swap(left_image_path, right_image_path);
        if (const std::optional<QImage> p = load_picture(right_image_path))
            set_picture(CoverImage::right, *p);
        if (const std::optional<QImage> p = load_picture(left_image_path))
            set_picture(CoverImage::left, *p);
        show_cover_images();
    }
    if (switch_) {
        set_status_text(QStringLiteral("Swapped Images"));
        add_log(QStringLiteral("Swapped Imaged"), 1);
    } else {
        add_log(QStringLiteral("Failed to Swap Imageds"), 1);
    }
}

void frm_cover::Unload()
{
    // Taken out first, so that shown_count below no longer counts the window that is closing.
    loaded_windows().removeAll(this);
    // Setting an invalid QVariant removes the dynamic property altogether, while an empty title
    // would leave it in place.
    setProperty(k_cover_title_property, QVariant());
    if (!cover_title.isEmpty())
        main_host().remove_asset_row(this, cover_title);
    main_host().count_cover_windows(-1);
    // The Cover Templates menu serves every open cover window: it goes with
    // the last one.
    if (shown_count() == 0)
        main_host().show_cover_menus(false);
    if (multi_upload)
        main_host().change_work_modes(
            {.road = ModeRoad::cover_closed, .downloads = false, .multi_print = false, .multi_upload = false});
    // A window partly beyond the left or top edge is moved back before its place is stored: a Left
    // of -75 goes into the registry as 0.
    if (Left() < 0)
        set_Left(0);
    if (Top() < 0)
        set_Top(0);
    // Load reads these four values under the same key and names, so both places must change
    // together.
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("top"), twips_text(Top()));
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("left"), twips_text(Left()));
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("width"), twips_text(Width()));
    reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_window, QStringLiteral("height"), twips_text(Height()));
    // A closed window is no cover window: nothing may print or switch it,
    // not even a print that holds it already.
    withdraw();
    // The guarded pointer would empty itself only when the widget is destroyed, which comes after
    // Unload; until then a command could still reach the closed window.
    if (active_cover == this)
        active_cover = nullptr;
}

void frm_cover::force_unload()
{
    // Closing the sub-window closes the widget inside it as well, and that brings closeEvent and
    // Unload.
    if (m_sub)
        m_sub->close();
    else
        close();
}

void frm_cover::new_cover()
{
    ensure_loaded();
    fetched_files.clear();
    set_picture(CoverImage::full, QImage());
    set_picture(CoverImage::left, QImage());
    set_picture(CoverImage::right, QImage());
    set_image_visible(CoverImage::full, false);
    set_image_visible(CoverImage::left, false);
    set_image_visible(CoverImage::right, false);
}

QString frm_cover::caption() const
{
    return windowTitle();
}

void frm_cover::set_caption(const QString& caption)
{
    setWindowTitle(caption);
}

void frm_cover::set_cover_title(const QString& title)
{
    cover_title = title;
    setProperty(k_cover_title_property, title);
}

void frm_cover::forget_cover_title()
{
    if (cover_title.isEmpty())
        return;
    // The row is looked up by the title, so it must go before the title is cleared.
    main_host().remove_asset_row(this, cover_title);
    set_cover_title(QString());
    set_caption(cover_prefix);
}

void frm_cover::list_layout_type()
{
    // The same title is passed as old and new name: the row keeps its name and only its type
    // changes.
    if (!cover_title.isEmpty())
        main_host().rename_asset_row(this, cover_title, cover_title, last_mode);
}

double frm_cover::Left() const
{
    // The user can drag the sub-window without m_box being told, so the pixels are checked at each
    // reading. Top, Width and Height work the same way.
    return m_sub ? kept(m_box.left, m_sub->x()) : m_box.left;
}

double frm_cover::Top() const
{
    return m_sub ? kept(m_box.top, m_sub->y()) : m_box.top;
}

double frm_cover::Width() const
{
    return m_sub ? kept(m_box.width, m_sub->width()) : m_box.width;
}

double frm_cover::Height() const
{
    return m_sub ? kept(m_box.height, m_sub->height()) : m_box.height;
}

void frm_cover::set_box(const WindowBox& box)
{
    m_box = box;
    apply_outer_geometry();
}

void frm_cover::set_Left(double twips)
{
    // Starting from box() and not from m_box keeps a place the user has dragged the window to:
    // setting only Left from m_box would throw the window back to its old Top.
    WindowBox b = box();
    b.left = twips;
    set_box(b);
}

void frm_cover::set_Top(double twips)
{
    WindowBox b = box();
    b.top = twips;
    set_box(b);
}

void frm_cover::set_Width(double twips)
{
    WindowBox b = box();
    b.width = twips;
    set_box(b);
}

void frm_cover::set_Height(double twips)
{
    WindowBox b = box();
    b.height = twips;
    set_box(b);
}

void frm_cover::apply_outer_geometry()
{
    const QSize size(std::max(0, twips::to_px_qround(m_box.width)), std::max(0, twips::to_px_qround(m_box.height)));
    if (m_sub) {
        // A fixed size keeps the user from resizing the window, so only a layout or the placement
        // code changes it.
        m_sub->setFixedSize(size);
        m_sub->move(twips::to_px_qround(m_box.left), twips::to_px_qround(m_box.top));
    } else {
        resize(size);
    }
}

PictureHolder* frm_cover::holder(CoverImage which) const
{
    switch (which) {
    case CoverImage::full:
        return img_full;
    case CoverImage::left:
        return img_left;
    case CoverImage::right:
        break;
    }
    // The right picture is answered here, after the switch, so that every path returns a holder; a
    // value added to CoverImage without a case would get img_right too.
    return img_right;
}

void frm_cover::lines_changed()
{
    // Line() hands out references, so the window cannot notice a change itself. update() only
    // schedules the repaint, and several calls in a row are drawn once.
    update();
}

LayoutRect frm_cover::control_box(const QWidget* control) const
{
    // A control that was never placed gives a default LayoutRect.
    return m_boxes.value(control);
}

void frm_cover::place_control(QWidget* control, const LayoutRect& box)
{
    // The exact twips are stored because pixels lose them: a top of 6280 twips is drawn at pixel
    // 419, which would read back as 6285.
    m_boxes.insert(control, box);
    control->setGeometry(twips::to_px_qround(box.left), twips::to_px_qround(box.top),
                         std::max(0, twips::to_px_qround(box.width)), std::max(0, twips::to_px_qround(box.height)));
}

void frm_cover::move_control(QWidget* control, int left, int top)
{
    LayoutRect box = control_box(control);
    box.left = left;
    box.top = top;
    place_control(control, box);
}

void frm_cover::image_changed(CoverImage which)
{
    PictureHolder* h = holder(which);
    h->set_picture(picture(which));
    h->setVisible(image_visible(which));
}

void frm_cover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(QPen(Qt::black, 1));
    for (const GuideLine& l : m_lines) {
        if (l.visible)
            painter.drawLine(QPointF(l.x1, l.y1) / twips::per_screen_pixel,
                             QPointF(l.x2, l.y2) / twips::per_screen_pixel);
    }
}

void frm_cover::mouseMoveEvent(QMouseEvent* event)
{
    MouseMove();
    QWidget::mouseMoveEvent(event);
}

void frm_cover::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the later move and drop events only to a widget that has accepted the enter event.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frm_cover::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void frm_cover::dropEvent(QDropEvent* event)
{
    OLEDragDrop(event->mimeData());
    event->acceptProposedAction();
}

void frm_cover::closeEvent(QCloseEvent* event)
{
    // The unload always proceeds, and runs once.
    if (!m_unloaded) {
        // Set before Unload, so that a further close event arriving while it runs does not unload
        // a second time.
        m_unloaded = true;
        Unload();
    }
    event->accept();
}
