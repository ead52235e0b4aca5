#include "support/program_e2e.h"

#include "support/program_state.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cstdlib>

void ProgramEndToEnd::SetUp()
{
    reset_program_state();
    if (m_screen != Screen::offscreen) {
        display = XvfbDisplay::for_test(m_screen == Screen::xvfb ? XvfbDisplay::WhenMissing::skip
                                                                 : XvfbDisplay::WhenMissing::offscreen);
        if (!display)
            return;
    }
    inst = std::make_unique<Installation>();
    if (display)
        inst->use_display(display->display());
}

void ProgramEndToEnd::TearDown()
{
    end_program();
    inst.reset();
    display.reset();
    reset_program_state();
}

void ProgramEndToEnd::end_program()
{
    if (!program)
        return;
    program->kill();
    program->waitForFinished(5000);
    program.reset();
}

int ProgramEndToEnd::pixels_of(const QImage& image, QColor colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - colour.red()) < 10 && std::abs(qGreen(p) - colour.green()) < 10 &&
                 std::abs(qBlue(p) - colour.blue()) < 10;
        }
    return n;
}

void ProgramEndToEnd::tell_program(const QString& line) const
{
    QFile log(inst->log_path());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append));
    log.write((line + '\n').toUtf8());
}

int ProgramEndToEnd::run_code(const QStringList& script, const QStringList& arguments, const Run& how)
{
    QFile::remove(inst->log_path());
    inst->set_script(script);
    return inst->run(how.program, arguments, how.timeout_ms);
}

int ProgramEndToEnd::run_code(const QStringList& script, const QStringList& arguments)
{
    return run_code(script, arguments, Run{});
}

QStringList ProgramEndToEnd::run(const QStringList& script, const QStringList& arguments)
{
    return run(script, arguments, Run{});
}

QStringList ProgramEndToEnd::run(const QStringList& script, const QStringList& arguments, const Run& how)
{
    const int code = run_code(script, arguments, how);
    const QStringList log = inst->log_lines();
    EXPECT_EQ(code, 0) << log.join('\n').toStdString();
    return log;
}

QProcess& ProgramEndToEnd::start(const QStringList& script, const QStringList& arguments, const QString& name,
                                 QProcess::ProcessChannelMode channels)
{
    QFile::remove(inst->log_path());
    inst->set_script(script);
    program = inst->start(name, arguments, channels);
    return *program;
}

QString ProgramEndToEnd::x_tool(const QString& tool, const QStringList& args) const
{
    if (!display || display->display().isEmpty())
        return {};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", display->display());
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(tool, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString ProgramEndToEnd::window_named(const QString& title, int timeout_ms) const
{
    static const QRegularExpression id(QStringLiteral("Window id: (0x[0-9a-f]+)"));
    QDeadlineTimer deadline(timeout_ms);
    while (true) {
        const QRegularExpressionMatch m = id.match(x_tool("xwininfo", {"-name", title}));
        if (m.hasMatch())
            return m.captured(1);
        if (deadline.hasExpired())
            return {};
        QThread::msleep(100);
    }
}
