#pragma once
// Freshen's wizard window: three pages in one place (the products found,
// the updates offered, the downloads and their result), Back, Next, Cancel
// and Help under them and a status bar. The list loads while the scan runs;
// Next on the first page reads it and builds the choice list, Next on the
// second downloads the ticked packages one after the other and installs
// them.

#include "freshen/choice_list.h"

#include <QElapsedTimer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTextEdit;
class QTimer;
class QTreeWidget;

namespace freshen {

class wizard_engine;

class frm_main : public QWidget {
public:
    explicit frm_main(QWidget* parent = nullptr);
    ~frm_main() override;
    frm_main(const frm_main&) = delete;
    frm_main& operator=(const frm_main&) = delete;

    // Starts loading the update list (the scan calls it first).
    void fetch_update_list();
    // Fills page 1 with the products found, starts the poll for the list
    // and shows the window.
    void load_form(const scan_flags& found);
    // Shows the next picture of the download animation.
    void update_image();

    // The page shown, 1 to 3 (0 before load_form).
    int page() const { return m_page; }
    // The first panel of the status bar (logged as "status: TEXT").
    void set_status(const QString& text);
    QString status() const;

    // Buttons of the wizard.
    void cmd_back_Click();
    void cmd_next_Click();
    void cmd_cancel_Click();

    // Controls, named as the window's design names them.
    QFrame* fra_find = nullptr;
    QFrame* fra_available = nullptr;
    QFrame* fra_retrieve = nullptr;
    QFrame* fra_download = nullptr;
    QLabel* pic_logo = nullptr;
    QLabel* pic_logo1 = nullptr;
    QLabel* pic_logo2 = nullptr;
    QTextEdit* txt_available = nullptr;
    QTreeWidget* lst_available = nullptr;
    QLabel* lbl_updated = nullptr;
    QLabel* lbl_updated2 = nullptr;
    QLabel* lbl_app = nullptr;
    QLabel* lbl_dfile = nullptr;
    QLabel* lbl_status = nullptr;
    QProgressBar* probbar_single = nullptr;
    QProgressBar* progbar_total = nullptr;
    QPushButton* cmd_back = nullptr;
    QPushButton* cmd_next = nullptr;
    QPushButton* cmd_cancel = nullptr;
    QPushButton* cmd_help = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // The status bar's first panel: a label across the bar.
    QLabel* status_panel = nullptr;
    QTimer* tmr_fetch = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void show_page(int page);
    void tmr_fetch_Timer();
    void Timer1_Timer();
    void fill_choice_list();
    void on_row_ticked(int row, bool on);
    void download_started(const QString& app, const QString& pkg, qint64 kb);
    void downloads_ended();
    void refresh_label();
    // Both bars for the bytes of the current package so far.
    void show_progress(qint64 bytes);

    wizard_engine* m_engine = nullptr;
    scan_flags m_found;
    int m_page = 0;
    // The whole text of the status panel.
    QString m_status;
    int m_image_count = 2;
    bool m_list_loaded = false;
    bool m_filling = false;
    // The label's last refresh: monotonic milliseconds and bytes.
    QElapsedTimer m_clock;
    qint64 m_last_tick_ms = 0;
    qint64 m_last_size = 0;
    bool m_first_tick = true;
};

}  // namespace freshen
