#pragma once
// What a window shows, for anyone who reads it: a script, an accessibility
// bridge, a support report. Its parts are found by their object names
// (QObject::findChild) and its picture by what the screen shows; the view
// adds what neither gives on its own: the settings that several widgets show
// together, said in one line as a user reads them. A window offers this and
// nothing else to its readers; they never drive it through it.

#include <QString>

class WindowView {
public:
    virtual ~WindowView() = default;

    // The state the window shows now: its parts as "name value" or a value
    // alone, separated by " | ", in the order the window lays them out.
    virtual QString shown_state() const = 0;

protected:
    WindowView() = default;
    WindowView(const WindowView&) = default;
    WindowView& operator=(const WindowView&) = default;
};
