#pragma once
// The usage statistics window (View > Usage Statistics): the totals since
// installation, the date of the last catalogue retrieval and the number of
// starts, each after its label and ":  ".
//
// Places are twips (15 to the screen pixel); the window's 4680 x 3195 twips
// are its client area.

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

class frm_stats : public QDialog {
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
    QString state_text() const;

    void cmd_close_Click();

    // Shows the window modally. With a driver set (tests) the window is
    // shown and the driver works it; with a handler of its kind installed
    // (platform/gui/scripted_dialogs.h) the handler does. Returns once the
    // window has closed.
    void show_modal();
    using ModalDriver = std::function<void(frm_stats&)>;
    static void set_modal_driver(ModalDriver driver);

private:
    QPushButton* m_cmd_close = nullptr;
};

// View > Usage Statistics: a new frm_stats, shown modally, gone when closed.
void show_usage_stats();
