#include "platform/gui/gui_seams.h"

#include "platform/test_mode.h"

#include <QDir>
#include <QFileDialog>

// Every dialog here is Qt's own widget dialog, never the desktop's native
// one. What the seam promises its callers rests on how the dialog behaves:
// the filter left selected comes back as the request named it, a typed name
// takes the ending of the filter the user switched to, the replace question
// is asked only when the request wants it. Qt's widget dialog does all of
// that the same way on every desktop; a native dialog (a portal, GTK's)
// reports filters and adds endings in its own ways, or not at all. It is
// also the dialog the tests drive, so they check what the user gets.

namespace {

QString start_path(const FileDialogRequest& r)
{
    const QString folder = dialog_start_folder(r);
    return r.file_name.isEmpty() ? folder : QDir(folder).filePath(r.file_name);
}

// Qt shows each filter with its runs of blanks made one ("Graphics  <PNG>"
// becomes "Graphics <PNG>"), finds a filter to select only in that form,
// and reports the one left selected in that form: a caller that compared
// it with its own text would never find it. Matched back here.
QString shown_filter(const QString& filter)
{
    return filter.simplified();
}

QString request_filter(const QStringList& filters, const QString& shown)
{
    for (const QString& f : filters)
        if (shown_filter(f) == shown)
            return f;
    return shown;
}

// A dialog of the request's title, start, filters and selected filter.
void prepare(QFileDialog& dialog, const FileDialogRequest& r, const QStringList& filters)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!r.selected_filter.isEmpty())
        dialog.selectNameFilter(shown_filter(r.selected_filter));
}

}  // namespace

std::optional<QString> WidgetFileDialogs::open_file(const FileDialogRequest& request)
{
    test_mode::log("open-dialog", request.title);
    const QStringList filters = dialog_filter_list(request.filter);
    QFileDialog dialog(m_parent, request.title, start_path(request));
    prepare(dialog, request, filters);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only existing files, unless the caller takes a name the user types
    // for a new file and decides itself what to do with it.
    dialog.setFileMode(request.allow_new_name ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QString> WidgetFileDialogs::save_file(const FileDialogRequest& request, QString* chosen_filter)
{
    test_mode::log("save-dialog", request.title);
    const QStringList filters = dialog_filter_list(request.filter);
    QFileDialog dialog(m_parent, request.title, start_path(request));
    prepare(dialog, request, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirm_replace);
    // The ending follows the filter shown: Qt adds it to a typed name
    // without one before it asks whether to replace a file, so the question
    // is about the file that will be written.
    dialog.setDefaultSuffix(filter_default_suffix(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(filter_default_suffix(filter)); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString filter = request_filter(filters, dialog.selectedNameFilter());
    const QString path = with_filter_ending(dialog.selectedFiles().first(), filter);
    if (path.isEmpty())
        return std::nullopt;
    if (chosen_filter)
        *chosen_filter = filter;
    return path;
}

std::optional<QString> WidgetFileDialogs::choose_folder(const FileDialogRequest& request)
{
    test_mode::log("folder-dialog", request.title);
    QFileDialog dialog(m_parent, request.title, dialog_start_folder(request));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    if (path.isEmpty())
        return std::nullopt;
    return path;
}
