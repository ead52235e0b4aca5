/*
 * Builds file contents in memory, so tests need no stored samples: repeatable noise, Targa files
 * put together byte by byte, JPEG pictures encoded by Qt, and integers in either byte order.
 */
#include "support/test_bytes.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <random>

QByteArray test_bytes(qsizetype size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray out(size, '\0');
    // Each byte is the low 8 bits of one mt19937 number. The standard fixes that sequence for a
    // seed, so the bytes repeat from run to run.
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

QByteArray targa(QSize size, QColor colour, bool footer)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    // Sizes are little-endian 16-bit numbers: a width of 300 gives 0x2c, then 0x01.
    bytes[12] = char(size.width() & 0xff);
    bytes[13] = char(size.width() >> 8);
    bytes[14] = char(size.height() & 0xff);
    bytes[15] = char(size.height() >> 8);
    bytes[16] = 24;
    // Bit 5 puts the origin at the top left; without it a reader takes the first row as the bottom
    // one.
    bytes[17] = 0x20;
    for (int i = 0; i < size.width() * size.height(); ++i)
        bytes.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
    // The footer is 26 bytes: two zero offsets of 4 bytes each, then the 17 characters of the
    // signature with their closing zero, hence the 18.
    if (footer)
        bytes.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.", 18);
    return bytes;
}

namespace {

QByteArray jpeg_of(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

}  // namespace

QByteArray jpeg_bytes(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return jpeg_of(image);
}

QByteArray titled_jpeg(QSize size, const QString& title, QColor top, QColor bottom)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, top);
    ground.setColorAt(1, bottom);
    p.fillRect(image.rect(), ground);
    p.setPen(Qt::white);
    QFont font = p.font();
    // A picture under 10 pixels high would give 0 here, and Qt wants a pixel size above zero.
    font.setPixelSize(std::max(1, size.height() / 10));
    p.setFont(font);
    p.drawText(image.rect(), Qt::AlignCenter, title);
    p.end();
    return jpeg_of(image);
}

QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

QByteArray le32(qint64 v)
{
    // The low half goes first: 0x12345678 becomes 78 56 34 12.
    return le16(int(v & 0xFFFF)) + le16(int((v >> 16) & 0xFFFF));
}

QByteArray be16(int v)
{
    return QByteArray(1, char((v >> 8) & 0xFF)) + QByteArray(1, char(v & 0xFF));
}

QByteArray be32(quint32 v)
{
    return be16(int(v >> 16)) + be16(int(v & 0xFFFF));
}
