#include "editor/ui/frm_img_tool.h"

#include "app/main_window_host.h"
#include "app/mod_dialog.h"
#include "app/mod_fileio.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/value_convert.h"
#include "editor/paint_engine.h"
#include "editor/save_formats.h"
#include "editor/tool_state.h"
#include "editor/ui/image_files.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/text_box.h"
#include "editor/ui/window_paint_context.h"
#include "editor/raster.h"
#include "editor/view_mapping.h"
#include "platform/file_dialogs.h"
#include "platform/gui/picture_writer.h"
#include "platform/gui/window_icons.h"
#include "platform/prompter.h"
#include "platform/twips.h"
#include "platform/window_place.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

namespace {

using convert::rounded;

view_input::Button button_of(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return view_input::Button::left;
    case Qt::RightButton:
        return view_input::Button::right;
    default:
        return view_input::Button::middle;
    }
}

QPointF view_position(const QMouseEvent* event)
{
    return event->position() - QPointF(ImageViewSurface::k_edge, ImageViewSurface::k_edge);
}

std::function<void(const ViewPointerEvent&)>& view_pointer_listener()
{
    static std::function<void(const ViewPointerEvent&)> listener;
    return listener;
}

void tell_view_pointer(const char* what, const QMouseEvent* event, bool taken)
{
    if (const auto& listener = view_pointer_listener())
        listener({what, event->button(), view_position(event), event->buttons(), taken});
}

// How far right of and below the window before a new window opens.
constexpr double k_cascade_step = 300;

// The placement value as a number of twips; none when missing or empty.
std::optional<double> stored_twips(const QString& name)
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, reg_keys::image_window, name);
    if (!v.isValid() || v.toString().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double t = v.toString().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return t;
}

void draw_shape(QPainter& p, const ViewShape& s)
{
    if (!s.shown)
        return;
    p.save();
    QPen pen(s.inverting ? QColor(Qt::white) : s.color);
    pen.setStyle(s.dotted ? Qt::DotLine : Qt::SolidLine);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (s.inverting)
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QRectF box = s.box.translated(ImageViewSurface::k_edge, ImageViewSurface::k_edge);
    switch (s.kind) {
    case ViewShape::Kind::rectangle:
        p.drawRect(box);
        break;
    case ViewShape::Kind::ellipse:
        p.drawEllipse(box);
        break;
    case ViewShape::Kind::line:
        p.drawLine(box.topLeft(), box.bottomRight());
        break;
    }
    p.restore();
}

// The active window's line in the status bar, which the main window's
// panel shows whole where the bar has room and cut at a word end where not.
void show_status_line(const QString& whole)
{
    main_host().set_status_text(whole);
}

// The picture as its questions name it: the file's name without its folder
// (a whole path would crowd the title bar), the URL's last part, the name
// a new picture was given, or the caption of a window that has none.
QString picture_name(const QString& tag, const QString& caption)
{
    const QString last = tag.section(QLatin1Char('/'), -1);
    if (!last.isEmpty())
        return last;
    return tag.isEmpty() ? caption : tag;
}

}  // namespace

void set_view_pointer_listener(std::function<void(const ViewPointerEvent&)> listener)
{
    view_pointer_listener() = std::move(listener);
}

// ---------------------------------------------------------------- view surface

ImageViewSurface::ImageViewSurface(frm_img_tool* window, QWidget* parent) : QWidget(parent), m_window(window)
{
    setObjectName(QStringLiteral("PaintArea"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageViewSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    const frm_img_tool& w = *m_window;
    if (w.m_one_to_one) {
        // Exactly 100 %: the picture one to one from its top left; the
        // painter copies only what the viewport exposes.
        p.drawImage(QPoint(k_edge, k_edge), w.doc.picture);
    } else if (!w.m_stretched.isNull()) {
        p.drawImage(w.m_stretched_at + QPoint(k_edge, k_edge), w.m_stretched);
    }
    p.setClipRect(rect().adjusted(k_edge, k_edge, -k_edge, -k_edge), Qt::IntersectClip);
    ViewShape select{ViewShape::Kind::rectangle, w.doc.select_area_shown, true, true, {}, w.doc.select_area};
    ViewShape crop{ViewShape::Kind::rectangle, w.doc.crop_area_shown, true, true, {}, w.doc.crop_area};
    // The drawing tools' rubber bands while a drag runs: the rectangle's and
    // the ellipse's box, the straight line's or the gradient's guide.
    const ViewShape box{ViewShape::Kind::rectangle,       w.doc.draw_box.has_value(), false, true, {},
                        w.doc.draw_box.value_or(QRectF())};
    const ViewShape circle{
        ViewShape::Kind::ellipse, w.doc.draw_circle.has_value(), false, true, {}, w.doc.draw_circle.value_or(QRectF())};
    const ViewShape guide{ViewShape::Kind::line,
                          w.doc.follow_line.has_value(),
                          false,
                          true,
                          {},
                          w.doc.follow_line ? QRectF(w.doc.follow_line->p1(), w.doc.follow_line->p2()) : QRectF()};
    for (const ViewShape* s : std::initializer_list<const ViewShape*>{
             &w.DrawCircle, &w.DrawBox, &circle, &box, &w.Temp2, &w.Temp, &crop, &select, &w.FollowLine, &guide})
        draw_shape(p, *s);
}

void ImageViewSurface::mousePressEvent(QMouseEvent* event)
{
    const bool taken = m_window->accepts_input();
    tell_view_pointer("press", event, taken);
    if (taken)
        m_window->PaintArea_MouseDown(button_of(event->button()), view_position(event));
}

void ImageViewSurface::mouseMoveEvent(QMouseEvent* event)
{
    const bool taken = m_window->accepts_input();
    tell_view_pointer("move", event, taken);
    if (taken)
        m_window->PaintArea_MouseMove(view_position(event));
}

void ImageViewSurface::mouseReleaseEvent(QMouseEvent* event)
{
    const bool taken = m_window->accepts_input();
    tell_view_pointer("release", event, taken);
    if (taken)
        m_window->PaintArea_MouseUp(button_of(event->button()), view_position(event));
}

void ImageViewSurface::keyPressEvent(QKeyEvent* event)
{
    m_window->PaintArea_Key(event->modifiers().testFlag(Qt::AltModifier) || event->key() == Qt::Key_Alt);
    QWidget::keyPressEvent(event);
}

void ImageViewSurface::keyReleaseEvent(QKeyEvent* event)
{
    // Alt's own release comes with Alt still in the modifiers on some
    // platforms: it counts as up.
    const bool alt = event->key() != Qt::Key_Alt && event->modifiers().testFlag(Qt::AltModifier);
    m_window->PaintArea_Key(alt);
    QWidget::keyReleaseEvent(event);
}

void ImageViewSurface::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_window->PaintArea_GotFocus();
}

// ---------------------------------------------------------------- window

frm_img_tool::frm_img_tool(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_img_tool"));
    m_paint_context = std::make_unique<WindowPaintContext>(*this);
    doc.context = m_paint_context.get();
    setWindowTitle(QStringLiteral("Untitled"));
    resize(twips::to_px(8790), twips::to_px(4815));

    Back = new QWidget(this);
    Back->setObjectName(QStringLiteral("Back"));
    Back->setAutoFillBackground(true);
    PaintArea = new ImageViewSurface(this, Back);
    PaintArea->resize(2, 2);
    TextInput = new QPlainTextEdit(PaintArea);
    TextInput->setObjectName(QStringLiteral("TextInput"));
    TextInput->setFrameShape(QFrame::NoFrame);
    TextInput->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextInput->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TextInput->setLineWrapMode(QPlainTextEdit::NoWrap);
    TextInput->document()->setDocumentMargin(0);
    TextInput->setStyleSheet(QStringLiteral("background: white;"));
    TextInput->hide();
    // The box grows and shrinks with each key that changes its text.
    connect(TextInput, &QPlainTextEdit::textChanged, this, [this] { TextInput_Key(); });
    lblTextSize = new QLabel(this);
    lblTextSize->setObjectName(QStringLiteral("lblTextSize"));
    lblTextSize->setMargin(0);
    lblTextSize->setStyleSheet(QStringLiteral("background: white;"));
    // It only measures: the user never sees it.
    lblTextSize->hide();

    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    for (QScrollBar* bar : {HScroll1, VScroll1}) {
        bar->setRange(0, 0);
        // The bars never keep the focus: keys go on reaching the view.
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
    }
    connect(HScroll1, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });
    // Dragging a thumb: the view takes the focus first.
    connect(HScroll1, &QScrollBar::sliderMoved, this, [this] { PaintArea->setFocus(); });
    connect(VScroll1, &QScrollBar::sliderMoved, this, [this] { PaintArea->setFocus(); });
    Back->setGeometry(rect());

    DrawCircle.kind = ViewShape::Kind::ellipse;
    FollowLine.kind = ViewShape::Kind::line;
    Temp.kind = ViewShape::Kind::line;
    Temp.inverting = false;
    Temp.color = Qt::red;
    Temp2.kind = ViewShape::Kind::line;
    Temp2.inverting = false;
    Temp2.color = Qt::green;

    m_sub = main_host().add_child_window(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    if (m_sub) {
        m_sub->setAttribute(Qt::WA_DeleteOnClose);
        m_sub->hide();
        m_sub->installEventFilter(this);
        connect(main_host().window_area(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == m_sub)
                Activate();
        });
    } else {
        setAttribute(Qt::WA_DeleteOnClose);
    }
}

frm_img_tool::~frm_img_tool() = default;

void frm_img_tool::ensure_loaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    Load();
}

void frm_img_tool::show_window()
{
    ensure_loaded();
    show();
    if (!m_sub)
        return;
    m_sub->show();
    main_host().activate_child_window(m_sub);
}

void frm_img_tool::Load()
{
    QWidget* outer = m_sub ? static_cast<QWidget*>(m_sub) : this;
    // The size the window system gives a new child window: three quarters
    // of the window area each way (the design size without an area).
    const QMdiArea* area = main_host().window_area();
    const QSize room = area ? area->viewport()->size() : QSize();
    const auto default_size = [&] {
        if (m_sub && !room.isEmpty())
            m_sub->resize(room.width() * 3 / 4, room.height() * 3 / 4);
        else if (m_sub)
            m_sub->resize(twips::to_px(8790), twips::to_px(4815));
    };
    const std::optional<double> top = stored_twips(QStringLiteral("top"));
    if (top) {
        // A stored size too small to work in (the trace of a squeezed
        // window) gives the default size; the place keeps the window inside
        // the window area.
        const std::optional<double> w = stored_twips(QStringLiteral("width"));
        const std::optional<double> h = stored_twips(QStringLiteral("height"));
        if (w && h && window_place::usable_size(QSizeF(*w, *h)))
            outer->resize(twips::to_px(*w), twips::to_px(*h));
        else
            default_size();
        // A step right of and below the window before, as long as the new
        // one fits there; else down the cascade from the area's corner, past
        // the places other windows stand at: never on top of the one before.
        // An area not yet shown has no size to keep to.
        const QSize shown_room = area && area->isVisible() ? room : QSize();
        const QSizeF area_twips(twips::to_twips(shown_room.width()), twips::to_twips(shown_room.height()));
        const QSizeF size = window_place::cascade_size(
            QSizeF(twips::to_twips(outer->width()), twips::to_twips(outer->height())), area_twips, k_cascade_step);
        if (size != QSizeF(twips::to_twips(outer->width()), twips::to_twips(outer->height())))
            outer->resize(twips::to_px(size.width()), twips::to_px(size.height()));
        QList<QPointF> taken;
        for (const QMdiSubWindow* other : area ? area->subWindowList() : QList<QMdiSubWindow*>())
            if (other != m_sub && other->isVisible() &&
                !(other->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
                taken << QPointF(twips::to_twips(other->x()), twips::to_twips(other->y()));
        const QPointF at = window_place::cascade_place(QPointF(stored_twips(QStringLiteral("left")).value_or(0), *top),
                                                       size, area_twips, k_cascade_step, taken);
        outer->move(twips::to_px(at.x()), twips::to_px(at.y()));
        main_host().set_cover_pos(rounded(at.x()), rounded(at.y()));
    } else {
        outer->move(0, 0);
        default_size();
    }
    my_id = main_host().next_child_number();
    setWindowIcon(resource_icon(icon_resource::image_window));
    if (m_sub)
        m_sub->setWindowIcon(windowIcon());
    doc.zoom = 100;
    set_dirty(false);
    layout_pass();
}

void frm_img_tool::Activate()
{
    current_image_window() = this;
    PaintArea->setFocus(Qt::OtherFocusReason);
    main_host().set_active_app(QStringLiteral("Img_Tool"));
    main_host().set_active_child(my_id);
    // The main window's zoom is the active window's: a command that
    // re-applies it (Undo, a filter, a dialog) keeps this window's own zoom,
    // not the one another window reported last. A window that has no
    // picture yet leaves it, so that a picture opened takes the zoom shown
    // before.
    if (!doc.picture.isNull())
        report_zoom();
    show_undo_offer(*this);
    show_status_line(caption() + QStringLiteral(" is Active form"));
}

QString frm_img_tool::caption() const
{
    return windowTitle();
}

void frm_img_tool::set_dirty(bool dirty)
{
    doc.dirty = dirty;
    setProperty(k_asks_before_closing, dirty);
}

void frm_img_tool::mark_changed_since(const QImage& before)
{
    if (paint::refresh_view(doc) != before)
        set_dirty(true);
}

void frm_img_tool::SetDirtyFalse()
{
    set_dirty(false);
}

void frm_img_tool::Resize()
{
    layout_pass();
}

QSize frm_img_tool::view_inner_size() const
{
    return PaintArea->size() - QSize(2 * ImageViewSurface::k_edge, 2 * ImageViewSurface::k_edge);
}

void frm_img_tool::take_file(const QString& path, const QString& format)
{
    doc.tag = path;
    doc.opened_path = path;
    doc.opened_type = format;
    set_caption();
}

void frm_img_tool::put_picture(const QImage& picture, const QString& path)
{
    doc.picture = picture.convertToFormat(QImage::Format_RGB32);
    doc.opened_path = path;
    doc.select_area_shown = false;
    // Undo at the start gives the picture as it was opened. The copy shares
    // the picture's pixels, so a large picture is held once until the first
    // change writes to it (and the change's own undo copy replaces this).
    doc.undo_of_selection = false;
    doc.undo_rect = doc.selection;
    doc.undo = doc.picture;
    doc.undo_picture = {};
    doc.undo_back = {};
    doc.undo_area = {};
    PaintArea->resize(view::surface_size(doc.picture.size(), 100));
    paint::refresh_view(doc);
    m_one_to_one = true;
    PaintArea->update();
}

void frm_img_tool::layout_pass()
{
    main_host().set_image_windows_maximized(m_sub && m_sub->isMaximized());
    const QSize client = size();
    const QSize surface = PaintArea->size();
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The viewport the client area gives with the bars as they stand: after
    // the window was resized, Back still has the size the window had, and a
    // window made smaller would keep its bars hidden under a picture that
    // no longer fits.
    const QSize viewport = HScroll1->isHidden() ? client : client - QSize(extent, extent);
    if (surface.width() < viewport.width() && surface.height() < viewport.height()) {
        HScroll1->hide();
        VScroll1->hide();
        Back->setGeometry(0, 0, client.width(), client.height());
    } else {
        HScroll1->setGeometry(0, client.height() - extent, client.width() - extent, extent);
        VScroll1->setGeometry(client.width() - extent, 0, extent, client.height() - extent);
        HScroll1->show();
        VScroll1->show();
        Back->setGeometry(0, 0, client.width() - extent, client.height() - extent);
    }
    QPoint at = PaintArea->pos();
    const view::Axis h = view::lay_out_axis(surface.width(), Back->width(), HScroll1->value());
    if (!h.scrolls) {
        at.setX(h.offset);
        HScroll1->setRange(0, 0);
    } else {
        at.setX(-HScroll1->value());
        HScroll1->setSingleStep(1);
        HScroll1->setMaximum(h.maximum);
        HScroll1->setPageStep(h.large_step);
    }
    const view::Axis v = view::lay_out_axis(surface.height(), Back->height(), VScroll1->value());
    if (!v.scrolls) {
        at.setY(v.offset);
        VScroll1->setRange(0, 0);
    } else {
        at.setY(-VScroll1->value());
        VScroll1->setMaximum(v.maximum);
        VScroll1->setSingleStep(1);
        VScroll1->setPageStep(v.large_step);
    }
    PaintArea->move(at);
    // A viewport that grew (the window restored from a title bar, then
    // maximised) shows the picture at once, not only after the next zoom.
    if (!m_one_to_one &&
        (m_stretched.size() != Back->size() || m_stretched_at != QPoint(HScroll1->value(), VScroll1->value())))
        draw_visible(true);
    if (m_sub && (m_sub->x() < 0 || m_sub->y() < 0))
        m_sub->move(std::max(0, m_sub->x()), std::max(0, m_sub->y()));
    write_placement();
}

void frm_img_tool::write_placement()
{
    const QWidget* outer = m_sub ? static_cast<const QWidget*>(m_sub) : this;
    // Only a window in its normal state, as the user sized and placed it,
    // gives the next windows their place: a minimised one is a title bar
    // along the area's bottom, a maximised one the whole area, a hidden one
    // nothing the user sees.
    if (m_sub && (m_sub->isHidden() || (m_sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))))
        return;
    const QRect g = outer->geometry();
    // The frame's place and size only change with the frame: a scroll or a
    // zoom writes nothing new.
    if (g == m_written_placement)
        return;
    m_written_placement = g;
    reg_create_key(HKEY_CURRENT_USER, reg_keys::image_window);
    const auto put = [](const char* name, int px) {
        reg_set_value(HKEY_CURRENT_USER, reg_keys::image_window, QString::fromLatin1(name),
                      QString::number(twips::to_twips(px), 'f', 0));
    };
    put("top", g.y());
    put("left", g.x());
    put("width", g.width());
    put("height", g.height());
}

void frm_img_tool::fit_view_to_picture()
{
    set_surface_size();
    layout_pass();
}

void frm_img_tool::redraw_view()
{
    draw_visible(false);
}

void frm_img_tool::set_surface_size()
{
    PaintArea->resize(view::surface_size(doc.picture.size(), doc.zoom));
}

void frm_img_tool::set_caption()
{
    setWindowTitle(view::caption_of(doc.tag, doc.zoom));
    // The status line names the active window by its caption: a new zoom
    // (a fit, the magnifier, a command's re-applied zoom) is shown there as
    // in the title.
    if (active_image_window() == this)
        show_status_line(caption() + QStringLiteral(" is Active form"));
}

void frm_img_tool::relay_outlines()
{
    if (doc.crop_area_shown)
        doc.crop_area = view::outline_on_view(doc.selection, doc.zoom);
    if (doc.select_area_shown) {
        doc.select_area = view::outline_on_view(doc.selection, doc.zoom);
    }
}

void frm_img_tool::draw_visible(bool always_stretch)
{
    const QImage& composed = paint::refresh_view(doc);
    ++m_redraw.count;
    if (doc.zoom == 100 && !always_stretch) {
        m_one_to_one = true;
        m_stretched = {};
        m_redraw.stretched = false;
        m_redraw.source = composed.rect();
    } else {
        m_one_to_one = false;
        const QSize viewport = Back->size();
        if (viewport.isEmpty()) {
            m_stretched = {};
            PaintArea->update();
            return;
        }
        const QRect source = view::visible_source(HScroll1->value(), VScroll1->value(), viewport, doc.zoom);
        if (m_stretched.size() != viewport)
            m_stretched = QImage(viewport, QImage::Format_ARGB32);
        m_stretched.fill(Qt::transparent);
        // Nearest pixels, nothing smoothed; only the visible part.
        raster::stretch(m_stretched, QRect(QPoint(0, 0), viewport), composed, source);
        m_stretched_at = QPoint(HScroll1->value(), VScroll1->value());
        m_redraw.stretched = true;
        m_redraw.source = source;
    }
    PaintArea->update();
}

void frm_img_tool::report_zoom()
{
    main_host().set_zoom_factor(doc.zoom);
    main_host().set_zoom_label(view::zoom_text(doc.zoom) + QStringLiteral(" %"));
}

void frm_img_tool::setup_image(const QString& title)
{
    frm_img_tool* w = active_image_window();
    current_image_window() = w;
    main_host().show_image_menus(true);
    if (!w)
        return;
    if (view::fits_inside(w->PaintArea->size(), w->Back->size()))
        return;
    w->doc.zoom = view::fit_zoom(w->PaintArea->size(), w->Back->size(), w->doc.zoom);
    w->layout_pass();
    w->relay_outlines();
    w->set_surface_size();
    w->set_caption();
    // The new size lays out again, as its repaint always has.
    w->layout_pass();
    w->draw_visible(true);
    w->report_zoom();
    if (w->doc.cover_title.isEmpty()) {
        w->doc.cover_title = title;
        w->setProperty(k_cover_title_property, title);
        main_host().add_owned_asset_row(w, title, w->doc.cover_type);
    }
}

// ---------------------------------------------------------------- zoom

void frm_img_tool::set_zoom(int x, int y)
{
    if (main_host().zoom_factor() == 0)
        main_host().set_zoom_factor(100);
    doc.zoom = main_host().zoom_factor();
    const QSize inner = view_inner_size();
    doc.button_held = false;
    // The closing step of the tool in progress, never a painting release.
    paint::zoom_release(doc);
    set_surface_size();
    set_caption();
    // A view without an inner size cannot give fractions: the rest waits
    // for the next change.
    if (inner.width() <= 0 || inner.height() <= 0)
        return;
    RealignZoom(static_cast<double>(x) / inner.width(), static_cast<double>(y) / inner.height());
    main_host().set_zoom_label(view::zoom_text(doc.zoom) + QStringLiteral(" %"));
}

void frm_img_tool::RealignZoom(double fx, double fy)
{
    ++m_realigning;
    layout_pass();
    if (fx >= 0)
        HScroll1->setValue(view::position_at(HScroll1->maximum(), fx));
    if (fy >= 0)
        VScroll1->setValue(view::position_at(VScroll1->maximum(), fy));
    layout_pass();
    relay_outlines();
    draw_visible(false);
    --m_realigning;
}

void frm_img_tool::magnifier_step(bool up, QPointF at)
{
    const QSize inner = view_inner_size();
    if (!view::magnifier_can_step(doc.zoom, up))
        return;
    doc.zoom = view::magnifier_step(doc.zoom, up);
    set_surface_size();
    set_caption();
    const float fx = inner.width() > 0 ? static_cast<float>(at.x()) / static_cast<float>(inner.width()) : 0.0F;
    const float fy = inner.height() > 0 ? static_cast<float>(at.y()) / static_cast<float>(inner.height()) : 0.0F;
    RealignZoom(fx, fy);
}

void frm_img_tool::HScroll1_Change()
{
    PaintArea->move(-HScroll1->value(), PaintArea->y());
    RealignZoom(-1, -1);
}

void frm_img_tool::VScroll1_Change()
{
    PaintArea->move(PaintArea->x(), -VScroll1->value());
    RealignZoom(-1, -1);
}

// ---------------------------------------------------------------- input

void frm_img_tool::apply_pointer(view_input::Pointer pointer)
{
    switch (pointer) {
    case view_input::Pointer::unchanged:
        return;
    case view_input::Pointer::move_selection:
        PaintArea->setCursor(move_selection_cursor());
        return;
    case view_input::Pointer::zoom_in:
        PaintArea->setCursor(zoom_in_cursor());
        return;
    case view_input::Pointer::zoom_out:
        PaintArea->setCursor(zoom_out_cursor());
        return;
    case view_input::Pointer::tool:
        // The move tool keeps the system's pointer.
        if (current_tool == tool_id::move)
            PaintArea->unsetCursor();
        else {
            // Replaced only when it differs from the one the view has.
            const QCursor wanted = view_tool_cursor(current_tool);
            if (PaintArea->cursor().shape() != wanted.shape() ||
                PaintArea->cursor().pixmap().cacheKey() != wanted.pixmap().cacheKey())
                PaintArea->setCursor(wanted);
        }
        return;
    }
}

void frm_img_tool::PaintArea_MouseDown(view_input::Button button, QPointF at)
{
    const view_input::PressResult r = view_input::press(doc, button, at, current_tool);
    apply_pointer(r.pointer);
    PaintArea->update();
}

void frm_img_tool::PaintArea_MouseMove(QPointF at)
{
    const view_input::MoveResult r = view_input::move(doc, at, current_tool, main_host().last_tool());
    if (r.area)
        main_host().set_drag_area(*r.area);
    main_host().set_pointer_coords(r.coords);
    apply_pointer(r.pointer);
    // A drag step may have moved a rubber band.
    if (doc.button_held)
        PaintArea->update();
    if (r.pick_at)
        show_pixel_color(r.pick_at->x(), r.pick_at->y());
}

void frm_img_tool::PaintArea_MouseUp(view_input::Button button, QPointF at)
{
    const view_input::ReleaseResult r = view_input::release(doc, button, at, current_tool);
    // The release decided whether the stroke changed the picture.
    set_dirty(doc.dirty);
    if (r.magnify_up)
        magnifier_step(*r.magnify_up, at);
    report_zoom();
    // The bars are only ever shown or hidden by the layout pass, which
    // places them and sizes the viewport to them: a bar shown on its own
    // stays where an earlier window size put it, across the picture.
    layout_pass();
    PaintArea->update();
}

void frm_img_tool::PaintArea_Key(bool alt_held)
{
    apply_pointer(view_input::key(doc, alt_held, current_tool));
}

void frm_img_tool::PaintArea_GotFocus()
{
    main_host().set_zoom_label(view::zoom_text(doc.zoom) + QStringLiteral(" %"));
    PaintArea->update();
}

void frm_img_tool::TextInput_Key()
{
    if (TextInput->isHidden())
        return;
    lblTextSize->setFont(TextInput->font());
    lblTextSize->setText(TextInput->toPlainText() + QStringLiteral("M"));
    lblTextSize->adjustSize();
    TextInput->resize(lblTextSize->size());
}

void frm_img_tool::drop_text()
{
    TextInput->clear();
    lblTextSize->setText(QStringLiteral("M"));
    TextInput->hide();
    doc.text_shown = false;
    doc.text.clear();
}

void frm_img_tool::show_pixel_color(double px, double py)
{
    if (const std::optional<QColor> c = view_input::picked_color(doc.picture, {px, py}))
        main_host().show_picked_color(*c);
}

QImage frm_img_tool::grab_view()
{
    return Back->grab().toImage();
}

// ---------------------------------------------------------------- closing

void frm_img_tool::pSaveImage()
{
    save_image_with_dialog(*this);
}

QString frm_img_tool::pGetDefaultExtension(int filter_index, int& type) const
{
    return save_formats::default_extension(filter_index, type);
}

bool frm_img_tool::save_on_close()
{
    const int quality = editor_jpeg_quality();
    QString path = doc.opened_path;
    if (path.isEmpty() || !can_write_picture(path)) {
        // The common Save As dialog: it starts in the user's home, shows
        // the dialog again for a folder that is not there and asks before
        // an existing file is replaced.
        path = show_save_dialog(QStringLiteral("Save As..."),
                                {
                                    {QStringLiteral("All picture files"), QStringLiteral("*.bmp;*.gif;*.jpeg;*.jpg")},
                                    {QStringLiteral("Bitmap files"), QStringLiteral("*.bmp")},
                                    {QStringLiteral("Jpeg files"), QStringLiteral("*.jpg;*.jpeg")},
                                    {QStringLiteral("Gif files"), QStringLiteral("*.gif")},
                                    {QStringLiteral("All files"), QStringLiteral("*.*")},
                                });
        if (path.isEmpty())
            return false;
    }
    QString reason;
    if (!write_picture(path, doc.picture, quality, &reason)) {
        prompter().message(QStringLiteral("The picture could not be saved to ") + path + QStringLiteral(":\r\n") +
                               failed_save_account(path, reason),
                           PromptButtons::ok, PromptIcon::critical, QStringLiteral("Save failed."));
        return false;
    }
    SetDirtyFalse();
    return true;
}

void frm_img_tool::come_to_front()
{
    // The main window first: a program closed from the task bar while
    // minimised asks over a window the user can see.
    if (QWidget* top = m_sub ? window() : nullptr; top && top->isMinimized()) {
        top->setWindowState(top->windowState() & ~Qt::WindowMinimized);
        top->raise();
        top->activateWindow();
    }
    QWidget* outer = m_sub ? static_cast<QWidget*>(m_sub) : this;
    if (outer->isMinimized())
        outer->showNormal();
    if (m_sub) {
        main_host().activate_child_window(m_sub);
    } else {
        activateWindow();
    }
    outer->raise();
}

bool frm_img_tool::ask_before_closing()
{
    if (!doc.dirty)
        return true;
    // Several changed windows ask one after another (File > Exit, Help >
    // Freshen, the main window's close): the user answers for the picture
    // shown on top, not for one hidden behind another window.
    come_to_front();
    // Cancel keeps the window as it is: whatever asked to close it (the close
    // box, File > Exit, Help > Freshen) goes no further.
    // Its title names the picture: closing the program asks once for each
    // changed window, and the question itself does not say which.
    const PromptAnswer a =
        prompter().message(QStringLiteral("The image has been changed.\r\n\r\nDo you wish to save the changes?"),
                           PromptButtons::yes_no_cancel, PromptIcon::warning,
                           picture_name(doc.tag, caption()) + QStringLiteral(" - The image has been changed"));
    if (a == PromptAnswer::cancel)
        return false;
    if (a != PromptAnswer::yes)
        return true;
    if (save_on_close())
        return true;
    return prompter().message(QStringLiteral("Save failed.\r\n\r\nClose anyway?"), PromptButtons::yes_no,
                              PromptIcon::critical, QStringLiteral("Save failed.")) == PromptAnswer::yes;
}

bool frm_img_tool::ask_to_close()
{
    m_close_answered = ask_before_closing();
    return m_close_answered;
}

void frm_img_tool::forget_close_answer()
{
    m_close_answered = false;
}

void frm_img_tool::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    const bool go_on = m_close_answered || ask_before_closing();
    if (go_on)
        main_host().remove_owned_asset_rows(this);
    m_written_placement = {};
    write_placement();
    if (!go_on) {
        event->ignore();
        return;
    }
    m_closed = true;
    event->accept();
}

void frm_img_tool::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_loaded)
        layout_pass();
}

bool frm_img_tool::eventFilter(QObject* watched, QEvent* event)
{
    // A frame moved by the user writes its new place.
    if (watched == m_sub && event->type() == QEvent::Move && m_loaded)
        layout_pass();
    return QWidget::eventFilter(watched, event);
}
