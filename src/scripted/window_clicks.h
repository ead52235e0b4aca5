#pragma once
// The scripted answers press a window's buttons as a user does: the button
// of that object name is clicked, and the window's own handler runs through
// the button's signal, as for a user's click.

#include <QList>

class QAbstractButton;
class QString;
class QWidget;

namespace scripted {

// Clicks the button named name inside window (of a control array, the
// member whose "index" property is index); a user reaches only a shown,
// enabled one. False, with "do: press: no button NAME in CAPTION" or "do:
// press: NAME is hidden or disabled in CAPTION" in the test log, when the
// window has none a user could click.
bool press_in(QWidget& window, const QString& name, int index = -1);

// Whether the button is the member index of its control array (any button
// when index is negative).
bool is_member(const QAbstractButton* button, int index);

// Clicks the first of found that a user could click; false, with the lines
// above ("press: no button SHOWN WHERE", "press: SHOWN is hidden or
// disabled WHERE"), when there is none.
bool press_first_reachable(const QList<QAbstractButton*>& found, const QString& shown, const QString& where);

}  // namespace scripted
