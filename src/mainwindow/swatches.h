#pragma once
// Swatch files of the colour pane ("swatches/<name>" in the program folder):
// one swatch per non-empty line, a colour number, a blank and the swatch's
// name. The number is a 24-bit colour with red in the low byte
// (0x00BBGGRR). Windows-1252 text, CR LF or LF line ends.

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

struct Swatch {
    QColor color;
    QString tip;  // the name, trimmed

    bool operator==(const Swatch&) const = default;
};

// The swatches of a swatch text. A line without a blank, or whose text before
// the first blank is no colour number from 0 to 16777215, is skipped: one bad
// line costs its own swatch only.
QList<Swatch> parse_swatches(const QString& text);

// The swatches of the named file in the program folder's "swatches" folder
// (the name found without regard to case); none when the file is missing or
// unreadable, or the name is no plain file name.
std::optional<QList<Swatch>> read_swatch_file(const QString& name);
