// Swatch files over arbitrary bytes: every swatch has a trimmed one-line
// name that is not empty, no more swatches than lines, a bad line within the
// text, and the file read from the program folder's swatches folder gives
// what the text gives.

#include "fuzz_support.h"

#include "editor/swatches.h"
#include "platform/codec1252.h"

#include <QDir>

#include <cstdint>

namespace {

using fuzz::check;

QString g_swatches_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString folder = fuzz::set_up_root("swatches_fuzz") + "/swatches";
    QDir().mkpath(folder);
    g_swatches_file = folder + "/Fuzzed";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    const QString text = codec1252::decode(bytes);
    const SwatchText swatches = parse_swatches(text);
    const qsizetype lines = text.count(u'\n') + 1;
    check(swatches.swatches.size() <= lines);
    check(swatches.bad_line >= 0 && swatches.bad_line <= lines);
    check(swatches.bad_line == 0 || swatches.swatches.size() < swatches.bad_line);
    for (const Swatch& s : swatches.swatches)
        check(!s.name.isEmpty() && s.name == s.name.trimmed() && !s.name.contains(u'\n'));

    fuzz::write_file(g_swatches_file, bytes);
    // The name is found without regard to case.
    const std::optional<SwatchText> read = read_swatch_file("fuzzed");
    check(read.has_value() && *read == swatches);
    return 0;
}
