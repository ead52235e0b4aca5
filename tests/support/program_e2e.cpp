/*
 * Runs the real programs as child processes and learns what they did from the test log. A run
 * first removes the old log and sets the script, both through inst, and then starts the program;
 * the blocking runs return after its end, while start leaves it in program so that the test can go
 * on talking to it. Lines appended to the log release a waiting script, and commands appended to
 * the script are followed by a numbered mark. The X tools look at the display from outside the
 * program.
 */
#include "support/program_e2e.h"

#include "support/log_wait.h"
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
        // Without a display the set-up ends here and inst stays null, so a derived fixture has to
        // check for that before it uses inst.
        if (!display)
            return;
    }
    inst = std::make_unique<Installation>();
    if (display)
        inst->use_display(display->display());
}

void ProgramEndToEnd::TearDown()
{
    // The program goes first because it runs on the installation and the display that are released
    // next.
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
            // The comparison counts as 0 or 1. For a wanted red of 200, values from 191 to 209
            // match and 190 does not; all three channels must match.
            n += std::abs(qRed(p) - colour.red()) < 10 && std::abs(qGreen(p) - colour.green()) < 10 &&
                 std::abs(qBlue(p) - colour.blue()) < 10;
        }
    return n;
}

namespace {

std::optional<std::int64_t> process_peak_kb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file is read as one text, so ^ and $ need MultilineOption to match at each line. "VmHWM:
    // 51200 kB" gives 51200.
    static const QRegularExpression k_line(QStringLiteral(R"(^VmHWM:\s+(\d+) kB$)"),
                                           QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = k_line.match(QString::fromLatin1(status.readAll()));
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).toLongLong();
}

}  // namespace

std::optional<std::int64_t> ProgramEndToEnd::peak_kb_after(const QStringList& steps, QStringList& log)
{
    // The program waits after its report until the memory has been read.
    start(steps + QStringList{"do: report windows", "do: wait-log 300 test: measured", "do: menu mnu_file_exit"});
    const bool reported = wait_for_line(inst->log_path(), QStringLiteral("windows: "), 300000);
    // The process must still be alive here, as its /proc entry goes with it; the script's wait-log
    // step holds it until the line below is written.
    const std::optional<std::int64_t> peak = reported ? process_peak_kb(program->processId()) : std::nullopt;
    tell_program(QStringLiteral("test: measured"));
    EXPECT_TRUE(program->waitForFinished(120000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    log = inst->log_lines();
    return peak;
}

void ProgramEndToEnd::tell_program(const QString& line) const
{
    QFile log(inst->log_path());
    ASSERT_TRUE(log.open(QIODevice::WriteOnly | QIODevice::Append));
    log.write((line + '\n').toUtf8());
}

QStringList ProgramEndToEnd::send_followed(const QStringList& commands, int& marks)
{
    // Raising the caller's counter gives each batch a mark of its own, so the wait cannot be
    // satisfied by the mark of an earlier batch.
    const QString mark = QString::number(++marks);
    QFile script(inst->script_path());
    EXPECT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Append));
    for (const QString& c : commands)
        script.write(("do: " + c + "\n").toUtf8());
    script.write(("do: mark " + mark + "\n").toUtf8());
    script.close();
    if (!wait_for_line(inst->log_path(), "mark: " + mark, 60000)) {
        ADD_FAILURE() << "no mark " << mark.toStdString() << "\n" << log_text();
        return {};
    }
    const QStringList log = inst->log_lines();
    const qsizetype end = log.indexOf("mark: " + mark);
    const qsizetype begin = log.indexOf("mark: " + QString::number(marks - 1));
    return log.mid(begin + 1, end - begin - 1);
}

int ProgramEndToEnd::run_code(const QStringList& script, const QStringList& arguments, const Run& how)
{
    // Lines left by an earlier run would otherwise be taken for this one's.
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
    // The tool is asked before the deadline is checked, so even a timeout of 0 makes one attempt.
    while (true) {
        const QRegularExpressionMatch m = id.match(x_tool("xwininfo", {"-name", title}));
        if (m.hasMatch())
            return m.captured(1);
        if (deadline.hasExpired())
            return {};
        QThread::msleep(100);
    }
}
