// Windows-1252 codec over arbitrary input: every byte string decodes to text
// that encodes back to the same bytes, and arbitrary UTF-16 text encodes to
// one byte per character at most.

#include "platform/codec1252.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = codec1252::decode(bytes);
    if (text.size() != bytes.size() || !codec1252::can_encode(text) || codec1252::encode(text) != bytes)
        std::abort();

    // The same input read as UTF-16 units (data carries no alignment promise).
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, (size / 2) * sizeof(QChar));
    const QByteArray encoded = codec1252::encode(units);
    if (encoded.size() > units.size())
        std::abort();
    if (codec1252::can_encode(units) && codec1252::decode(encoded) != units)
        std::abort();
    if (codec1252::encode(codec1252::decode(encoded)) != encoded)
        std::abort();
    return 0;
}
