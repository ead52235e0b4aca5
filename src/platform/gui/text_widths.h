#pragma once
// The walk of the shown windows for texts wider than their place: for every
// label, button and check box on the screen it compares the width its text
// takes in its font (with what the style draws beside it) with the width
// the widget is given, less what its parents cut away.
//
// A label that shrinks its face to fit its line sets the property named by
// k_shrinks_to_fit; the walk then measures it at the size it paints with.
//
// A text shortened with "…" counts as fitting only when the widget's tooltip
// holds the whole text (the parts around each "…" in that order, the first
// at its start and the last at its end). A label, button or text box that paints a
// shortened form of its text (a text box: while it is not being edited) sets
// the property named by k_painted_text to the text it paints (empty while it
// paints the whole).
//
// The check-box rows of lists and trees are check boxes too: the walk
// measures the text of each checkable row in sight against the room its
// cell leaves beside the box.

#include <QString>
#include <QStringList>

class QWidget;

inline constexpr const char* k_shrinks_to_fit = "shrinks_to_fit";
inline constexpr const char* k_painted_text = "painted_text";

// True when tooltip holds the whole of a text shortened with "…" (shown).
bool tooltip_holds_whole_text(const QString& shown, const QString& tooltip);

// The width a widget's text takes, in pixels; 0 when it shows no text of
// its own (rich text, wrapped labels, icon-only tool buttons).
int width_text_needs(const QWidget* w);

// The width of the widget a user sees: its own, less what its parents (up
// to its window) and the edges of the screen cut away.
int width_shown(const QWidget* w);

// "WINDOW | OBJECT | TEXT | need=N have=M" for each text shown in window
// (a top-level widget) that does not fit its place.
QStringList cut_text_lines(const QWidget* window);

// Writes "widths: STEP screen=WxH font=FAMILY SIZE" to the test log, then a
// "width: WINDOW | OBJECT | TEXT | need=N have=M" line for each text on the
// screen that does not fit, then "widths: end".
void report_text_widths(const QString& step);
