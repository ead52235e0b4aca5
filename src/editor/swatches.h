#pragma once
// Swatch files of the colour pane ("swatches/<name>" in the program folder):
// one swatch per non-empty line, a colour value, one blank and the swatch's
// name (blanks around the name are not part of it). The value is a signed
// 32-bit colour value laid out 0x00BBGGRR (editor/color_maths.h).
// Windows-1252 text, CR LF or LF line ends.

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct Swatch {
    std::int32_t value = 0;
    QString name;  // trimmed; the swatch's tooltip

    bool operator==(const Swatch&) const = default;
};

// The swatches of a swatch text, and where a bad line stopped the reading.
// Empty lines (no characters) are skipped. A line that is not a colour
// value, a blank and a name (a number alone, blanks only, no number before
// the blank) stops it: the swatches before it are kept.
struct SwatchText {
    QList<Swatch> swatches;
    int bad_line = 0;  // 1-based line number; 0 when every line was read

    bool operator==(const SwatchText&) const = default;
};
SwatchText parse_swatches(const QString& text);

// The swatches of the named file in the program folder's "swatches" folder
// (the name found without regard to case); none when the file is missing or
// unreadable, or the name is no plain file name.
std::optional<SwatchText> read_swatch_file(const QString& name);
