#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QStandardPaths>

namespace {

// How long the server may take to report its display: a minute, for a
// two-core machine under a full build.
constexpr int k_start_wait_ms = 60000;

}  // namespace

std::unique_ptr<XvfbDisplay> XvfbDisplay::for_test(WhenMissing when_missing, const QStringList& extra_arguments)
{
    auto display = std::make_unique<XvfbDisplay>(extra_arguments);
    if (display->missing()) {
        if (when_missing == WhenMissing::offscreen)
            return display;
        // The marks return from the function they are in: a lambda of its own.
        [] { GTEST_SKIP() << "Xvfb is not installed"; }();
        return nullptr;
    }
    if (display->display().isEmpty()) {
        // A fatal mark, so that gtest runs no test body after SetUp.
        [&] { GTEST_FAIL() << "Xvfb did not come up: " << display->failure().toStdString(); }();
        return nullptr;
    }
    return display;
}

XvfbDisplay::XvfbDisplay(const QStringList& extra_arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty()) {
        m_missing = true;
        return;
    }
    const QDeadlineTimer deadline(k_start_wait_ms);
    // The server picks a free display and writes its number to stdout.
    m_server.setProgram(program);
    // -noreset: the server keeps running as it is when its last client
    // goes, as a desktop's server does. Without it the server starts over
    // then, and a program that connects in that moment (Freshen, started by
    // a jacketeer that ends at once) is refused: "could not connect to
    // display".
    m_server.setArguments(
        QStringList{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"} +
        extra_arguments);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start();
    if (!m_server.waitForStarted(static_cast<int>(deadline.remainingTime()))) {
        m_failure = program + " did not start: " + m_server.errorString();
        return;
    }
    // Blocks on the server's output: it wakes when the number (or the end
    // of the server) comes, not on a clock.
    QByteArray out;
    while (!out.contains('\n') && !deadline.hasExpired()) {
        if (!m_server.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            break;
        out += m_server.readAllStandardOutput();
    }
    out += m_server.readAllStandardOutput();
    bool ok = false;
    const int number = out.left(out.indexOf('\n')).trimmed().toInt(&ok);
    if (ok && out.contains('\n')) {
        m_display = QStringLiteral(":") + QString::number(number);
        return;
    }
    if (m_server.state() == QProcess::NotRunning)
        m_failure = QStringLiteral("the server ended with %1 before it reported a display").arg(m_server.exitCode());
    else
        m_failure = QStringLiteral("no display reported within %1 s").arg(k_start_wait_ms / 1000);
    m_failure += "; its stderr: " + QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
    if (!out.isEmpty())
        m_failure += "; its stdout: " + QString::fromLocal8Bit(out).trimmed();
}

XvfbDisplay::~XvfbDisplay()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    m_server.terminate();
    if (!m_server.waitForFinished(3000)) {
        m_server.kill();
        m_server.waitForFinished(2000);
    }
}
