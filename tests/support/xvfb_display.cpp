#include "support/xvfb_display.h"

#include <QDeadlineTimer>
#include <QStandardPaths>

XvfbDisplay::XvfbDisplay(const QStringList& extra_arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (program.isEmpty())
        return;
    // The server picks a free display and writes its number to stdout.
    m_server.setProgram(program);
    m_server.setArguments(QStringList{"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"} +
                          extra_arguments);
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start();
    if (!m_server.waitForStarted(5000))
        return;
    QByteArray out;
    QDeadlineTimer deadline(10000);
    while (!out.contains('\n') && !deadline.hasExpired() && m_server.state() == QProcess::Running) {
        m_server.waitForReadyRead(100);
        out += m_server.readAllStandardOutput();
    }
    bool ok = false;
    const int number = out.trimmed().toInt(&ok);
    if (ok)
        m_display = QStringLiteral(":") + QString::number(number);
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
