#pragma once
// Every registry key path of the programs, in one table: no other source file
// spells a key path. "user" is the current user's root, "machine" the local
// machine's; a key without either is used under both.

#include <QString>

namespace reg_keys {

// The program's key. user: user_language, existing_user, extension; machine: installed, version, install_dir.
inline const QString jacketeer = QStringLiteral("Software\\Tessaly\\Jacketeer");
// user: the main window's placement (top, left, width, height: twips as text).
inline const QString main_window = QStringLiteral("Software\\Tessaly\\Jacketeer\\Main");
// user: the bottom panes' places (logs_left, preview_left, assets_left, bottom_height: twips).
inline const QString main_window_bottom = QStringLiteral("Software\\Tessaly\\Jacketeer\\Main\\bottom");
// user: the download bar's width (width: twips).
inline const QString main_window_dlbar = QStringLiteral("Software\\Tessaly\\Jacketeer\\Main\\DLBar");
// user: the requests and results that the main program and Varevu exchange; machine: Varevu's installation record.
inline const QString varevu = QStringLiteral("Software\\Tessaly\\Jacketeer\\Varevu");
// user: the placement of the cover window closed last (top, left, width, height: twips as text).
inline const QString cover_window = QStringLiteral("Software\\Tessaly\\Jacketeer\\Cover");
// user: the printing's own memory (pdf_folder: the folder the PDF files went to last).
inline const QString print = QStringLiteral("Software\\Tessaly\\Jacketeer\\Print");
// user: the placement shared by the image windows (top, left, width, height: twips as text) and the folder
// the editor's Open dialog starts in (open_folder); made on its first write.
inline const QString image_window = QStringLiteral("Software\\Tessaly\\Jacketeer\\Image");
// user: the scanner chosen with Select Twain Source (device: its SANE name); made on its first write.
inline const QString scanner = QStringLiteral("Software\\Tessaly\\Jacketeer\\Scanner");
// user: made at set-up beside the other user keys; no value is written into it.
inline const QString cover_needed = QStringLiteral("Software\\Tessaly\\Jacketeer\\CoverNeeded");
// user: the search window's place (frm_top, frm_left: twips as text); made when the window first closes.
inline const QString search = QStringLiteral("Software\\Tessaly\\Jacketeer\\Search");
// machine: installation record of language.dat (installed, version).
inline const QString language_record = QStringLiteral("Software\\Tessaly\\Jacketeer\\Language");
// machine: the parent key of the records of the components shared with other programs.
inline const QString shared = QStringLiteral("Software\\Tessaly\\SHARED");
// machine: installation record of the updater (installed, version).
inline const QString updater_record = QStringLiteral("Software\\Tessaly\\SHARED\\Updater");
// machine: installation record of Freshen, written by Freshen itself (installed, version).
inline const QString freshen_record = QStringLiteral("Software\\Tessaly\\SHARED\\Freshen");
// machine: installation record of Templates.dat (installed, version).
inline const QString templates_record = QStringLiteral("Software\\Tessaly\\SHARED\\Templates");
// machine: installation record of Filtercovers.dat (installed, version).
inline const QString filtercovers_record = QStringLiteral("Software\\Tessaly\\SHARED\\Filtercovers");
// user and machine: the key of the versions before Tessaly, removed at a first installation.
inline const QString old_jacketeer = QStringLiteral("Software\\Jacketeer");

}  // namespace reg_keys
