// is_newer_version over two arbitrary texts (split at the first NUL): no
// crash, a version is never newer than itself, one more part makes it
// newer, and of two plainly written versions at most one is the newer.

#include "fuzz_support.h"

#include "app/version_compare.h"
#include "platform/codec1252.h"

#include <QStringList>

#include <cstdint>

using fuzz::check;

namespace {

// Dotted whole numbers without leading zeros ("3.10.0").
bool canonical(const QString& text)
{
    for (const QString& part : text.split(u'.')) {
        if (part.isEmpty() || (part.size() > 1 && part.front() == u'0'))
            return false;
        for (const QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto [a, b] = fuzz::split_at_nul(fuzz::bytes_of(data, size));
    const QString first = codec1252::decode(a);
    const QString second = codec1252::decode(b);

    // Between versions written without leading zeros the longer part is the
    // larger number, so the rule orders them: at most one is the newer. (With
    // leading zeros it need not: "00" is newer than "0" by its length, and
    // "0" against "00" compares equal and goes on.)
    if (canonical(first) && canonical(second)) {
        const std::optional<bool> forward = is_newer_version(first, second);
        const std::optional<bool> backward = is_newer_version(second, first);
        check(!forward || !backward || !(*forward && *backward));
    }
    const std::optional<bool> self = is_newer_version(first, first);
    check(!self || !*self);
    // One more part of a number makes a version newer.
    if (self)
        check(is_newer_version(first, first + ".1") != std::optional<bool>(false));
    return 0;
}
