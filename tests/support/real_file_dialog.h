#pragma once
// Drives the program's real file dialogs (Qt's own QFileDialog widgets, as
// WidgetFileDialogs shows them) from inside the test process while they run
// modally: the test queues what a user does in each dialog that shows, in
// order, then calls the code that shows them. While a dialog waits in its
// own event loop, a timer of the driver looks among the top-level widgets
// for a visible QFileDialog it has not handled yet, and then works it as a
// user does: picks a file type in its file-type box by the entry's text,
// types the name (or a folder's path) into its file-name box, and presses
// its accept button (the real QPushButton) or Cancel.
//
// The filter is picked before the name is typed: Qt's dialog swaps the
// ending of a typed name for the new filter's when the filter changes, so
// picking it first keeps the name exactly as typed.
//
// A message box that shows while the driver lives (Qt's own replace
// question, "file not found" over a dialog) is recorded and answered with
// box_answer. A dialog that is
// still open after its turn was taken (Qt refused the name) takes the next
// turn, or is cancelled when there is none, so no test waits for ever.
// Something the driver could not do (a file type the box does not offer, a
// disabled accept button, no file-name box) is recorded in problems() and
// the dialog is cancelled.
//
// Usage:
//   RealFileDialogDriver driver;
//   driver.add({.filter = "Portable Network Graphics <PNG> (*.png)", .name = "holiday"});
//   save_something_that_shows_a_dialog();
//   EXPECT_TRUE(driver.all_taken()) << driver.problems().join('\n');
//
// The program's dialogs must be the real ones: set_file_dialogs with a
// WidgetFileDialogs for the test's length (the scripted ones show nothing).

#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

// What the user does in one file dialog.
struct FileDialogTurn {
    // The file-type entry picked, by its text as the box shows it (Qt shows
    // runs of blanks as one blank; either form is found). Empty: the entry
    // the dialog opened with stays.
    QString filter;
    // Typed into the file-name box: a name, a path, or a folder's path in a
    // folder dialog. Empty with cancel false: the box is left as it is.
    QString name;
    // Cancel instead of the accept button.
    bool cancel = false;
    // When set, the dialog as the user sees it just before the button is
    // pressed is saved there as a PNG picture (to be looked at).
    QString grab_to;
};

// What a dialog showed when its turn came, before the driver touched it,
// and what it held just before the driver pressed its button.
struct SeenFileDialog {
    QString title;
    QFileDialog::AcceptMode accept_mode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode file_mode = QFileDialog::AnyFile;
    bool asked_native = false;      // DontUseNativeDialog was not set
    bool confirms_replace = false;  // Qt's own replace question is on
    QString directory;              // the folder it showed
    QStringList filters;            // the file-type box's entries
    QString filter_shown;           // the entry selected when it opened
    QString name_shown;             // the file-name box's text when it opened
    QString suffix_shown;           // its default suffix when it opened
    QString filter_at_accept;       // the entry selected when the button was pressed
    QString suffix_at_accept;       // its default suffix then
};

class RealFileDialogDriver : public QObject {
public:
    RealFileDialogDriver();

    // One turn for the next dialog that shows; turns are taken in order.
    void add(FileDialogTurn turn) { m_turns.append(std::move(turn)); }

    // Every queued turn was taken and no dialog of the driver's is open.
    bool all_taken() const;
    // Runs events until all_taken() or timeout_ms passed; true when it held.
    // For dialogs shown from a queued call rather than from the test itself.
    bool wait_all_taken(int timeout_ms = 10000);

    const QList<SeenFileDialog>& seen() const { return m_seen; }
    // The texts of the message boxes answered, in order.
    const QStringList& boxes() const { return m_boxes; }
    // What the driver could not do; empty when every turn went as queued.
    const QStringList& problems() const { return m_problems; }

    // The answer given to a message box over a dialog.
    QMessageBox::StandardButton box_answer = QMessageBox::No;

private:
    void look();
    void take_turn(QFileDialog* dialog);
    void give_up(QFileDialog* dialog, const QString& problem);

    QTimer m_timer;
    QList<FileDialogTurn> m_turns;
    QList<SeenFileDialog> m_seen;
    QStringList m_boxes;
    QStringList m_problems;
    // The dialog whose turn was taken last, until it closes, and whether
    // the queued press of its button has run.
    QPointer<QFileDialog> m_current;
    bool m_pressed = false;
};
