#pragma once
// The fixture of the end-to-end tests that run the real programs of a fresh
// test installation, on a virtual X display (Xvfb) or on Qt's offscreen
// platform. A fixture that adds servers or environment sets them up after
// this SetUp (inst->set_environment reaches every program started after it)
// and lets them go before this TearDown.

#include "support/installation.h"
#include "support/log_wait.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class ProgramEndToEnd : public ::testing::Test {
protected:
    // Where the programs show their windows.
    enum class Screen {
        // A virtual X display; the offscreen platform when Xvfb is missing.
        xvfb_or_offscreen,
        // A virtual X display; the test is skipped when Xvfb is missing
        // (what it checks needs a window system).
        xvfb,
        // No display: the offscreen platform.
        offscreen,
    };

    explicit ProgramEndToEnd(Screen screen = Screen::xvfb_or_offscreen) : m_screen(screen) {}

    void SetUp() override;
    void TearDown() override;

    // How run() runs: the program of the installation, and the time after
    // which a run that has not ended is a failure.
    struct Run {
        QString program = QStringLiteral("jacketeer");
        int timeout_ms = 60000;
    };

    // Runs the program with the script to its end over a fresh test log;
    // its exit code, -1 when it crashed or did not end in time.
    int run_code(const QStringList& script, const QStringList& arguments, const Run& how);
    int run_code(const QStringList& script, const QStringList& arguments = {});
    // The same, expecting it to end with 0; its test log.
    QStringList run(const QStringList& script, const QStringList& arguments, const Run& how);
    QStringList run(const QStringList& script, const QStringList& arguments = {});

    // Starts the program with the script over a fresh test log and keeps
    // it in `program`, which TearDown ends should it still run; its
    // standard error goes to the test's unless channels say otherwise.
    QProcess& start(const QStringList& script, const QStringList& arguments = {},
                    const QString& name = QStringLiteral("jacketeer"),
                    QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel);

    // Appends a line to the test log, for the script's "wait-log": the test
    // has seen what the script waits for.
    void tell_program(const QString& line) const;

    // Appends the commands and a mark to the followed script of a program
    // started with JACKETEER_TEST_FOLLOW; the lines the commands wrote, once
    // the mark shows. marks counts the marks this run was sent.
    QStringList send_followed(const QStringList& commands, int& marks);

    // Starts the program with the steps, then has it report its windows;
    // its peak resident memory (VmHWM, in KB) once they are reported, none
    // when that cannot be read, and its test log after its exit.
    std::optional<std::int64_t> peak_kb_after(const QStringList& steps, QStringList& log);

    // Ends the program start() started, should it still run: before a
    // fixture lets go of what the program runs under (window manager,
    // servers).
    void end_program();

    // The lines of a log (of the test log as it is now) that start with
    // prefix, in order.
    static QStringList lines(const QStringList& log, const QString& prefix) { return lines_with_prefix(log, prefix); }
    QStringList lines(const QString& prefix) const { return lines(inst->log_lines(), prefix); }
    // The test log as one text, for failure messages.
    std::string log_text() const { return inst->log_lines().join('\n').toStdString(); }

    // Pixels of a picture (a grab of a window) within a few levels of
    // colour.
    static int pixels_of(const QImage& image, QColor colour);

    // What an X tool (xprop, xwininfo: x11-utils) run against the display
    // prints; empty when it is not installed or there is no display.
    QString x_tool(const QString& tool, const QStringList& args) const;
    // The id ("0x...") of the window on the display titled title, once the
    // X server holds it; empty when none shows within timeout_ms.
    QString window_named(const QString& title, int timeout_ms) const;

    std::unique_ptr<XvfbDisplay> display;
    std::unique_ptr<Installation> inst;
    // The program start() started.
    std::unique_ptr<QProcess> program;

private:
    Screen m_screen;
};
