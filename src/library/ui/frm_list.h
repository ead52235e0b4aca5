#pragma once
// The history viewer: a small modal window that shows one history file
// (download.hst, printed.hst or uploads.hst in the program folder) and can
// empty it; the list of new covers uses it too.
//
// Places are twips (15 to the screen pixel); the window's 6015 x 5835 twips
// are its client area.

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class frm_list : public QDialog {
    Q_OBJECT

public:
    explicit frm_list(QWidget* parent = nullptr);

    // The history shown: "Download", "Print" or "Upload"; empty for the
    // new-covers list, which Clear History leaves alone.
    QString history_type;

    QPlainTextEdit* txt_readme() const { return m_txt_readme; }
    QPushButton* cmd_clear() const { return m_cmd_clear; }
    QPushButton* cmd_close() const { return m_cmd_close; }

    // The text box's text; "22304" in its place when it is empty.
    void show_text(const QString& text);

    void cmd_clear_Click();
    void cmd_close_Click();

    // Shows the window modally, or hands it to the handler of its kind
    // ("history_viewer", platform/gui/scripted_dialogs.h) when one is
    // installed. Returns once the window has closed or the handler has
    // answered it.
    void show_modal();

private:
    QPlainTextEdit* m_txt_readme = nullptr;
    QPushButton* m_cmd_clear = nullptr;
    QPushButton* m_cmd_close = nullptr;
};

// The file of a history kind ("Download", "Print", "Upload") in the program
// folder; empty for any other kind.
QString history_file(const QString& kind);

// View > History: kind "Download", "Print" or "Upload".
void show_history(const QString& kind);
// View > Weeks New Cover List.
void show_new_covers();
