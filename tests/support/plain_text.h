#pragma once
// Whether a label shows its text character for character. Texts from files
// ("<b>x</b>" in a language file) must not be read as rich text, which would
// draw one bold "x": far narrower than the eight characters.

#include <QFontMetrics>
#include <QLabel>

inline bool shows_literally(const QLabel& label)
{
    return label.textFormat() != Qt::RichText &&
           label.sizeHint().width() >= QFontMetrics(label.font()).horizontalAdvance(label.text());
}
