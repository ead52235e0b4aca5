#pragma once
// The printer dialog: printer, print quality, number of copies and the
// paper template of each of the seven template categories. Every choice is
// written to its setting the moment it is made, so it holds whichever
// button closes the dialog.
//
// One dialog for the whole program, loaded at its first use (form()) and
// unloaded by its buttons, its close box and the Cover Templates commands,
// so that its lists are built afresh at the next use. Three uses, told
// apart by the captions: Print (caption text 23001, button text 23008: the
// button prints), Page Setup (caption 23010, button 23011: the button only
// closes) and the wanted list (printing_list set: the button prints the
// list, the template lists stay empty).
//
// The dialog always opens with a printer and a quality selected: the saved
// printer (Selected_Printer) and quality (Quality) when they name an entry,
// else the system's default printer (or the first) and that printer's own
// resolution; the selection writes its setting, as a click does.
//
// Places and sizes are twips (15 to the screen pixel); the client area is
// 7020 x 6180 twips.

#include <QDialog>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class frm_print : public QDialog {
    Q_OBJECT

public:
    // The dialog, loaded (created, set up) when it is not.
    static frm_print& form();
    // The dialog when it is loaded; nullptr otherwise.
    static frm_print* loaded_form();
    // Unloads the dialog when it is loaded.
    static void ensure_unloaded();

    QString caption() const { return windowTitle(); }
    void set_caption(const QString& caption) { setWindowTitle(caption); }

    // Captions of the labels and buttons from the language file.
    void set_form_language();

    // Shows the dialog modally, owned by the main window, and returns once it
    // is closed; or shows it and returns at once. Each show hands the
    // dialog to the handler of its kind when one is installed (platform/
    // gui/scripted_dialogs.h): "print_dialog" for the modal show,
    // "print_dialog_modeless" for the other.
    void show_modal();
    void show_modeless();

    // The event handlers, as the controls raise them.
    void lst_printers_Click();
    void cmb_quality_Click();
    void cmb_template_Click(int k);
    void txt_copies_Change();
    void cmd_print_Click();
    void cmd_cancel_Click();

    // Controls.
    QLabel* lbl_destination = nullptr;
    QListWidget* lst_printers = nullptr;
    QLabel* lbl_quality = nullptr;
    QComboBox* cmb_quality = nullptr;
    QLabel* lbl_copies = nullptr;
    QLineEdit* txt_copies = nullptr;
    QLabel* lbl_template_list = nullptr;
    std::array<QLabel*, 7> lbl_template{};
    std::array<QComboBox*, 7> cmb_template{};
    QPushButton* cmd_cancel = nullptr;
    QPushButton* cmd_print = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    explicit frm_print(QWidget* parent);

    void Load();
    void setup_print_dialog();
    void fill_template_lists();
    void fill_printer_list();
    void unload();
    void centre_on_screen();
};
