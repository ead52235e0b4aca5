// Our PCX reader over arbitrary bytes (see picture_codec_fuzz.h).

#include "picture_codec_fuzz.h"

#include "platform/gui/picture_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The first lambda passes on the template's 16 MiB limit; at four bytes a pixel, 2048 by 2048
    // is the largest square allowed.
    return fuzz::check_picture_codec(
        data, size, [](const QByteArray& b, qint64 limit, QString* error) { return decode_pcx(b, limit, error); },
        [](const QByteArray& b) { return looks_like_pcx(b); }, [](const QImage& i) { return encode_pcx(i); });
}
