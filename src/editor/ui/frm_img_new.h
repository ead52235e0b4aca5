#pragma once
// The New Image dialog: a name, a cover type (four preset sizes and a
// custom one), the width and height, and the colour of a custom picture.
// Made afresh for each File > New > Cover in ImgTool and gone after OK or
// Cancel. OK makes the picture in a new image window: the preset's start
// picture in a box two pixels larger than the preset, or a custom size
// filled with white, the foreground or the background.

#include "platform/gui/window_view.h"

#include <QDialog>
#include <QImage>

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frm_img_tool;

class frm_img_new final : public QDialog, public WindowView {
    Q_OBJECT
public:
    explicit frm_img_new(QWidget* parent = nullptr);

    // cmb_type's Click and Change.
    void cmb_type_Click();
    // 1 OK, 0 Cancel. OK with a width or height that is no side from 1 to
    // 16384 shows a message and leaves the dialog open.
    void Command1_Click(int index);
    void unload_form();

    // "TYPE | W x H[ (locked)] | NAME | OPTION[ | disabled: OPTIONS]".
    QString shown_state() const override;
    // The window OK made; nullptr before, or when none was made.
    frm_img_tool* made() const { return m_made; }

    QLabel* Label1[4] = {};
    QLineEdit* txtName = nullptr;
    QComboBox* cmb_type = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QGroupBox* Frame2 = nullptr;
    std::array<QRadioButton*, 3> Option1 = {};
    std::array<QPushButton*, 2> Command1 = {};

private:
    void Form_Load();
    frm_img_tool* m_made = nullptr;
    bool m_unloaded = false;
};

// The start picture of a preset, 1 to 3, at its own size.
QImage new_image_template(int number);

// File > New > Cover in ImgTool: counts the command, fills the dialog and
// shows it modal over the main window, which takes no input until OK or
// Cancel.
void new_image();
