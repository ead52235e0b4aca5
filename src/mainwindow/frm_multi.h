#pragma once
// The multi job window: the batch of Multi-Print, Multi-Download and
// Multi-Upload, a child window of the main window. Here it holds what the
// work modes set: its button, its job list and its progress bar. Closing it,
// by its close box or by force_unload, ends every batch mode.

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

signals:
    // The window has closed; the batch flags are already cleared.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_cmd_print = nullptr;
    QTreeWidget* m_lst_multi = nullptr;
    QProgressBar* m_multi_progress = nullptr;
};
