#pragma once
// The letter-paper warning: shown before a DVD full cover goes on US letter
// paper, with a box to switch the warning off for good (No_8x11_Nag). Not
// modal; no close box, so one of its two buttons closes it. Closing it
// shows the printer dialog (not modal) unless the print preview is open.
//
// Places and sizes are twips (15 to the screen pixel); the client area is
// 6030 x 2205 twips.

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class frm_nag : public QDialog {
    Q_OBJECT

public:
    // The warning, loaded (created, captions set, box clear) when it is not.
    static frm_nag& form();
    // The warning when it is loaded; nullptr otherwise.
    static frm_nag* loaded_form();

    // Makes the warning visible and gives it the focus.
    void show_warning();

    // The event handlers, as the buttons raise them.
    void OKButton_Click();
    void CancelButton_Click();

    // Controls.
    QLabel* lbl_nag = nullptr;
    QCheckBox* chk_nag = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void reject() override;

private:
    explicit frm_nag(QWidget* parent);

    void Load();
    void Unload();
};
