/*
 * Decides which rows of an update table are offered to the user, and keeps count of their choice
 * and download. scan_step first fills the flags for installed products, then build_choice_list
 * compares each row's version with the registry and sets its state. After that set_checked changes
 * the choice, sum_checked_kb totals it, and next_download_row and book_download take turns until
 * no row is left. The table itself holds all progress, and its product_last bounds the functions
 * that walk or change it.
 */
#include "freshen/choice_list.h"

#include "app/mod_reg.h"
#include "app/value_convert.h"
#include "app/version_compare.h"
#include "freshen/update_list.h"

#include <QLocale>

#include <algorithm>

namespace freshen {

namespace {

const QString k_tessaly = QStringLiteral("Software\\Tessaly\\");

// Three answers: the item's own version if it is marked installed, 0.0.0 if only its product is,
// so that a component not yet there counts as older than a real release, and an empty string if
// neither is.
QString installed_version(const update_row& row)
{
    if (!reg_get_text(HKEY_LOCAL_MACHINE, item_key(row), QStringLiteral("installed")).isEmpty())
        return reg_get_text(HKEY_LOCAL_MACHINE, item_key(row), QStringLiteral("version"));
    if (!reg_get_text(HKEY_LOCAL_MACHINE, product_key(row), QStringLiteral("installed")).isEmpty())
        return QStringLiteral("0.0.0");
    return {};
}

bool product_allowed(const QString& app, const scan_flags& flags)
{
    if (app == QStringLiteral("Jacketeer"))
        return flags.jacketeer_installed;
    if (app == QStringLiteral("Inkwell"))
        return flags.inkwell_installed;
    // Only the two products named above depend on a scan flag; any other name passes.
    return true;
}

// The rows the choice list works on: 0 to product_last, within the table.
int last_row(const update_table& table)
{
    // An empty table gives -1, so the loops over 0 to last do not run and the row checks refuse
    // every index.
    return std::min(table.product_last, static_cast<int>(table.rows.size()) - 1);
}

QString two_decimals(double value)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);  // the C locale omits the "," otherwise
    return c.toString(value, 'f', 2);
}

}  // namespace

void scan_step(int step, scan_flags& flags)
{
    struct product {
        const char* name;
        bool scan_flags::*flag;
    };
    static constexpr product steps[scan_step_count] = {{"Inkwell", &scan_flags::inkwell_installed},
                                                       {"Freshen", &scan_flags::freshen_installed},
                                                       {"Jacketeer", &scan_flags::jacketeer_installed}};
    if (step < 0 || step >= scan_step_count)
        return;
    const product& p = steps[step];
    // A flag is only ever raised here, never cleared, so a fresh scan needs fresh flags.
    if (!reg_get_text(HKEY_LOCAL_MACHINE, k_tessaly + QLatin1String(p.name), QStringLiteral("installed")).isEmpty())
        flags.*p.flag = true;
}

QString installed_product_lines(const scan_flags& flags)
{
    QString lines;
    if (flags.jacketeer_installed)
        lines += QStringLiteral("Jacketeer\r\n");
    if (flags.inkwell_installed)
        lines += QStringLiteral("Inkwell\r\n");
    if (flags.freshen_installed)
        lines += QStringLiteral("Freshen\r\n");
    return lines;
}

QString item_key(const update_row& row)
{
    // A Main row is the product itself and has its key directly under the root; any other row lies
    // one level deeper, under its product.
    if (row.object == QStringLiteral("Main"))
        return k_tessaly + row.title;
    return k_tessaly + row.app + u'\\' + row.title;
}

QString product_key(const update_row& row)
{
    return k_tessaly + row.app;
}

choice_list build_choice_list(update_table& table, const scan_flags& flags)
{
    choice_list list;
    const int last = last_row(table);
    int last_with_app = -1;
    for (int i = 0; i <= last; ++i) {
        update_row& row = table.rows[static_cast<std::size_t>(i)];
        if (!row.app.isEmpty())
            last_with_app = i;
        // A row without an APP, or with names that cannot be keys, is never
        // looked up: an APP of "..\x" would otherwise read another key.
        const bool acceptable = row_is_acceptable(row);
        row.installed_version = acceptable ? installed_version(row) : QString();
        row.offered = false;
        if (acceptable && product_allowed(row.app, flags))
            row.offered = is_newer_version(row.installed_version, row.ver).value_or(false);
        row.checked = row.offered;
        row.list_text.clear();
        if (row.offered) {
            row.list_text = row.title == row.app
                                ? row.title
                                : QStringLiteral("[") + row.app + QStringLiteral(" Component] - ") + row.title;
            // The item keeps the table's row number, since rows not offered make list positions
            // and row numbers differ.
            list.items.append({i, row.list_text});
        }
    }
    // Cuts the range back to the last row that names an APP, acceptable or not; with none it
    // becomes -1. The later functions, and another run of this one, work on the shortened range.
    table.product_last = last_with_app;
    return list;
}

void set_checked(update_table& table, int row, bool on)
{
    if (row < 0 || row > last_row(table))
        return;
    update_row& r = table.rows[static_cast<std::size_t>(row)];
    // A row that was not offered cannot be checked, so it never reaches the total or the downloads
    // by this way.
    if (r.offered)
        r.checked = on;
}

std::int64_t sum_checked_kb(const update_table& table)
{
    double sum = 0;
    const int last = last_row(table);
    for (int i = 0; i <= last; ++i) {
        const update_row& row = table.rows[static_cast<std::size_t>(i)];
        if (!row.checked)
            continue;
        bool ok = false;
        const double kb = row.kb.toDouble(&ok);
        // The sum is rounded after every addition, not once at the end: two rows of 1.5 give 2,
        // then 3.5, which becomes 4. Text that is no number, or a negative one, adds nothing.
        if (ok && kb >= 0)
            sum = convert::round_half_even(sum + kb);
    }
    return static_cast<std::int64_t>(sum);
}

int next_download_row(const update_table& table)
{
    const int last = last_row(table);
    for (int i = 0; i <= last; ++i) {
        const update_row& row = table.rows[static_cast<std::size_t>(i)];
        // A failed download is booked as no, not as not_yet, so it is not picked again and the
        // sequence comes to an end.
        if (row.checked && row.downloaded == Downloaded::not_yet)
            return i;
    }
    return -1;
}

void book_download(update_table& table, int row, bool arrived)
{
    if (row < 0 || row > last_row(table))
        return;
    table.rows[static_cast<std::size_t>(row)].downloaded = arrived ? Downloaded::yes : Downloaded::no;
}

std::int64_t kb_rounded(std::int64_t bytes)
{
    std::int64_t kb = bytes / 1024;
    const std::int64_t rest = bytes % 1024;
    // An exact half goes to the even neighbour: 1536 bytes give 2, and 2560 bytes give 2 as well.
    if (rest > 512 || (rest == 512 && kb % 2 == 1))
        ++kb;
    return kb;
}

std::int64_t progress_kb(std::int64_t bytes, std::int64_t maximum)
{
    // A negative maximum counts as 0, because std::clamp requires its lower bound not to exceed
    // the upper.
    return std::clamp<std::int64_t>(kb_rounded(bytes), 0, std::max<std::int64_t>(maximum, 0));
}

QString download_label(std::int64_t received_bytes, std::int64_t previous_bytes, std::int64_t elapsed_ms)
{
    double speed = 0;
    // The speed covers only the bytes since the previous count: 3072 received, 1024 before and 500
    // ms give "3.00 KB @ 4.00 KB/s". With no time elapsed, or a count that went back, it stays 0,
    // which also avoids dividing by zero.
    if (elapsed_ms > 0 && received_bytes >= previous_bytes)
        speed =
            static_cast<double>(received_bytes - previous_bytes) / 1024.0 / (static_cast<double>(elapsed_ms) / 1000.0);
    return two_decimals(static_cast<double>(received_bytes) / 1024.0) + QStringLiteral(" KB @ ") + two_decimals(speed) +
           QStringLiteral(" KB/s");
}

}  // namespace freshen
