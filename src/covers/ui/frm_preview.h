#pragma once
// The print preview window: a modal dialog owned by the main window that
// shows how the cover of the window it was given lies on a sheet of paper in
// that window's layout, as File > Print prints it, with a list of the
// papers the layout allows. It has no print command and shows
// neither cut nor fold lines. Its rules live widget-free in PrintPreview
// (covers/print_preview.h); the sheet is the program's preview paper
// (covers/preview_paper.h), painted at 15 units to the pixel.
//
// The window exists only while shown: each showing loads it anew. Sizes
// are twips; the window's size is its client area.

#include "covers/print_preview.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frm_preview : public QDialog {
    Q_OBJECT

public:
    // The load: captions from texts 22901 to 22903, the papers, the first
    // paper drawn with cover's pictures; previewing is set. Without a cover
    // window (nullptr) the current cover type is shown (PrintPreview).
    explicit frm_preview(const CoverState* cover, QWidget* owner = nullptr);

    QLabel* lbl_paper_size = nullptr;
    QComboBox* cmb_papersize = nullptr;
    QWidget* pic_paper = nullptr;
    QPushButton* cmd_close = nullptr;

    const PrintPreview& model() const { return m_model; }

    // The user picks a paper in the list.
    void cmb_papersize_Click();
    // Close: previewing off, the window unloads.
    void cmd_close_Click();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls follow the model: the list, the box, the window.
    void show_model();

    PrintPreview m_model;
};

// File > Print Preview of cover (the window the user's focus made the
// active one, read by the command): previewing on, the preview shown
// modally over owner; returns when it has closed.
void show_print_preview(QWidget* owner, const CoverState* cover);
