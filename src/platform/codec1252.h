#pragma once
// Windows-1252, the single-byte code page of every "ANSI" text file the
// programs share (settings text, language file, templates, catalogue, lists,
// histories). Byte exact: every one of the 256 bytes decodes to one
// character and encodes back to the same byte (the five bytes the code page
// leaves undefined map to U+0081, U+008D, U+008F, U+0090, U+009D). A
// character outside the code page is written as "?".

#include <QByteArray>
#include <QString>

namespace codec1252 {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);

// True when every character of text has a byte in the code page.
bool can_encode(const QString& text);

}  // namespace codec1252
