#include "platform/codec1252.h"

#include <algorithm>
#include <optional>

namespace codec1252 {
namespace {

// Characters of the bytes 0x80..0x9F. The other bytes are their own code
// point (0x00..0x7F as ASCII, 0xA0..0xFF as Latin-1). The five bytes the code
// page leaves undefined stand for the C1 control of the same number, so that
// they survive a decode and encode unchanged.
constexpr char16_t k_high_block[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

constexpr char k_unknown = '?';

// The byte of a character in the range U+0080..U+FFFF that is not Latin-1
// above U+009F; -1 when the code page has no byte for it.
int high_byte(char16_t c)
{
    switch (c) {
    case 0x20AC:
        return 0x80;
    case 0x0081:
        return 0x81;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x008D:
        return 0x8D;
    case 0x017D:
        return 0x8E;
    case 0x008F:
        return 0x8F;
    case 0x0090:
        return 0x90;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x009D:
        return 0x9D;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    default:
        return -1;
    }
}

// Byte of one UTF-16 unit, -1 when there is none.
inline int byte_of(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    return high_byte(c);
}

inline bool is_high_surrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
inline bool is_low_surrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

}  // namespace

QString decode(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const unsigned char b = in[i];
        out[i] = (b >= 0x80 && b <= 0x9F) ? k_high_block[b - 0x80] : char16_t(b);
    }
    return text;
}

QByteArray encode(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    char* out = bytes.data();
    qsizetype o = 0;
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = in[i];
        const int b = byte_of(c);
        if (b >= 0) {
            out[o++] = char(b);
            continue;
        }
        // A character beyond U+FFFF is one character written as one "?",
        // not one per UTF-16 unit.
        if (is_high_surrogate(c) && i + 1 < n && is_low_surrogate(in[i + 1]))
            ++i;
        out[o++] = k_unknown;
    }
    bytes.truncate(o);
    return bytes;
}

bool can_encode(const QString& text)
{
    const auto* in = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (byte_of(in[i]) < 0)
            return false;
    }
    return true;
}

namespace {
const QByteArray k_utf8_mark("\xEF\xBB\xBF");

bool all_ascii(const QByteArray& bytes)
{
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text of bytes that are UTF-8 throughout; none when they are not.
// Only UTF-8 comes back from the decoder as the same bytes: anything else
// has replacement characters in it.
std::optional<QString> utf8_text(const QByteArray& bytes)
{
    QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}
}  // namespace

QByteArray encode_lossless(const QString& text)
{
    if (can_encode(text)) {
        QByteArray bytes = encode(text);
        // Code page bytes that are UTF-8 as well ("Ã©" is the UTF-8 of "é")
        // would read back as that UTF-8: they go with the mark.
        if (all_ascii(bytes) || !utf8_text(bytes))
            return bytes;
    }
    return k_utf8_mark + text.toUtf8();
}

QString decode_lossless(const QByteArray& bytes)
{
    if (bytes.startsWith(k_utf8_mark)) {
        // Anything but UTF-8 after the mark is a code page file that
        // happens to begin with those three characters ("ï»¿"), and it
        // keeps them.
        if (std::optional<QString> text = utf8_text(bytes.sliced(k_utf8_mark.size())))
            return *text;
    }
    // Another editor's UTF-8 comes without the mark; code page text with
    // letters beyond ASCII is almost never UTF-8 by chance.
    if (std::optional<QString> text = utf8_text(bytes))
        return *text;
    return decode(bytes);
}

}  // namespace codec1252
