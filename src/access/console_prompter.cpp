/*
 * Neither call waits for anyone: message() takes its answer from the button set alone, ignoring
 * the icon, and input() prints the prompt and hands the caller's default text straight back.
 */
#include "access/console_prompter.h"

#include "platform/test_mode.h"

#include <cstdio>

PromptAnswer ConsolePrompter::message(const QString& text, PromptButtons buttons, PromptIcon, const QString& title)
{
    test_mode::log(QStringLiteral("prompt"), text);
    const QString line = title.isEmpty() ? text : title + QStringLiteral(": ") + text;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return default_answer(buttons);
}

std::optional<QString> ConsolePrompter::input(const QString& prompt, const QString&, const QString& default_text)
{
    std::fprintf(stderr, "%s\n", prompt.toLocal8Bit().constData());
    return default_text;
}
