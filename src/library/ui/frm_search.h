#pragma once
// The search window: looks for a title in the local catalogue (the current
// titles of the media type), on the search pages of two outside cover sites
// opened in the user's browser, and asks the maker's server for a cover, in
// the order the search mode gives. Local matches replace the side pane's
// title list under the "Search Results" box. One search or Close ends the
// window.
//
// Places are twips (15 to the screen pixel); the window's 4200 x 2040 twips
// are its client area.

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The search modes, in the order they are tested.
inline const QStringList k_search_modes = {
    QStringLiteral("JK w/ request, then ZiZaruri"),
    QStringLiteral("JK, then ZiZaruri"),
    QStringLiteral("JK, then DVDCoverArt"),
    QStringLiteral("JK w/ request"),
    QStringLiteral("JK"),
    QStringLiteral("ZiZaruri"),
};

// The mode of a new user, and of a stored mode that is none of the above.
inline const QString k_default_search_mode = QStringLiteral("JK, then ZiZaruri");

// The index in k_search_modes of the mode a search runs with: mode's own,
// or the default mode's when mode is none of them.
int search_mode_step(const QString& mode);

// The ZiZaruri group of a search type ("PSX Covers" gives "psx2"); any other
// text, also an empty one, gives "dvd".
QString zizaruri_group(const QString& search_type);

// The addresses of the three outside searches over their site addresses
// (scheme and host, a trailing "/" or none). The ZiZaruri terms go as typed,
// percent-encoded; the DVDCoverArt keywords form-encoded (a blank is "+");
// the cover request's title loses "(" and ")" and has "&" as "and" before it
// is encoded.
QString zizaruri_address(const QString& site, const QString& group, const QString& text);
QString dvdcoverart_address(const QString& site, const QString& text);
QString cover_request_address(const QString& site, const QString& text);

// The count label after a search.
QString search_count_caption(int total, int found);

// Sends the cover request to the maker's server; the answer is not read.
void send_cover_request(const QString& address);

class frm_search : public QDialog {
    Q_OBJECT

public:
    explicit frm_search(QWidget* parent = nullptr);

    QComboBox* cmb_search_type() const { return m_cmb_search_type; }
    QLineEdit* txt_search() const { return m_txt_search; }
    QPushButton* cmd_search() const { return m_cmd_search; }
    QPushButton* cmd_close() const { return m_cmd_close; }
    QLabel* lbl_mode() const { return m_lbl_mode; }
    QLabel* lbl_type() const { return m_lbl_type; }
    QLabel* lbl_string() const { return m_lbl_string; }

    // The search steps.
    bool search_Jacketeer();
    void search_zizaruri();
    void search_dvdcoverart();
    void submit_request();

    // The window's opening steps (texts, place, types, mode, selection and
    // the complete list in download mode).
    void Form_Load();
    void cmd_search_Click();
    void cmd_close_Click();

    // Shows the window modally, or hands it to the handler of its kind
    // ("search", platform/gui/scripted_dialogs.h) when one is installed.
    // Returns once the window has closed or the handler has answered it.
    void show_modal();

    // Escape and the close box: the window closes with its place saved.
    void reject() override;

private:
    void save_place();
    void finish();

    QLabel* m_lbl_mode = nullptr;
    QLabel* m_lbl_type = nullptr;
    QLabel* m_lbl_string = nullptr;
    QComboBox* m_cmb_search_type = nullptr;
    QLineEdit* m_txt_search = nullptr;
    QPushButton* m_cmd_close = nullptr;
    QPushButton* m_cmd_search = nullptr;
    bool m_place_saved = false;
};

// Tools > Search: the window, modal over owner.
void show_search(QWidget* owner);
