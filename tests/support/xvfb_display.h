#pragma once
// A virtual X display for end-to-end tests that show real windows: an Xvfb
// server on the first free display number, started by the test and ended
// by it (by the process it started, nothing else).

#include <QProcess>
#include <QString>

class XvfbDisplay {
public:
    // Starts the server; display() is empty when Xvfb is not installed or
    // did not come up within a few seconds.
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", for DISPLAY.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};
