/*
 * Builds the colour controls on the main window's two panels and keeps them showing the state held
 * by color_pane(). Clicks and drags change that state first and then call refresh_color_pane,
 * which copies it into the widgets; where the drawing colours may have changed,
 * update_editor_colors carries them on to the active image window. g_controls holds the widgets of
 * one build, and built() tells whether they belong to the present panel. The swatch grid has its
 * own step, lay_out_swatches, run after a build and after a swatch file is loaded.
 */
#include "editor/ui/color_pane_ui.h"

#include "app/main_window_host.h"
#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/ui/frm_img_color.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "platform/twips.h"

#include <QAbstractButton>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>

#include <array>
#include <functional>
#include <optional>

namespace {

namespace geo = color_pane_geometry;

// The two-pixel sunken edge of a bordered box.
constexpr int k_sunken_edge = 2;

// Two nested one-pixel rings, dark at the top and left and light at the bottom and right. On a 25
// x 25 widget the outer ring lies on rows and columns 0 and 24, the inner one on 1 and 23. The
// light lines start one pixel further in than the dark ones, so the top right and bottom left
// corners stay dark.
void draw_sunken_edge(QPainter& p, const QWidget* w)
{
    const QPalette& pal = w->palette();
    const int r = w->width() - 1;
    const int b = w->height() - 1;
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 0, r, 0);
    p.drawLine(0, 0, 0, b);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(1, b, r, b);
    p.drawLine(r, 1, r, b);
    p.setPen(pal.color(QPalette::Shadow));
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
    p.setPen(pal.color(QPalette::Midlight));
    p.drawLine(2, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 2, r - 1, b - 1);
}

// A box of one colour that can be clicked: the colour boxes, the blend
// boxes and the swatches. No colour: the window colour it was made with.
class ColorBox : public QAbstractButton {
public:
    ColorBox(QWidget* parent, const QString& name, int index, bool sunken) : QAbstractButton(parent), m_sunken(sunken)
    {
        setObjectName(name);
        // Controls without an index get no property at all; color_pane_control tells the two kinds
        // apart by that.
        if (index >= 0)
            setProperty("index", index);
        // A click then leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
    }

    void set_colour(std::optional<QColor> colour)
    {
        if (colour == m_colour)
            return;
        m_colour = colour;
        update();
    }
    // Without a colour the palette's Base is read at each call, so the box follows a change of
    // palette.
    QColor shown_colour() const { return m_colour.value_or(palette().color(QPalette::Base)); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), shown_colour());
        if (m_sunken) {
            draw_sunken_edge(p, this);
        } else {
            p.setPen(Qt::black);
            // A one-pixel pen draws the right and bottom sides at x + width and y + height, hence
            // the minus one to stay inside the widget.
            p.drawRect(0, 0, width() - 1, height() - 1);
        }
    }

private:
    std::optional<QColor> m_colour;
    bool m_sunken;
};

// The restore button: a small black box over a white one.
class RestoreButton : public QAbstractButton {
public:
    explicit RestoreButton(QWidget* parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("RestoreColors"));
        setToolTip(QStringLiteral("Restore colors to black and white"));
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        // At the 10 x 10 pixels the button is given, the white box covers 3 to 9 and the black one
        // 0 to 6 in both directions. The black one is drawn second so that it lies on top.
        p.drawRect(3, 3, width() - 4, height() - 4);
        p.setBrush(Qt::black);
        p.drawRect(0, 0, width() - 4, height() - 4);
    }
};

// A bordered box showing one colour per column: the bars' ramps and the
// gradient box.
class RampBox : public QWidget {
public:
    RampBox(QWidget* parent, const QString& name, int index, std::function<const QList<QRgb>&()> columns)
        : QWidget(parent), m_columns(std::move(columns))
    {
        setObjectName(name);
        if (index >= 0)
            setProperty("index", index);
    }

    // The colour value of the pixel at a point inside the edge; -1 (no
    // colour) off the inner area, as a picture box answers.
    std::int32_t pixel_at(QPoint inner) const
    {
        // The point is counted from inside the edge. The gradient box is 990 twips or 66 pixels
        // wide, which leaves inner columns 0 to 61; a list with fewer columns shortens the range
        // further.
        const QList<QRgb>& columns = m_columns();
        if (inner.x() < 0 || inner.y() < 0 || inner.x() >= width() - 2 * k_sunken_edge ||
            inner.y() >= height() - 2 * k_sunken_edge || inner.x() >= columns.size())
            return -1;
        return color_value::from_rgb(columns[inner.x()]);
    }

    std::function<void(QMouseEvent*)> on_press;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        const QRect inner = rect().adjusted(k_sunken_edge, k_sunken_edge, -k_sunken_edge, -k_sunken_edge);
        p.setClipRect(inner);
        const QList<QRgb>& columns = m_columns();
        // Each colour fills a strip one pixel wide and 20 high. That is taller than the inner
        // areas of the boxes built here, 5 pixels for a bar and 13 for the gradient, and the clip
        // cuts off the rest.
        for (int x = 0; x < columns.size(); ++x)
            p.fillRect(inner.left() + x, inner.top(), 1, 20, QColor(columns[x]));
        // The edge lies outside the clipped area and would not appear with the clip still on.
        p.setClipping(false);
        draw_sunken_edge(p, this);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (on_press)
            on_press(event);
    }

private:
    // Called at every paint and look-up, so the box shows the pane's present list without holding
    // a copy. The function must return a reference to a list that outlives the call: a lambda
    // without the explicit return type would return a temporary copy and leave the reference
    // dangling.
    std::function<const QList<QRgb>&()> m_columns;
};

// A bar's thumb: a small dark wedge under the bar, dragged along it.
class Thumb : public QWidget {
public:
    Thumb(QWidget* parent, int index) : QWidget(parent), m_index(index)
    {
        setObjectName(QStringLiteral("ColorScroll"));
        setProperty("index", index);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(palette().color(QPalette::WindowText));
        // A triangle with its tip at the middle of the top side: for a thumb of 9 x 5 pixels, (4,
        // 0), (9, 5) and (0, 5).
        const QPolygon wedge({QPoint(width() / 2, 0), QPoint(width(), height()), QPoint(0, height())});
        p.drawPolygon(wedge);
    }
    void mousePressEvent(QMouseEvent* event) override { color_pane().thumb_down(event->position().x()); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!color_pane().slider_dragging)
            return;
        // The position is relative to the thumb, which the refresh below moves at once, so the
        // next event is measured from the thumb's new place.
        color_pane().thumb_move(m_index, event->position().x());
        refresh_color_pane();
        update_editor_colors();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        // The moves have already passed the colours on to the image window, so the release just
        // ends the drag and redraws the pane.
        color_pane().thumb_up();
        refresh_color_pane();
    }

private:
    int m_index;
};

QLabel* number_label(QWidget* parent, const QString& name, int index, const QRect& at)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setProperty("index", index);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMargin(0);
    // Three digits fit the narrow designed box.
    QFont small = l->font();
    // Set in pixels rather than points, so the digits keep their height at any screen resolution;
    // the box is 22 pixels wide.
    small.setPixelSize(10);
    l->setFont(small);
    l->setGeometry(at);
    return l;
}

QLabel* caption(QWidget* parent, const QString& name, const QString& text, const QRect& at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

// The controls, made on one main window's panels.
struct PaneControls {
    // Turns null by itself when the panel is destroyed. The plain pointers below do not: their
    // widgets are owned by Qt parents on the panels, so they may be used only while those panels
    // live.
    QPointer<QWidget> colors_bg;
    std::array<ColorBox*, 2> sel_color{};
    RampBox* gradient = nullptr;
    QWidget* swatches_bg = nullptr;
    std::array<ColorBox*, 2> color_blend{};
    std::array<RampBox*, 3> color_bar{};
    std::array<Thumb*, 3> color_scroll{};
    std::array<QLabel*, 3> lbl_color{};
    QWidget* picture3 = nullptr;
    QFrame* swatch_bg = nullptr;
    QWidget* swatch_scroll = nullptr;
    QScrollBar* scroll_swatch = nullptr;
    QList<ColorBox*> swatch;
};

PaneControls g_controls;
// The last swatch file was read whole: the grid may scroll.
bool g_swatches_whole = false;

bool built()
{
    // Compares with the host's present panel as well, so the controls of an earlier main window do
    // not count as built.
    return g_controls.colors_bg && g_controls.colors_bg == main_host().editor_colors_panel();
}

void swatch_Click(int index)
{
    color_pane().swatch_click(index);
    refresh_color_pane();
    update_editor_colors();
}

// The index is fixed in the click handler, so a box has to stay at that position in the list;
// lay_out_swatches therefore adds and removes at the end. A new box is hidden until it has been
// given its place there.
ColorBox* make_swatch(int index)
{
    auto* s = new ColorBox(g_controls.swatch_scroll, QStringLiteral("Swatch"), index, false);
    s->setCursor(Qt::PointingHandCursor);
    s->resize(geo::swatch_size, geo::swatch_size);
    s->hide();
    QObject::connect(s, &QAbstractButton::clicked, s, [index] { swatch_Click(index); });
    return s;
}

void build_left_panel(QWidget* bg)
{
    // Enlarges the panel to at least 64 x 81 pixels, the room the controls need, and leaves a
    // larger one as it is.
    bg->resize(std::max(bg->width(), twips::to_px(960)), std::max(bg->height(), twips::to_px(1215)));
    PaneControls& c = g_controls;
    // In pixels the foreground box starts at (10, 8) and the background box at (26, 24), both 25 x
    // 25, so they overlap by 9 pixels each way.
    const std::array<QRect, 2> boxes = {twips::to_px_rect(150, 120, 375, 375), twips::to_px_rect(390, 360, 375, 375)};
    const std::array<QString, 2> tips = {QStringLiteral("Set foreground color"),
                                         QStringLiteral("Set background color")};
    // The background box first, so that the foreground lies over it.
    for (int i = 1; i >= 0; --i) {
        auto* box = new ColorBox(bg, QStringLiteral("SelColor"), i, true);
        box->setGeometry(boxes[static_cast<std::size_t>(i)]);
        box->setToolTip(tips[static_cast<std::size_t>(i)]);
        QObject::connect(box, &QAbstractButton::clicked, box, [i] { open_color_picker(i); });
        c.sel_color[static_cast<std::size_t>(i)] = box;
    }
    c.sel_color[0]->raise();
    auto* restore = new RestoreButton(bg);
    restore->setGeometry(twips::to_px_rect(180, 540, 150, 150));
    QObject::connect(restore, &QAbstractButton::clicked, restore, [] {
        color_pane().restore();
        refresh_color_pane();
        update_editor_colors();
    });
    c.gradient = new RampBox(bg, QStringLiteral("Gradient"), -1,
                             []() -> const QList<QRgb>& { return color_pane().gradient_columns; });
    c.gradient->setGeometry(twips::to_px_rect(0, 840, 990, 255));
    c.gradient->setToolTip(QStringLiteral("Gradient Scale"));
    c.gradient->on_press = [](QMouseEvent* event) {
        // Takes the edge off, as pixel_at counts from the inner area. A press on the edge itself
        // yields -1, and gradient_press is handed that value too.
        const QPoint inner = event->position().toPoint() - QPoint(k_sunken_edge, k_sunken_edge);
        color_pane().gradient_press(event->button() == Qt::LeftButton, g_controls.gradient->pixel_at(inner));
        refresh_color_pane();
    };
}

void build_right_bar(QWidget* right)
{
    PaneControls& c = g_controls;
    // The swatch grid above the bars.
    c.picture3 = new QWidget(right);
    c.picture3->setObjectName(QStringLiteral("Picture3"));
    c.picture3->setGeometry(twips::to_px_rect(60, 60, 2115, 1755));
    caption(c.picture3, QStringLiteral("lblSwatches"), QStringLiteral("Swatches:"), twips::to_px_rect(0, 0, 1800, 240));
    c.swatch_bg = new QFrame(c.picture3);
    c.swatch_bg->setObjectName(QStringLiteral("SwatchBg"));
    c.swatch_bg->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    c.swatch_bg->setLineWidth(k_sunken_edge);
    c.swatch_bg->setGeometry(twips::to_px_rect(0, 240, 1875, 1455));
    c.swatch_bg->setToolTip(QStringLiteral("Add New Swatch"));
    auto* view = new QWidget(c.swatch_bg);
    view->setObjectName(QStringLiteral("SwatchView"));
    // Needs the frame's final size, so the geometry is set first. This widget is the window onto
    // the grid: Qt clips children to their parent, so moving SwatchScroll within it scrolls the
    // swatches. Of the frame's 125 x 97 pixels it keeps 121 x 93, and 121 is also the grid's
    // width.
    view->setGeometry(c.swatch_bg->rect().adjusted(k_sunken_edge, k_sunken_edge, -k_sunken_edge, -k_sunken_edge));
    c.swatch_scroll = new QWidget(view);
    c.swatch_scroll->setObjectName(QStringLiteral("SwatchScroll"));
    c.swatch_scroll->setGeometry(twips::to_px_rect(0, 0, 1815, 315));
    c.swatch_scroll->setToolTip(QStringLiteral("Add New Swatch"));
    c.swatch_scroll->setFocusPolicy(Qt::StrongFocus);
    c.scroll_swatch = new QScrollBar(Qt::Vertical, c.picture3);
    c.scroll_swatch->setObjectName(QStringLiteral("ScrollSwatch"));
    c.scroll_swatch->setGeometry(twips::to_px_rect(1860, 240, 255, 1455));
    c.scroll_swatch->setEnabled(false);
    QObject::connect(c.scroll_swatch, &QScrollBar::valueChanged, c.scroll_swatch, [](int value) {
        g_controls.swatch_scroll->setFocus();
        // The bar counts in pixels: value 20 lifts the grid by 20 and uncovers what lies below.
        g_controls.swatch_scroll->move(0, -value);
    });
    // One box exists from the start and is kept even for an empty swatch list, because
    // lay_out_swatches uses the first entry without asking.
    c.swatch = {make_swatch(0)};

    // The bars.
    c.swatches_bg = new QWidget(right);
    c.swatches_bg->setObjectName(QStringLiteral("SwatchesBg"));
    c.swatches_bg->setGeometry(twips::to_px_rect(60, 1920, 2175, 1995));
    caption(c.swatches_bg, QStringLiteral("lblColorCaption"), QStringLiteral("Color:"),
            twips::to_px_rect(60, 0, 900, 240));
    const std::array<QRect, 2> blends = {twips::to_px_rect(570, 240, 570, 300), twips::to_px_rect(990, 420, 570, 300)};
    const std::array<QString, 2> tips = {QStringLiteral("Set foreground color"),
                                         QStringLiteral("set background color")};
    // Made in index order, so the background box lies over the foreground one where they overlap,
    // the reverse of the left panel.
    for (int i = 0; i < 2; ++i) {
        auto* box = new ColorBox(c.swatches_bg, QStringLiteral("ColorBlend"), i, true);
        box->setGeometry(blends[static_cast<std::size_t>(i)]);
        box->setToolTip(tips[static_cast<std::size_t>(i)]);
        QObject::connect(box, &QAbstractButton::clicked, box, [i] {
            // This changes the pane alone; the image window's drawing colour is not touched.
            color_pane().blend_click(i);
            refresh_color_pane();
        });
        c.color_blend[static_cast<std::size_t>(i)] = box;
    }
    const std::array<const char*, 3> letters = {"R", "G", "B"};
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        // Each row is 360 twips or 24 pixels below the one before, which puts the bars' tops at
        // 64, 88 and 112 pixels.
        const double step = 360.0 * i;
        c.color_bar[n] = new RampBox(c.swatches_bg, QStringLiteral("ColorBar"), i,
                                     [n]() -> const QList<QRgb>& { return color_pane().bar_columns[n]; });
        c.color_bar[n]->setGeometry(twips::to_px_rect(180, 960 + step, 1515, 135));
        c.color_scroll[n] = new Thumb(c.swatches_bg, i);
        c.color_scroll[n]->setGeometry(twips::to_px_rect(180, 1140 + step, 135, 75));
        c.lbl_color[n] =
            number_label(c.swatches_bg, QStringLiteral("lblColor"), i, twips::to_px_rect(1800, 900 + step, 330, 255));
        auto* letter = caption(c.swatches_bg, QStringLiteral("Label2"), QString::fromLatin1(letters[n]),
                               twips::to_px_rect(0, 900 + step, 165, 255));
        letter->setProperty("index", i);
    }
}

// Declared ahead because build_color_pane calls it; the definition stands in the later unnamed
// namespace, which is the same one within a source file.
void lay_out_swatches();

}  // namespace

void build_color_pane()
{
    if (built())
        return;
    // Forgets the widgets of an earlier build without deleting them, as they belong to their Qt
    // parents. If a panel is missing below, colors_bg stays null, built() stays false and a later
    // call tries again.
    g_controls = {};
    QWidget* left = main_host().editor_colors_panel();
    QWidget* right = main_host().editor_right_bar();
    if (!left || !right)
        return;
    g_controls.colors_bg = left;
    build_left_panel(left);
    build_right_bar(right);
    // Widgets added to a parent that is already visible stay hidden until shown. findChildren goes
    // through all levels, so nested controls are reached as well.
    for (QWidget* w : left->findChildren<QWidget*>())
        w->show();
    for (QWidget* w : right->findChildren<QWidget*>())
        if (w->objectName() != QLatin1String("Swatch"))
            w->show();
    lay_out_swatches();
    refresh_color_pane();
}

void refresh_color_pane()
{
    if (!built())
        return;
    const ColorPane& pane = color_pane();
    PaneControls& c = g_controls;
    for (std::size_t i = 0; i < 2; ++i) {
        c.sel_color[i]->set_colour(color_value::to_color(pane.sel_color[i]));
        const std::optional<std::int32_t> blend = pane.blend[i];
        // An empty blend box is passed on as no colour, and ColorBox then paints the palette's
        // Base.
        c.color_blend[i]->set_colour(blend ? std::optional<QColor>(color_value::to_color(*blend)) : std::nullopt);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        c.lbl_color[i]->setText(pane.lbl_color[i]);
        // The pane decides the horizontal place alone; the vertical one stays as the row was
        // built.
        c.color_scroll[i]->move(round_even(pane.thumb_left[i]), c.color_scroll[i]->y());
        c.color_bar[i]->update();
    }
    c.gradient->update();
}

void set_color_bars()
{
    // May be called before the controls exist: the state changes, the refresh returns at once, and
    // build_color_pane shows the result with its own refresh.
    color_pane().set_color_bars();
    refresh_color_pane();
}

void draw_gradient_bar()
{
    color_pane().draw_gradient_bar();
    refresh_color_pane();
}

void load_swatches(const QString& file_name)
{
    // The result is kept even when nothing is built yet, since the layout at the end of a later
    // build reads it.
    g_swatches_whole = color_pane().load_swatches(file_name);
    if (built())
        lay_out_swatches();
}

namespace {

void lay_out_swatches()
{
    PaneControls& c = g_controls;
    // The grid starts as designed: one row high, not scrolled, no bar.
    c.scroll_swatch->setValue(0);
    c.scroll_swatch->setEnabled(false);
    c.swatch_scroll->setGeometry(twips::to_px_rect(0, 0, 1815, 315));
    const QList<Swatch>& swatches = color_pane().swatches;
    const swatch_grid::Layout grid =
        swatch_grid::lay_out(static_cast<int>(swatches.size()), geo::swatch_size, geo::swatch_size, geo::grid_width);
    // Trims from the end and keeps at least one box: going from 10 swatches to 3 deletes 7, going
    // to none deletes 9.
    while (c.swatch.size() > std::max<qsizetype>(swatches.size(), 1))
        delete c.swatch.takeLast();
    while (c.swatch.size() < swatches.size())
        c.swatch << make_swatch(static_cast<int>(c.swatch.size()));
    // Matters for an empty list, where the loop below does not run and the remaining box would go
    // on showing an old swatch.
    c.swatch[0]->hide();
    for (int i = 0; i < swatches.size(); ++i) {
        ColorBox* s = c.swatch[i];
        s->set_colour(color_value::to_color(swatches[i].value));
        s->setToolTip(swatches[i].name);
        s->move(grid.places[i]);
        s->raise();
        s->show();
    }
    // With no swatches the grid keeps the one-row height set above.
    if (!swatches.isEmpty())
        c.swatch_scroll->resize(c.swatch_scroll->width(), grid.height);
    // The bar was disabled at the top, so a file not read whole leaves its swatches visible but
    // the grid fixed.
    if (!g_swatches_whole)
        return;
    // Uses the height just set by the resize, so this has to come after it.
    const swatch_grid::Scroll scroll =
        swatch_grid::scroll_range(c.swatch_scroll->height(), geo::swatch_box_inner_height, geo::swatch_size);
    if (scroll.enabled) {
        c.scroll_swatch->setRange(0, scroll.maximum);
        c.scroll_swatch->setSingleStep(scroll.small_step);
        c.scroll_swatch->setPageStep(scroll.large_step);
    }
    c.scroll_swatch->setEnabled(scroll.enabled);
}

}  // namespace

void update_editor_colors()
{
    frm_img_tool* w = active_image_window();
    if (!w)
        return;
    // Text and drawing take the same foreground, so the document's colour and its text box are
    // updated together. Without an active image window the pane's state simply waits for the next
    // call.
    w->doc.draw_color = color_value::to_color(foreground());
    set_text_box_colors(w, color_value::to_color(foreground()), color_value::to_color(background()));
}

void set_text_box_colors(frm_img_tool* w, const QColor& text, const std::optional<QColor>& back)
{
    QPalette pal = w->TextInput->palette();
    pal.setColor(QPalette::Text, text);
    // Without a background the Base already in the palette is kept and written into the style
    // sheet again, so a change of text colour alone does not lose it.
    if (back)
        pal.setColor(QPalette::Base, *back);
    const QColor shown_back = pal.color(QPalette::Base);
    w->TextInput->setPalette(pal);
    // The sheet replaces the earlier one entirely, so both colours are written each time.
    w->TextInput->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(text.name(), shown_back.name()));
}

QWidget* color_pane_control(const QString& name, int index)
{
    // Builds on demand, so a look-up works before the pane was first shown; it gives nullptr while
    // the panels are missing.
    build_color_pane();
    if (!built())
        return nullptr;
    for (QWidget* top : {main_host().editor_colors_panel(), main_host().editor_right_bar()}) {
        for (QWidget* w : top->findChildren<QWidget*>(name)) {
            const QVariant i = w->property("index");
            // A negative index matches only a control that has no index property, as with
            // "Gradient" and -1; otherwise the numbers must agree, as with "SelColor" and 1 for
            // the background box.
            if (index < 0 ? !i.isValid() : i.isValid() && i.toInt() == index)
                return w;
        }
    }
    return nullptr;
}
