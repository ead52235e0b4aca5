// Freshen against a registry store it must not rely on: held by another
// process's write past its wait, or broken on disk. It runs the main
// program's start check before anything else: the registration run (started
// hidden, with an argument) names the store and the reason on its standard
// error stream, the wizard in a message; both end with the store's exit code
// and write nothing.

#include "app/registry_check.h"
#include "support/installation.h"
#include "support/program_state.h"
#include "support/store_trouble.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

const QString k_wait_ms = QStringLiteral("1500");  // Freshen's bounded wait in these tests

struct Ended {
    int exit_code = -1;  // -1: crashed or still running after the time allowed
    QString stderr_text;
};

Ended run_freshen(const Installation& inst, const QStringList& args)
{
    auto p = inst.start("freshen", args, QProcess::SeparateChannels);
    Ended out;
    if (!p->waitForFinished(60000)) {
        p->kill();
        p->waitForFinished(5000);
    } else if (p->exitStatus() == QProcess::NormalExit) {
        out.exit_code = p->exitCode();
    }
    out.stderr_text = QString::fromLocal8Bit(p->readAllStandardError());
    return out;
}

struct FreshenRun {
    const char* name;
    QStringList args;
    bool message;  // the wizard's run tells the user in a message
};

const FreshenRun k_runs[] = {
    {"registration run", {"setupreg"}, false},
    {"wizard", {}, true},
};

class FreshenStoreCheck : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }

    // What Freshen said about the store at path for the reason, checked in
    // its standard error stream and, for the wizard, in its message.
    static void expect_told(const Installation& inst, const FreshenRun& run, const Ended& ended, const QString& path,
                            const QString& reason)
    {
        const QString text = "Freshen cannot use its registry store\n" + path + "\nThe store " + reason;
        EXPECT_EQ(ended.exit_code, registry_store_exit_code) << ended.stderr_text.toStdString();
        EXPECT_TRUE(ended.stderr_text.contains(text)) << ended.stderr_text.toStdString();
        const QStringList log = inst.log_lines();
        const QString prompt = "prompt: " + QString(text).replace('\n', "\\n");
        EXPECT_EQ(index_of_prefix(log, prompt) >= 0, run.message) << log.join('\n').toStdString();
        // Nothing of the wizard ran: no window, no scan, no program started.
        EXPECT_LT(index_of_prefix(log, "start: "), 0) << log.join('\n').toStdString();
        EXPECT_LT(index_of_prefix(log, "started: "), 0) << log.join('\n').toStdString();
    }
};

TEST_F(FreshenStoreCheck, AStoreHeldByAnotherWriterIsNamedAndNothingIsWritten)
{
    for (const FreshenRun& run : k_runs) {
        SCOPED_TRACE(run.name);
        Installation inst;
        inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", k_wait_ms);
        const QString before = jreg_dump(inst.environment());
        ASSERT_FALSE(before.startsWith("jreg failed")) << before.toStdString();
        Ended ended;
        {
            HeldStoreLock lock(inst.registry());
            ASSERT_TRUE(lock.held());
            ended = run_freshen(inst, run.args);
            EXPECT_TRUE(lock.still_held());
        }
        expect_told(inst, run, ended, inst.registry(), "is in use by another program");
        EXPECT_EQ(jreg_dump(inst.environment()).toStdString(), before.toStdString());
    }
}

TEST_F(FreshenStoreCheck, ABrokenStoreIsNamedWithTheReasonAndLeftAsItWas)
{
    for (const StoreDamageCase& damage : store_damage_cases()) {
        for (const FreshenRun& run : k_runs) {
            SCOPED_TRACE(std::string(damage.name) + ", " + run.name);
            reset_program_state();
            Installation inst;
            inst.set_environment("JACKETEER_REGISTRY_WAIT_MS", k_wait_ms);
            const QString store = inst.root() + "/broken/registry.db";
            inst.set_environment("JACKETEER_REGISTRY", store);
            damage_store(store, damage.damage);
            const QStringList store_before = folder_snapshot(inst.root() + "/broken");
            const QStringList shared_before = folder_snapshot(inst.shared_dir());

            const Ended ended = run_freshen(inst, run.args);
            expect_told(inst, run, ended, store, damage.reason);
            EXPECT_EQ(folder_snapshot(inst.root() + "/broken").join('\n').toStdString(),
                      store_before.join('\n').toStdString());
            EXPECT_EQ(folder_snapshot(inst.shared_dir()).join('\n').toStdString(),
                      shared_before.join('\n').toStdString());
        }
    }
}

}  // namespace
