#pragma once
// Putting downloaded packages in place, recording their versions, and
// handing a new Freshen to the updater program.

#include "freshen/update_table.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace freshen {

struct install_context {
    QString updates_dir;  // Freshen's download folder, where the packages wait
};

struct install_result {
    bool relaunch = false;  // a new Freshen is staged: call relaunch_freshen
    bool failure = false;   // a ticked row did not arrive or could not be put in place
    // install_failed_message for each row that failed here, in order.
    QStringList row_messages;
    // "<PKG>: <why>" for the same rows, also written to stderr and the
    // test log ("freshen-install: ...").
    QStringList problems;
    // The final status: install_done_status, install_step_failed_status or
    // install_failed_status.
    QString status;
};

inline const QString install_done_status = QStringLiteral("Successfully Update Products");
inline const QString install_failed_status = QStringLiteral("At Least one Update Failed to download");
// When every row that failed was downloaded and could not be put in place.
inline const QString install_step_failed_status = QStringLiteral("At Least one Update Failed to Install");
inline const QString relaunch_message = QStringLiteral("Relaunching Freshen with newly updated Engine.");

// What the user is told of a failed row: nothing installed was touched.
inline const QString nothing_changed_note = QStringLiteral(" The installed files were kept as they were.");

// "Download of " + PKG + " failed." With the reason of a download that could
// not be kept (a full disk): "Download of PKG failed: REASON." and the note.
QString download_failed_message(const QString& pkg, const QString& reason = {});

// "Installation of PKG failed: REASON." and the note: the package arrived
// but could not be put in place (REASON in the system's words for a failed
// write, "No space left on device").
QString install_failed_message(const QString& pkg, const QString& reason);

// Installs the rows of 0 to product_last that are ticked and downloaded, in
// table order. A row's package must be a regular file in updates_dir (not a
// link), no larger than the ceiling of its kind (net::package_ceiling_bytes),
// and match the row's SHA-256 when the list gave one. The package is opened
// once and read once: the bytes hashed are the bytes put in place, so a file
// put under the package's name after the open is never installed. The
// target folder is `install_dir` of the product key (Software\Tessaly\ +
// APP), which must be an absolute path of an existing folder. The package is
// copied to a temporary file in that folder, flushed to disk, given the mode of the
// file it replaces (a link's target's mode; group and others never get
// write) or, for a new file, 0755 for a program (an ELF or "#!" file) and
// 0644 for anything else, and renamed over the target: a link in the
// target's place is replaced, never written through, and any failure
// leaves the old file whole. Only then is the item's key written
// (`installed` "1", `version` VER); the packages put in place leave
// updates_dir at the end of the run.
//
// The row titled "Freshen" is checked the same way, then staged: it stays
// in updates_dir, the manifest names it with the SHA-256 of the bytes
// checked (a link in the manifest's place fails the row), and relaunch is
// set. It gets no registry record (Freshen records itself when it starts).
//
// A ticked row whose download did not succeed counts as a failure too
// (its message came from the download).
install_result install_updates(update_table& table, const install_context& context);

// Tests only: called with the package's path right after a row's package
// was opened and before a byte of it is read (an empty hook: none).
void set_package_opened_hook(std::function<void(const QString& path)> hook);

// "<shared folder>/updater": the program that puts a staged Freshen in place.
QString updater_program();

// Tells the user (relaunch_message, OK) and starts updater_program(), with
// no argument. False when it could not be started; the caller says so
// (updater_not_started_message) and ends Freshen either way.
bool relaunch_freshen();

// Said before a relaunch when other rows of the run failed (the window goes
// with the relaunch, so its status bar would never show them): the final
// status and each failed row's message (its download's or its
// installation's), one to a line.
QString relaunch_failures_message(const QString& status, const QStringList& row_messages);

// Said when updater_program() could not be started: Freshen stays as it is,
// and the new one stays staged for the updater's next start.
QString updater_not_started_message(const QString& updater);

}  // namespace freshen
