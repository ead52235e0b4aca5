#pragma once
// The multi job window: the batch of Multi-Print, Multi-Download and
// Multi-Upload, a child window of the main window. It lists the job queue
// (library/job_queue.h), one row per job with its status, shows the run's
// progress and starts the run with its button. A double click on the list
// removes the selected jobs. Closing it, by its close box or by
// force_unload, ends every batch mode.
//
// Places are twips (15 to the screen pixel). The window's 8880 x 6210 twips
// are its client area: the controls at their places reach 6135 twips down,
// which a title bar inside that height would cut off.

#include <QWidget>

class QProgressBar;
class QPushButton;
class QTreeWidget;

class frm_multi : public QWidget {
    Q_OBJECT

public:
    // Its load: form_type "multi", and the main window's active_app named
    // after the batch mode that is on.
    explicit frm_multi(QWidget* parent = nullptr);

    QPushButton* cmd_print() const { return m_cmd_print; }
    QTreeWidget* lst_multi() const { return m_lst_multi; }
    QProgressBar* multi_progress() const { return m_multi_progress; }

    // "multi" while the window is loaded, empty once it has closed.
    QString form_type;

    // Closes the window; its unload runs.
    void force_unload();

    // The kind of the window by the batch flags, in this order:
    // "Multi-Download", "Multi-Print", "Multi-UPload"; empty when none is
    // on (the main window's active_app then stays as it was).
    static QString kind();

    // Empties the list and lists queue rows 1 to queue_count, in order,
    // each with its title and an empty status. Each line carries its queue
    // row (k_queue_row_role), so two jobs of one title stay apart.
    void show_queue();

    // The queue row each line of the list carries, in list order.
    QList<int> listed_jobs() const;

    // Adds a line for queue row queue_row at the end of the list.
    void add_job_line(const QString& title, int queue_row);

    // Brings the queue into the list's order (sync_queue) and numbers the
    // lines' queue rows 1, 2, ... again; texts and statuses stay.
    void sync_to_queue();

    // The item data role of a line's queue row.
    static constexpr int k_queue_row_role = Qt::UserRole + 1;
    // The item data role of a line's identity: given when the line is
    // listed, never given again in the run, kept whatever the order.
    static constexpr int k_line_role = Qt::UserRole + 2;

    // The identities of the lines in list order, and the status of the
    // line with one (false when none has it).
    QList<quint64> lines() const;
    bool set_line_status(quint64 line, const QString& status);

    // The status text of a list row (from 0); nothing for a row not listed.
    void set_row_status(int row, const QString& status);

    // The event handlers, as the window's events run them.
    void Activate();
    void lst_multi_DblClick();
    void cmd_print_Click();

signals:
    // The window has closed: the main window ends every batch mode.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Unload();
    // Fixes the frame the main window's area gives the window.
    void adopt_sub_window();

    QPushButton* m_cmd_print = nullptr;
    QTreeWidget* m_lst_multi = nullptr;
    QProgressBar* m_multi_progress = nullptr;
    QWidget* m_adopted = nullptr;
    bool m_unloaded = false;
};
