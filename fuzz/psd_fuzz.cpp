// Our Photoshop reader over arbitrary bytes: no picture larger than the limit it
// is given, and every picture it reads is written by our encoder and read
// back the same.

#include "fuzz_support.h"

#include "platform/gui/picture_codecs.h"

#include <QImage>

#include <cstdint>

namespace {

using fuzz::check;

// Smaller than the program's limit, so that each run stays quick; the
// check is the same.
constexpr qint64 k_limit = qint64(16) * 1024 * 1024;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    QString error;
    const QImage image = decode_psd(bytes, k_limit, &error);
    if (image.isNull()) {
        check(!error.isEmpty());
        return 0;
    }
    check(qint64(image.width()) * image.height() * 4 <= k_limit);
    check(looks_like_psd(bytes));
    const QByteArray again = encode_psd(image);
    check(!again.isEmpty());
    check(decode_psd(again, k_limit) == image);
    return 0;
}
