/*
 * Answers message and input boxes without a user, and keeps the pointer to the prompter in force.
 * An answer comes from the test's queue first, then from the test mode's script, and last from the
 * default. Queued answers are used up in order, one for each box.
 */
#include "platform/prompter.h"

#include "platform/test_mode.h"

namespace {

// Not owned: whoever installs a prompter must keep it alive until another, or nullptr, is set.
Prompter* g_prompter = nullptr;

struct Name {
    PromptAnswer answer;
    const char* text;
};
// Serves both directions, answer_name() and parse_answer(). An answer without a row here would get
// an empty name and could not be parsed.
constexpr Name k_names[] = {
    {PromptAnswer::ok, "OK"},         {PromptAnswer::cancel, "Cancel"}, {PromptAnswer::yes, "Yes"},
    {PromptAnswer::no, "No"},         {PromptAnswer::retry, "Retry"},   {PromptAnswer::abort, "Abort"},
    {PromptAnswer::ignore, "Ignore"},
};

}  // namespace

PromptAnswer default_answer(PromptButtons buttons)
{
    switch (buttons) {
    case PromptButtons::yes_no:
    case PromptButtons::yes_no_cancel:
        return PromptAnswer::yes;
    case PromptButtons::retry_cancel:
        return PromptAnswer::retry;
    case PromptButtons::abort_retry_ignore:
        return PromptAnswer::abort;
    case PromptButtons::ok:
    case PromptButtons::ok_cancel:
        break;
    }
    return PromptAnswer::ok;
}

QString answer_name(PromptAnswer a)
{
    for (const auto& n : k_names)
        if (n.answer == a)
            return QString::fromLatin1(n.text);
    return {};
}

bool parse_answer(const QString& text, PromptAnswer* out)
{
    for (const auto& n : k_names) {
        // Surrounding blanks and letter case are ignored, so " yes " reads as yes. *out is
        // untouched when nothing matches.
        if (text.trimmed().compare(QLatin1String(n.text), Qt::CaseInsensitive) == 0) {
            *out = n.answer;
            return true;
        }
    }
    return false;
}

PromptAnswer ScriptedPrompter::message(const QString& text, PromptButtons buttons, PromptIcon, const QString& title)
{
    m_texts.append(text);
    // Boxes whose text is the same for several things (each changed picture
    // asks alike) say in their title which one they are about.
    if (!title.isEmpty())
        test_mode::log("prompt-title", title);
    test_mode::log("prompt", text);
    PromptAnswer a = default_answer(buttons);
    if (!m_answers.isEmpty()) {
        a = m_answers.takeFirst();
    } else if (auto scripted = test_mode::next_answer("message")) {
        PromptAnswer parsed;
        // A scripted answer that does not parse leaves the default in place.
        if (parse_answer(*scripted, &parsed))
            a = parsed;
    }
    test_mode::log("answer", answer_name(a));
    return a;
}

std::optional<QString> ScriptedPrompter::input(const QString& prompt, const QString&, const QString& default_text)
{
    m_texts.append(prompt);
    test_mode::log("input", prompt);
    // A queued std::nullopt is returned as it is, which the caller sees as a cancel.
    if (!m_inputs.isEmpty())
        return m_inputs.takeFirst();
    if (auto scripted = test_mode::next_answer("input"))
        return *scripted;
    return default_text;
}

Prompter& prompter()
{
    static ScriptedPrompter fallback;
    return g_prompter ? *g_prompter : fallback;
}

void set_prompter(Prompter* p)
{
    g_prompter = p;
}
