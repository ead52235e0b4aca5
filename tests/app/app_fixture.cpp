/*
 * Builds the state a test starts from and takes it down again. Program state is reset on both
 * sides, and the launcher's old record is cleared, so nothing carries over. The log path comes
 * from the new root, which is why the root is made first.
 */
#include "app/app_fixture.h"

#include "platform/codec1252.h"
#include "platform/process.h"
#include "platform/test_mode.h"
#include "support/program_state.h"

#include <QFile>
#include <QFileInfo>

void AppFixture::SetUp()
{
    reset_program_state();
    root = std::make_unique<TempRoot>();
    log_path = root->root() + "/events.log";
    qputenv("JACKETEER_TEST_LOG", log_path.toLocal8Bit());
    prompts = ScriptedPrompter();
    starts.starts.clear();
    starts.fail = false;
    starts.on_start = nullptr;
    set_prompter(&prompts);
    set_launcher(&starts);
    set_end_process_hook([](int code) { throw ProcessEnded{code}; });
}

void AppFixture::TearDown()
{
    reset_program_state();
    root.reset();
}

QStringList AppFixture::events() const
{
    QFile f(log_path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
    lines.removeAll(QString());
    return lines;
}

QString AppFixture::write_text(const QString& relative, const QString& text)
{
    QString crlf = text;
    // Going through LF first keeps text that already holds CR LF from getting a second CR.
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\n', QStringLiteral("\r\n"));
    return root->write(relative, codec1252::encode(crlf));
}
