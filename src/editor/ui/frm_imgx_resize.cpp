/*
 * Resizes a private copy of the window's picture to a size given as a percentage or in pixels. The
 * constructor builds the controls, connects them and then lets Form_Load set the captions, import
 * the picture and fill in the starting values. The two size boxes are coupled through wselected
 * and hselected: a mouse click decides which box leads, and only the leading box's change handler
 * filters its text and updates the other. The number rules live in resize_rules; the methods here
 * carry values between it and the controls. OK resizes the copy, puts the result into the window
 * and unloads; Cancel just unloads.
 */
#include "editor/ui/frm_imgx_resize.h"

#include "app/language.h"
#include "editor/resize_rules.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_windows.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

namespace {

// The window icon's resource number; no icon of that number is drawn, so
// the program's stands in (resource_icon gives an empty icon for it).
constexpr int k_resize_icon = 1106;

// A caption control at its designed place, wider when its text needs more
// room, up to the right edge of its frame.
void place_caption(QWidget* w, int left, int top, int width, int height)
{
    // The caption's text must be set before this call, because sizeHint() depends on it. With a
    // designed width of 80 pixels, a hint of 100 and room for 90, the control becomes 90 wide.
    place(w, left, top, width, height);
    const int room = w->parentWidget()->width() - w->x() - 4;
    const int wanted = w->sizeHint().width();
    if (wanted > w->width())
        w->resize(std::min(wanted, room), w->height());
}

}  // namespace

frm_imgX_resize::frm_imgX_resize(frm_img_tool& window, QWidget* parent) : QDialog(parent), m_window(&window)
{
    setObjectName(QStringLiteral("frm_imgX_resize"));
    // Fixed border with a close box; no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px_qround(5295), twips::to_px_qround(3810));
    setModal(true);

    frm_newsize = new QGroupBox(this);
    frm_newsize->setObjectName(QStringLiteral("frm_newsize"));
    place(frm_newsize, 120, 120, 5055, 3135);
    // Both options share the frame as parent, so Qt keeps them exclusive. The index is captured by
    // value, since each handler outlives the loop.
    for (size_t i = 0; i < opt_type.size(); ++i) {
        opt_type[i] = new QRadioButton(frm_newsize);
        opt_type[i]->setObjectName(QStringLiteral("opt_type_%1").arg(i));
        connect(opt_type[i], &QRadioButton::clicked, this, [this, i] { opt_type_Click(static_cast<int>(i)); });
    }
    txt_percent = new QLineEdit(frm_newsize);
    txt_percent->setObjectName(QStringLiteral("txt_percent"));
    lbl_percent = new QLabel(QStringLiteral("%"), frm_newsize);
    lbl_percent->setObjectName(QStringLiteral("lbl_percent"));
    VScroll1 = new QScrollBar(Qt::Vertical, frm_newsize);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(resize_rules::spin_up, resize_rules::spin_down);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);
    // Put at rest before valueChanged is connected further down, so building the dialog does not
    // count as a spin step.
    VScroll1->setValue(resize_rules::spin_rest);
    txt_width = new QLineEdit(frm_newsize);
    txt_width->setObjectName(QStringLiteral("txt_width"));
    lbl_wide = new QLabel(frm_newsize);
    lbl_wide->setObjectName(QStringLiteral("lbl_wide"));
    txt_height = new QLineEdit(frm_newsize);
    txt_height->setObjectName(QStringLiteral("txt_height"));
    lbl_high = new QLabel(frm_newsize);
    lbl_high->setObjectName(QStringLiteral("lbl_high"));
    chk_ratio = new QCheckBox(frm_newsize);
    chk_ratio->setObjectName(QStringLiteral("chk_ratio"));
    lbl_method = new QLabel(frm_newsize);
    lbl_method->setObjectName(QStringLiteral("lbl_method"));
    lbl_method->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmb_method = new QComboBox(frm_newsize);
    cmb_method->setObjectName(QStringLiteral("cmb_method"));
    cmb_method->setEditable(false);
    for (size_t i = 0; i < cmd_resize.size(); ++i) {
        cmd_resize[i] = new QPushButton(this);
        cmd_resize[i]->setObjectName(QStringLiteral("cmd_resize_%1").arg(i));
        // Neither is pressed by Enter.
        cmd_resize[i]->setAutoDefault(false);
        cmd_resize[i]->setDefault(false);
        connect(cmd_resize[i], &QPushButton::clicked, this, [this, i] { cmd_resize_Click(static_cast<int>(i)); });
    }

    place(txt_percent, 2160, 425, 735, 315);
    place(lbl_percent, 3240, 480, 975, 255);
    place(VScroll1, 2880, 425, 255, 315);
    place(txt_width, 1440, 1120, 855, 315);
    place(txt_height, 1440, 1560, 855, 315);
    place(lbl_method, 360, 2500, 975, 255);
    place(cmb_method, 1440, 2460, 2295, 315);
    // Index 0 is Cancel and stands on the right; index 1 is OK, to its left.
    place(cmd_resize[0], 3720, 3360, 1455, 375);
    place(cmd_resize[1], 2160, 3360, 1455, 375);

    // A click into a size box makes it lead; reaching it by keyboard does not.
    txt_width->installEventFilter(this);
    txt_height->installEventFilter(this);
    // Connected before Form_Load fills the boxes, so both handlers do run during loading. They do
    // nothing there, because neither box leads yet.
    connect(txt_width, &QLineEdit::textChanged, this, [this] { txt_width_Change(); });
    connect(txt_height, &QLineEdit::textChanged, this, [this] { txt_height_Change(); });
    connect(VScroll1, &QScrollBar::valueChanged, this, [this] { VScroll1_Change(); });

    ImgX = image_adjust::make_component();
    // Comes last, as it needs every control in place and the component to import into.
    Form_Load();
}

frm_imgX_resize::~frm_imgX_resize() = default;

// Captions first, then places, then values: the places depend on the caption widths, and the size
// boxes on the imported picture.
void frm_imgX_resize::Form_Load()
{
    QIcon icon = resource_icon(k_resize_icon);
    if (icon.isNull())
        icon = resource_icon(icon_resource::program);
    setWindowIcon(icon);
    setWindowTitle(get_text_or("24000", "Resize Image"));
    frm_newsize->setTitle(get_text_or("24001", "New Size"));
    opt_type[0]->setText(get_text_or("24002", "Percent of Original:"));
    opt_type[1]->setText(get_text_or("24003", "Pixels"));
    lbl_wide->setText(get_text_or("24004", "Pixels Wide"));
    lbl_high->setText(get_text_or("24005", "Pixels High"));
    chk_ratio->setText(get_text_or("24006", "Maintain original aspect ratio"));
    lbl_method->setText(get_text_or("24007", "Method:  "));
    cmd_resize[0]->setText(get_text_or("24008", "Cancel"));
    cmd_resize[1]->setText(get_text_or("24009", "OK"));
    place_caption(opt_type[0], 360, 360, 2295, 495);
    place_caption(opt_type[1], 360, 1080, 2295, 495);
    place_caption(lbl_wide, 2640, 1200, 1215, 255);
    place_caption(lbl_high, 2640, 1680, 1215, 255);
    place_caption(chk_ratio, 1440, 2040, 2775, 255);
    // The percentage box, its spin and "%" stand right after the percent
    // option's caption: moved right when the caption is wider than the
    // design left it room (a larger screen font).
    const int caption_end = opt_type[0]->x() + opt_type[0]->sizeHint().width() + 2;
    // All three controls move by the same amount and so keep their spacing. If the caption ends at
    // 150 and the box starts at 144, each moves 6 pixels right; a caption that fits moves nothing.
    if (const int over = caption_end - txt_percent->x(); over > 0)
        for (QWidget* w :
             {static_cast<QWidget*>(txt_percent), static_cast<QWidget*>(VScroll1), static_cast<QWidget*>(lbl_percent)})
            w->move(w->x() + over, w->y());
    // The options' clickable area ends where the boxes begin.
    opt_type[0]->resize(std::min(opt_type[0]->width(), txt_percent->x() - opt_type[0]->x()), opt_type[0]->height());
    opt_type[1]->resize(std::min(opt_type[1]->width(), txt_width->x() - opt_type[1]->x()), opt_type[1]->height());

    if (m_window)
        ImgX->import_picture(m_window->doc.picture, QStringLiteral("No Undo"));
    const int w = ImgX->width();
    const int h = ImgX->height();
    // The cast makes this a floating-point division: 640 by 480 gives about 1.333, where whole
    // numbers would give 1. A height of 0 gives the ratio 0 instead of a division by zero.
    size_ratio = h != 0 ? static_cast<double>(w) / h : 0;
    txt_percent->setEnabled(true);
    txt_percent->setText(QStringLiteral("100"));
    txt_width->setText(QString::number(w));
    txt_height->setText(QString::number(h));
    // setChecked does not emit clicked, so opt_type_Click does not run here. The lines after it
    // set the same enabled states for percent mode by hand.
    opt_type[0]->setChecked(true);
    chk_ratio->setChecked(true);
    txt_height->setEnabled(false);
    txt_width->setEnabled(false);
    chk_ratio->setEnabled(false);
    txt_percent->setEnabled(true);
}

// Only notes which box was pressed and passes the event on, so the box still gets its click and
// places the cursor. The lead is already set when the user starts typing.
bool frm_imgX_resize::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == txt_width)
            txt_width_Click();
        else if (watched == txt_height)
            txt_height_Click();
    }
    return QDialog::eventFilter(watched, event);
}

void frm_imgX_resize::keyPressEvent(QKeyEvent* event)
{
    // No default and no cancel button: Enter and Escape do nothing.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepted here, the key does not reach QDialog's handler, which would reject the dialog
        // on Escape.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Any index but 0 counts as pixel mode. The option is ticked here too, so a call from code has the
// same effect as a click. The texts of all boxes stay as they are when the mode changes.
void frm_imgX_resize::opt_type_Click(int index)
{
    const bool percent = index == 0;
    opt_type[percent ? 0 : 1]->setChecked(true);
    txt_percent->setEnabled(percent);
    txt_width->setEnabled(!percent);
    txt_height->setEnabled(!percent);
    chk_ratio->setEnabled(!percent);
}

// The two flags change together, so through these two methods at most one is ever true. Were both
// true, each box's change would set the other in turn.
void frm_imgX_resize::txt_width_Click()
{
    wselected = true;
    hselected = false;
}

void frm_imgX_resize::txt_height_Click()
{
    hselected = true;
    wselected = false;
}

namespace {

// The leading box's change: its text filtered, its partner following. The
// partner's own change finds its flag false and does nothing.
void leading_change(QLineEdit* box, QLineEdit* partner, resize_rules::Lead lead, bool keep_ratio, double ratio)
{
    const resize_rules::BoxChange change = resize_rules::leading_box_changed(box->text(), lead, keep_ratio, ratio);
    // Written back only when the filter changed something, because setText moves the cursor to the
    // end and would disturb typing in the middle of a number.
    if (change.text != box->text()) {
        // Without the blocker, setting the filtered text would fire textChanged and enter this
        // function again.
        const QSignalBlocker quiet(box);
        box->setText(change.text);
    }
    // With no partner value the other box keeps its text. The partner is not blocked: its handler
    // runs and stops at its own flag.
    if (change.partner)
        partner->setText(*change.partner);
}

}  // namespace

// When this box does not lead, its text is neither filtered nor passed on. That holds for changes
// made by the other box and for typing after reaching it by keyboard before any click.
void frm_imgX_resize::txt_width_Change()
{
    if (wselected)
        leading_change(txt_width, txt_height, resize_rules::Lead::width, chk_ratio->isChecked(), size_ratio);
}

void frm_imgX_resize::txt_height_Change()
{
    if (hselected)
        leading_change(txt_height, txt_width, resize_rules::Lead::height, chk_ratio->isChecked(), size_ratio);
}

// The rules turn the new position and the present percentage into a step. When they give no
// percentage, the text stays.
void frm_imgX_resize::VScroll1_Change()
{
    const resize_rules::SpinStep step = resize_rules::spin_moved(VScroll1->value(), txt_percent->text());
    if (step.percent)
        txt_percent->setText(*step.percent);
    // The position is set with signals off; otherwise valueChanged would call this method again
    // and the correction could count as another step.
    const QSignalBlocker quiet(VScroll1);
    VScroll1->setValue(step.position);
}

// Any index other than 1 goes straight to unloading and leaves the picture alone.
void frm_imgX_resize::cmd_resize_Click(int index)
{
    if (index == 1) {
        const resize_rules::Mode mode =
            opt_type[0]->isChecked() ? resize_rules::Mode::percent : resize_rules::Mode::pixels;
        // Worked out before the resize, while ImgX still has the original dimensions that a
        // percentage refers to.
        const QSize size = resize_rules::ok_size(mode, txt_percent->text(), txt_width->text(), txt_height->text(),
                                                 QSize(ImgX->width(), ImgX->height()));
        hide();
        const bool resized =
            ImgX->resize(size.width(), size.height(), resize_rules::method_number(cmb_method->currentIndex()));
        // If the window has been destroyed meanwhile, the resized copy is dropped and a refusal is
        // not reported. Otherwise exactly one of the two happens: the picture is put back or the
        // refusal is shown.
        if (m_window) {
            current_image_window() = m_window;
            m_window->setFocus();
            if (resized) {
                image_adjust::put_back(*m_window, ImgX->export_picture());
                // Set only after the picture has gone into the window, so put_back() stays false
                // after Cancel, a refusal or a lost window.
                m_put_back = true;
            } else {
                image_adjust::report_refusal(*ImgX);
            }
        }
    }
    unload_form();
}

// OK and Cancel both end here; m_unloaded is handed over so that the closing is done once.
void frm_imgX_resize::unload_form()
{
    unload_once(*this, m_unloaded, false);
}

// Right after loading a 640 by 480 picture the text starts "percent | 100 % | 640 x 480 | ratio
// on" and ends "lead none".
QString frm_imgX_resize::shown_state() const
{
    const char* lead = wselected ? "width" : hselected ? "height" : "none";
    // Each arg call fills the lowest markers still open: the first takes %1 to %5, the second %6,
    // the last %7 and %8. Their order must therefore match the numbering.
    return QStringLiteral("%1 | %2 % | %3 x %4 | ratio %5 | %6 %7 | lead %8")
        .arg(opt_type[0]->isChecked() ? QStringLiteral("percent") : QStringLiteral("pixels"), txt_percent->text(),
             txt_width->text(), txt_height->text(),
             chk_ratio->isChecked() ? QStringLiteral("on") : QStringLiteral("off"))
        .arg(cmb_method->currentIndex())
        .arg(cmb_method->currentText(), QString::fromLatin1(lead));
}

// The picture was imported when the dialog was constructed, so later changes to the window's
// picture are not picked up here. The caller keeps the dialog and can ask put_back() afterwards.
void run_resize_dialog(frm_imgX_resize& dialog)
{
    run_dialog(dialog, QStringLiteral("resize"));
}
