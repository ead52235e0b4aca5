/*
 * Redirects the process to its own program folder and supplies the helpers that carry an input to
 * the code under test. A target's initializer calls set_up_root before any input runs; the
 * environment and prompter it sets then stay for the whole process. File failures go through the
 * same check as broken invariants.
 */
#include "fuzz_support.h"

#include "platform/folders.h"
#include "platform/prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>

namespace fuzz {
namespace {

// The scripted prompter keeps every text it is asked, which over millions of
// inputs reads as a leak; this one keeps nothing.
class SilentPrompter : public Prompter {
public:
    PromptAnswer message(const QString&, PromptButtons buttons, PromptIcon, const QString&) override
    {
        return default_answer(buttons);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
};

}  // namespace

void check(bool ok)
{
    if (!ok)
        std::abort();
}

QString set_up_root(const char* name)
{
    const QString root =
        QDir::tempPath() + "/" + QString::fromLatin1(name) + "." + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(root);
    qputenv("JACKETEER_PROGRAM_DIR", root.toLocal8Bit());
    qputenv("JACKETEER_COMMON_FILES", (root + "/common").toLocal8Bit());
    qputenv("JACKETEER_REGISTRY", (root + "/registry.db").toLocal8Bit());
    // The overrides above must be set first, since this path is looked up through folders.
    QDir().mkpath(shared_folder());
    write_file(root + "/site.ini", "[Site]\r\nsettings_key=7BANJOS\r\n");
    // Static because set_prompter gets a pointer, which must stay good after this function
    // returns.
    static SilentPrompter silent;
    set_prompter(&silent);
    return root;
}

QString shared_folder()
{
    return folders::shared_path();
}

void write_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    check(f.write(bytes) == bytes.size());
}

std::pair<QByteArray, QByteArray> split_at_nul(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf('\0');
    if (at < 0)
        return {bytes, {}};
    // Only the first NUL is dropped: "a\0b\0c" gives "a" and "b\0c", which a second call can split
    // again.
    return {bytes.left(at), bytes.mid(at + 1)};
}

}  // namespace fuzz
