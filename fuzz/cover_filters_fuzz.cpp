// The Filtercovers.dat loader over arbitrary bytes: no crash, at most 31
// rows, and a title holding a listed name is shown exactly when that row
// (the first that matches) is on.

#include "fuzz_support.h"

#include "app/cover_filters.h"
#include "app/settings.h"

#include <cstdint>

namespace {

using fuzz::check;

QString g_filters_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::set_up_root("cover_filters_fuzz");
    g_filters_file = fuzz::shared_folder() + "/Filtercovers.dat";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::write_file(g_filters_file, fuzz::bytes_of(data, size));
    // Flags as a settings file left them: the loader fills the names only.
    cover_filters.clear();
    for (int i = 0; i < max_cover_filters; ++i)
        cover_filters.append({QString(), i % 2 ? "True" : "False"});
    load_cover_filters();
    check(cover_filters.size() <= max_cover_filters);
    check(cover_filter_last() == cover_filters.size() - 1);

    // A title that is a listed name is decided by a row at or before it.
    for (qsizetype i = 0; i < cover_filters.size(); ++i) {
        const CoverFilterRow& row = cover_filters[i];
        check(row.flag == (i % 2 ? "True" : "False"));
        if (row.name.isEmpty())
            continue;
        bool decided_before = false;
        for (qsizetype j = 0; j <= i && !decided_before; ++j)
            decided_before = !cover_filters[j].name.isEmpty() &&
                             row.name.contains(cover_filters[j].name, Qt::CaseInsensitive) &&
                             is_cover_language_shown(row.name) == (cover_filters[j].flag == "True");
        check(decided_before);
    }
    return 0;
}
