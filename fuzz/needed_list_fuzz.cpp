// The wanted-list reader over arbitrary bytes as a ".zcn" file: every row it
// takes has a title, a printed flag of "True" or "False" and an id that is a
// 16-bit number in decimal; a read either completes or says why not; and
// what is written from the rows it took reads back as the same rows, whole.
// The rows then go through the printable list and the removal of printed
// rows, whose shapes are checked too.

#include "fuzz_support.h"

#include "library/needed_list.h"
#include "platform/codec1252.h"

#include <algorithm>
#include <cstdint>

namespace {

using fuzz::check;

bool decimal_16bit(const QString& id)
{
    bool ok = false;
    const short n = id.toShort(&ok);
    return ok && QString::number(n) == id;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("needed_list_fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = codec1252::decode(fuzz::bytes_of(data, size));
    const NeededListRead read = read_needed_list_text(text);

    check(!(read.completed && read.rest_unread));
    check(!read.rest_unread || !read.rows.isEmpty());
    check(read.rows.size() <= k_wanted_rows_max);
    for (const WantedRow& row : read.rows) {
        check(!row.title.isEmpty());
        check(row.printed == QLatin1String("True") || row.printed == QLatin1String("False"));
        check(decimal_16bit(row.id));
        check(needed_title_writable(row.title));
    }

    // Written again, the rows read back whole, through the file's code page.
    const QString written = needed_list_text(read.rows);
    check(read.rows.isEmpty() == written.isEmpty());
    check(written.isEmpty() || written.endsWith(QLatin1String("\r\n")));
    check(codec1252::decode(codec1252::encode(written)) == written);
    const NeededListRead again = read_needed_list_text(written);
    check(again.completed && !again.rest_unread);
    check(again.rows == read.rows);

    // The printable lists: five CR LF open them, one ends each chosen row;
    // titles may hold CR LF of their own (from quoted fields).
    const QLatin1String crlf("\r\n");
    const auto is_printed = [](const WantedRow& r) { return r.printed == QLatin1String("True"); };
    const qsizetype printed_rows = std::count_if(read.rows.cbegin(), read.rows.cend(), is_printed);
    for (const bool printed : {true, false}) {
        qsizetype expected = 5;
        for (const WantedRow& r : read.rows)
            if (is_printed(r) == printed)
                expected += 1 + r.title.count(crlf);
        const QString list = needed_print_text(read.rows, printed);
        check(list.endsWith(crlf));
        check(list.count(crlf) == expected);
    }

    QList<WantedRow> rows = read.rows;
    const QStringList removed = remove_printed_rows(rows);
    check(removed.size() == printed_rows);
    check(rows.size() + removed.size() == read.rows.size());
    for (const WantedRow& r : rows)
        check(r.printed == QLatin1String("False"));
    return 0;
}
