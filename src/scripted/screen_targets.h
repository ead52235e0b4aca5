#pragma once
// What a user can click now and what a user sees, as the scripted test
// mode reports them (the verbs "report targets" and "report state"), for a
// test that drives the program with real pointer input on the display.
//
// Every place is in global screen pixels of the display, taken from the
// widgets as the window system placed them (QWidget::mapToGlobal, an open
// menu's own geometry), so a window manager's frames and placement count.
// A place is the part of the thing a user sees: a widget covered by another
// window of the program, or scrolled out of its parent, is cut to what is
// left, and left out when nothing is.
//
// One target is one line "target: NAME X Y W H [MORE]" in the test log:
//   menu:OBJECTNAME      a title of a window's menu bar (its QMenu's name)
//   action:OBJECTNAME    an enabled, visible entry of a popup menu that is
//                        open now (an entry without a name by its text)
//   widget:OBJECTNAME    a visible, enabled button, list, combo box, check
//                        box, line edit, spin box or text box of the active
//                        window (the modal dialog when one shows)
//   button:TEXT          a button there without an object name, by its
//                        text without "&" (message boxes, dialog buttons)
//   window:TITLE         a visible child window of a window area and a
//                        visible top-level window (its frame)
// and what the parts of the program add (add_target_source): the editor's
// "picture:TITLE X Y W H ZOOM PX PY". A last line "targets: N" counts them.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace screen_targets {

struct Target {
    QString name;  // "menu:mnu_file", "button:OK", ...
    QRect place;   // global screen pixels
    QString more;  // words after the place, or empty
};

// The line "NAME X Y W H[ MORE]" of a target.
QString target_text(const Target& target);

// The part of the widget's rectangle a user sees, in global pixels: cut by
// each parent's area and by the windows of the program over it; empty when
// the widget is hidden or nothing of it shows.
QRect seen_place(const QWidget* widget, const QRect& local);
QRect seen_place(const QWidget* widget);

// The window whose controls a user works now: the modal dialog when one
// shows, else the active window, else the main window, else another visible
// top-level window; nullptr when nothing shows.
QWidget* working_window();

// A part of the program that shows things the general rules do not know
// (a picture's area) adds its own targets; a source added again under the
// same key replaces the one before.
using Source = std::function<QList<Target>()>;
void add_target_source(const QString& key, const Source& source);

// A part of the program whose look the general state does not hold (a
// picture's pixels) adds a part to "report state": "KEY: TEXT", TEXT what
// the part shows now, the same text for the same look. Added again under
// the same key, it replaces the one before.
using StatePart = std::function<QString()>;
void add_state_part(const QString& key, const StatePart& part);
// The added parts, "KEY: TEXT" each, by key.
QStringList state_parts();

// Everything a user can click now, in the order of the list above, then
// the added sources' targets.
QList<Target> collect();

// The visible top-level windows and the visible child windows of window
// areas, by title, the way a user sees them from back to front.
QStringList visible_window_titles();

// The title of the active window (the active child window's inside a
// window area), or empty.
QString active_window_title();

// The modal dialog that shows: "TITLE: TEXT" (a message box's or input
// box's text; a file dialog's folder), or empty when none shows.
QString modal_text();

// The object names of the popup menus open now, outermost first.
QStringList open_menus();

// Adds the verb "report targets" (and keeps the sources added before).
void register_verbs();

}  // namespace screen_targets
