#pragma once
// One of our picture readers over arbitrary bytes: no picture larger than
// the limit it is given, a failure always gives its reason, and every
// picture it reads is written by our encoder of the same format and read
// back the same.

#include "fuzz_support.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Smaller than the program's limit, so that each run stays quick; the
// check is the same.
inline constexpr qint64 k_picture_limit = qint64(16) * 1024 * 1024;

template <class Decode, class LooksLike, class Encode>
int check_picture_codec(const std::uint8_t* data, std::size_t size, Decode decode, LooksLike looks_like, Encode encode)
{
    const QByteArray bytes = bytes_of(data, size);
    QString error;
    const QImage image = decode(bytes, k_picture_limit, &error);
    if (image.isNull()) {
        check(!error.isEmpty());
        return 0;
    }
    check(qint64(image.width()) * image.height() * 4 <= k_picture_limit);
    check(looks_like(bytes));
    const QByteArray again = encode(image);
    check(!again.isEmpty());
    check(decode(again, k_picture_limit, nullptr) == image);
    return 0;
}

}  // namespace fuzz
