#pragma once
// The choice list: which rows of the update table are offered, with the
// texts and ticks the wizard's second page shows, and the sums and the
// label text of the downloads.

#include "freshen/update_table.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace freshen {

// What the scan found (the product keys' `installed` values).
struct scan_flags {
    bool jacketeer_installed = false;
    bool inkwell_installed = false;
    bool freshen_installed = false;
};

// The scan runs scan_step_count steps, one a second, reading the product
// keys Software\Tessaly\Inkwell, \Freshen and \Jacketeer (local machine).
// A step sets its product's flag when the key's `installed` is not empty.
// (Freshen's own record lies under Software\Tessaly\SHARED\Freshen: that
// one is not the key the scan reads.)
inline constexpr int scan_step_count = 3;
void scan_step(int step, scan_flags& flags);

// The products the first page lists: "Jacketeer", "Inkwell", "Freshen" for
// the flags set, in that order, each followed by CR LF.
QString installed_product_lines(const scan_flags& flags);

// One item of the choice list: the row it books, and its text.
struct choice_item {
    int row = -1;
    QString text;
};

struct choice_list {
    QList<choice_item> items;  // the offered rows in table order, all ticked
    // True when nothing is offered: the wizard shows no_updates_label,
    // turns Next into "Exit", disables Cancel and shows no_updates_status.
    bool nothing_offered() const { return items.isEmpty(); }
};

inline const QString no_updates_label = QStringLiteral("System is up to date.");
inline const QString no_updates_status = QStringLiteral("Your Computer System is up to date");

// The item's own registry key (local machine): Software\Tessaly\ + TITLE for
// "Main", Software\Tessaly\ + APP + \ + TITLE for every other kind.
QString item_key(const update_row& row);
// The product's key: Software\Tessaly\ + APP.
QString product_key(const update_row& row);

// Fills the installed version, offered, list text and checked of rows 0 to
// product_last and sets product_last to the last of those rows with an APP
// (-1 when none has one).
//
// Installed version: `version` of the item key when its `installed` is not
// empty; else "0.0.0" when the product key's `installed` is not empty; else
// empty. A row is offered when it passes row_is_acceptable, its product is
// not a Jacketeer or Inkwell that the scan did not find, and VER is newer
// than the installed version by is_newer_version (a version part that is
// not a number: not offered). The list text is TITLE when TITLE equals APP,
// else "[" + APP + " Component] - " + TITLE; rows not offered get none.
choice_list build_choice_list(update_table& table, const scan_flags& flags);

// Books the tick of an item by its row: only an offered row of 0 to
// product_last takes a tick; any other index changes nothing.
void set_checked(update_table& table, int row, bool on);

// The kilobytes of the ticked rows of 0 to product_last: each KB read as a
// number, the sum rounded half to even after every addition.
std::int64_t sum_checked_kb(const update_table& table);

// The downloads go in table order: the next is the first ticked row of 0 to
// product_last whose download is not booked yet; -1 when there is none (the
// downloads are over and the installation runs).
int next_download_row(const update_table& table);

// Books a row's download by its index: Downloaded::yes when the package
// arrived and passed its checks, Downloaded::no when it failed. Any other
// index changes nothing.
void book_download(update_table& table, int row, bool arrived);

// bytes / 1024 rounded half to even.
std::int64_t kb_rounded(std::int64_t bytes);

// A progress bar's value in kilobytes: kb_rounded, no more than maximum
// (and never below 0).
std::int64_t progress_kb(std::int64_t bytes, std::int64_t maximum);

// The download label: the bytes received so far and the speed since the
// previous refresh, "1.50 KB @ 0.00 KB/s", two decimals with "," between
// thousands and "." before the decimals whatever the user's locale.
// elapsed_ms is the time since the previous refresh by a monotonic clock;
// 0 or less (the first refresh), or fewer bytes than before (a new
// package), shows the speed 0.00 KB/s.
QString download_label(std::int64_t received_bytes, std::int64_t previous_bytes, std::int64_t elapsed_ms);

}  // namespace freshen
