#include "net/download_checks.h"

#include <algorithm>

namespace net {
namespace {

bool starts_with(const QByteArray& head, const char* magic, qsizetype size)
{
    return head.size() >= size && std::equal(magic, magic + size, head.constData());
}

quint16 little_endian_16(const QByteArray& b, int at)
{
    return static_cast<quint16>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}

// TGA (Truevision) header: byte 1 colour map type, byte 2 image type,
// bytes 12-15 width and height (little-endian), byte 16 bits per pixel.
bool looks_like_tga(const QByteArray& head)
{
    if (head.size() < k_picture_head_bytes)
        return false;
    const int map_type = static_cast<quint8>(head[1]);
    const int image_type = static_cast<quint8>(head[2]);
    const int depth = static_cast<quint8>(head[16]);
    const bool mapped = image_type == 1 || image_type == 9;
    const bool unmapped = image_type == 2 || image_type == 3 || image_type == 10 || image_type == 11;
    if (!((map_type == 1 && mapped) || (map_type == 0 && unmapped)))
        return false;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return false;
    return little_endian_16(head, 12) > 0 && little_endian_16(head, 14) > 0;
}

// The longest marker line, "[/NEWPSX2]", with room for a few blanks.
constexpr qsizetype k_longest_marker_line = 24;

bool is_marker_line(QByteArray line)
{
    line = line.trimmed().toUpper();
    if (line.size() < 3 || !line.startsWith('[') || !line.endsWith(']'))
        return false;
    QByteArray t = line.mid(1, line.size() - 2);
    if (t.startsWith('/'))
        t = t.mid(1);
    if (t.startsWith("NEW"))
        t = t.mid(3);
    for (const char* type : {"DVD", "XBOX", "PSX2", "CD", "VCD", "PSX"})
        if (t == type)
            return true;
    return false;
}

}  // namespace

bool looks_like_picture(const QByteArray& head)
{
    return starts_with(head, "\xFF\xD8\xFF", 3)                                                               // JPEG
           || starts_with(head, "\x89PNG\r\n\x1A\n", 8)                                                       // PNG
           || starts_with(head, "GIF87a", 6) || starts_with(head, "GIF89a", 6) || starts_with(head, "BM", 2)  // BMP
           || starts_with(head, "II*\0", 4) || starts_with(head, "MM\0*", 4)                                  // TIFF
           || looks_like_tga(head);
}

void CatalogueMarkerScan::feed(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size && !m_found; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            end_line();
        } else if (!m_too_long) {
            m_line.append(c);
            m_too_long = m_line.size() > k_longest_marker_line;
        }
    }
}

bool CatalogueMarkerScan::found()
{
    if (!m_found)
        end_line();
    return m_found;
}

void CatalogueMarkerScan::end_line()
{
    if (!m_too_long && is_marker_line(m_line))
        m_found = true;
    m_line.clear();
    m_too_long = false;
}

bool looks_like_catalogue(const QByteArray& body)
{
    CatalogueMarkerScan scan;
    scan.feed(body.constData(), body.size());
    return scan.found();
}

}  // namespace net
