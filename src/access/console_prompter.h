#pragma once
// The prompter of a program without windows: every message goes to the
// standard error stream and to the test log ("prompt: ..."), and the
// default button answers.

#include "platform/prompter.h"

class ConsolePrompter : public Prompter {
public:
    PromptAnswer message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& default_text) override;
};
