#include "platform/gui/gui_seams.h"

#include "platform/test_mode.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The desktop's starter of the user's browser; empty when it is not on the
// PATH.
QString browser_starter()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

}  // namespace

bool DesktopUrlOpener::open(const QString& url)
{
    return start(url, {});
}

void DesktopUrlOpener::open_or_report(const QString& url, const std::function<void()>& failed)
{
    if (!start(url, failed) && failed)
        failed();
}

bool DesktopUrlOpener::start(const QString& url, const std::function<void()>& failed)
{
    if (!is_openable_url(url))
        return false;
    test_mode::log("open-url", url);
    const QString starter = browser_starter();
    // Without xdg-open Qt looks for a browser of its own (the BROWSER
    // variable, the desktop's own starters); with none it answers false.
    if (starter.isEmpty())
        return QDesktopServices::openUrl(QUrl(url, QUrl::StrictMode));
    // xdg-open is run here rather than by Qt, which starts it detached and
    // never learns that it found no browser (its exit code): the caller is
    // told, so the user is not left with nothing but a line on a terminal.
    // It may run as long as the browser it started; the process is not
    // ended by anyone here and deletes itself when it has ended.
    auto* process = new QProcess;
    process->setProgram(starter);
    process->setArguments({url});
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (code == 0 && status == QProcess::NormalExit)
            return;
        test_mode::log(QStringLiteral("open-url-failed"),
                       QStringLiteral("%1 ended with %2").arg(process->program()).arg(code));
        if (failed)
            failed();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        process->deleteLater();
        test_mode::log(QStringLiteral("open-url-failed"), process->program() + QStringLiteral(" could not be started"));
        if (failed)
            failed();
    });
    process->start();
    return true;
}
