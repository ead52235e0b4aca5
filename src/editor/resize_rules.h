#pragma once
// The rules of the Resize dialog without its widgets: reading the boxes, the
// width and height boxes tied by the picture's aspect ratio, the spin beside
// the percentage, the size OK hands to the imaging component, and the list
// of resampling methods.

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace resize_rules {

// A box's whole text read as a number: digits with an optional sign, decimal
// point and exponent, blanks around it allowed; none for anything else.
std::optional<double> read_number(const QString& text);

// ---- The width and height boxes ----

// Which box was clicked last and leads the coupling.
enum class Lead { width, height };

struct BoxChange {
    QString text;                    // what the leading box holds afterwards
    std::optional<QString> partner;  // the partner's new text; none: untouched
};

// The leading box's text changed to text. Its last character must be a
// digit: otherwise it is dropped, again and again, until it is one or the
// box is empty. With the ratio kept and two characters or more, the partner
// follows: height leading, width = floor(ratio × floor(height)); width
// leading, height = floor(floor(width) ÷ ratio), ratio being width ÷ height
// of the picture. A text that ends in a digit but is no number as a whole
// ("1-2") loses characters the same way.
BoxChange leading_box_changed(const QString& text, Lead lead, bool keep_ratio, double size_ratio);

// ---- The spin ----

// The spin is a scroll bar of three positions resting in the middle: its
// upper arrow moves it to 0, its lower arrow to 2.
inline constexpr int spin_up = 0;
inline constexpr int spin_rest = 1;
inline constexpr int spin_down = 2;
// The highest percentage the upper arrow steps to, and the lowest the lower one steps to.
inline constexpr int spin_max_percent = 2000;
inline constexpr int spin_min_percent = 1;

struct SpinStep {
    std::optional<QString> percent;  // the new percentage text; none: unchanged
    int position = spin_rest;        // where the spin stands afterwards
};

// The spin moved to position with percent_text in the percentage box: one
// up or down from its whole part, back to the middle; at a limit (or over a
// text that is no number) nothing changes and the spin stays where it went.
SpinStep spin_moved(int position, const QString& percent_text);

// ---- OK ----

enum class Mode { percent, pixels };

// The width and height OK asks for, from the picture's current size.
// Percent: p = floor(percentage), each side p × side ÷ 100 rounded half to
// even. Pixels: the floor of each box. A text that is no number leaves that
// side at its current size; a side below 1 becomes 1. A side above
// imaging::max_side stays as asked (the resize refuses it).
QSize ok_size(Mode mode, const QString& percent_text, const QString& width_text, const QString& height_text,
              QSize current);

// ---- The resampling methods ----

// The 22 entries of the method list in order; an entry's position is the
// method number the component receives (four read "Triangle Filter").
const QStringList& method_names();
// The entry selected when the dialog opens: "Decimate".
inline constexpr int opening_method = 3;
// The component's method number for the list position (-1: none selected)
// — the position itself; the opening method for no selection.
int method_number(int position);

}  // namespace resize_rules
