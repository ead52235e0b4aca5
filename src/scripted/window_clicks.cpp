/*
 * Finds a window's buttons by object name, narrows them to one member of a control array and
 * clicks the first that is visible and enabled; without one it writes a line to the test log and
 * returns false.
 */
#include "scripted/window_clicks.h"

#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace scripted {

bool is_member(const QAbstractButton* button, int index)
{
    // A button without the property gives an invalid QVariant, whose toInt() is 0; the isValid()
    // test keeps it from passing as member 0.
    return index < 0 || (button->property("index").isValid() && button->property("index").toInt() == index);
}

bool press_first_reachable(const QList<QAbstractButton*>& found, const QString& shown, const QString& where)
{
    for (QAbstractButton* button : found) {
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    test_mode::log(QStringLiteral("do"), QStringLiteral("press: ") +
                                             (found.isEmpty() ? QStringLiteral("no button ") + shown
                                                              : shown + QStringLiteral(" is hidden or disabled")) +
                                             where);
    return false;
}

bool press_in(QWidget& window, const QString& name, int index)
{
    QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>(name);
    buttons.removeIf([index](const QAbstractButton* b) { return !is_member(b, index); });
    return press_first_reachable(buttons, name, QStringLiteral(" in ") + window.windowTitle());
}

}  // namespace scripted
