#pragma once
// The text cover window: one for the whole program, a child window of the
// main window, caption "Text Cover", fixed size. The user types a title (at
// most 20 characters) and presses "Add Text": the title is drawn on the
// picture box picX over the background, on the spine and on the front,
// over whatever was drawn before. The picture itself lives widget-free in
// text_cover_picture() (covers/text_cover.h), which printing and the
// preview draw; the window shows it.
//
// Places are twips (15 to the screen pixel), relative to the client area.
// The window's 8850 x 6300 twips are its client area: the controls at their
// places reach 6270 twips down, which a title bar inside that height would
// cut off.

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;

class frm_text_cover : public QWidget {
    Q_OBJECT

public:
    // Creates and loads the window in the main window's area (hidden); form_type
    // is "text" once loaded.
    explicit frm_text_cover(QWidget* parent = nullptr);
    ~frm_text_cover() override;

    QWidget* picX = nullptr;
    QLabel* lbl_txtcaption = nullptr;
    QLineEdit* txt_caption = nullptr;
    QPushButton* cmd_font = nullptr;

    QString form_type;

    // Shows the window and makes it the active child window; hides it.
    void show_window();
    void hide_window();
    QMdiSubWindow* sub_window() const { return m_sub; }

    // "Add Text": draw_text_cover_title; a failure is ignored.
    void cmd_font_Click();
    // Draws the title box's text on picX in picX's text colour.
    void draw_text_cover_title();

private:
    QMdiSubWindow* m_sub = nullptr;
};

// The one text cover window; created on first use when create is set,
// nullptr otherwise while there is none (it goes with its close box and
// comes back at its next use, showing the same picture).
frm_text_cover* text_cover_window(bool create = true);
