// Exec lines of the desktop entries the program writes and of the installed
// launcher: one table of program folders with awkward characters. Each
// entry must pass desktop-file-validate, and the desktop must start exactly
// the program in that folder with exactly [file] or ["/p", file].

#include "platform/desktop_exec.h"
#include "platform/desktop_mirror.h"
#include "platform/registry_store.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/program_run.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <sys/stat.h>

namespace {

struct Folder {
    const char* name;     // the program folder, below the test's root
    const char* in_exec;  // how the folder stands in the Exec value
    bool launch = true;   // started through gio
};

// The expected texts are those of the Desktop Entry rules: inside the
// quotes `"`, `` ` ``, `$` and `\` get a backslash, then every backslash of
// the value is doubled, and `%` is written `%%`.
const Folder k_folders[] = {
    {"my $dir", R"(my \\$dir)"},
    {R"(a "q")", R"(a \\"q\\")"},
    {R"(back\slash)", R"(back\\\\slash)"},
    {"tick`s", R"(tick\\`s)"},
    {"two  blanks", "two  blanks"},
    {"it's", "it's"},
    // GLib looks for the program of an Exec line before it expands the
    // field codes, so it finds no "100%%" folder and will not start the
    // entry; the line is still the right one and valid.
    {"100%", "100%%", false},
};

TEST(DesktopExec, QuotesTheProgramAndEscapesTheValue)
{
    for (const Folder& f : k_folders) {
        const QString program = QStringLiteral("/opt/") + QString::fromUtf8(f.name) + QStringLiteral("/jacketeer");
        const QString quoted =
            QStringLiteral("\"/opt/") + QString::fromUtf8(f.in_exec) + QStringLiteral("/jacketeer\"");
        EXPECT_EQ(desktop_exec::exec_value(program, {}, QStringLiteral("%f")), quoted + QStringLiteral(" %f"))
            << f.name;
        EXPECT_EQ(desktop_exec::exec_value(program, {QStringLiteral("/p")}, QStringLiteral("%f")),
                  quoted + QStringLiteral(" /p %f"))
            << f.name;
    }
}

TEST(DesktopExec, QuotesOnlyTheArgumentsThatNeedIt)
{
    const struct {
        const char* argument;
        const char* quoted;
    } cases[] = {
        {"/p", "/p"},    {"", "\"\""},         {"a b", "\"a b\""},     {"a;b", "\"a;b\""},
        {"50%", "50%%"}, {"x$y", "\"x\\$y\""}, {"a\\b", "\"a\\\\b\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop_exec::quote_argument(QString::fromUtf8(c.argument)), QString::fromUtf8(c.quoted))
            << c.argument;
    EXPECT_EQ(desktop_exec::escape_string(QStringLiteral("a\\b\nc\td\re")), QStringLiteral("a\\\\b\\nc\\td\\re"));
}

// A stand-in for the program: writes its arguments, one a line, to
// "<itself>.argv".
void write_stub(const QString& path)
{
    write_bytes(path, "#!/bin/sh\n"
                      "out=\"$0.argv\"\n"
                      ": > \"$out.part\"\n"
                      "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$out.part\"; done\n"
                      "mv \"$out.part\" \"$out\"\n");
    ::chmod(QFile::encodeName(path).constData(), 0700);
}

QStringList launched_with(const QString& stub, int timeout_ms)
{
    const QString out = stub + QStringLiteral(".argv");
    QDeadlineTimer deadline(timeout_ms);
    while (!QFile::exists(out) && !deadline.hasExpired())
        QThread::msleep(20);
    const QStringList args = read_lines(out);
    QFile::remove(out);
    return args;
}

// Every Exec value of an entry, its actions' too, in file order.
QStringList exec_lines_of(const QString& entry)
{
    QStringList out;
    for (const QString& line : read_lines(entry))
        if (line.startsWith(QStringLiteral("Exec=")))
            out << line.mid(5);
    return out;
}

void set_text(const QString& key, const QString& value)
{
    registry::Store& store = registry::Store::global();
    ASSERT_EQ(store.create_key(registry::classes_root, key), registry::ok);
    ASSERT_EQ(store.set_value(registry::classes_root, key, QString(), registry::type_text, value), registry::ok);
}

TEST(DesktopExec, EntriesAndLauncherStartTheProgramOfAnAwkwardFolder)
{
    TempRoot root;
    EnvGuard env;
    // One own type with its Open verb, one picture type with the view and
    // print verbs (so the open entry has both actions).
    set_text(QStringLiteral(".zpl"), QStringLiteral("Jacketeer.zpl"));
    set_text(QStringLiteral("Jacketeer.zpl\\shell\\Open\\command"), QStringLiteral("x"));
    set_text(QStringLiteral(".png"), QStringLiteral("Jacketeer.png"));
    set_text(QStringLiteral("Jacketeer.png\\shell\\Jacketeer\\command"), QStringLiteral("x"));
    set_text(QStringLiteral("Jacketeer.png\\shell\\ZebNOpen\\command"), QStringLiteral("x"));
    const QString file = root.write(QStringLiteral("files/a b.zpl"), "list\n");

    for (const Folder& f : k_folders) {
        SCOPED_TRACE(f.name);
        const QString folder = root.root() + QStringLiteral("/") + QString::fromUtf8(f.name);
        const QString stub = folder + QStringLiteral("/jacketeer");
        write_stub(stub);
        env.set("JACKETEER_PROGRAM_DIR", folder);
        desktop_mirror::rewrite();

        const QString launcher = root.root() + QStringLiteral("/jacketeer.desktop");
        QFile::remove(launcher);
        const ProgramRun made = run_program(
            QStringLiteral("cmake"), {QStringLiteral("-DJK_PROGRAM_DIR=") + folder,
                                      QStringLiteral("-DJK_LAUNCHER_IN=") + QStringLiteral(JK_SOURCE_DIR) +
                                          QStringLiteral("/data/jacketeer.desktop.in"),
                                      QStringLiteral("-DJK_LAUNCHER_OUT=") + launcher, QStringLiteral("-P"),
                                      QStringLiteral(JK_SOURCE_DIR) + QStringLiteral("/cmake/desktop_exec.cmake")});
        ASSERT_EQ(made.exit_code, 0) << made.stderr_text.toStdString();

        const QString quoted = QStringLiteral("\"") + root.root() + QStringLiteral("/") + QString::fromUtf8(f.in_exec) +
                               QStringLiteral("/jacketeer\"");
        const struct {
            QString entry;
            QStringList exec;  // the entry's, then its actions'
            QStringList argv;
        } entries[] = {
            {desktop_mirror::files_entry_path(),
             {quoted + QStringLiteral(" %f"), quoted + QStringLiteral(" %f"), quoted + QStringLiteral(" /p %f")},
             {file}},
            {desktop_mirror::print_entry_path(), {quoted + QStringLiteral(" /p %f")}, {QStringLiteral("/p"), file}},
            {launcher, {quoted + QStringLiteral(" %f")}, {file}},
        };
        for (const auto& e : entries) {
            SCOPED_TRACE(e.entry.toStdString());
            EXPECT_EQ(exec_lines_of(e.entry), e.exec);
            const ProgramRun valid = run_program(QStringLiteral("desktop-file-validate"), {e.entry});
            EXPECT_EQ(valid.exit_code, 0) << valid.stdout_bytes.toStdString() << valid.stderr_text.toStdString();
            EXPECT_TRUE(valid.stdout_bytes.isEmpty()) << valid.stdout_bytes.toStdString();
            if (!f.launch)
                continue;
            const ProgramRun launch = run_program(QStringLiteral("gio"), {QStringLiteral("launch"), e.entry, file});
            EXPECT_EQ(launch.exit_code, 0) << launch.stderr_text.toStdString();
            EXPECT_EQ(launched_with(stub, 10000), e.argv);
        }
    }
}

}  // namespace
