// The update list reader over arbitrary bytes, then the choice list, the
// ticks, the size sum and the download label over what it read: the table
// always has the row after the last record, never more than the record cap,
// and only rows that pass the row checks are offered, ticked and summed.

#include "fuzz_support.h"

#include "app/mod_reg.h"
#include "freshen/choice_list.h"
#include "freshen/update_list.h"

#include <cstdint>

using fuzz::check;

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("update_list_fuzz");
    // Installed items for the choice list to compare with.
    for (const char* key : {"Software\\Tessaly\\Jacketeer", "Software\\Tessaly\\Jacketeer\\Language",
                            "Software\\Tessaly\\SHARED\\Filtercovers"}) {
        reg_create_key(HKEY_LOCAL_MACHINE, QString::fromLatin1(key));
        reg_set_value(HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QStringLiteral("installed"), QStringLiteral("1"));
        reg_set_value(HKEY_LOCAL_MACHINE, QString::fromLatin1(key), QStringLiteral("version"), QStringLiteral("1.0.6"));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    freshen::update_table table;
    const bool read = freshen::read_update_list(bytes, table);
    check(read == (bytes.size() <= freshen::max_update_list_bytes));
    check(table.product_last >= 0 && table.product_last <= freshen::max_update_records);
    check(table.rows.size() == static_cast<std::size_t>(table.product_last) + 1);
    const int records = table.product_last;

    const freshen::scan_flags flags{(size & 1) != 0, (size & 2) != 0, false};
    const freshen::choice_list list = freshen::build_choice_list(table, flags);
    check(table.product_last >= -1 && table.product_last < records + 1);
    check(table.product_last == -1 || !table.rows[static_cast<std::size_t>(table.product_last)].app.isEmpty());
    int previous = -1;
    for (const freshen::choice_item& item : list.items) {
        check(item.row > previous && item.row <= table.product_last);
        previous = item.row;
        const freshen::update_row& row = table.rows[static_cast<std::size_t>(item.row)];
        check(row.offered && row.checked && row.list_text == item.text);
        check(freshen::row_is_acceptable(row));
        check(row.app != QStringLiteral("Jacketeer") || flags.jacketeer_installed);
        check(row.app != QStringLiteral("Inkwell") || flags.inkwell_installed);
    }
    for (const freshen::update_row& row : table.rows)
        check(!row.checked || row.offered);

    const std::int64_t all = freshen::sum_checked_kb(table);
    check(all >= 0);
    // The downloads visit every ticked row once, in table order.
    int downloads = 0;
    for (int row = freshen::next_download_row(table), last = -1; row >= 0; row = freshen::next_download_row(table)) {
        check(row > last && table.rows[static_cast<std::size_t>(row)].checked);
        last = row;
        freshen::book_download(table, row, (row & 1) == 0);
        ++downloads;
        check(freshen::progress_kb(static_cast<std::int64_t>(size) * row, all) <= all);
    }
    check(downloads == list.items.size());
    for (int i = -1; i <= table.product_last + 1; ++i)
        freshen::set_checked(table, i, false);
    check(freshen::sum_checked_kb(table) == 0);

    const QString label =
        freshen::download_label(static_cast<std::int64_t>(size) * 977, records, static_cast<std::int64_t>(size % 1000));
    check(label.endsWith(QStringLiteral(" KB/s")) && !label.contains(u'-'));
    return 0;
}
