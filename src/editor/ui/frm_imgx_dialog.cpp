/*
 * Builds a form row by row at run time, reads the rows back by number when OK is pressed, and runs
 * the one image operation whose key matches current_dialog. AddControl appends to six parallel
 * arrays plus the placed rows, so a row number finds its control in the array of its type.
 * cmdOK_Click runs the operation on ImgX, hands the exported picture to the target window and then
 * unloads. Every way of closing ends in unload_form, which m_unloaded lets act only once. The
 * caller must add the rows in the order run_operation reads them and set the key and target before
 * OK.
 */
#include "editor/ui/frm_imgx_dialog.h"

#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_adjust.h"
#include "editor/ui/image_windows.h"
#include "platform/color_dialogs.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <utility>

namespace {

void place_twips(QWidget* w, const parameter_rows::TwipsRect& r)
{
    place(w, r.left, r.top, r.width, r.height);
}

// The lowest byte is red, then green, then blue: 0x00112233 gives red 51, green 34, blue 17. A
// fourth byte is ignored.
QColor colour_of_value(std::int32_t value)
{
    return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff);
}

// The number is kept in the property "color_value", because the style sheet only shows it;
// color_of reads the property, so both must be set together.
void paint_button(QPushButton* button, std::int32_t value)
{
    button->setProperty("color_value", value);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #808080; }")
                              .arg(colour_of_value(value).name()));
}

// Gives nullptr for a number outside the array as well as for a row of another type, so callers
// need a single null test.
template <class T>
T* element(const std::vector<T*>& array, int index)
{
    return index >= 0 && index < static_cast<int>(array.size()) ? array[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

frm_imgX_dialog::frm_imgX_dialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_imgX_dialog"));
    // Fixed border with a close box; no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Form1"));
    // The program has no icon of the dialog's own; it takes the program's.
    setWindowIcon(resource_icon(icon_resource::program));
    setModal(true);

    picBottom = new QWidget(this);
    picBottom->setObjectName(QStringLiteral("picBottom"));
    cmdOK = new QPushButton(QStringLiteral("OK"), picBottom);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK. Cancel and the colour buttons have auto-default off, since a focused
    // auto-default button would otherwise take Enter over.
    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), picBottom);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    place(cmdOK, 540, 240, 1335, 375);
    place(cmdCancel, 3240, 240, 1335, 375);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    ImgX = image_adjust::make_component();
    m_ControlCount = 0;
    set_inner_height(parameter_rows::design_inner_height);
}

frm_imgX_dialog::~frm_imgX_dialog() = default;

// Takes twips. Total height and strip top are rounded separately and the strip gets their
// difference in pixels, so it ends exactly at the lower edge whatever the rounding did.
void frm_imgX_dialog::set_inner_height(int height)
{
    const int width = twips::to_px_qround(parameter_rows::design_inner_width);
    const int total = twips::to_px_qround(height);
    setFixedSize(width, total);
    const int bottom_top = twips::to_px_qround(height - parameter_rows::bottom_height);
    picBottom->setGeometry(0, bottom_top, width, total - bottom_top);
}

// The new row's number is the count before the call, and the count rises only at the end. m_Adding
// is set meanwhile, so that no handler emits ControlChanged for a half-built row.
void frm_imgX_dialog::AddControl(const QString& caption, const QVariant& value, int control_type)
{
    using namespace parameter_rows;
    if (!valid_type(control_type))
        return;
    m_Adding = true;
    const int i = m_ControlCount;
    // All six arrays grow with every row, whatever its type, and the unused places stay nullptr.
    // shown_state indexes them without a range check and relies on this.
    const auto grow = [i](auto& array) { array.resize(static_cast<size_t>(i) + 1, nullptr); };
    grow(lblLabel);
    grow(txtText);
    grow(cmdColor);
    grow(cmbCombo);
    grow(chkCheck);
    grow(optOption);
    const auto at = static_cast<size_t>(i);

    // The label sizes itself to its caption, wrapped where it would reach
    // the controls; a check box or option button carries the caption itself
    // and leaves its label hidden, though the label still spaces the rows.
    const bool captioned_control = control_type == check_box || control_type == option_button;
    auto* label = new QLabel(captioned_control ? QStringLiteral("Label1") : caption, this);
    label->setObjectName(QStringLiteral("lblLabel_%1").arg(i));
    label->setWordWrap(true);
    const int room = twips::to_px_qround(control_left - label_left - 60);
    // The narrower of the caption's own width plus 2 pixels and the space before the controls.
    // With 120 pixels of room, a 90 pixel caption gets 92 and a 200 pixel one gets 120 and wraps.
    const int label_width = std::min(label->fontMetrics().horizontalAdvance(label->text()) + 2, room);
    const int label_height = std::max(label->heightForWidth(label_width), label->fontMetrics().height());
    lblLabel[at] = label;

    // The position follows from the last placed row, or from nullptr for the first. The label must
    // therefore be measured before this call, and the row stored only after it.
    const Row row = place_row(control_type, m_rows.empty() ? nullptr : &m_rows.back(),
                              static_cast<int>(twips::to_twips(label_height)));
    label->setGeometry(twips::to_px_qround(label_left), twips::to_px_qround(row.label_top), label_width, label_height);
    label->setVisible(row.label_shown);

    QWidget* control = nullptr;
    switch (control_type) {
    case text_box: {
        auto* box = new QLineEdit(value.toString(), this);
        box->setObjectName(QStringLiteral("txtText_%1").arg(i));
        // textChanged also fires when code sets the text, so setting a finished row's text emits
        // ControlChanged too. The starting text goes in through the constructor, before the
        // connection exists.
        connect(box, &QLineEdit::textChanged, this, [this, i, box] {
            if (!m_Adding)
                emit ControlChanged(i, box);
        });
        txtText[at] = box;
        control = box;
        break;
    }
    case color_button: {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("cmdColor_%1").arg(i));
        button->setAutoDefault(false);
        paint_button(button, static_cast<std::int32_t>(value.toLongLong()));
        connect(button, &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
        cmdColor[at] = button;
        control = button;
        break;
    }
    case drop_down: {
        auto* list = new QComboBox(this);
        list->setObjectName(QStringLiteral("cmbCombo_%1").arg(i));
        list->setEditable(false);
        connect(list, &QComboBox::activated, this, [this, i, list] {
            if (!m_Adding)
                emit ControlChanged(i, list);
        });
        cmbCombo[at] = list;
        control = list;
        break;
    }
    case check_box: {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QStringLiteral("chkCheck_%1").arg(i));
        box->setChecked(value.toBool());
        // clicked comes from a user's click and not from setChecked, so ticking the box in code
        // emits nothing. The option buttons below work alike.
        connect(box, &QCheckBox::clicked, this, [this, i, box] {
            if (!m_Adding)
                emit ControlChanged(i, box);
        });
        chkCheck[at] = box;
        control = box;
        break;
    }
    default: {
        // Radio buttons with the same parent exclude each other, so all option rows of the dialog
        // form one group: adding a second one with a true value unticks the first.
        auto* option = new QRadioButton(caption, this);
        option->setObjectName(QStringLiteral("optOption_%1").arg(i));
        option->setChecked(value.toBool());
        connect(option, &QRadioButton::clicked, this, [this, i, option] {
            if (!m_Adding)
                emit ControlChanged(i, option);
        });
        optOption[at] = option;
        control = option;
        break;
    }
    }
    place_twips(control, row.control);
    control->show();
    label->raise();
    control->raise();

    m_rows.push_back(row);
    set_inner_height(inner_height(row));
    m_Adding = false;
    m_ControlCount = i + 1;
}

// 0 is also the value of black, so the result alone does not tell a black button from a row
// without one.
std::int32_t frm_imgX_dialog::color_of(int index) const
{
    const QPushButton* button = element(cmdColor, index);
    return button ? static_cast<std::int32_t>(button->property("color_value").toLongLong()) : 0;
}

// A dismissed chooser leaves the button as it was. Choosing the same colour again still emits
// ControlChanged, as the old and new values are not compared.
void frm_imgX_dialog::cmdColor_Click(int index)
{
    QPushButton* button = element(cmdColor, index);
    if (!button)
        return;
    const QLabel* label = element(lblLabel, index);
    const std::optional<std::int32_t> chosen =
        color_dialogs().choose_color(color_of(index), label ? label->text() : windowTitle());
    if (!chosen)
        return;
    paint_button(button, *chosen);
    if (!m_Adding)
        emit ControlChanged(index, button);
}

// Row numbers here are fixed per operation, so a changed order of AddControl calls needs the same
// change here. A row without a text box reads as empty text, one without a check box as unticked.
// An unknown key gives false and runs nothing.
bool frm_imgX_dialog::run_operation()
{
    using namespace parameter_rows;
    const auto text = [this](int row) {
        const QLineEdit* box = element(txtText, row);
        return box ? box->text() : QString();
    };
    const auto tick = [this](int row) {
        const QCheckBox* box = element(chkCheck, row);
        return box && box->isChecked();
    };
    if (current_dialog == QLatin1String("resize canvas")) {
        const imaging::ColorValue fill{color_of(4), read_byte(text(5))};
        return ImgX->canvas(read_long(text(0)), read_long(text(1)), fill, read_long(text(2)), read_long(text(3)));
    }
    if (current_dialog == QLatin1String("auto_brightness"))
        return ImgX->auto_brightness(read_byte(text(0)), read_byte(text(1)), tick(2));
    if (current_dialog == QLatin1String("emboss"))
        return ImgX->emboss(read_long(text(0)), read_long(text(1)), read_long(text(2)), tick(3));
    if (current_dialog == QLatin1String("Red Eye Reduction")) {
        const QRect area = ImgX->selection();
        // The far corner is left plus width and top plus height, one more than QRect::right() and
        // bottom() give: left 10 and width 20 pass 30, not 29.
        return ImgX->red_eye(area.left(), area.top(), area.left() + area.width(), area.top() + area.height(),
                             read_long(text(0)), read_long(text(1)));
    }
    return false;
}

// ImgX must already hold the picture, as no method here imports one. The export has to come before
// unload_form, which removes the image.
void frm_imgX_dialog::cmdOK_Click()
{
    if (m_unloaded)
        return;
    const bool ran = run_operation();
    current_dialog.clear();
    hide();
    // The pointer turns null when the window is destroyed. The result is then dropped, and a
    // refusal is not reported either.
    if (frm_img_tool* window = target.data()) {
        current_image_window() = window;
        if (ran)
            image_adjust::put_back(*window, ImgX->export_picture());
        else if (!ImgX->refusal().isEmpty())
            image_adjust::report_refusal(*ImgX);
    }
    unload_form();
}

void frm_imgX_dialog::cmdCancel_Click()
{
    Cancelled = true;
    unload_form();
}

// QDialog calls this for Escape; going through Cancel makes the key set Cancelled and empty the
// component as well.
void frm_imgX_dialog::reject()
{
    cmdCancel_Click();
}

// The test keeps a close event that arrives after OK from marking the dialog as cancelled.
void frm_imgX_dialog::closeEvent(QCloseEvent* event)
{
    if (!m_unloaded) {
        Cancelled = true;
        unload_form();
    }
    event->accept();
}

void frm_imgX_dialog::unload_form()
{
    if (m_unloaded)
        return;
    // Set before done(), which may itself deliver a close event; closeEvent then finds the dialog
    // unloaded and does not start over.
    m_unloaded = true;
    if (ImgX)
        ImgX->remove_image();
    hide();
    QDialog::done(QDialog::Rejected);
}

void frm_imgX_dialog::show_modal()
{
    run_dialog(*this, QStringLiteral("imgx_dialog"));
    // Closed some other way (the window system): as the close box.
    if (!m_unloaded) {
        Cancelled = true;
        unload_form();
    }
}

// Check boxes and option buttons use their own text, because their hidden label only says
// "Label1". After OK the key part is empty, since cmdOK_Click clears it.
QString frm_imgX_dialog::shown_state() const
{
    QStringList rows;
    for (int i = 0; i < m_ControlCount; ++i) {
        const auto at = static_cast<size_t>(i);
        if (const QLineEdit* box = txtText[at])
            rows << lblLabel[at]->text() + QLatin1Char('=') + box->text();
        else if (cmdColor[at]) {
            const QColor c = colour_of_value(color_of(i));
            rows << lblLabel[at]->text() + QStringLiteral("=%1 %2 %3").arg(c.red()).arg(c.green()).arg(c.blue());
        } else if (const QComboBox* list = cmbCombo[at])
            rows << lblLabel[at]->text() + QLatin1Char('=') + list->currentText();
        else if (const QCheckBox* box = chkCheck[at])
            rows << box->text() + (box->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
        else if (const QRadioButton* option = optOption[at])
            rows << option->text() + (option->isChecked() ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
    // The three strings go in with one arg call, so a "%1" typed into a text box is not taken for
    // a marker.
    return QStringLiteral("%1 | %2 | %3").arg(windowTitle(), current_dialog, rows.join(QStringLiteral("; ")));
}
