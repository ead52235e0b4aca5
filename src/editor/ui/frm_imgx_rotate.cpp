/*
 * Lets the user turn a copy of an image window's picture by buttons or by a typed angle, and puts
 * the result back on OK. Form_Load() imports the picture into m_component, turn() changes it
 * there, and RotatePreview reads the same component through a reference, rendering again when the
 * picture's cache key or the widget's size changes. m_total_angle follows the turn buttons only,
 * so OK can work out what the typed angle still lacks. Either button empties the component at the
 * end, so the export to the window has to come first.
 */
#include "editor/ui/frm_imgx_rotate.h"

#include "app/language.h"
#include "editor/color_pane.h"
#include "editor/rotate_border_rules.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_adjust.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The turn buttons' change of the running angle and of the preview.
constexpr std::array<int, 3> k_turns = {-90, -180, 90};

// The picture of a turn button: a dark arc of the turn's sweep round the
// middle with an arrowhead at its end (clockwise for a positive turn).
QIcon turn_icon(int degrees)
{
    constexpr int side = 32;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40, 40, 40);
    p.setPen(QPen(ink, 3, Qt::SolidLine, Qt::FlatCap));
    const QRectF ring(6, 6, side - 12, side - 12);
    // Qt's angles run anticlockwise from three o'clock, in sixteenths.
    const double start = 90;  // twelve o'clock
    // Positive sweeps run anticlockwise. From 90 degrees the left turn ends at 340 (a little below
    // three o'clock), the right turn at -160 (a little below nine o'clock) and the half turn at
    // 270 (six o'clock).
    const double sweep = degrees == -180 ? 180 : (degrees < 0 ? 250 : -250);
    p.drawArc(ring, static_cast<int>(start * 16), static_cast<int>(sweep * 16));
    const double end = (start + sweep) * M_PI / 180;
    const QPointF c = ring.center();
    const double r = ring.width() / 2;
    // The y term is subtracted because screen y grows downward. For the half turn, with the middle
    // at (16, 16) and r 10, the tip lies at (16, 26).
    const QPointF tip(c.x() + r * std::cos(end), c.y() - r * std::sin(end));
    // The tangent at the end, in the direction of travel (y down).
    const double dir = sweep > 0 ? 1 : -1;
    // The half turn gives (1, 0) here: its arc reaches the bottom moving right, so the head points
    // right.
    const QPointF along(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF across(along.y(), -along.x());
    QPainterPath head;
    head.moveTo(tip + along * 6);
    head.lineTo(tip + across * 5);
    head.lineTo(tip - across * 5);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(head);
    p.end();
    return QIcon(pixmap);
}


}  // namespace

RotatePreview::RotatePreview(const imaging::Component& component, QWidget* parent)
    : QWidget(parent), m_component(component)
{
    setObjectName(QStringLiteral("ImgX"));
}

QImage RotatePreview::rendered() const
{
    const QImage picture = m_component.export_picture();
    // The key changes with the pixels, so a turn makes the kept view stale without a flag. The
    // null test guards the first call: a null picture's key is 0, the same as the initial
    // m_rendered_key.
    if (!m_rendered.isNull() && m_rendered.size() == size() && m_rendered_key == picture.cacheKey())
        return m_rendered;
    QImage view(size(), QImage::Format_RGB32);
    view.fill(Qt::white);
    // The blank view is kept before the early return, so an empty picture is cached too. Painting
    // on view later detaches it from this copy, which is why m_rendered is set again at the end.
    m_rendered = view;
    m_rendered_key = picture.cacheKey();
    if (picture.isNull() || view.isNull())
        return view;
    // A 1200 x 600 picture in a 300 x 180 view gives min(1, 0.25, 0.3) = 0.25: it is shown at 300
    // x 150, 15 pixels from the top.
    const double scale = std::min({1.0, static_cast<double>(view.width()) / picture.width(),
                                   static_cast<double>(view.height()) / picture.height()});
    // The short side of a very thin picture could round to 0, so each side is held to at least 1
    // pixel.
    const QSize shown(std::max(1, static_cast<int>(std::lround(picture.width() * scale))),
                      std::max(1, static_cast<int>(std::lround(picture.height() * scale))));
    const QImage scaled =
        shown == picture.size() ? picture : picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&view);
    p.drawImage((view.width() - shown.width()) / 2, (view.height() - shown.height()) / 2, scaled);
    p.end();
    m_rendered = view;
    return view;
}

void RotatePreview::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.drawImage(0, 0, rendered());
}

frm_imgX_rotate::frm_imgX_rotate(frm_img_tool* window, QWidget* parent)
    : QDialog(parent), m_component(image_adjust::make_component()), m_window(window)
{
    setObjectName(QStringLiteral("frm_imgX_rotate"));
    // Fixed single border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px_qround(5175), twips::to_px_qround(5835));
    setModal(true);

    frm_rotate = new QGroupBox(this);
    frm_rotate->setObjectName(QStringLiteral("frm_rotate"));
    for (size_t i = 0; i < cmd_direction.size(); ++i) {
        cmd_direction[i] = new QPushButton(frm_rotate);
        cmd_direction[i]->setObjectName(QStringLiteral("cmd_direction_%1").arg(i));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the angle
        // box could then press a turn button.
        cmd_direction[i]->setAutoDefault(false);
        connect(cmd_direction[i], &QPushButton::clicked, this, [this, i] { cmd_direction_Click(static_cast<int>(i)); });
    }
    lbl_angle = new QLabel(frm_rotate);
    txt_angle = new QLineEdit(frm_rotate);
    txt_angle->setObjectName(QStringLiteral("txt_angle"));
    lbl_degrees = new QLabel(frm_rotate);
    frm_preview = new QGroupBox(this);
    frm_preview->setObjectName(QStringLiteral("frm_preview"));
    // ImgX keeps a reference, so m_component must go on holding this same object while the preview
    // can paint.
    ImgX = new RotatePreview(*m_component, frm_preview);
    for (size_t i = 0; i < cmd_rotate.size(); ++i) {
        cmd_rotate[i] = new QPushButton(this);
        cmd_rotate[i]->setObjectName(QStringLiteral("cmd_rotate_%1").arg(i));
        connect(cmd_rotate[i], &QPushButton::clicked, this, [this, i] { cmd_rotate_Click(static_cast<int>(i)); });
    }

    place(frm_rotate, 120, 120, 4815, 1935);
    place(cmd_direction[0], 840, 360, 600, 600);
    place(cmd_direction[1], 2040, 360, 600, 600);
    place(cmd_direction[2], 3240, 360, 600, 600);
    place(lbl_angle, 960, 1560, 735, 255);
    place(txt_angle, 1800, 1440, 975, 375);
    place(lbl_degrees, 3000, 1560, 1215, 255);
    place(frm_preview, 120, 2160, 4935, 3135);
    place(ImgX, 120, 240, 4695, 2775);
    place(cmd_rotate[1], 1560, 5400, 1695, 375);
    place(cmd_rotate[0], 3360, 5400, 1695, 375);

    // Comes last because it writes to the widgets made above and updates ImgX.
    Form_Load();
}

frm_imgX_rotate::~frm_imgX_rotate() = default;

void frm_imgX_rotate::Form_Load()
{
    // No icon of its own is drawn for this dialog: the program's.
    setWindowIcon(resource_icon(icon_resource::program));
    setWindowTitle(get_text_or("24100", "Rotate Cover"));
    frm_rotate->setTitle(get_text_or("24101", " Rotation Angle "));
    frm_preview->setTitle(get_text_or("24102", "Preview"));
    lbl_angle->setText(get_text_or("24103", "Angle"));
    lbl_degrees->setText(get_text_or("24104", "Degrees"));
    cmd_rotate[0]->setText(get_text_or("24105", "Cancel"));
    cmd_rotate[1]->setText(get_text_or("24106", "OK"));
    for (size_t i = 0; i < cmd_direction.size(); ++i) {
        cmd_direction[i]->setIcon(turn_icon(k_turns[i]));
        cmd_direction[i]->setIconSize(QSize(32, 32));
    }
    m_total_angle = 0;
    txt_angle->setText(QStringLiteral("0"));
    // Without a window nothing is imported, and turn() does nothing while the component is empty.
    if (m_window)
        m_component->import_picture(m_window->doc.picture, QStringLiteral("No Undo"));
    ImgX->update();
}

// An empty component returns false silently, while a refused turn shows its message first. The
// running angle is left to the caller.
bool frm_imgX_rotate::turn(int degrees)
{
    if (m_component->is_empty())
        return false;
    if (!m_component->rotate(degrees, imaging::ColorValue{foreground(), 255}, 0)) {
        image_adjust::report_refusal(*m_component);
        return false;
    }
    ImgX->update();
    return true;
}

void frm_imgX_rotate::cmd_direction_Click(int index)
{
    if (index < 0 || index >= static_cast<int>(k_turns.size()))
        return;
    const int step = k_turns[static_cast<size_t>(index)];
    // The total moves only after the turn succeeded, so it keeps matching the preview. Setting the
    // text then replaces whatever had been typed into the box.
    if (!turn(step))
        return;
    m_total_angle = rotate_rules::next_total_angle(m_total_angle, step);
    txt_angle->setText(QString::number(m_total_angle));
}

void frm_imgX_rotate::cmd_rotate_Click(int index)
{
    if (index == 1) {
        // The box holds the wanted total: the rest of the way is turned now.
        const int further = rotate_rules::further_turn(txt_angle->text(), m_total_angle);
        // With nothing left to turn, OK still counts as turned and puts the picture back, undo
        // copy included. If the turn is refused, the message appears before the dialog hides, and
        // the window's picture stays as it was.
        const bool turned = further == 0 || turn(further);
        hide();
        // m_window is a QPointer, so it reads as null if the image window was destroyed while the
        // dialog was up.
        if (turned && m_window && !m_component->is_empty()) {
            image_adjust::put_back(*m_window, m_component->export_picture());
            m_applied = true;
        }
    } else {
        hide();
    }
    // Runs until the component reports itself empty, so each remove_image() has to bring it closer
    // to that.
    while (!m_component->is_empty())
        m_component->remove_image();
    unload_form();
}

// Passes m_applied on, so that flag must be settled before this is called.
void frm_imgX_rotate::unload_form()
{
    unload_once(*this, m_unloaded, m_applied);
}

QString frm_imgX_rotate::shown_state() const
{
    // ImgX is a child of frm_preview, so its own position would be relative to the group box;
    // mapTo() gives it relative to the dialog.
    const QPoint at = ImgX->mapTo(this, QPoint(0, 0));
    return QStringLiteral("angle %1 | total %2 | picture %3x%4 | preview %5,%6 %7x%8")
        .arg(txt_angle->text())
        .arg(m_total_angle)
        .arg(m_component->width())
        .arg(m_component->height())
        .arg(at.x())
        .arg(at.y())
        .arg(ImgX->width())
        .arg(ImgX->height());
}

void show_rotate_dialog(frm_imgX_rotate& dialog)
{
    centre_on_screen(dialog);
    run_dialog(dialog, QStringLiteral("rotate"));
}
