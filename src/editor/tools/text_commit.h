#pragma once
// The text tool's commit without its window: the typed text drawn into the
// picture line by line, from the text box's place on the view.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QString>
#include <QStringList>

namespace text_commit {

// The picture position the text starts at for the text box's top left on
// the view (view pixels) at a zoom in percent: the view position × 100 ÷
// zoom. The box stands where the user clicked, so no half-pixel offset of
// the pointer's mapping applies.
QPointF print_position(QPointF box_on_view, double zoom);

// The typed text's lines: split at every line break the user typed (CR LF,
// LF or CR); a line the box wrapped on its own stays one line. An empty
// text is one empty line.
QStringList lines_of(const QString& text);

// Draws the lines into the picture in the font and colour, the first line's
// top left at the position and each next line one line spacing of the font
// lower at the same x. screen_dpi is the resolution the text box shows the
// font at: a font in points is drawn as many pixels high as the box shows
// it at 100 %, whatever resolution the picture's file recorded. A picture
// in a format that cannot be painted on is converted to 32-bit RGB first.
void print_lines(QImage& picture, const QFont& font, const QColor& color, QPointF at, const QStringList& lines,
                 double screen_dpi);

}  // namespace text_commit
