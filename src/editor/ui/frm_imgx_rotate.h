#pragma once
// The Rotate dialog: a preview of the picture of the active image window,
// three buttons that turn it at once (a quarter turn left, a half turn, a
// quarter turn right), a box with the angle turned so far, OK and Cancel.
// The dialog holds its own imaging component with a copy of the picture;
// every turn happens there, and OK puts the component's picture into the
// window after the undo copy. The box may be typed into: its angle is the
// wanted total, so OK turns further by it less what the buttons turned.
// Made afresh for each Image > Rotate and gone when it closes.

#include "editor/imaging/component.h"
#include "platform/gui/window_view.h"

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <array>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frm_img_tool;

// The preview: the component's picture scaled down to fit (never up),
// centred on white.
class RotatePreview final : public QWidget {
    Q_OBJECT
public:
    RotatePreview(const imaging::Component& component, QWidget* parent);
    // What the preview shows, at its own size.
    QImage rendered() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const imaging::Component& m_component;
    // The last rendering, kept while the picture and the size stay.
    mutable QImage m_rendered;
    mutable qint64 m_rendered_key = 0;
};

class frm_imgX_rotate final : public QDialog, public WindowView {
    Q_OBJECT
public:
    // Loads with a copy of the window's picture; OK puts the result there.
    explicit frm_imgX_rotate(frm_img_tool* window, QWidget* parent = nullptr);
    ~frm_imgX_rotate() override;

    // 0 a quarter turn left, 1 a half turn, 2 a quarter turn right. A turn
    // the size limits refuse is told and leaves the preview and the angle.
    void cmd_direction_Click(int index);
    // 1 OK, 0 Cancel.
    void cmd_rotate_Click(int index);
    void unload_form();

    int total_angle() const { return m_total_angle; }
    const imaging::Component& component() const { return *m_component; }
    // True once OK put a picture into the window.
    bool applied() const { return m_applied; }
    // "angle TEXT | total N | picture WxH | preview X,Y WxH", the preview's
    // place inside the dialog.
    QString shown_state() const override;

    QGroupBox* frm_rotate = nullptr;
    std::array<QPushButton*, 3> cmd_direction = {};
    QLabel* lbl_angle = nullptr;
    QLineEdit* txt_angle = nullptr;
    QLabel* lbl_degrees = nullptr;
    QGroupBox* frm_preview = nullptr;
    RotatePreview* ImgX = nullptr;
    std::array<QPushButton*, 2> cmd_rotate = {};

private:
    void Form_Load();
    // Turns the preview with the turn buttons' fill; false when refused.
    bool turn(int degrees);

    std::unique_ptr<imaging::Component> m_component;
    QPointer<frm_img_tool> m_window;
    int m_total_angle = 0;
    bool m_applied = false;
    bool m_unloaded = false;
};

// Shows the dialog modal over the main window until it closes, as
// dialog_run.h runs a dialog.
void show_rotate_dialog(frm_imgX_rotate& dialog);
