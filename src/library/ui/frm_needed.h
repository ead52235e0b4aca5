#pragma once
// The wanted-covers window: the user's numbered list of covers he still
// wants, as a child window of the main window. He types rows in, removes
// them by a double click, sorts them once, opens and saves the list as a
// ".zcn" file or as the roaming copy on his own FTP account (through
// Varevu), compares it with the catalogue, and marks, removes and prints the
// printed rows.
//
// One window for the whole run, made at its first use (form()); closing it
// hides it and saves its place, the next show loads it again. Places are
// twips (15 to the screen pixel), in the area below the window's menu bar.

#include "app/main_window_host.h"
#include "library/needed_list.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QAction;
class QCheckBox;
class QKeyEvent;
class frm_cover;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTreeWidget;

class frm_needed : public QWidget, public AsksBeforeClosing {
    Q_OBJECT

public:
    // Its close question on its own: after a Save or a No its close asks
    // nothing more, so the answer needs no keeping.
    bool ask_to_close() override { return ask_before_closing(); }
    void forget_close_answer() override {}
    // The window, made (not loaded, not shown) on first use.
    static frm_needed& form();
    // The window when it has been made and still lives; nullptr otherwise.
    static frm_needed* existing();

    ~frm_needed() override;

    // The list was changed since it was loaded or opened. While it is set
    // the window asks before it closes.
    bool modified() const { return m_modified; }
    void set_modified(bool on);

    // Captions from the language texts.
    void setup_form();
    // File > Open and File > Save: the local file or, with Roaming_User
    // set, the roaming copy through Varevu.
    void do_open();
    void do_save();

    // ---- The list ----
    QList<WantedRow> rows() const;
    int row_count() const;
    void append_rows(const QList<WantedRow>& rows);
    void clear_rows();
    // The file the list was opened from or saved to; empty for none.
    QString file_name() const { return m_file_name; }
    void set_file_name(const QString& path) { m_file_name = path; }
    // A file whose reading stopped part-way: Compare does not write the
    // list over it (the rows not read would be lost); the user's own save
    // does, and clears this. Empty for none.
    QString partly_read_file() const { return m_partly_read_file; }
    void set_partly_read_file(const QString& path) { m_partly_read_file = path; }
    // The last fetch of the roaming copy read only part of the list on the
    // server: no send replaces that list until the user has confirmed it
    // (the covers not read would be lost there). A whole fetch or a send
    // that arrived clears it.
    bool server_copy_partly_read() const { return m_server_copy_partly_read; }
    void set_server_copy_partly_read(bool on) { m_server_copy_partly_read = on; }
    // The count label's text: caption key, a colon, two blanks, the rows.
    void show_count(const char* key);

    // ---- Steps of the window ----
    void Form_Load();
    // Saves the place, ends the wanted-list cycle, hides the window and
    // clears the cover and job state (a roaming exchange under way keeps
    // its request values until its result is read), and shows the cover
    // window that the wanted window hid. Asks nothing.
    void Form_Unload();
    // Loads the window when it is not, hides the active cover window,
    // empties the list and shows it.
    void show_emptied();
    // Hides the active cover window while this window is up; the window's
    // unload shows it again.
    void hide_active_cover();
    // The active cover window, when it shows the user's cover, stops being
    // the current one (it is the one hide_active_cover hid).
    void set_aside_filled_cover();
    bool loaded() const { return m_loaded; }

    void cmd_add_Click();
    void txt_id_GotFocus();
    void txt_id_Enter();
    void txt_needed_Enter();
    void lst_needed_DblClick();
    void cmd_compare_Click();
    void mnu_reset_Click();
    void mnu_roam_Click();
    void mnu_open_Click();
    void mnu_save_Click();
    void mnu_print_Click();
    void mnu_phistory_Click();
    // File > Exit: the close step (Save, Discard or Cancel while modified).
    void mnu_exit_Click();
    // "Number", "Printed" or "Title", after the item's own check mark has
    // toggled (as choosing it does).
    void sort_Click(const QString& word);
    void mnu_remove_Click();

    // Compare and the step after a multi-print (update true).
    void compare_needed_list(bool update);
    void run_needed_compare();
    // Marks the rows of the printed lines of the multi window.
    void mark_printed_rows();

    // The close step: false when the user keeps the window (Cancel, or a
    // Save that wrote nothing).
    bool ask_before_closing();
    // The same question before the list is emptied or another takes its
    // place: false when the user keeps the list as it is.
    bool ask_before_replacing();

    // ---- Controls ----
    QTreeWidget* lst_needed() const { return m_lst_needed; }
    QLineEdit* txt_id() const { return m_txt_id; }
    QLineEdit* txt_needed() const { return m_txt_needed; }
    QPushButton* cmd_add() const { return m_cmd_add; }
    QCheckBox* chk_exact() const { return m_chk_exact; }
    QCheckBox* chk_method() const { return m_chk_method; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* lbl_loaded() const { return m_lbl_loaded; }
    QPushButton* cmd_compare() const { return m_cmd_compare; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Label2() const { return m_label2; }
    QWidget* client() const { return m_client; }
    QMenuBar* menu_bar() const { return m_menu_bar; }
    QString status_text() const;
    void set_status_text(const QString& text);
    // A refusal of what runs, in the window's status bar until what runs has
    // ended (library/meetings.h).
    void show_refusal(const QString& why);
    // A menu item by its name (mnu_open ...); nullptr when none.
    QAction* item(const QString& name) const;
    QMdiSubWindow* frame() const { return m_sub; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frm_needed();
    void build_menus();
    QAction* add_item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys);
    // The window's own menu item the key press stands for; nullptr when
    // none.
    QAction* own_shortcut(const QKeyEvent& key) const;
    void move_to(int left_twips, int top_twips);
    int left_twips() const;
    int top_twips() const;
    // Writes the frame's place as its unload does.
    void save_place() const;
    void print_list(bool printed);
    void queue_or_show_matches(bool exact, bool load);
    // Sends the roaming copy; false when nothing was sent.
    bool send_roaming_copy();
    // Save, Discard or Cancel for rows not saved: true when the list may
    // go (saved, or dropped by the user).
    bool ask_to_keep_rows(const QString& question);
    // Shows the cover window hide_active_cover hid, unless it was closed or
    // shown again meanwhile.
    void bring_back_hidden_cover();

    bool m_loaded = false;
    bool m_modified = false;
    QString m_file_name;
    QString m_partly_read_file;
    bool m_server_copy_partly_read = false;
    QPointer<frm_cover> m_hidden_cover;
    QMdiSubWindow* m_sub = nullptr;
    QMenuBar* m_menu_bar = nullptr;
    QWidget* m_client = nullptr;
    QTreeWidget* m_lst_needed = nullptr;
    QLabel* m_label1 = nullptr;
    QLineEdit* m_txt_id = nullptr;
    QLabel* m_label2 = nullptr;
    QLineEdit* m_txt_needed = nullptr;
    QPushButton* m_cmd_add = nullptr;
    QCheckBox* m_chk_exact = nullptr;
    QCheckBox* m_chk_method = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_lbl_loaded = nullptr;
    QPushButton* m_cmd_compare = nullptr;
    QStatusBar* m_status_bar = nullptr;
    QLabel* m_status_panel = nullptr;
};

// The roaming copy's file: "roaming.zcn" in the program folder.
QString roaming_list_path();
// The roaming copy on the user's account as the user knows it
// ("ftp://host/folder/<prefix>roaming.zcn"); no user name or password.
QString roaming_server_copy();

// Writes the window's rows to path (nothing for an empty path or no rows):
// true when the file was written. A failed write shows a message and logs
// it.
bool write_needed_list(const QString& path);
// How much of a wanted-list file came into the list: unread for a file
// that is there but could not be read at all (larger than the lists' cap,
// no right to read it).
enum class NeededRead { missing, unread, whole, part };
// Appends the rows of the file at path to the window's list ("File Not
// Found" when it is missing), logs the read and shows the total. A file
// read only in part, or not at all, is named in the warning (with the
// cause) as source says (the path when empty).
NeededRead read_needed_list(const QString& path, const QString& source = {});
// Local open: open_path when it is set, else the Open dialog. The file
// becomes the list's own when the list was empty; its rows added to rows
// already there leave the list without a file (Save asks for one).
void open_needed_list();
// Local save through the Save dialog; true when the file was written.
bool save_needed_list_as();

// Tools > Covers Needed and File > New > Cover Needed Project: the window
// shown emptied, with no current file. Rows not saved are asked about
// first; kept, the window only comes to the front and the answer is false.
bool show_needed_window();
// Before a wanted-list file is opened from the main window: the active
// cover window is hidden and, when it shows the user's cover, set aside so
// that clearing the job state leaves it as it is.
void set_aside_cover_for_needed_list();
// Before a wanted-list file replaces the window's list: false when the
// user keeps the rows not saved.
bool may_replace_needed_list();

// The services the rest of the program reaches the window by.
void roaming_fetched(bool ok);
void roaming_sent(bool ok);
void compare_needed_list(bool update);
void set_needed_status_text(const QString& text);
