#include "scripted/window_clicks.h"

#include "platform/test_mode.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

namespace scripted {

bool press_in(QWidget& window, const QString& name, int index)
{
    QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>(name);
    if (index >= 0)
        buttons.removeIf([index](const QAbstractButton* b) {
            return !b->property("index").isValid() || b->property("index").toInt() != index;
        });
    for (QAbstractButton* button : buttons) {
        if (button->isVisible() && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    test_mode::log(QStringLiteral("do"), QStringLiteral("press: ") +
                                             (buttons.isEmpty() ? QStringLiteral("no button ") + name
                                                                : name + QStringLiteral(" is hidden or disabled")) +
                                             QStringLiteral(" in ") + window.windowTitle());
    return false;
}

}  // namespace scripted
