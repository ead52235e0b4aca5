// Which program files the launcher runs: only regular files of the user or
// root that nobody else may write. The refused ones are not started at all.

#include "platform/launcher.h"
#include "platform/prompter.h"
#include "support/file_contents.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A companion stand-in that leaves a mark when it runs.
QString write_companion(TempRoot& root, const QString& name, const QString& mark, mode_t mode)
{
    const QString path = root.write(name, ("#!/bin/sh\ntouch '" + mark + "'\n").toUtf8());
    ::chmod(QFile::encodeName(path).constData(), mode);
    return path;
}

bool appears(const QString& path, int timeout_ms)
{
    QDeadlineTimer deadline(timeout_ms);
    while (!QFile::exists(path) && !deadline.hasExpired())
        QThread::msleep(10);
    return QFile::exists(path);
}

TEST(UnsafeProgram, OnlyOwnFilesThatOthersCannotChangeMayRun)
{
    TempRoot root;
    const QString mark = root.root() + "/ran";
    struct Case {
        const char* name;
        std::function<QString()> make;
        bool may_run;
        const char* reason;  // part of the reason when refused
    };
    const Case cases[] = {
        {"owner only", [&] { return write_companion(root, "a", mark, 0700); }, true, ""},
        {"readable by all", [&] { return write_companion(root, "b", mark, 0755); }, true, ""},
        {"group may write", [&] { return write_companion(root, "c", mark, 0775); }, false, "writable"},
        {"everyone may write", [&] { return write_companion(root, "d", mark, 0757); }, false, "writable"},
        {"a folder", [&] { return root.root(); }, false, "not a regular file"},
        {"missing", [&] { return root.root() + "/none"; }, false, "does not exist"},
        {"a pipe",
         [&] {
             const QString p = root.root() + "/pipe";
             ::mkfifo(QFile::encodeName(p).constData(), 0700);
             return p;
         },
         false, "not a regular file"},
        {"link to a safe file",
         [&] {
             const QString target = write_companion(root, "e", mark, 0755);
             QFile::link(target, root.root() + "/link-e");
             return root.root() + "/link-e";
         },
         true, ""},
        {"link to a file everyone may write",
         [&] {
             const QString target = write_companion(root, "f", mark, 0777);
             QFile::link(target, root.root() + "/link-f");
             return root.root() + "/link-f";
         },
         false, "writable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> reason = unsafe_program_reason(c.make());
        EXPECT_EQ(!reason.has_value(), c.may_run);
        if (reason) {
            EXPECT_TRUE(reason->contains(c.reason)) << qPrintable(*reason);
        }
    }
}

TEST(UnsafeProgram, AFileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    TempRoot root;
    const QString path = write_companion(root, "theirs", root.root() + "/ran", 0755);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 54321, 54321), 0);
    const std::optional<QString> reason = unsafe_program_reason(path);
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains("another user"));
    // Root's own files are trusted like the user's.
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 0, 0), 0);
    EXPECT_EQ(unsafe_program_reason(path), std::nullopt);
}

TEST(ProcessLauncher, ARefusedProgramIsNotStartedAndTheUserIsTold)
{
    TempRoot root;
    const QString log = root.root() + "/test.log";
    qputenv("JACKETEER_TEST_LOG", log.toLocal8Bit());
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    const QString mark = root.root() + "/ran";
    const QString program = write_companion(root, "varevu", mark, 0775);

    ProcessLauncher launcher;
    EXPECT_EQ(launcher.start(program, {}, true), -1);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains(program)) << qPrintable(prompts.texts().first());
    EXPECT_TRUE(prompts.texts().first().contains("was not started")) << qPrintable(prompts.texts().first());
    EXPECT_TRUE(read_text(log).contains("refused: varevu: ")) << qPrintable(read_text(log));
    EXPECT_TRUE(read_lines(log).filter(QRegularExpression("^started: ")).isEmpty()) << qPrintable(read_text(log));

    // The same file made safe runs: the refusal above was the only reason
    // nothing ran.
    ::chmod(QFile::encodeName(program).constData(), 0755);
    EXPECT_GT(launcher.start(program, {}, true), 0);
    EXPECT_TRUE(appears(mark, 10000));
    EXPECT_EQ(prompts.texts().size(), 1);
    set_prompter(nullptr);
}

TEST(ProcessLauncher, AMissingProgramIsLeftToTheCallerWithoutAMessage)
{
    TempRoot root;
    ScriptedPrompter prompts;
    set_prompter(&prompts);
    ProcessLauncher launcher;
    EXPECT_EQ(launcher.start(root.root() + "/none", {}, false), -1);
    EXPECT_TRUE(prompts.texts().isEmpty());
    set_prompter(nullptr);
}

}  // namespace
