#pragma once
// What a downloaded body must look like before it may replace a local file.
// A web host that answers 200 with a login page, an error page or an empty
// body has not delivered the file: such an answer must not overwrite a good
// cover or catalogue, and the other web host gets its turn.

#include "net/download_core.h"

#include <QByteArray>

namespace net {

// looks_like_picture of net/download_core.h for Qt's bytes.
inline bool looks_like_picture(const QByteArray& head)
{
    return looks_like_picture(head.constData(), static_cast<size_t>(head.size()));
}

// Finds a catalogue section marker in a body that arrives in pieces: a line
// that, blanks aside, is "[T]", "[/T]", "[NEWT]" or "[/NEWT]" for a media
// type T (DVD, XBOX, PSX2, CD, VCD, PSX), in any case. Lines end with CR,
// LF or both; the last line may lack its end.
class CatalogueMarkerScan {
public:
    void feed(const char* data, qsizetype size);
    // True once a marker line was seen (counting a last line without its end).
    bool found();

private:
    void end_line();

    QByteArray m_line;        // the current line while it can still be a marker
    bool m_too_long = false;  // the current line is longer than any marker
    bool m_found = false;
};

// The whole body at once.
bool looks_like_catalogue(const QByteArray& body);

}  // namespace net
