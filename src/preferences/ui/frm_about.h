#pragma once
// The About window: the product name, its version, the maker's contact
// block (from site.ini), a button that opens the web site in the browser
// and one that starts the system-information program the site names.

#include <QDialog>

class QLabel;
class QPushButton;

class frm_About : public QDialog {
public:
    explicit frm_About(QWidget* owner = nullptr);

    // Starts site.ini's system_info_program (absolute and executable, no
    // arguments) or tells the user that no such tool is available.
    void StartSysInfo();
    void cmd_website_Click();

    // The four lines under the buttons, joined by CR LF.
    static QString contact_block();

    QLabel* picIcon = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lbl_contact = nullptr;
    QPushButton* cmd_ok = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QPushButton* cmd_website = nullptr;
};
