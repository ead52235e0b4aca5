#pragma once
// The walk of the shown windows for texts wider than their place: for every
// label, button and check box on the screen it compares the width its text
// takes in its font (with what the style draws beside it) with the width
// the widget is given, less what its parents cut away.
//
// A label that shrinks its face to fit its line sets the property named by
// k_shrinks_to_fit; the walk then measures it at the size it paints with.

#include <QString>

class QWidget;

inline constexpr const char* k_shrinks_to_fit = "shrinks_to_fit";

// The width a widget's text takes, in pixels; 0 when it shows no text of
// its own (rich text, wrapped labels, icon-only tool buttons).
int width_text_needs(const QWidget* w);

// The width of the widget a user sees: its own, less what its parents (up
// to its window) cut away.
int width_shown(const QWidget* w);

// Writes "widths: STEP screen=WxH font=FAMILY SIZE" to the test log, then a
// "width: WINDOW | OBJECT | TEXT | need=N have=M" line for each text on the
// screen that does not fit, then "widths: end".
void report_text_widths(const QString& step);
