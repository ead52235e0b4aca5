#pragma once
// The arithmetic behind the Rotate and Add Border dialogs, without widgets:
// the running angle the turn buttons keep, the angle typed into the rotate
// box (the wanted total), and the border's thickness read from its box and
// turned into the canvas that frames the picture.

#include <QSize>
#include <QString>

#include <optional>

namespace rotate_rules {

// The running angle after a turn button added step (-90, -180 or +90),
// held to 0..359.
int next_total_angle(int total, int step);

// The angle in the rotate box: a decimal number, "." or "," as the decimal
// separator, blanks around it allowed; nullopt when the text is not a
// finite number.
std::optional<double> typed_angle(const QString& text);

// The further turn OK makes when the box says text after the buttons turned
// the picture by total: the typed angle, rounded half to even, is the
// wanted total, so the turn is that minus total, whole turns dropped
// (-359..359). 0 when the box holds no number or the angle the buttons put
// there.
int further_turn(const QString& text, int total);

// The thickness in the border box: the decimal number (a point as the
// separator) at the start of the text, "3abc" giving 3; 0 when the text
// does not start with one. May be negative.
double thickness_from_text(const QString& text);

// The canvas that frames a picture in a border: round(W + 2t) x round(H + 2t)
// with the picture at (round(t), round(t)), halves to even. A negative
// thickness counts as 0; a huge one is held where every side is refused
// anyway, so the sums stay whole numbers.
struct BorderCanvas {
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    bool operator==(const BorderCanvas&) const = default;
};
BorderCanvas border_canvas(QSize picture, double thickness);

}  // namespace rotate_rules
