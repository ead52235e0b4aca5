#include "platform/gui/gui_seams.h"

#include "platform/test_mode.h"

#include <QDir>
#include <QFileDialog>

namespace {

QString start_path(const FileDialogRequest& r)
{
    if (r.initial_dir.isEmpty())
        return r.file_name;
    return r.file_name.isEmpty() ? r.initial_dir : QDir(r.initial_dir).filePath(r.file_name);
}

}  // namespace

std::optional<QString> WidgetFileDialogs::open_file(const FileDialogRequest& request)
{
    test_mode::log("open-dialog", request.title);
    QString path;
    if (request.allow_new_name) {
        // The static helper takes existing files only; a name the user types
        // for a new file needs the dialog in its any-file mode.
        QFileDialog dialog(m_parent, request.title, start_path(request), request.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);
        if (!request.selected_filter.isEmpty())
            dialog.selectNameFilter(request.selected_filter);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            path = dialog.selectedFiles().first();
    } else {
        QString selected = request.selected_filter;
        path = QFileDialog::getOpenFileName(m_parent, request.title, start_path(request), request.filter, &selected);
    }
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> WidgetFileDialogs::save_file(const FileDialogRequest& request, QString* chosen_filter)
{
    test_mode::log("save-dialog", request.title);
    QString selected = request.selected_filter;
    const QFileDialog::Options options =
        request.confirm_replace ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
    const QString path =
        QFileDialog::getSaveFileName(m_parent, request.title, start_path(request), request.filter, &selected, options);
    if (path.isEmpty())
        return std::nullopt;
    if (chosen_filter)
        *chosen_filter = selected;
    return path;
}

std::optional<QString> WidgetFileDialogs::choose_folder(const FileDialogRequest& request)
{
    test_mode::log("folder-dialog", request.title);
    const QString path = QFileDialog::getExistingDirectory(m_parent, request.title, request.initial_dir);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
