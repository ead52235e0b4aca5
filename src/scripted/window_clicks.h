#pragma once
// The scripted answers press a window's buttons as a user does: the button
// of that object name is clicked, and the window's own handler runs through
// the button's signal, as for a user's click.

class QString;
class QWidget;

namespace scripted {

// Clicks the button named name inside window (of a control array, the
// member whose "index" property is index); a user reaches only a shown,
// enabled one. False, with "do: press: no button NAME in CAPTION" or "do:
// press: NAME is hidden or disabled in CAPTION" in the test log, when the
// window has none a user could click.
bool press_in(QWidget& window, const QString& name, int index = -1);

}  // namespace scripted
