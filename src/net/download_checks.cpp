/*
 * Recognises a catalogue by a single marker line, in a body whose pieces may be cut anywhere. The
 * scan gathers the current line across calls of feed and judges it at its end; found also closes
 * an unfinished line, so it belongs after the last piece.
 */
#include "net/download_checks.h"

namespace net {
namespace {

// The longest marker line, "[/NEWPSX2]", with room for a few blanks.
constexpr qsizetype k_longest_marker_line = 24;

bool is_marker_line(QByteArray line)
{
    // " [/newcd] " is cut down to "/NEWCD", "NEWCD" and "CD" in turn.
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

void CatalogueMarkerScan::feed(const char* data, qsizetype size)
{
    for (qsizetype i = 0; i < size && !m_found; ++i) {
        const char c = data[i];
        if (c == '\r' || c == '\n') {
            end_line();
        } else if (!m_too_long) {
            m_line.append(c);
            // Once too long, a line is no longer stored, so a body without line ends cannot fill
            // the memory.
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
