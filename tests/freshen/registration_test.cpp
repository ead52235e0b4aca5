// Freshen's registration as the installation runs it: the real program in a
// test installation, then the store's own tool shows what it wrote.

#include "support/installation.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QProcess>

namespace {

class FreshenRegistration : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// The "KEY" lines of `jreg dump HKLM`, each with its '  name = "text"' lines.
QHash<QString, QStringList> machine_dump(const Installation& inst)
{
    QProcess jreg;
    jreg.setProcessEnvironment(inst.environment());
    jreg.start(built_program("jreg"), {"dump", "HKLM"});
    EXPECT_TRUE(jreg.waitForFinished(10000));
    QHash<QString, QStringList> values;
    QString key;
    for (const QString& line : QString::fromUtf8(jreg.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith("  "))
            values[key] << line.trimmed();
        else
            key = line;
    }
    return values;
}

TEST_F(FreshenRegistration, AnyArgumentRecordsFreshenAndItsFolderAndEndsWithoutAWindow)
{
    for (const QStringList& args : {QStringList{"setupreg"}, QStringList{"x"}}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        Installation inst;
        // No display at all: a program that opened a window here would end
        // with an error instead of 0.
        inst.set_environment("QT_QPA_PLATFORM", "xcb");
        inst.set_environment("DISPLAY", "");
        inst.set_environment("WAYLAND_DISPLAY", "");
        EXPECT_EQ(inst.run("freshen", args), 0);
        const QHash<QString, QStringList> dump = machine_dump(inst);
        EXPECT_EQ(dump.value("HKLM\\Software\\Tessaly\\SHARED"),
                  QStringList{"install_dir = \"" + inst.shared_dir() + "\""});
        const QStringList own = dump.value("HKLM\\Software\\Tessaly\\SHARED\\Freshen");
        EXPECT_TRUE(own.contains("installed = \"1\"")) << own.join('\n').toStdString();
        EXPECT_TRUE(own.contains("version = \"4.0.0\"")) << own.join('\n').toStdString();
        EXPECT_FALSE(inst.log_lines().join('\n').contains("freshen:")) << inst.log_lines().join('\n').toStdString();
    }
}

}  // namespace
