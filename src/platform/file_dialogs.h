#pragma once
// Open, save and folder dialogs. Callers get the chosen path or nothing.

#include <QString>
#include <QStringList>

#include <QList>

#include <optional>
#include <utility>

// One pair of a dialog's filter list: "Bitmap files" and "*.bmp", or
// "All picture files" and "*.bmp;*.gif;*.jpeg;*.jpg".
struct DialogFilter {
    QString description;
    QString patterns;  // separated by ";"
};

// One pair in Qt's form: "Bitmap files (*.bmp)". The patterns are added
// behind a description that does not show them already; "*.*" becomes "*",
// which also takes names without a dot.
QString qt_filter(const DialogFilter& filter);

// A whole list in Qt's form: "Bitmap files (*.bmp);;All files (*)".
QString dialog_filter_text(const QList<DialogFilter>& filters);

// The classic one-text form "description|patterns|description|patterns"
// ("Jpeg(*.jpg)|*.jpg") as pairs. A description without its patterns (an
// odd last piece) is passed over; empty pieces count as pieces.
QList<DialogFilter> classic_filters(const QString& classic);

// The classic form straight into Qt's: qt_filter of each pair, joined.
QString qt_filter(const QString& classic);

// The filters of a list in Qt's form, one entry per filter.
QStringList dialog_filter_list(const QString& filter);

// The ending a save dialog gives a typed name under one filter in Qt's form:
// its first pattern's ending, "zcn" for "Covers Needed (*.zcn)"; none where
// that pattern is no plain "*.ending" ("*", "*.*", "*.jp?g").
QString filter_default_suffix(const QString& filter);

// A save dialog's answer with the ending of the filter it was given under:
// added when the file name holds no dot at all ("mylist" becomes
// "mylist.zcn"), left alone when it has one ("list.old", "cover.png"),
// when it names an existing folder, and when the filter gives no ending. The same rule Qt's own dialog applies
// with its default suffix, so a name comes back the same from every dialog.
QString with_filter_ending(const QString& path, const QString& filter);

struct FileDialogRequest {
    QString title;
    QString filter;           // Qt form: "Images (*.jpg *.png);;All files (*)"
    QString initial_dir;      // empty, or no folder: the user's home (dialog_start_folder)
    QString file_name;        // proposed name (save) or first selection
    QString selected_filter;  // the filter shown first; empty: the first one
    // Open: the dialog also takes the name of a file that does not exist,
    // and the caller decides what to do with it; otherwise only existing
    // files can be chosen.
    bool allow_new_name = false;
    // Save: the dialog itself asks before an existing file is replaced.
    // Off where the caller asks the question through the Prompter.
    bool confirm_replace = true;
};

// The folder a dialog of the request opens in: its initial folder when
// that is a folder, else the user's home. Never the folder the program
// happened to be started from, which the user did not choose (a source
// checkout, a desktop's launcher folder).
QString dialog_start_folder(const FileDialogRequest& request);

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> open_file(const FileDialogRequest& request) = 0;
    // chosen_filter, when given, receives the filter the user left selected
    // (as the request's filter text names it) when a path comes back. A
    // name without an ending comes back with that filter's
    // (with_filter_ending).
    virtual std::optional<QString> save_file(const FileDialogRequest& request, QString* chosen_filter = nullptr) = 0;
    // An existing folder; only the title and initial_dir of the request count.
    virtual std::optional<QString> choose_folder(const FileDialogRequest& request) = 0;
};

// Answers from a queue that a test fills, then from the scripted test mode
// ("open: PATH", "save: PATH", "folder: PATH"; an empty value cancels), else
// cancels. Logs each dialog's title ("open-dialog: TITLE", "save-dialog:",
// "folder-dialog:"). A save dialog reports the request's selected filter
// (the first one when none is set), or the filter a test queued with the
// answer, or the one of the next script line "save_filter: N" (1-based);
// when a path comes back it logs the filter it reports as
// "save-filter: FILTER", and the path gets that filter's ending as the real
// dialog gives it.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> open_file(const FileDialogRequest& request) override;
    std::optional<QString> save_file(const FileDialogRequest& request, QString* chosen_filter = nullptr) override;
    std::optional<QString> choose_folder(const FileDialogRequest& request) override;

    void queue(std::optional<QString> answer) { m_answers.append({std::move(answer), 0}); }
    // A save answer with the filter chosen, by its 1-based place in the
    // request's filter list.
    void queue_save(std::optional<QString> answer, int filter_number)
    {
        m_answers.append({std::move(answer), filter_number});
    }
    const QList<FileDialogRequest>& requests() const { return m_requests; }

private:
    struct Queued {
        std::optional<QString> answer;
        int filter_number = 0;  // 0: the request's own
    };
    std::optional<QString> answer(const char* kind, const FileDialogRequest& request, int* filter_number = nullptr);
    QList<Queued> m_answers;
    QList<FileDialogRequest> m_requests;
};

FileDialogs& file_dialogs();
void set_file_dialogs(FileDialogs* d);
