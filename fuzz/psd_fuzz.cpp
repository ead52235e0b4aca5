// Our Photoshop reader over arbitrary bytes (see picture_codec_fuzz.h).

#include "picture_codec_fuzz.h"

#include "platform/gui/picture_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The three lambdas capture nothing: the decoder's limit and the place for its error text come
    // from the shared check, never from here.
    return fuzz::check_picture_codec(
        data, size, [](const QByteArray& b, qint64 limit, QString* error) { return decode_psd(b, limit, error); },
        [](const QByteArray& b) { return looks_like_psd(b); }, [](const QImage& i) { return encode_psd(i); });
}
