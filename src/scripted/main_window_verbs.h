#pragma once
// The scripted commands of the main window (mainwindow/frm_main.h), which
// reach it and its parts by their object names and its read-only
// accessors; without a main window each logs "do: VERB: there is no main
// window". The verbs any window answers to (close, key, press, click,
// grab, choose, drag ...) are widget_verbs.h's.
//
//   menu NAME [INDEX]   triggers the menu item of that name (the member
//                       INDEX of an item array)
//   language-chooser    shows the chooser a user without a stored language
//                       meets at start (the scripted mode answers it without
//                       a window): over the listed languages, modal until
//                       its "Set Language" is pressed
//   report titles       "titles: TITLE | ...", the catalogue list's titles
//   report files        "files: FOLDER : NAME | ...", the file face's folder
//                       and the files its list shows
//   report panes        the pane geometry in twips and the lists' lower
//                       edges in pixels ("panes: logs_left=...")
//   report preview      the preview's state ("preview: pane=WxH box=...")
//   close-window CAPTION
//                       presses the close box of the child window with that
//                       caption
//   window-menu CAPTION chooses the child window of that caption in the
//                       Window menu, as the menu lists it when it opens
//                       (also the one whose caption has since gained " -
//                       WHAT IT SHOWS")
//   report windows      "windows: CAPTION | ...", the shown child windows
//   report child-places each shown child window's caption, state, frame,
//                       picture view (back=, paint=) and title bar buttons
//                       on the screen ("child-place: ..."), then the area's
//                       ("child-area: X,Y,WxH")
//   await-child maximised|minimised [SECONDS]
//                       holds the script until the active child window is
//                       maximised, or every shown one minimised (for at
//                       most a minute, or SECONDS)
//   report menus        "menus: NAME ...", the shown titles of the menu bar
//   report state        one line that digests what a user sees, so that a
//                       command that changed nothing a user can see shows
//                       as the same line
//   report assets       "assets: TITLE/TYPE | ...", the assets list's rows
//   report items MENU   each item of the menu as a user who opens it finds
//                       it: "NAME=shown" or "=hidden", then ",disabled" and
//                       ",checked" where they apply
//   report count        "count: TEXT | painted=TEXT | shown|hidden", the
//                       side pane's count line, what it paints of it
//                       (empty: the whole text) and whether a user sees it
//   report section      "section: TEXT", what the box over the title list
//                       reads: the section box's text or "Search Results",
//                       whichever a user sees
//   grab-menu NAME FILE opens a menu of the menu bar and saves a picture of
//                       the whole screen, so the open drop-down shows too
//   resize W H          gives the restored window W x H pixels and waits
//                       for the window manager to size it
//   move X Y            puts the restored window's frame at X, Y on the
//                       screen, as a user drags it by its title bar
//   restore             takes the window out of its maximised state, as
//                       the title bar's button does, and waits for the
//                       window manager to size it
//   report frame        "frame: maximised|normal | frame=.. area=..", the
//                       window's frame and the screen's work area
//   await-size W H      holds the script until the window's inner size is
//                       W x H pixels ("await-size maximised": until its frame
//                       fills the screen's work area), as a window manager
//                       gives it; logs "await-size: WxH" or "await-size:
//                       timeout at WxH"
//   report places       "places: window=X,Y,WxH side=... cover=... bottom=...
//                       logs=... preview=... assets=...", where the window
//                       and its panes stand on the screen ("hidden")
//   report log          "log-pane: rows=N last=X,Y,WxH viewport=WxH
//                       hbar=shown|hidden", where the log list's last row
//                       stands in the list's rows area

namespace scripted {

// Adds the verbs above to the verb table.
void add_main_window_verbs();

}  // namespace scripted
