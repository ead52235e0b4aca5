#pragma once
// A catalogue that reads whole: both sections of every media type, the DVD
// sections holding the given lines (each ended by CR LF), the others empty.
// A catalogue with fewer sections is one cut short, which is never taken.

#include <QByteArray>

// eol: the line end.
inline QByteArray whole_catalogue(const QByteArray& dvd_lines, const QByteArray& new_dvd_lines = {},
                                  const QByteArray& eol = "\r\n")
{
    QByteArray out;
    for (const char* type : {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"}) {
        const bool dvd = QByteArray(type) == "DVD";
        out += "[" + QByteArray(type) + "]" + eol + (dvd ? dvd_lines : QByteArray()) + "[/" + type + "]" + eol;
        out +=
            "[NEW" + QByteArray(type) + "]" + eol + (dvd ? new_dvd_lines : QByteArray()) + "[/NEW" + type + "]" + eol;
    }
    return out;
}
