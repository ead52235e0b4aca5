// Swatch files over arbitrary bytes: every swatch is an opaque colour with a
// trimmed one-line name, no more swatches than lines, and the file read from
// the program folder's swatches folder gives what the text gives.

#include "fuzz_support.h"

#include "mainwindow/swatches.h"
#include "platform/codec1252.h"

#include <QDir>

#include <cstdint>

namespace {

using fuzz::check;

QString g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString folder = fuzz::set_up_root("swatches_fuzz") + "/swatches";
    QDir().mkpath(folder);
    g_file = folder + "/Fuzzed";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    const QString text = codec1252::decode(bytes);
    const QList<Swatch> swatches = parse_swatches(text);
    check(swatches.size() <= text.count(u'\n') + 1);
    for (const Swatch& s : swatches) {
        check(s.color.isValid() && s.color.alpha() == 255);
        check(s.tip == s.tip.trimmed() && !s.tip.contains(u'\n'));
    }

    fuzz::write_file(g_file, bytes);
    // The name is found without regard to case.
    const std::optional<QList<Swatch>> read = read_swatch_file("fuzzed");
    check(read.has_value() && *read == swatches);
    return 0;
}
