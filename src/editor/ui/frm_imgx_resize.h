#pragma once
// The Resize dialog of the Image menu: the new size as a percentage of the
// picture's or as a width and height in pixels (tied by the picture's
// aspect ratio when asked), and one of 22 resampling methods. It holds its
// own imaging component with a copy of the window's picture; OK resizes
// that copy and puts the result into the window after its undo copy.
// Made afresh for each Image > Resize and gone when it closes.
//
// Neither button is a default or cancel button: Enter and Escape do
// nothing; the close box closes the dialog as Cancel does.

#include "editor/imaging/component.h"
#include "platform/gui/window_view.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class frm_img_tool;

class frm_imgX_resize final : public QDialog, public WindowView {
    Q_OBJECT
public:
    // Loads the dialog over the window's picture.
    explicit frm_imgX_resize(frm_img_tool& window, QWidget* parent = nullptr);
    ~frm_imgX_resize() override;

    // 0 percent mode, 1 pixel mode.
    void opt_type_Click(int index);
    // A click into a size box: that box leads the coupling.
    void txt_width_Click();
    void txt_height_Click();
    // The size boxes' text changes (any change, typed or set).
    void txt_width_Change();
    void txt_height_Change();
    // The spin moved to a new position.
    void VScroll1_Change();
    // 0 Cancel, 1 OK.
    void cmd_resize_Click(int index);
    void unload_form();

    // "MODE | PERCENT % | W x H | ratio on|off | N METHOD | lead width|height|none".
    QString shown_state() const override;
    // OK put a resized picture into the window.
    bool put_back() const { return m_put_back; }

    // Width ÷ height of the picture as loaded.
    double size_ratio = 0;
    bool hselected = false;
    bool wselected = false;

    QGroupBox* frm_newsize = nullptr;
    std::array<QRadioButton*, 2> opt_type = {};
    QLineEdit* txt_percent = nullptr;
    QLabel* lbl_percent = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QLineEdit* txt_width = nullptr;
    QLabel* lbl_wide = nullptr;
    QLineEdit* txt_height = nullptr;
    QLabel* lbl_high = nullptr;
    QCheckBox* chk_ratio = nullptr;
    QLabel* lbl_method = nullptr;
    QComboBox* cmb_method = nullptr;
    std::array<QPushButton*, 2> cmd_resize = {};
    std::unique_ptr<imaging::Component> ImgX;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Form_Load();
    QPointer<frm_img_tool> m_window;
    bool m_unloaded = false;
    bool m_put_back = false;
};

// Shows the dialog modally and returns when it has closed, as dialog_run.h
// runs a dialog.
void run_resize_dialog(frm_imgX_resize& dialog);
