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

// For the files the user names his covers in (wanted lists, print lists),
// which must read back exactly: a text the code page can hold is written in
// it byte for byte, as other programs expect these files; any other text
// (a title in Cyrillic or Japanese, a folder named in them) is written as
// UTF-8 after a byte-order mark rather than with "?" in its place. So is a
// text whose code page bytes would also be UTF-8 (and read back as such).
QByteArray encode_lossless(const QString& text);

// Reads what encode_lossless wrote, and the lists other editors write as
// UTF-8 without a mark: bytes that are UTF-8 throughout, after the UTF-8
// byte-order mark (dropped) or without it, as UTF-8; any other bytes as
// Windows-1252.
QString decode_lossless(const QByteArray& bytes);

}  // namespace codec1252
