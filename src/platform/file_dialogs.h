#pragma once
// Open and save dialogs. Callers get the chosen path or nothing.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

struct FileDialogRequest {
    QString title;
    QString filter;       // Qt form: "Images (*.jpg *.png);;All files (*)"
    QString initial_dir;  // empty: the dialog's own choice
    QString file_name;    // proposed name (save) or first selection
    QString selected_filter;  // the filter shown first; empty: the first one
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    virtual std::optional<QString> open_file(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> save_file(const FileDialogRequest& request) = 0;
};

// Answers from a queue that a test fills, then from the scripted test mode
// ("open: PATH", "save: PATH"; an empty value cancels), else cancels. Logs
// each dialog's title.
class ScriptedFileDialogs : public FileDialogs {
public:
    std::optional<QString> open_file(const FileDialogRequest& request) override;
    std::optional<QString> save_file(const FileDialogRequest& request) override;

    void queue(std::optional<QString> answer) { m_answers.append(std::move(answer)); }
    const QList<FileDialogRequest>& requests() const { return m_requests; }

private:
    std::optional<QString> answer(const char* kind, const FileDialogRequest& request);
    QList<std::optional<QString>> m_answers;
    QList<FileDialogRequest> m_requests;
};

FileDialogs& file_dialogs();
void set_file_dialogs(FileDialogs* d);
