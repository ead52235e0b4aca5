#pragma once
// This build installed for a new user (support/user_install.h) and run
// through the stand-in script.

#include "support/program_e2e.h"
#include "support/user_install.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// A new user's installation of this build on a virtual display, and the
// stand-in script run on it with a test script. The user's folders, the
// script and the test log are those of the fixture's test installation,
// whose programs stay unused: its end also ends any program the demo
// left running.
class StandInUser : public ProgramEndToEnd {
protected:
    StandInUser() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        root = inst->root();
        data = root + "/data";
        program_dir = data + "/Tessaly/Jacketeer";
        const QString installed = install_build(root, env);
        ASSERT_TRUE(installed.isEmpty()) << installed.toStdString();
    }

    // Runs scripts/run-with-stand-in.sh with the script's lines to its end;
    // false (with the log and the script's output in shown) when it did not
    // end or ended with a failure.
    bool run_demo(const QStringList& script)
    {
        inst->set_script(script);
        env.insert("JACKETEER_STAND_IN", root + "/stand-in");
        env.insert("JACKETEER_TEST_SCRIPT", inst->script_path());
        env.insert("JACKETEER_TEST_LOG", inst->log_path());
        env.insert("JACKETEER_FATAL_GUARDS", "1");
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", display->display());
        env.insert("JACKETEER_JRELEASE", built_program("jrelease"));
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start("bash", {QString(JK_SOURCE_DIR) + "/scripts/run-with-stand-in.sh", program_dir});
        const bool ended = run.waitForFinished(240000);
        log = inst->log_lines();
        shown = log.join('\n').toStdString() + "\n" + run.readAll().toStdString();
        return ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    }

    // The user's home, data, config and runtime folders are below it.
    QString root;
    QString data;
    QString program_dir;
    QProcessEnvironment env;
    QStringList log;
    std::string shown;
};
