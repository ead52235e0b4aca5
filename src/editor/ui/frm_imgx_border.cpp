/*
 * Builds the Add Border dialog and turns its thickness into an enlarged picture. The constructor
 * creates and places the controls, then calls Form_Load for the captions, which needs them to
 * exist. Both buttons end in cmd_create_Click, where the index alone tells OK from Cancel. The
 * picture goes from the window's document into the dialog's component and comes back only if the
 * enlargement succeeded; m_applied carries that outcome to unload_form.
 */
#include "editor/ui/frm_imgx_border.h"

#include "app/language.h"
#include "editor/rotate_border_rules.h"
#include "editor/ui/dialog_run.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_adjust.h"
#include "platform/gui/place.h"
#include "platform/gui/window_icons.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

frm_imgX_border::frm_imgX_border(frm_img_tool* window, QWidget* parent)
    : QDialog(parent), m_component(image_adjust::make_component()), m_window(window)
{
    setObjectName(QStringLiteral("frm_imgX_border"));
    // Fixed single border, no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::to_px_qround(3450), twips::to_px_qround(1275));
    setModal(true);

    lbl_weight = new QLabel(this);
    lbl_weight->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt_thickness = new QLineEdit(QStringLiteral("1"), this);
    txt_thickness->setObjectName(QStringLiteral("txt_thickness"));
    // The lambda copies i, so each button keeps its own index after the loop has ended.
    for (size_t i = 0; i < cmd_create.size(); ++i) {
        cmd_create[i] = new QPushButton(this);
        cmd_create[i]->setObjectName(QStringLiteral("cmd_create_%1").arg(i));
        connect(cmd_create[i], &QPushButton::clicked, this, [this, i] { cmd_create_Click(static_cast<int>(i)); });
    }
    place(lbl_weight, 120, 240, 1215, 375);
    place(txt_thickness, 1440, 120, 1695, 375);
    place(cmd_create[1], 480, 720, 1335, 375);
    // OK has index 1 but stands on the left: it ends at 480 + 1335 = 1815 twips, short of Cancel's
    // left edge at 1920.
    place(cmd_create[0], 1920, 720, 1335, 375);
    Form_Load();
}

frm_imgX_border::~frm_imgX_border() = default;

void frm_imgX_border::Form_Load()
{
    // No icon of its own is drawn for this dialog: the program's.
    setWindowIcon(resource_icon(icon_resource::program));
    setWindowTitle(get_text_or("23700", "Add Border"));
    lbl_weight->setText(get_text_or("23701", "Thickness:  "));
    cmd_create[0]->setText(get_text_or("23702", "Cancel"));
    cmd_create[1]->setText(get_text_or("23703", "OK"));
}

void frm_imgX_border::cmd_create_Click(int index)
{
    hide();
    // m_window is a QPointer, so it reads as null once the image window is destroyed, and OK then
    // only closes the dialog.
    if (index == 1 && m_window) {
        m_component->import_picture(m_window->doc.picture, QStringLiteral("No Undo"));
        if (!m_component->is_empty()) {
            // With a thickness of 5, a picture of 100 by 80 gets a canvas of 110 by 90 and lies at
            // (5, 5) in it.
            const rotate_rules::BorderCanvas frame =
                rotate_rules::border_canvas(QSize(m_component->width(), m_component->height()),
                                            rotate_rules::thickness_from_text(txt_thickness->text()));
            // Black, whatever the colour pane holds.
            if (m_component->canvas(frame.width, frame.height, imaging::ColorValue{0, 255}, frame.x, frame.y)) {
                image_adjust::put_back(*m_window, m_component->export_picture());
                m_applied = true;
            } else {
                image_adjust::report_refusal(*m_component);
            }
        }
    }
    // Reached on Cancel, success and refusal alike, so a refused thickness closes the dialog too.
    unload_form();
}

void frm_imgX_border::unload_form()
{
    // m_applied is read here, so it has to be settled before this call.
    unload_once(*this, m_unloaded, m_applied);
}

QString frm_imgX_border::shown_state() const
{
    // Gives the text as typed, not the number that thickness_from_text makes of it.
    return QStringLiteral("thickness ") + txt_thickness->text();
}

void show_border_dialog(frm_imgX_border& dialog)
{
    centre_on_screen(dialog);
    run_dialog(dialog, QStringLiteral("border"));
}
