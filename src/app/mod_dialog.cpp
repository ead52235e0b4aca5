/*
 * Repeats a file dialog until the user cancels or gives a path that passes the checks, with each
 * objection shown through the prompter. The request is built once before the loop. Cancelling
 * differs: saving gives an empty text, opening gives a padded one that open_dialog_cancelled
 * recognises.
 */
#include "app/mod_dialog.h"

#include "platform/file_dialogs.h"
#include "platform/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

FileDialogRequest request_for(const QString& title, const QList<DialogFilter>& filter, int filter_index)
{
    FileDialogRequest r;
    r.title = title;
    r.filter = dialog_filter_text(filter);
    // Turns the index counted from 1 into a list position: 2 picks position 1. An index outside
    // the list, such as 0, falls back to the first pair, and an empty list leaves the request's
    // own default.
    if (!filter.isEmpty())
        r.selected_filter = qt_filter(filter.value(filter_index - 1, filter.first()));
    return r;
}

QString shown_name(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

}  // namespace

QString show_save_dialog(const QString& title, const QList<DialogFilter>& filter)
{
    FileDialogRequest r = request_for(title, filter, 1);
    // The replace question is ours, so the dialog must not ask it too.
    r.confirm_replace = false;
    for (;;) {
        const std::optional<QString> chosen = file_dialogs().save_file(r);
        if (!chosen || chosen->isEmpty())
            return {};
        const QFileInfo info(*chosen);
        if (!info.absoluteDir().exists()) {
            prompter().message(shown_name(info.absolutePath()) +
                                   QStringLiteral("\nThe folder does not exist.\nCheck the path and try again."),
                               PromptButtons::ok, PromptIcon::warning, title);
            continue;
        }
        // The question comes up only for an existing path; any answer but yes leads back to the
        // dialog.
        if (info.exists() &&
            prompter().message(shown_name(*chosen) + QStringLiteral(" already exists.\nDo you want to replace it?"),
                               PromptButtons::yes_no, PromptIcon::warning, title) != PromptAnswer::yes)
            continue;
        return *chosen;
    }
}

QString show_open_dialog(const QString& title, const QList<DialogFilter>& filter, const QString& initial_name,
                         const OpenDialogOptions& options)
{
    FileDialogRequest r = request_for(title, filter, options.filter_index);
    r.file_name = initial_name;
    if (!options.initial_dir.isEmpty())
        r.initial_dir = options.initial_dir;
    r.allow_new_name = options.missing_file == MissingFile::offer_to_create;
    for (;;) {
        const std::optional<QString> chosen = file_dialogs().open_file(r);
        if (!chosen || chosen->isEmpty())
            return initial_name + QString(k_open_dialog_padding, QLatin1Char(' '));
        if (QFileInfo(*chosen).isFile())
            return *chosen;
        // A path that exists but is no regular file, such as a folder, is refused even when
        // creating is on offer.
        if (options.missing_file == MissingFile::refused || QFileInfo::exists(*chosen)) {
            prompter().message(
                shown_name(*chosen) + QStringLiteral("\nFile not found.\nCheck the file name and try again."),
                PromptButtons::ok, PromptIcon::warning, title);
            continue;
        }
        // Only the name is returned, as nothing is created here; any other answer shows the dialog
        // again.
        if (prompter().message(
                shown_name(*chosen) + QStringLiteral("\nThis file does not exist.\nDo you want to create it?"),
                PromptButtons::yes_no, PromptIcon::question, title) == PromptAnswer::yes)
            return *chosen;
    }
}

bool open_dialog_cancelled(const QString& result)
{
    return result.isEmpty() || result.endsWith(QString(k_open_dialog_padding, QLatin1Char(' ')));
}
