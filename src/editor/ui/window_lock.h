#pragma once
// The main window takes no input while a command of the editor runs (a
// dialog, a download, a scan), and takes it again when the command ends,
// whichever way it ends.

#include <QPointer>
#include <QWidget>

class WindowLock {
public:
    explicit WindowLock(QWidget* window) : m_window(window)
    {
        if (m_window)
            m_window->setEnabled(false);
    }
    ~WindowLock()
    {
        if (m_window)
            m_window->setEnabled(true);
    }
    WindowLock(const WindowLock&) = delete;
    WindowLock& operator=(const WindowLock&) = delete;

private:
    QPointer<QWidget> m_window;
};
