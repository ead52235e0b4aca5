/*
 * Guards the making of new pictures: refusal checks both sides and then the byte count against a
 * process-wide budget, and make_picture allocates only when that check gives an empty string. The
 * budget is a single atomic value, so a change to it applies to later checks on every thread.
 */
#include "editor/imaging/limits.h"

#include <atomic>

namespace imaging {

namespace {
std::atomic<std::int64_t> g_limit{default_allocation_limit};
}

std::int64_t allocation_limit()
{
    return g_limit.load();
}
void set_allocation_limit(std::int64_t bytes)
{
    g_limit.store(bytes);
}
void reset_allocation_limit()
{
    g_limit.store(default_allocation_limit);
}

QString refusal(int width, int height)
{
    const QString size = QStringLiteral("%1 x %2").arg(width).arg(height);
    if (width < 1 || height < 1)
        return QStringLiteral("%1 pixels: a side is below 1").arg(size);
    if (width > max_side || height > max_side)
        return QStringLiteral("%1 pixels: a side is above the cap of %2").arg(size).arg(max_side);
    // Widening the first factor makes the whole product 64-bit. At 16384 x 16384 it is exactly 1
    // GiB, which the default budget still accepts.
    const std::int64_t bytes = std::int64_t{width} * height * 4;
    if (bytes > allocation_limit())
        return QStringLiteral("%1 pixels: %2 bytes exceed the limit of %3 bytes")
            .arg(size)
            .arg(bytes)
            .arg(allocation_limit());
    return {};
}

QImage make_picture(int width, int height, QString* reason)
{
    QString why = refusal(width, height);
    QImage out;
    if (why.isEmpty()) {
        out = QImage(width, height, QImage::Format_RGB32);
        if (out.isNull())
            why = QStringLiteral("%1 x %2 pixels: the picture could not be allocated").arg(width).arg(height);
    }
    // Written on success too, which clears text left by an earlier call.
    if (reason)
        *reason = why;
    return out;
}

QImage as_rgb32(const QImage& image)
{
    if (image.format() == QImage::Format_RGB32)
        return image;
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace imaging
