#include "support/program_e2e.h"

#include "support/program_state.h"

#include <QFile>

void ProgramEndToEnd::SetUp()
{
    reset_program_state();
    display = XvfbDisplay::for_test(XvfbDisplay::WhenMissing::offscreen);
    if (!display)
        return;
    inst = std::make_unique<Installation>();
    inst->use_display(display->display());
}

void ProgramEndToEnd::TearDown()
{
    inst.reset();
    display.reset();
    reset_program_state();
}

QStringList ProgramEndToEnd::run(const QStringList& script, const QStringList& arguments)
{
    QFile::remove(inst->log_path());
    inst->set_script(script);
    const int code = inst->run(QStringLiteral("jacketeer"), arguments, 60000);
    const QStringList log = inst->log_lines();
    EXPECT_EQ(code, 0) << log.join('\n').toStdString();
    return log;
}

QStringList ProgramEndToEnd::lines(const QStringList& log, const QString& prefix)
{
    QStringList out;
    for (const QString& line : log)
        if (line.startsWith(prefix))
            out << line;
    return out;
}
