#pragma once
// Freshen's update table: one row per record of the update list, with what
// the choice list, the downloads and the installation add to it.

#include <QString>

#include <vector>

namespace freshen {

// Where a row's package has got to.
enum class Downloaded { not_yet, yes, no };

struct update_row {
    // From the list.
    QString app;     // the product: a key name under Software\Tessaly, and the package's server folder
    QString title;   // the item; "Freshen" names the updater itself
    QString object;  // "Main", "Child" or "SHARED"
    QString pkg;     // the package file name
    QString kb;      // the size in kilobytes, as listed
    QString ver;     // the version offered
    QString sha256;  // 64 lower-case hex digits, or empty when the list gave none
    // From the choice list.
    QString installed_version;
    bool offered = false;
    QString list_text;  // the text of the row in the choice list
    bool checked = false;
    // From the downloads.
    Downloaded downloaded = Downloaded::not_yet;
};

// The rows as read, in list order; product_last is the index of the last
// row the choice list works on (-1 for none).
struct update_table {
    std::vector<update_row> rows;
    int product_last = -1;
};

}  // namespace freshen
