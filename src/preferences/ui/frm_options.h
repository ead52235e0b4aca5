#pragma once
// The options dialog: eight tabs that show most of the settings record,
// the program language, the FTP account of the roaming wanted list, the
// covers folder, the cover-language filter and the web host Varevu tries
// first. Nothing is stored until Save & Exit; Close keeps only what the
// dialog corrects at load (an empty search mode, an unknown list interval)
// and the tab last shown.

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabWidget;

class frm_options : public QDialog {
public:
    explicit frm_options(QWidget* owner = nullptr);

    void load_language();
    void load_options();

    // The handlers, as the buttons and boxes call them.
    void sstab1_Click(int tab);
    void chk_cover_path_Click();
    void cmd_broswe_Click();
    void chk_site_local_Click();
    void cmd_modules_Click(int index);
    void cmd_updates_select_Click(int index);
    void cmd_language_select_Click(int index);
    void cmd_save_Click(int index);

    // The program's own covers folder, as the box shows it.
    static QString default_covers_folder();

    QTabWidget* sstab1 = nullptr;
    QList<QGroupBox*> frames;  // fra_mod ... fra_server, one per tab
    QPushButton* cmd_save[2] = {};

    QCheckBox* chk_imgtool = nullptr;
    QCheckBox* chk_multiprint = nullptr;
    QCheckBox* chk_download = nullptr;
    QCheckBox* chk_logging = nullptr;
    QCheckBox* chk_preview = nullptr;
    QCheckBox* chk_assets = nullptr;
    QCheckBox* chk_delete = nullptr;
    QCheckBox* chk_sd_batch = nullptr;
    QPushButton* cmd_modules[2] = {};

    QComboBox* cmb_language = nullptr;
    QComboBox* cmb_search = nullptr;
    QComboBox* cmb_logging = nullptr;
    QSlider* sld_jpeg = nullptr;
    QLabel* lbl_langauge = nullptr;
    QLabel* lbl_searchmode = nullptr;
    QLabel* lbl_logging = nullptr;
    QLabel* lbl_jpeg = nullptr;
    QLabel* lbl_jpeg_quality = nullptr;

    QComboBox* cmb_updates = nullptr;
    QLabel* lbl_fequency = nullptr;
    QCheckBox* chk_update = nullptr;
    QPushButton* cmd_updates_select[2] = {};

    QListWidget* lst_templates = nullptr;
    QLabel* lbl_templates = nullptr;

    QLineEdit* txt_host = nullptr;
    QLineEdit* txt_username = nullptr;
    QLineEdit* txt_password = nullptr;
    QLineEdit* txt_path = nullptr;
    QLineEdit* txt_prefix = nullptr;
    QLabel* lbl_host = nullptr;
    QLabel* lbl_uname = nullptr;
    QLabel* lbl_password = nullptr;
    QLabel* lbl_path = nullptr;
    QLabel* lbl_fileprefix = nullptr;

    QCheckBox* chk_cover_path = nullptr;
    QLineEdit* txt_coverpath = nullptr;
    QLabel* lbl_directory = nullptr;
    QPushButton* cmd_broswe = nullptr;
    QLabel* lbl_example = nullptr;

    // One box per row of the cover-language table, columns of five.
    QList<QCheckBox*> language;
    QPushButton* cmd_language_select[2] = {};

    QLabel* lbl_servers = nullptr;
    QRadioButton* opt_server[2] = {};
    QCheckBox* chk_site_local = nullptr;
    QLineEdit* txt_custom = nullptr;

private:
    void build();
    void fill_lists();
    // Save & Exit with the own covers folder ticked: a folder that is not
    // there is created when the user says so; false (the dialog stays, on
    // the folder's tab) when it was not.
    bool covers_folder_ready();

    // The Multi-Print box as the dialog opened with it.
    bool m_multiprint_shown = false;
    // The Download Module as the box showed it (the user's view of it).
    bool m_download_shown = false;
};
