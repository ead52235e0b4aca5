// The FTP listing split and name match over an arbitrary listing and pattern
// (split at the first NUL): every name listed is a non-empty line of the
// listing that matches the pattern, "*" and "*.*" keep every line, and a
// name matches itself written in the other letter case.

#include "fuzz_support.h"

#include "access/cftp.h"

#include <cstdint>

using fuzz::check;
using varevu::cFTP;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [listing, pattern_bytes] = fuzz::split_at_nul(fuzz::bytes_of(data, size));
    const QString pattern = QString::fromUtf8(pattern_bytes);

    const QStringList all = cFTP::listing_names(listing, "*");
    check(cFTP::listing_names(listing, "*.*") == all);
    for (const QString& name : all)
        check(!name.isEmpty() && !name.contains(u'\n'));

    const QStringList matched = cFTP::listing_names(listing, pattern);
    check(matched.size() <= all.size());
    for (const QString& name : matched)
        check(all.contains(name) && cFTP::matches_pattern(name, pattern));

    // A name without wildcards of its own is a pattern for itself, in the
    // other letter case too (ASCII, where the case mapping keeps lengths).
    const QString plain = QString::fromUtf8(listing.left(32));
    if (!plain.isEmpty() && !plain.contains(u'*') && !plain.contains(u'?')) {
        check(cFTP::matches_pattern(plain, plain));
        bool ascii = true;
        for (const QChar c : plain)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii)
            check(cFTP::matches_pattern(plain.toLower(), plain.toUpper()));
    }
    return 0;
}
