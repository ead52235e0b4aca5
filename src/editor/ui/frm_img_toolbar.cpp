/*
 * Builds one option bar per tool and runs its drop-downs, style buttons and popups. The toolbar
 * widget stays hidden and keeps the bars, read-outs and buttons in arrays indexed by tool or
 * setting. A click on a drop-down goes through ClickDropDown to the value selector; dragging the
 * selector's block ends in CalcPos, which writes the shared tool_settings table and the matching
 * read-out, and for the text size the active image window too. Value selector, font list and style
 * list exclude one another: opening one raises the other buttons and clears their flags, so those
 * flags must change in the order the methods use.
 */
#include "editor/ui/frm_img_toolbar.h"

#include "app/guarded.h"
#include "app/language.h"
#include "editor/active_image_ops.h"
#include "editor/color_maths.h"
#include "editor/option_bar_rules.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_fonts.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "editor/ui/tool_palette.h"
#include "editor/ui/tool_pictures.h"
#include "platform/gui/look_button.h"
#include "platform/twips.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>
#include <stdexcept>

namespace {

// Pixels of a bar: its height and the controls' height within it.
constexpr int k_bar_height = 27;
// Appended behind a control as a layout item of its own, which is why no_gap can take it out
// again.
constexpr int k_gap = 4;

// The frame of the selector and its block: an outline, a light line along
// the top and left inside it, a dark line two pixels in from the bottom
// and the right.
void draw_selector_frame(QWidget* w, QPainter& p)
{
    // Both the selector and its block paint with this, so a change here shows on the two of them.
    const QPalette& pal = w->palette();
    // Coordinates of the last pixel column and row: a one-pixel drawRect covers one pixel more
    // than the width it is given, so a widget 9 pixels wide passes 8.
    const int r = w->width() - 1;
    const int b = w->height() - 1;
    p.setPen(pal.color(QPalette::WindowText));
    p.drawRect(0, 0, r, b);
    p.setPen(LookButton::highlight_color(pal));
    p.drawLine(1, 1, r - 1, 1);
    p.drawLine(1, 1, 1, b - 1);
    // Drawn after the light lines because they share the pixels at the top right and bottom left;
    // the dark colour wins there.
    p.setPen(LookButton::shadow_color(pal));
    p.drawLine(1, b - 1, r - 1, b - 1);
    p.drawLine(r - 1, 1, r - 1, b - 1);
}

// The handle the user drags. It only paints itself: frm_img_selector watches it through an event
// filter and takes its mouse events before they arrive here.
class SelectorBlock : public QWidget {
public:
    explicit SelectorBlock(QWidget* parent) : QWidget(parent)
    {
        setObjectName("Block");
        setFocusPolicy(Qt::StrongFocus);
        // paintEvent draws nothing but the frame lines, so the surface between them comes from
        // this automatic fill.
        setAutoFillBackground(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        draw_selector_frame(this, p);
    }
};

// Apply and Cancel Text: sunken while a mouse button holds it, raised on
// the release, which acts wherever the pointer is then. A click made
// without the mouse acts as well.
class ActionButton : public LookButton {
public:
    explicit ActionButton(QWidget* parent) : LookButton(parent)
    {
        // The mouse handlers below do not call the base class, so a mouse click emits no clicked
        // signal. This connection serves the keyboard and click(), and the action still runs once
        // per use.
        connect(this, &QAbstractButton::clicked, this, [this] { release(); });
    }

    // Set by the code that creates the button; when empty, a release just raises the button.
    std::function<void()> on_release;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        set_look(Look::sunken);
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        release();
    }

private:
    void release()
    {
        // Raised before the action runs, so the button is not left sunken if the action throws.
        set_look(Look::raised);
        if (on_release)
            on_release();
    }
};

// A bar's controls from left to right in a row that gives each the width
// its text needs (a read-out at least its design width), centred in the
// bar's height, with a gap after each; the bar takes the width of the row,
// again whenever a read-out's text changes.
struct BarRow {
    // The layout belongs to the bar, so a BarRow may live on the stack and go away once the bar is
    // filled. SetFixedSize makes the bar follow the layout's size hint, so the bar cannot be
    // resized by hand.
    explicit BarRow(QWidget* bar) : layout(new QHBoxLayout(bar))
    {
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }
    // A control of a fixed size.
    template <typename W>
    W* add(W* w, int width, int height)
    {
        w->setFixedSize(width, height);
        return add_as_is(w);
    }
    // A text as wide as it needs, at least min_width.
    QLabel* add_text(QLabel* l, int min_width, int height)
    {
        l->setMinimumWidth(min_width);
        l->setFixedHeight(height);
        return add_as_is(l);
    }
    template <typename W>
    W* add_as_is(W* w)
    {
        // Two items go into the layout for a control, the widget and then its gap. no_gap relies
        // on the gap being last, so it must come straight after the add.
        layout->addWidget(w, 0, Qt::AlignVCenter);
        layout->addSpacing(k_gap);
        return w;
    }
    // Comes on top of the gap already there: space(6) after a drop-down leaves 6 + 4 = 10 pixels
    // before the next control.
    void space(int pixels) { layout->addSpacing(pixels); }
    // The gap after the last control taken away: the next one touches it.
    void no_gap() { delete layout->takeAt(layout->count() - 1); }

    QHBoxLayout* layout;
};

// The text size handed to the active image window: the picture's font
// takes the size itself, the text box and its measuring label the size at
// the window's zoom, and the text box takes the label's size.
void set_text_size(double value)
{
    // Without an active image window there is nothing to update; the setting itself has already
    // been stored by CalcPos.
    frm_img_tool* w = active_image_window();
    if (!w)
        return;
    w->doc.font.setPointSizeF(value);
    // The zoom is a percentage: size 12 at a zoom of 200 is shown as 12 * 200 / 100 = 24, while
    // the document's font stays at 12.
    const double shown = value * w->GetZoomFactor() / 100;
    QFont text_font = w->TextInput->font();
    text_font.setPointSizeF(shown);
    w->TextInput->setFont(text_font);
    // The label must have the new font before its size hint is read below, or the text box would
    // get the size that fitted the old font.
    QFont label_font = w->lblTextSize->font();
    label_font.setPointSizeF(shown);
    w->lblTextSize->setFont(label_font);
    w->lblTextSize->adjustSize();
    w->TextInput->resize(w->lblTextSize->sizeHint());
}

}  // namespace

// Track and block are siblings, so their x positions share one coordinate system and can be
// compared directly. The block is created second and therefore lies above the track.
frm_img_selector::frm_img_selector(QWidget* parent) : QFrame(parent)
{
    setObjectName("frm_img_selector");
    setAutoFillBackground(true);
    // Designed in twips: the window 1995 x 435, the track at 60,150
    // 1875 x 135, the block at 360,60 135 x 315.
    resize(twips::to_px(1995), twips::to_px(435));
    m_bar = new QWidget(this);
    m_bar->setObjectName("ScrollBar");
    m_bar->setGeometry(twips::to_px(60), twips::to_px(150), twips::to_px(1875), twips::to_px(135));
    m_bar->setAutoFillBackground(true);
    // The track has no painting of its own: its shadow colour is the palette's window colour,
    // shown by the automatic fill.
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::Window, LookButton::shadow_color(pal));
    m_bar->setPalette(pal);
    m_block = new SelectorBlock(this);
    m_block->setGeometry(twips::to_px(360), twips::to_px(60), twips::to_px(135), twips::to_px(315));
    m_block->installEventFilter(this);
    hide();
}

// Turns the block's mouse events into the three ScrollBlock calls. Returning true consumes the
// event, so the block does not handle it again; other events pass through.
bool frm_img_selector::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_block) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            ScrollBlock_MouseDown(static_cast<QMouseEvent*>(event)->position().x());
            return true;
        case QEvent::MouseMove:
            // CalcPos throws on an unusable tag, and Qt does not support exceptions leaving an
            // event handler, so the move runs inside guarded.
            guarded("value selector", [&] { ScrollBlock_MouseMove(static_cast<QMouseEvent*>(event)->position().x()); });
            return true;
        case QEvent::MouseButtonRelease:
            ScrollBlock_MouseUp();
            return true;
        default:
            break;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void frm_img_selector::ScrollBlock_MouseDown(double x)
{
    // The place of the press inside the block, kept so that the block stays under the pointer at
    // the point where it was grabbed.
    m_block_down_x = round_even(x);
    m_block_dragging = true;
}

void frm_img_selector::ScrollBlock_MouseMove(double x)
{
    if (!m_block_dragging)
        return;
    // x counts from the block's own left edge, which shifts with the drag. The block's current
    // left therefore goes in together with the press offset, and the track's place and both widths
    // give the limits.
    const int c =
        value_selector::dragged_left(m_block->x(), x, m_block_down_x, m_bar->x(), m_bar->width(), m_block->width());
    // The block has to move first, because CalcPos works out the value from where the block
    // stands.
    m_block->move(c, m_block->y());
    CalcPos();
}

void frm_img_selector::ScrollBlock_MouseUp()
{
    m_block_dragging = false;
}

// Turns the block's position into a value for the setting whose index is in tag, then updates the
// read-out, the settings table and, for the text size, the image window. The tag must therefore be
// set before the block is dragged.
void frm_img_selector::CalcPos()
{
    bool ok = false;
    const int i = tag.toInt(&ok);
    // toInt gives 0 for text that is no number, so without this check a bad tag would silently
    // change setting 0.
    if (!ok)
        throw std::invalid_argument("the value selector's tag is no number");
    if (i < 0 || i >= setting_id::count)
        throw std::out_of_range("the value selector's tag is no setting");
    // A reference into the shared table: the assignment further down changes the setting itself,
    // not a copy.
    tool_setting& setting = tool_settings[static_cast<std::size_t>(i)];
    const double value = value_selector::value_at(m_block->x(), m_bar->x(), m_bar->width(), m_block->width(), setting);
    // The read-out is optional. With no toolbar or no label for this entry the value is still
    // stored.
    if (frm_img_toolbar* bars = img_toolbar(); bars && bars->lblSelector(i)) {
        QLabel* label = bars->lblSelector(i);
        label->setText(value_caption(value, value_unit(i)));
    }
    setting.value = value;
    if (i == setting_id::text_size)
        set_text_size(value);
}

void frm_img_selector::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter p(this);
    draw_selector_frame(this, p);
}

// Fills the cursor table, builds the bars, then creates the timers and the popups. The popups hang
// on the parent when there is one, so they are not clipped to this hidden widget.
frm_img_toolbar::frm_img_toolbar(QWidget* parent) : QWidget(parent)
{
    setObjectName("frm_img_toolbar");
    setWindowTitle(get_text("23600"));
    // Never shown: its bars live in the main window's top bar.
    hide();
    for (int i = 0; i < tool_id::count; ++i)
        m_MyCursor[static_cast<std::size_t>(i)] = tool_cursor(i);
    build_bars();

    m_CmdTimer = new QTimer(this);
    m_CmdTimer->setObjectName("CmdTimer");
    m_CircleTimer = new QTimer(this);
    m_CircleTimer->setObjectName("CircleTimer");
    m_BrushTimer = new QTimer(this);
    m_BrushTimer->setObjectName("BrushTimer");
    // The three timers get a 100 ms interval but are not started here; while one runs, its hover
    // function is called about ten times a second.
    for (QTimer* t : {m_CmdTimer, m_CircleTimer, m_BrushTimer})
        t->setInterval(100);
    connect(m_CmdTimer, &QTimer::timeout, this, [] { hover_rect_style_buttons(); });
    connect(m_CircleTimer, &QTimer::timeout, this, [] { hover_ellipse_style_buttons(); });
    connect(m_BrushTimer, &QTimer::timeout, this, [] { hover_pen_type_buttons(); });

    m_ClipBoardTemp = new QLabel(this);
    m_ClipBoardTemp->setObjectName("ClipBoardTemp");
    m_ClipBoardTemp->hide();

    // The popups float on the main window, over its panes and child windows.
    QWidget* popup_parent = parent ? parent : this;
    // Qt deletes the three popups along with popup_parent, which owns them.
    m_selector = new frm_img_selector(popup_parent);
    m_fonts = new frm_img_fonts(this, popup_parent);
    m_font_styles = new frm_img_font_style(this, popup_parent);
}

// Creates an empty, hidden bar and files it under its tool. The index is not checked, so tool must
// lie within 0 to tool_id::count - 1. The bars share one object name and differ by their index
// property.
QWidget* frm_img_toolbar::new_bar(int tool)
{
    auto* bar = new QWidget(this);
    bar->setObjectName("DrawToolbar");
    bar->setProperty("index", tool);
    bar->hide();
    m_DrawToolbar[static_cast<std::size_t>(tool)] = bar;
    return bar;
}

// Fills the bars in tool order. The small functions at the top create a control and append it to
// the row, so the order of the calls is the order on screen.
void frm_img_toolbar::build_bars()
{
    auto label = [](QWidget* bar, const QString& text, BarRow& row) {
        auto* l = new QLabel(text, bar);
        l->setObjectName("Label");
        return row.add_text(l, 0, k_bar_height);
    };
    // Read-outs take the width their text needs, at least their design width.
    auto read_out = [](QWidget* bar, const char* name, const QString& text, BarRow& row, int width) {
        auto* l = new QLabel(text, bar);
        l->setObjectName(QString::fromLatin1(name));
        return row.add_text(l, width, k_bar_height);
    };
    auto look_button = [](QWidget* bar, const char* name, int index, const QPixmap& picture, const QString& tip,
                          BarRow& row, int width, int height) {
        auto* b = new LookButton(bar);
        b->setObjectName(QString::fromLatin1(name));
        // A negative index marks a button that stands alone, such as CmdFont, and leaves the
        // property unset.
        if (index >= 0)
            b->setProperty("index", index);
        b->set_picture(picture);
        b->setToolTip(tip);
        return row.add(b, width, height);
    };
    // A read-out with its drop-down button, both filed under the setting's index so that CalcPos
    // and DrawButton can find them. The text starts empty and the minimum width of 58 holds the
    // place until a value arrives.
    auto setting = [&, this](QWidget* bar, int entry, BarRow& row) {
        auto* l = read_out(bar, "lblSelector", QString(), row, 58);
        l->setProperty("index", entry);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lblSelector[static_cast<std::size_t>(entry)] = l;
        // Takes out the gap behind the read-out, so the arrow button sits directly against it.
        row.no_gap();
        LookButton* d = look_button(bar, "CmdDropDown", entry, drop_down_arrow(), QString(), row, 14, 21);
        d->set_look(LookButton::Look::raised);
        m_CmdDropDown[static_cast<std::size_t>(entry)] = d;
        connect(d, &QAbstractButton::clicked, this, [this, entry] { ClickDropDown(entry); });
        row.space(6);
    };

    for (int tool = 0; tool < tool_id::count; ++tool) {
        QWidget* bar = new_bar(tool);
        BarRow row(bar);
        if (tool != tool_id::brush) {
            // The tool's picture with an etched line down its right side.
            auto* icon = new QLabel(bar);
            icon->setObjectName("ToolIcon");
            icon->setProperty("index", tool);
            icon->setPixmap(tool_picture(tool));
            icon->setAlignment(Qt::AlignCenter);
            row.add(icon, 28, k_bar_height);
            auto* line = new EtchedLine(Qt::Vertical, icon);
            // row.add has already fixed the icon's size, so its width can be read here: 28 - 2
            // puts the line at x = 26, over the last two pixels.
            line->setGeometry(icon->width() - 2, 0, 2, icon->height());
            m_ToolIcon[static_cast<std::size_t>(tool)] = icon;
            row.space(2);
        }
        switch (tool) {
        case tool_id::pen:
            label(bar, get_text("23601"), row);
            setting(bar, setting_id::pen_width, row);
            label(bar, get_text("23605"), row);
            for (int i = 0; i < pen_type_id::count; ++i) {
                m_Cmd3 << look_button(bar, "Cmd3", i, pen_type_picture(i),
                                      i == 0 ? QStringLiteral("Freehand") : QStringLiteral("Straight Line"), row, 24,
                                      24);
                // i is captured by value since the loop is long over when the button is clicked.
                // The list position, the index property and the pen type are the same number.
                connect(m_Cmd3.last(), &QAbstractButton::clicked, this,
                        [i] { select_pen_type(static_cast<std::int16_t>(i)); });
            }
            break;
        case tool_id::magnifier:
            label(bar, get_text("23610"), row);
            m_lblZoom = read_out(bar, "lblZoom", QStringLiteral("100 %"), row, 60);
            break;
        case tool_id::gradient:
            label(bar, get_text("23611"), row);
            m_lblAngle = read_out(bar, "lblAngle", QStringLiteral("N/A"), row, 60);
            break;
        case tool_id::airbrush:
            label(bar, get_text("23602"), row);
            setting(bar, setting_id::airbrush_size, row);
            label(bar, get_text("23606"), row);
            setting(bar, setting_id::airbrush_pressure, row);
            break;
        case tool_id::eyedropper: {
            label(bar, get_text("23604"), row);
            m_ColorPick = new QLabel(bar);
            m_ColorPick->setObjectName("ColorPick");
            row.add(m_ColorPick, 21, 19);
            // The swatch shows its colour through the window entry of its palette, which a label
            // paints only with automatic fill on.
            m_ColorPick->setAutoFillBackground(true);
            m_ColorPick->setFrameShape(QFrame::Box);
            QPalette pal = m_ColorPick->palette();
            pal.setColor(QPalette::Window, Qt::black);
            m_ColorPick->setPalette(pal);
            label(bar, get_text("23612"), row);
            m_lblRed = read_out(bar, "lblRed", QStringLiteral("0"), row, 30);
            m_lblGreen = read_out(bar, "lblGreen", QStringLiteral("0"), row, 30);
            m_lblBlue = read_out(bar, "lblBlue", QStringLiteral("0"), row, 30);
            break;
        }
        case tool_id::rectangle:
        // Rectangle and ellipse share one layout but have a border setting and a button list each.
        case tool_id::ellipse: {
            label(bar, get_text("23603"), row);
            setting(bar, tool == tool_id::rectangle ? setting_id::rectangle_border : setting_id::ellipse_border, row);
            label(bar, get_text("23607"), row);
            const char* tips[] = {"Border Only", "Border and Fill", "Fill Only"};
            QList<LookButton*>& styles = tool == tool_id::rectangle ? m_Cmd : m_Cmd2;
            for (int i = 0; i < shape_style_id::count; ++i) {
                styles << look_button(bar, tool == tool_id::rectangle ? "Cmd" : "Cmd2", i, shape_style_picture(i),
                                      QString::fromLatin1(tips[i]), row, 24, 24);
                // Both tools' buttons call the same function with the style alone; which of the
                // two bars was clicked is not passed on.
                connect(styles.last(), &QAbstractButton::clicked, this,
                        [i] { select_shape_style(static_cast<std::int16_t>(i)); });
            }
            break;
        }
        case tool_id::brush:
            read_out(bar, "lblNotImplemented", QStringLiteral("Tool Not Implemented"), row, 160);
            break;
        case tool_id::text: {
            label(bar, get_text("23602"), row);
            setting(bar, setting_id::text_size, row);
            label(bar, get_text("23609"), row);
            m_LblFont = read_out(bar, "LblFont", QStringLiteral("Fontname"), row, 90);
            row.no_gap();
            m_CmdFont = look_button(bar, "CmdFont", -1, drop_down_arrow(), QString(), row, 14, 21);
            connect(m_CmdFont, &QAbstractButton::clicked, this, [this] { ShowHideFonts(); });
            row.space(6);
            label(bar, get_text("23609"), row);
            m_lblFontStyle = read_out(bar, "lblFontStyle", QStringLiteral("FontStyle"), row, 70);
            row.no_gap();
            m_CmdFontStyle = look_button(bar, "CmdFontStyle", -1, drop_down_arrow(), QString(), row, 14, 21);
            connect(m_CmdFontStyle, &QAbstractButton::clicked, this, [this] { ShowHideFontStyle(); });
            row.space(6);
            label(bar, get_text("23608"), row);
            // Button 0 applies the text, button 1 drops it; the order decides picture, tip and
            // action alike.
            for (int i = 0; i < 2; ++i) {
                auto* b = new ActionButton(bar);
                b->setObjectName("CmdButton");
                b->setProperty("index", i);
                b->set_picture(i == 0 ? apply_text_picture() : cancel_text_picture());
                b->setToolTip(i == 0 ? QStringLiteral("Apply Text") : QStringLiteral("Cancel Text"));
                row.add(b, 24, 24);
                m_CmdButton << b;
                // The drop handler is tested at the moment of the release, not while building,
                // because it may be unset. ApplyText makes the same test for its own handler.
                b->on_release = [this, i] {
                    if (i == 0)
                        ApplyText();
                    else if (active_image_ops().drop_text)
                        guarded("cancel text", [] { active_image_ops().drop_text(); });
                };
            }
            break;
        }
        case tool_id::eraser:
            label(bar, get_text("23602"), row);
            setting(bar, setting_id::eraser_size, row);
            break;
        default:
            break;
        }
        // Lays the row out at once, so that the bar has its proper size while still hidden instead
        // of waiting for a later layout request.
        row.layout->activate();
        bar->installEventFilter(this);
    }
}

// Call this after changing a read-out's text when the bar's new width is needed immediately. A
// null read-out, or one whose parent has no layout, is ignored.
void frm_img_toolbar::fit_bar_of(QWidget* read_out)
{
    if (QWidget* bar = read_out ? read_out->parentWidget() : nullptr; bar && bar->layout())
        bar->layout()->activate();
}

// When the current tool's bar changes width, the coordinates box is placed anew. The event is
// passed on, so the bar still handles its own resize.
bool frm_img_toolbar::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == DrawToolbar(current_tool))
        place_coords_box();
    return QWidget::eventFilter(watched, event);
}

QWidget* frm_img_toolbar::DrawToolbar(int tool) const
{
    return tool >= 0 && tool < tool_id::count ? m_DrawToolbar[static_cast<std::size_t>(tool)] : nullptr;
}

QLabel* frm_img_toolbar::ToolIcon(int tool) const
{
    return tool >= 0 && tool < tool_id::count ? m_ToolIcon[static_cast<std::size_t>(tool)] : nullptr;
}

// Returns a reference and so has no null to offer: an index out of range is clamped, -1 giving the
// first cursor.
const QCursor& frm_img_toolbar::MyCursor(int tool) const
{
    return m_MyCursor[static_cast<std::size_t>(std::clamp(tool, 0, tool_id::count - 1))];
}

LookButton* frm_img_toolbar::CmdDropDown(int entry) const
{
    return entry >= 0 && entry < setting_id::count ? m_CmdDropDown[static_cast<std::size_t>(entry)] : nullptr;
}

// Null for an index outside the table, which CalcPos tests before it writes the text.
QLabel* frm_img_toolbar::lblSelector(int entry) const
{
    return entry >= 0 && entry < setting_id::count ? m_lblSelector[static_cast<std::size_t>(entry)] : nullptr;
}

bool frm_img_toolbar::drop_down_pressed(int entry) const
{
    return entry >= 0 && entry < setting_id::count && m_drop_down_pressed[static_cast<std::size_t>(entry)];
}

// Works as a toggle. With entry 2 down, a click on 5 raises 2, sinks 5 and opens the selector for
// 5; a second click on 5 goes to UnClickButton, which raises the buttons and hides the selector.
void frm_img_toolbar::ClickDropDown(int entry)
{
    if (entry < 0 || entry >= setting_id::count)
        return;
    if (m_drop_down_pressed[static_cast<std::size_t>(entry)]) {
        UnClickButton();
        return;
    }
    for (int i = 0; i < setting_id::used; ++i) {
        if (i == entry)
            continue;
        m_drop_down_pressed[static_cast<std::size_t>(i)] = false;
        DrawButton(i, false);
    }
    m_drop_down_pressed[static_cast<std::size_t>(entry)] = true;
    DrawButton(entry, true);
    show_value_selector(entry);
}

// Closes more than its name says: raising a button through DrawButton also closes an open font or
// style list.
void frm_img_toolbar::UnClickButton()
{
    for (int i = 0; i < setting_id::used; ++i) {
        m_drop_down_pressed[static_cast<std::size_t>(i)] = false;
        DrawButton(i, false);
    }
    if (m_selector)
        m_selector->hide();
}

// Sets a drop-down's look. Raising one, even one that is already up, closes the font and style
// lists; sinking one leaves them alone. An entry without a button skips just the look.
void frm_img_toolbar::DrawButton(int entry, bool down)
{
    if (LookButton* b = CmdDropDown(entry))
        b->set_look(down ? LookButton::Look::sunken : LookButton::Look::raised);
    if (down)
        return;
    // This cannot loop back: with its flag set, ShowHideFonts takes the closing branch, which
    // clears the flag and returns without calling DrawButton.
    if (m_fonts_shown)
        ShowHideFonts();
    if (m_font_style_shown)
        ShowHideFontStyle();
}

frm_img_fonts* frm_img_toolbar::fonts() const
{
    return m_fonts;
}

frm_img_font_style* frm_img_toolbar::font_styles() const
{
    return m_font_styles;
}

// Toggles the font list. Opening it also raises the value drop-downs, hides the selector and
// closes the style list.
void frm_img_toolbar::ShowHideFonts()
{
    if (m_fonts_shown) {
        m_fonts_shown = false;
        m_CmdFont->set_look(LookButton::Look::raised);
        if (m_fonts)
            m_fonts->hide();
        return;
    }
    m_CmdFont->set_look(LookButton::Look::sunken);
    show_font_list();
    for (int i = 0; i < setting_id::used; ++i) {
        m_drop_down_pressed[static_cast<std::size_t>(i)] = false;
        DrawButton(i, false);
    }
    if (m_selector)
        m_selector->hide();
    // The style list's closing branch: its flag cleared, its button raised,
    // its window hidden, whether it was open or not.
    m_font_style_shown = true;
    ShowHideFontStyle();
    if (m_font_styles)
        m_font_styles->hide();
    // Set last on purpose. Were it set before the loop above, the first DrawButton(i, false) would
    // see it and close the list that was just opened.
    m_fonts_shown = true;
}

// The mirror image of ShowHideFonts, for the style list. ShowHideFonts also calls it with the flag
// forced to true, so the closing branch must work when the list is not open.
void frm_img_toolbar::ShowHideFontStyle()
{
    if (m_font_style_shown) {
        m_font_style_shown = false;
        m_CmdFontStyle->set_look(LookButton::Look::raised);
        if (m_font_styles)
            m_font_styles->hide();
        return;
    }
    m_CmdFontStyle->set_look(LookButton::Look::sunken);
    show_font_style_list();
    // Raising the drop-downs also closes an open font list.
    for (int i = 0; i < setting_id::used; ++i) {
        m_drop_down_pressed[static_cast<std::size_t>(i)] = false;
        DrawButton(i, false);
    }
    if (m_selector)
        m_selector->hide();
    // Covers the font list directly as well, so that its flag and window end up closed whatever
    // the loop did.
    m_fonts_shown = false;
    if (m_fonts)
        m_fonts->hide();
    // As with the font list, the flag waits until the drop-downs are raised, since DrawButton
    // would otherwise close this list again.
    m_font_style_shown = true;
}

// Does nothing when no apply handler is set; otherwise the handler runs inside guarded, as the
// cancel action does.
void frm_img_toolbar::ApplyText()
{
    if (active_image_ops().apply_text)
        guarded("apply text", [] { active_image_ops().apply_text(); });
}
