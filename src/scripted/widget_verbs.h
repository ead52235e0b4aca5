#pragma once
// The scripted commands both programs share. They reach widgets by their
// object names through Qt's object tree, in the program's window: the
// top-level widget named "frm_main" (the main window, Freshen's wizard).
// Without one, the verbs that act on it log "do: VERB: there is no main
// window":
//
//   close               closes the window as its close box does
//   key SEQUENCE        the window's action whose shortcut it is (F2,
//                       Ctrl+P ...), as the key would reach it: "key:
//                       SEQUENCE NAME", or "key: SEQUENCE nothing"
//   press [PARENT/]NAME [INDEX]
//                       clicks the shown, enabled button of that object
//                       name in any top-level window ("press LeftBar/Cmd 5":
//                       tool button 5 of the left tool bar; "press
//                       cmd_next": the wizard's Next); "press: NAME is
//                       hidden or disabled" when a user could not click it
//   grab FILE           saves a picture of the window
//   grab screen FILE    one of the whole screen as the window system shows
//                       it
//   grab icon FILE      the window's icon at the sizes a desktop uses
//   grab titled FILE    the window under a plain title bar with its icon
//                       and caption (a bare X server draws no frames)
//   report window       "window: 0xID TITLE", the window's id in the window
//                       system and its title
//   report status-panel "status-panel: TEXT | tip TOOLTIP", the status
//                       bar's panel (the label "status_panel")
//   report label NAME   "label: NAME | TEXT | tip TOOLTIP", the label of
//                       that object name; "label: NAME | (hidden)" when a
//                       user does not see it, "label: NAME | (none)" when
//                       the window has no such label
//   click NAME [TEXT]   a left click as a user gives one: on the row TEXT
//                       of the list NAME (lst_covers, lst_assets, File1),
//                       brought into view first, or without such a row on
//                       the list's free space below its rows (no row
//                       selected; "click: NAME has no row TEXT and no free
//                       space" when the rows fill it); on the middle of any
//                       other widget ("click txt_search": the "Search
//                       Results" box). The window's handlers of the click
//                       run as for a user's; "click: NAME is hidden" when a
//                       user does not see it, "click: no widget NAME" when
//                       the window has none
//   choose NAME TEXT    picks the entry TEXT of the drop-down list NAME
//   drag NAME DX DY     drags the splitter NAME by DX, DY pixels
//
// and, wherever the focus is:
//
//   type TEXT           TEXT typed key by key into the focused widget,
//                       blanks as written; "\n" in TEXT types a line break
//                       (Return), "\\" one backslash
//   sync                every event the window system sent before now (a
//                       hand's clicks and drags on the display) handled
//                       before the next command

#include <QString>
#include <QStringList>

#include <functional>

class QRect;
class QWidget;

namespace scripted {

// The program's window, or nullptr.
QWidget* program_window();

// A left click at the middle of rect (target's pixels), as the window
// system delivers one: press, then release.
void click_at(QWidget* target, const QRect& rect);

// Adds a verb that acts on the program's window; without one it logs "do:
// NAME: there is no main window".
using WindowVerb = std::function<void(QWidget& window, const QStringList& words, const QString& command)>;
void add_program_verb(const QString& name, const WindowVerb& run);

// Adds the verbs above to the verb table. Both programs add them before
// their own tables, none of which uses these names.
void add_widget_verbs();

}  // namespace scripted
