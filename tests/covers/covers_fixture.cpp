/*
 * Builds the temporary installation that each cover test runs in and takes it down again. SetUp
 * resets the program state, creates a root folder, writes a language file into it and makes the
 * scripted prompter and the recording printer the current ones. Tests then add template files
 * through the same root, so SetUp has to run before write_templates.
 */
#include "covers/covers_fixture.h"

#include "app/language.h"
#include "covers/mod_templates.h"
#include "platform/codec1252.h"
#include "support/program_state.h"

#include <QDir>

void clear_all_templates()
{
    for (const TemplateCategoryInfo& c : template_categories())
        template_table(c.category).clear();
    template_section_count = 0;
    template_version.clear();
}

void CoversFixture::SetUp()
{
    reset_program_state();
    root = std::make_unique<TempRoot>();
    QString language = QStringLiteral("[English]\n21111=") + failure_text() + QStringLiteral("\n");
    language.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    root->write(QDir(root->root()).relativeFilePath(root->program_dir() + QStringLiteral("/language.dat")),
                codec1252::encode(language));
    user_language = QStringLiteral("English");
    // Fresh objects drop the answers and calls of an earlier SetUp; one test calls SetUp again for
    // each of its cases.
    prompts = ScriptedPrompter();
    set_prompter(&prompts);
    recording = RecordingPrinter();
    set_printer(&recording);
}

void CoversFixture::TearDown()
{
    reset_program_state();
    root.reset();
}

QString CoversFixture::write_templates(const QString& text, const QString& name)
{
    QString crlf = text;
    // CR LF pairs are folded to LF first, otherwise a text that already has them would end in CR
    // CR LF.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return root->write(QDir(root->root()).relativeFilePath(root->shared_dir() + QLatin1Char('/') + name),
                       codec1252::encode(crlf));
}
