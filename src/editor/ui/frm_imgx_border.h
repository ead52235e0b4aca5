#pragma once
// The Add Border dialog: the thickness of a black frame in picture pixels.
// OK copies the picture of the active image window into the dialog's own
// imaging component, enlarges it by twice the thickness each way with the
// old picture at (thickness, thickness), the margin black whatever the
// colour pane holds, and puts the result into the window after the undo
// copy. Cancel leaves the window as it was. Made afresh for each
// Image > Add Border and gone when it closes.

#include "editor/imaging/component.h"
#include "platform/gui/window_view.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class frm_img_tool;

class frm_imgX_border final : public QDialog, public WindowView {
    Q_OBJECT
public:
    explicit frm_imgX_border(frm_img_tool* window, QWidget* parent = nullptr);
    ~frm_imgX_border() override;

    // 1 OK, 0 Cancel. A frame the size limits refuse is told (the log and
    // a message naming the size) and leaves the window as it was.
    void cmd_create_Click(int index);
    void unload_form();

    const imaging::Component& component() const { return *m_component; }
    // True once OK put a picture into the window.
    bool applied() const { return m_applied; }
    // "thickness TEXT".
    QString shown_state() const override;

    QLabel* lbl_weight = nullptr;
    QLineEdit* txt_thickness = nullptr;
    std::array<QPushButton*, 2> cmd_create = {};

private:
    void Form_Load();

    std::unique_ptr<imaging::Component> m_component;
    QPointer<frm_img_tool> m_window;
    bool m_applied = false;
    bool m_unloaded = false;
};

// Shows the dialog modal over the main window until it closes, as
// dialog_run.h runs a dialog.
void show_border_dialog(frm_imgX_border& dialog);
