#pragma once
// A test's answer to the windows of one kind that the program shows through
// the dialogs' seam (platform/gui/scripted_dialogs.h), the road the scripted
// mode's answers take: the window is shown, act works it as a user would,
// and the answer is taken back when this goes out of scope, so that no test
// leaves one behind for the next.

#include "platform/gui/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

template <class Window>
class WindowAnswer {
public:
    WindowAnswer(QString kind, std::function<void(Window&)> act) : m_kind(std::move(kind))
    {
        scripted_dialogs::install(m_kind, [kind = m_kind, act = std::move(act)](QWidget& shown) {
            auto* window = dynamic_cast<Window*>(&shown);
            if (!window) {
                ADD_FAILURE() << "a " << shown.metaObject()->className() << " was shown as \"" << kind.toStdString()
                              << "\"";
                return;
            }
            act(*window);
        });
    }
    ~WindowAnswer() { scripted_dialogs::install(m_kind, {}); }
    WindowAnswer(const WindowAnswer&) = delete;
    WindowAnswer& operator=(const WindowAnswer&) = delete;

private:
    QString m_kind;
};
