#pragma once
// A temporary installation with every seam the start-up services use
// replaced: the scripted prompter answers, a recording launcher starts
// nothing, and ending the process throws ProcessEnded instead. Every prompt,
// program start and the end are written in order to the test log, which the
// tests read back as the sequence of events.

#include "platform/prompter.h"
#include "support/recording_launcher.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

struct ProcessEnded {
    int code;
};

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The events logged so far ("prompt: ...", "answer: ...", "start: ...", "exit: 0").
    QStringList events() const;

    // Writes a Windows-1252 file with CR LF line ends below the root.
    QString write_text(const QString& relative, const QString& text);

    std::unique_ptr<TempRoot> root;
    ScriptedPrompter prompts;
    RecordingLauncher starts;
    QString log_path;
};
