#pragma once
// The common Open and Save As dialogs, over the FileDialogs seam. Both start
// in the user's home unless the caller names a folder; never in the folder
// the program was started from, which the user did not choose. The
// questions the classic dialogs asked themselves (replace an existing file,
// create a missing one, a name that is not there) are asked here through
// the Prompter, so they read the same with the real dialogs and with the
// scripted ones.

#include "platform/file_dialogs.h"  // DialogFilter, dialog_filter_text

#include <QList>
#include <QString>

// What the Open dialog does with the name of a file that does not exist.
enum class MissingFile {
    refused,          // "File not found": the dialog shows again
    offer_to_create,  // asks whether to create it; yes returns the name
};

struct OpenDialogOptions {
    int filter_index = 1;  // the pair shown first, counted from 1
    // Offer to create a missing file only where the caller can make an
    // empty file of that kind; a caller that reads the file refuses.
    MissingFile missing_file = MissingFile::refused;
    // The folder the dialog opens in; empty: the user's home.
    QString initial_dir;
};

// The number of blanks behind the initial name that a cancelled Open
// dialog returns (the classic dialog handed back its untouched buffer).
inline constexpr int k_open_dialog_padding = 1024;

// The chosen path; the empty text when the user cancelled. An existing
// file is returned only when the user agrees to replace it; a name in a
// folder that does not exist shows the dialog again.
QString show_save_dialog(const QString& title, const QList<DialogFilter>& filter);

// The chosen path. Cancelled: initial_name followed by
// k_open_dialog_padding blanks (with an empty initial name the first
// character is a blank).
QString show_open_dialog(const QString& title, const QList<DialogFilter>& filter, const QString& initial_name,
                         const OpenDialogOptions& options = {});

// True for the answer of a cancelled Open dialog, whatever its initial name.
bool open_dialog_cancelled(const QString& result);
