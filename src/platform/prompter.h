#pragma once
// Message boxes, questions and input boxes. Everything that asks the user
// goes through the one current Prompter, so tests can answer instead.
// Texts are always shown as plain text.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

enum class PromptButtons { ok, ok_cancel, yes_no, yes_no_cancel, retry_cancel, abort_retry_ignore };
enum class PromptAnswer { ok, cancel, yes, no, retry, abort, ignore };
enum class PromptIcon { none, information, warning, critical, question };

// The answer a prompt gives when nobody answers: the first button of its set.
PromptAnswer default_answer(PromptButtons buttons);

// "OK", "Cancel", "Yes" ... and back (any letter case); false when unknown.
QString answer_name(PromptAnswer a);
bool parse_answer(const QString& text, PromptAnswer* out);

class Prompter {
public:
    virtual ~Prompter() = default;
    virtual PromptAnswer message(const QString& text, PromptButtons buttons = PromptButtons::ok,
                                 PromptIcon icon = PromptIcon::none, const QString& title = {}) = 0;
    // std::nullopt when the user cancels.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& default_text = {}) = 0;
};

// Answers from a queue that a test fills, then from the scripted test mode,
// then the defaults. Logs every text it is asked ("prompt: ..." and
// "input: ...") to the test log and keeps them for unit tests.
class ScriptedPrompter : public Prompter {
public:
    PromptAnswer message(const QString& text, PromptButtons buttons, PromptIcon icon, const QString& title) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& default_text) override;

    void queue_answer(PromptAnswer a) { m_answers.append(a); }
    void queue_input(std::optional<QString> text) { m_inputs.append(std::move(text)); }
    const QStringList& texts() const { return m_texts; }
    void clear_texts() { m_texts.clear(); }

private:
    QList<PromptAnswer> m_answers;
    QList<std::optional<QString>> m_inputs;
    QStringList m_texts;
};

// The current prompter. Until one is installed: a ScriptedPrompter (the
// programs install the window one at start unless the test mode is active).
Prompter& prompter();
void set_prompter(Prompter* p);  // nullptr goes back to the built-in scripted one
