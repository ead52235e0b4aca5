/*
 * Lets the user pick one of the pane's two working colours from a hue bar and a shade square.
 * Releasing the mouse on the bar refills the square with that row's hue, and each pick in the
 * square goes through pick_at, which updates the sample, the numbers and the active image window.
 * The pane's own colour changes only when Command1_Click gets button 1. The main window is
 * disabled while the picker is open, so the paths that hide the picker enable it again. One picker
 * is kept in g_picker and hidden between uses.
 */
#include "editor/ui/frm_img_color.h"

#include "app/language.h"
#include "app/main_window_host.h"
#include "editor/color_maths.h"
#include "editor/color_pane.h"
#include "editor/ui/color_pane_ui.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "platform/gui/scripted_dialogs.h"
#include "platform/twips.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QWindow>

#include <algorithm>
#include <functional>

namespace {

// Turns null by itself when the picker is deleted along with the main window, so the next
// open_color_picker makes a new one.
QPointer<frm_img_color> g_picker;

// The two-pixel edge a PictureBox draws round its picture.
constexpr int k_picture_box_edge = 2;

// A bordered box that paints itself through a function and hands its
// pointer events (inside its edge) on.
class PictureBox : public QWidget {
public:
    PictureBox(QWidget* parent, const QString& name) : QWidget(parent) { setObjectName(name); }

    // Called with the origin moved inside the edge and drawing clipped to the inner area; when
    // empty, only the frame is drawn.
    std::function<void(QPainter&)> paint;
    // Gets positions measured from inside the edge, so a press at (2, 2) arrives as (0, 0). A drag
    // that leaves the box gives negative or too large values, which the receiver has to clamp.
    std::function<void(QEvent::Type, QPointF)> mouse;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Window));
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(0, 0, width() - 1, height() - 1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(1, 1, width() - 3, height() - 3);
        p.translate(k_picture_box_edge, k_picture_box_edge);
        p.setClipRect(0, 0, width() - 2 * k_picture_box_edge, height() - 2 * k_picture_box_edge);
        if (paint)
            paint(p);
    }
    void mousePressEvent(QMouseEvent* e) override { hand_on(e); }
    void mouseMoveEvent(QMouseEvent* e) override { hand_on(e); }
    void mouseReleaseEvent(QMouseEvent* e) override { hand_on(e); }

private:
    void hand_on(QMouseEvent* e)
    {
        if (mouse)
            mouse(e->type(), e->position() - QPointF(k_picture_box_edge, k_picture_box_edge));
    }
};

// A plain box of one colour.
class Sample : public QWidget {
public:
    Sample(QWidget* parent, const QString& name) : QWidget(parent)
    {
        setObjectName(name);
        // Without this the Window colour given in set_colour would not be painted for a child
        // widget.
        setAutoFillBackground(true);
    }
    void set_colour(const QColor& c)
    {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, c);
        setPalette(pal);
    }
};

// Keeps a coordinate on a picture of that size: with size 100, 120 becomes 99 and -3 becomes 0.
// The size must be at least 1, since std::clamp needs a low bound no higher than the high one.
double clamp_to(double v, int size)
{
    return std::clamp(v, 0.0, static_cast<double>(size - 1));
}

}  // namespace

// Builds the controls and connects their handlers; the translated texts, the hue bar and the first
// shade square come from load().
frm_img_color::frm_img_color() : QWidget(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frm_img_color"));
    setFixedSize(twips::to_px(5550), twips::to_px(4275));
    m_lblTitle = new QLabel(QStringLiteral("Select color:"), this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->move(twips::to_px(60), twips::to_px(60));

    auto* square = new PictureBox(this, QStringLiteral("ColorSel"));
    square->setGeometry(twips::to_px_rect(60, 300, 3885, 3885));
    square->paint = [this](QPainter& p) {
        p.drawImage(0, 0, m_square);
        p.setBrush(Qt::NoBrush);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::black);
        // Rings are kept by their top left corners. After a pick at x the corners are x - 6 and x
        // - 5, so the circles 12 and 10 wide share one centre, black outside white.
        p.drawEllipse(QRectF(m_ring[0], QSizeF(12, 12)));
        p.setPen(Qt::white);
        p.drawEllipse(QRectF(m_ring[1], QSizeF(10, 10)));
    };
    square->mouse = [this](QEvent::Type type, QPointF at) {
        if (type == QEvent::MouseButtonPress)
            ColorSel_MouseDown(at.x(), at.y());
        else if (type == QEvent::MouseMove)
            ColorSel_MouseMove(at.x(), at.y());
        else if (type == QEvent::MouseButtonRelease)
            ColorSel_MouseUp(at.x(), at.y());
    };
    m_ColorSel = square;

    auto* bar = new PictureBox(this, QStringLiteral("ColorMap"));
    bar->setGeometry(twips::to_px_rect(4080, 300, 255, 3885));
    bar->paint = [this](QPainter& p) {
        p.drawImage(0, 0, m_hue_bar);
        p.setPen(Qt::black);
        p.drawLine(0, m_hue_row, 17, m_hue_row);
    };
    bar->mouse = [this](QEvent::Type type, QPointF at) {
        // The press passes no position: it only starts the drag, and the row is taken from the
        // move or the release.
        if (type == QEvent::MouseButtonPress)
            ColorMap_MouseDown();
        else if (type == QEvent::MouseMove)
            ColorMap_MouseMove(at.y());
        else if (type == QEvent::MouseButtonRelease)
            ColorMap_MouseUp(at.y());
    };
    m_ColorMap = bar;

    auto* samples = new QWidget(this);
    samples->setObjectName(QStringLiteral("Picture1"));
    samples->setGeometry(twips::to_px_rect(4440, 300, 1035, 915));
    m_NewColor = new Sample(samples, QStringLiteral("NewColor"));
    m_NewColor->setGeometry(twips::to_px_rect(0, 0, 975, 435));
    m_OldColor = new Sample(samples, QStringLiteral("OldColor"));
    m_OldColor->setGeometry(twips::to_px_rect(0, 420, 975, 435));
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        m_Label1[n] = new QLabel(this);
        m_Label1[n]->setObjectName(QStringLiteral("Label1"));
        m_Label1[n]->setProperty("index", i);
        m_Label1[n]->setGeometry(twips::to_px_rect(4440, 1380 + 300.0 * i - 60, 600, 255));
        m_lblRGB[n] = new QLabel(QStringLiteral("0"), this);
        m_lblRGB[n]->setObjectName(QStringLiteral("lblRGB"));
        m_lblRGB[n]->setProperty("index", i);
        m_lblRGB[n]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_lblRGB[n]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_lblRGB[n]->setGeometry(twips::to_px_rect(5040, 1320 + 300.0 * i, 435, 255));
    }
    const std::array<double, 2> tops = {3900, 3540};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command1"));
        b->setProperty("index", i);
        b->setGeometry(twips::to_px_rect(4440, tops[static_cast<std::size_t>(i)], 1035, 315));
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        m_Command1[static_cast<std::size_t>(i)] = b;
    }
    m_Command1[1]->setDefault(true);
    // Parked left of the picture: the black ring spans -20 to -8, so the clip hides both rings
    // until the first pick.
    m_ring = {QPointF(-20, 112), QPointF(-20, 113)};
}

// Runs on the first open() only, so later openings keep the square, the rings and the last picked
// colour. It needs m_picker_box set beforehand, as the starting colour is read from that box.
void frm_img_color::load()
{
    m_loaded = true;
    setWindowTitle(get_text(QStringLiteral("22200")));
    m_lblTitle->setText(get_text(QStringLiteral("22201")));
    for (int i = 0; i < 3; ++i)
        m_Label1[static_cast<std::size_t>(i)]->setText(get_text(QString::number(22202 + i)));
    m_Command1[0]->setText(get_text(QStringLiteral("22205")));
    m_Command1[1]->setText(get_text(QStringLiteral("22206")));
    m_hue_bar = color_picker::hue_bar(k_bar_width, k_bar_height);
    m_ring = {QPointF(-20, 112), QPointF(-20, 113)};
    m_hue_row = 0;
    const std::int32_t colour = color_pane().sel_color[static_cast<std::size_t>(m_picker_box)];
    m_new_color = color_value::to_color(colour);
    static_cast<Sample*>(m_NewColor)->set_colour(m_new_color);
    const color_value::Components c = color_value::split(colour);
    m_lblRGB[0]->setText(QString::number(c.red));
    m_lblRGB[1]->setText(QString::number(c.green));
    m_lblRGB[2]->setText(QString::number(c.blue));
    // Row 0 matches the m_hue_row set above, and the bar picture must exist before its pixel is
    // read.
    fill_color_square(m_hue_bar.pixel(1, 0));
}

// Shows the picker for box 0, the foreground, or box 1, the background. It does not wait for a
// choice: the result arrives later through Command1_Click.
void frm_img_color::open(int index)
{
    m_picker_box = index;
    if (QWidget* main = main_host().dialog_owner())
        main->setEnabled(false);
    if (!m_loaded)
        load();
    show();
    raise();
    activateWindow();
    m_old_color = color_value::to_color(color_pane().sel_color[index == 0 ? 0 : 1]);
    static_cast<Sample*>(m_OldColor)->set_colour(m_old_color);
    // Set after load(), whose own title text would otherwise replace it on the first opening.
    m_lblTitle->setText(index != 0 ? QStringLiteral("Select background color:")
                                   : QStringLiteral("Select foreground color:"));
    m_lblTitle->adjustSize();
    // The result is not needed, as the picker has no loop of its own to skip.
    scripted_dialogs::answer(QStringLiteral("color_picker"), *this);
}

QString frm_img_color::title() const
{
    return m_lblTitle->text();
}

// Index 0 is red, 1 green and 2 blue; others give an empty text.
QString frm_img_color::rgb_text(int i) const
{
    return i >= 0 && i < 3 ? m_lblRGB[static_cast<std::size_t>(i)]->text() : QString();
}

// Changes the picture only. The picked colour stays as it was until pick_at reads the new square.
void frm_img_color::fill_color_square(QRgb hue)
{
    m_square = color_picker::shade_square(hue, k_square, k_square);
    m_ColorSel->update();
}

// Takes the ring centre in square pixels and reads the colour beneath it; the square must have
// been filled already.
void frm_img_color::pick_at(double x, double y)
{
    m_ring[0] = QPointF(x - 6, y - 6);
    m_ring[1] = QPointF(x - 5, y - 5);
    // Bounded only after the rings are placed, so parked rings stay hidden: a centre of -14 puts
    // the black ring back at -20, while the colour is read from column 0.
    x = std::max(x, 0.0);
    y = std::max(y, 0.0);
    const QPoint at(std::min(round_even(x), m_square.width() - 1), std::min(round_even(y), m_square.height() - 1));
    m_new_color = QColor(m_square.pixel(at));
    m_lblRGB[0]->setText(QString::number(m_new_color.red()));
    m_lblRGB[1]->setText(QString::number(m_new_color.green()));
    m_lblRGB[2]->setText(QString::number(m_new_color.blue()));
    static_cast<Sample*>(m_NewColor)->set_colour(m_new_color);
    m_ColorSel->update();
    // Every pick reaches the image window at once, whichever box is edited.
    if (frm_img_tool* w = active_image_window()) {
        w->doc.draw_color = m_new_color;
        // Without a back colour, only the text colour is passed on.
        set_text_box_colors(w, m_new_color, std::nullopt);
    }
}

void frm_img_color::ColorSel_MouseDown(double x, double y)
{
    m_square_dragging = true;
    pick_at(clamp_to(x, k_square), clamp_to(y, k_square));
}

void frm_img_color::ColorSel_MouseMove(double x, double y)
{
    if (!m_square_dragging)
        return;
    // Clamped, so a drag beyond the square goes on picking along its nearest edge.
    pick_at(clamp_to(x, k_square), clamp_to(y, k_square));
}

void frm_img_color::ColorSel_MouseUp(double x, double y)
{
    m_square_dragging = false;
    pick_at(clamp_to(x, k_square), clamp_to(y, k_square));
}

void frm_img_color::ColorMap_MouseDown()
{
    m_hue_dragging = true;
}

void frm_img_color::ColorMap_MouseMove(double y)
{
    if (!m_hue_dragging)
        return;
    // Only the marker line follows the drag; the square keeps its old hue until the release.
    m_hue_row = round_even(clamp_to(y, k_bar_height));
    m_ColorMap->update();
}

// Takes over the hue of the released row: the square is refilled first, then the colour under the
// ring is read again, with the controls disabled meanwhile.
void frm_img_color::ColorMap_MouseUp(double y)
{
    m_hue_row = round_even(clamp_to(y, k_bar_height));
    m_ColorMap->update();
    enable_all(false);
    m_hue_dragging = false;
    fill_color_square(m_hue_bar.pixel(1, m_hue_row));
    // Adding 6 undoes the corner offset of pick_at, so the same spot is picked in the new hue:
    // corner 94 gives centre 100, and the corner becomes 94 again.
    pick_at(m_ring[0].x() + 6, m_ring[0].y() + 6);
    enable_all(true);
}

// A child disabled by its own call stays disabled when its window is enabled, so each control has
// to be set both ways.
void frm_img_color::enable_all(bool enabled)
{
    setEnabled(enabled);
    m_ColorMap->setEnabled(enabled);
    m_ColorSel->setEnabled(enabled);
    m_Command1[0]->setEnabled(enabled);
    m_Command1[1]->setEnabled(enabled);
}

void frm_img_color::Command1_Click(int index)
{
    hide();
    if (index == 1) {
        // The pane is changed first because the two calls below read it. They also give the image
        // window the foreground as its drawing colour again after a background pick, which pick_at
        // had put there.
        color_pane().set_box_color(m_picker_box, color_value::from_color(m_new_color));
        refresh_color_pane();
        update_editor_colors();
    }
    back_to_main_window();
}

void frm_img_color::back_to_main_window()
{
    QWidget* main = main_host().dialog_owner();
    if (!main)
        return;
    // Enabled before it is activated, since a disabled widget cannot take the focus.
    main->setEnabled(true);
    main->activateWindow();
    main->setFocus();
}

void frm_img_color::closeEvent(QCloseEvent* event)
{
    // Closing only hides the picker: it keeps its state for the next use.
    hide();
    back_to_main_window();
    // Ignoring the event stops Qt from going on with the close, so the object survives for the
    // next open().
    event->ignore();
}

// Null before the first opening and after the main window has taken the picker with it.
frm_img_color* color_picker_window()
{
    return g_picker;
}

void open_color_picker(int index)
{
    if (!g_picker) {
        g_picker = new frm_img_color();
        // Not a child of the main window, which is disabled while the
        // picker is open; it goes with the main window.
        if (QWidget* main = main_host().dialog_owner()) {
            // The picker is the connection's context object, so the connection ends if the picker
            // is deleted first.
            QObject::connect(main, &QObject::destroyed, g_picker.data(), [] { delete g_picker.data(); });
            // Kept above the main window by the window manager, and first
            // shown over its middle.
            g_picker->winId();
            // The winId() call above forces the native window into being; without it
            // windowHandle() could be null here.
            if (QWindow* own = g_picker->windowHandle(); own && main->windowHandle())
                own->setTransientParent(main->windowHandle());
            // Done only when the picker is made, so later openings leave it where the user moved
            // it.
            g_picker->move(main->geometry().center() - g_picker->rect().center());
        }
    }
    g_picker->open(index);
}

void hide_color_picker()
{
    // A picker already hidden leaves the main window's enabled state alone.
    if (g_picker && g_picker->isVisible()) {
        g_picker->hide();
        if (QWidget* main = main_host().dialog_owner())
            main->setEnabled(true);
    }
}
