#pragma once
// The fixture of the end-to-end tests that run the real jacketeer on a
// virtual X display (Xvfb; the offscreen platform when Xvfb is missing)
// over a fresh test installation. A fixture that adds servers sets them up
// after this SetUp and lets them go before this TearDown.

#include "support/installation.h"
#include "support/xvfb_display.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

class ProgramEndToEnd : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the program with the script to its end over a fresh test log and
    // expects it to end with 0; its test log.
    QStringList run(const QStringList& script, const QStringList& arguments = {});

    // The lines of a log (of the test log as it is now) that start with
    // prefix, in order.
    static QStringList lines(const QStringList& log, const QString& prefix);
    QStringList lines(const QString& prefix) const { return lines(inst->log_lines(), prefix); }
    // The test log as one text, for failure messages.
    std::string log_text() const { return inst->log_lines().join('\n').toStdString(); }

    std::unique_ptr<XvfbDisplay> display;
    std::unique_ptr<Installation> inst;
};
