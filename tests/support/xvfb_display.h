#pragma once
// A virtual X display for end-to-end tests that show real windows: an Xvfb
// server on the first free display number, started by the test and ended
// by it (by the process it started, nothing else).

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>

class XvfbDisplay {
public:
    // What a test does when Xvfb is not installed: skip, or go on without a
    // display on the offscreen platform (Installation::use_display leaves an
    // empty display alone).
    enum class WhenMissing { skip, offscreen };

    // The display a test shows its windows on, or nullptr when the test
    // cannot go on; the test is then already marked: skipped when Xvfb is
    // not installed (WhenMissing::skip), failed with Xvfb's own words when
    // the server did not start or did not report its display in time. A
    // missing Xvfb with WhenMissing::offscreen gives a display() that is
    // empty. Called from a fixture's SetUp, gtest runs no test body after
    // either mark.
    static std::unique_ptr<XvfbDisplay> for_test(WhenMissing when_missing, const QStringList& extra_arguments = {});

    // Starts the server and waits (on its output, up to a minute: a loaded
    // two-core machine can take that long) until it reports its display.
    // The server keeps running as it is when its last client goes (as a
    // desktop's server does) instead of starting over, which refuses a
    // client that connects in that moment. extra_arguments go to the server
    // after its own.
    explicit XvfbDisplay(const QStringList& extra_arguments = {});
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", for DISPLAY; empty when there is no server.
    QString display() const { return m_display; }
    // Xvfb is not on the PATH.
    bool missing() const { return m_missing; }
    // Why there is no display when Xvfb is installed: how the start ended
    // and what the server wrote to its stderr.
    QString failure() const { return m_failure; }

private:
    QProcess m_server;
    QString m_display;
    bool m_missing = false;
    QString m_failure;
};
