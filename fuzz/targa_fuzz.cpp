// The Targa reader over arbitrary bytes: the platform's Targa decoder behind
// our footer mending and the size check made before anything is decoded.
// No picture beyond the limit (a smaller one than the program's, to keep
// each run quick; the check is the same), a failure always gives its reason,
// the picture's own size is the one it reports, and bytes that already end
// with the TrueVision footer read the same as the bytes the reader mends.

#include "picture_codec_fuzz.h"

#include "platform/gui/picture_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytes_of(data, size);
    QSize own;
    QString reason;
    const QImage image = decode_targa_bytes(bytes, {}, own, reason, fuzz::k_picture_limit);
    if (image.isNull()) {
        fuzz::check(!reason.isEmpty());
        return 0;
    }
    fuzz::check(qint64(image.width()) * image.height() * 4 <= fuzz::k_picture_limit);
    fuzz::check(own == image.size());

    // With the footer the reader adds to a file without one: nothing changes.
    static constexpr char k_signature[] = "TRUEVISION-XFILE.";
    if (!bytes.endsWith(QByteArray(k_signature, sizeof k_signature))) {
        const QByteArray footed = bytes + QByteArray(8, '\0') + QByteArray(k_signature, sizeof k_signature);
        QSize footed_own;
        QString footed_reason;
        fuzz::check(decode_targa_bytes(footed, {}, footed_own, footed_reason, fuzz::k_picture_limit) == image);
    }
    return 0;
}
