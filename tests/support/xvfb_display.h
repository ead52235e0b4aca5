#pragma once
// A virtual X display for end-to-end tests that show real windows: an Xvfb
// server on the first free display number, started by the test and ended
// by it (by the process it started, nothing else).

#include <QProcess>
#include <QString>
#include <QStringList>

class XvfbDisplay {
public:
    // Starts the server; display() is empty when Xvfb is not installed or
    // did not come up within a few seconds. extra_arguments go to the
    // server after the display's own ("-noreset": the server keeps its
    // state when its last client goes, as a desktop's server does, instead
    // of starting over, which takes the next client's start some tens of
    // milliseconds).
    explicit XvfbDisplay(const QStringList& extra_arguments = {});
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", for DISPLAY.
    QString display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};
