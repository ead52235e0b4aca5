#pragma once
// A temporary installation for the cover tests: empty settings record and
// template tables, an English language file, the scripted prompter, and a
// recording printer as the current printer.

#include "platform/print/recording_printer.h"
#include "platform/prompter.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <memory>

class CoversFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes Templates.dat (or another name) into the shared folder as
    // Windows-1252 with CR LF line ends; returns its path.
    QString write_templates(const QString& text, const QString& name = QStringLiteral("Templates.dat"));

    // The text of language key 21111 in the test's language file.
    static QString failure_text() { return QStringLiteral("Templates could not be read (21111)"); }

    std::unique_ptr<TempRoot> root;
    ScriptedPrompter prompts;
    RecordingPrinter recording;
};

// Empties the seven template tables and the loader's state.
void clear_all_templates();
