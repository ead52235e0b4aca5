#pragma once
// The usage statistics window (View > Usage Statistics): the totals since
// installation, the date of the last catalogue retrieval and the number of
// starts, each after its label and ":  ".
//
// Places are twips (15 to the screen pixel); the window's 4680 x 3195 twips
// are its client area.

#include "platform/gui/window_view.h"

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class frm_stats : public QDialog, public WindowView {
    Q_OBJECT

public:
    explicit frm_stats(QWidget* parent = nullptr);

    // The captions of the window, its labels and its button.
    void set_form_language();
    // Appends ":  " and its value to each label but lbl_abuse.
    void show_total_stats();

    QLabel* label(const char* name) const;
    QPushButton* cmd_close() const { return m_cmd_close; }
    // "TITLE | LABEL | LABEL ...": the title and the labels' texts in
    // their design order.
    QString shown_state() const override;

    void cmd_close_Click();

    // Shows the window modally, or hands it to the handler of its kind
    // ("usage_stats", platform/gui/scripted_dialogs.h) when one is
    // installed. Returns once the window has closed or the handler has
    // answered it.
    void show_modal();

private:
    QPushButton* m_cmd_close = nullptr;
};

// View > Usage Statistics: a new frm_stats, shown modally, gone when closed.
void show_usage_stats();
