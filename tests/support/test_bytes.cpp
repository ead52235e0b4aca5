#include "support/test_bytes.h"

#include <random>

QByteArray test_bytes(qsizetype size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}

QByteArray targa(QSize size, QColor colour, bool footer)
{
    QByteArray bytes(18, '\0');
    bytes[2] = 2;
    bytes[12] = char(size.width() & 0xff);
    bytes[13] = char(size.width() >> 8);
    bytes[14] = char(size.height() & 0xff);
    bytes[15] = char(size.height() >> 8);
    bytes[16] = 24;
    bytes[17] = 0x20;
    for (int i = 0; i < size.width() * size.height(); ++i)
        bytes.append(char(colour.blue())).append(char(colour.green())).append(char(colour.red()));
    if (footer)
        bytes.append(QByteArray(8, '\0')).append("TRUEVISION-XFILE.", 18);
    return bytes;
}
