#pragma once
// The image window's text box at work: placed where the text tool clicks,
// given the text font the font lists choose, and committed into the
// picture by Apply Text.

#include <QPointF>
#include <QString>

class frm_img_tool;

// The active image window's text font: the family, or the bold and italic,
// on its picture's font, its text box and the box's measuring label, the
// box then as large as the label. Nothing without an image window.
void set_text_font_family(const QString& family);
void set_text_font_style(bool bold, bool italic);

// The typed text drawn into the picture, one line per line the user typed,
// from the box's place turned into picture coordinates; then the box
// emptied and hidden, its measuring label back to "M", the picture marked
// changed and the view redrawn. Nothing while the box is hidden.
void apply_text(frm_img_tool& w);
