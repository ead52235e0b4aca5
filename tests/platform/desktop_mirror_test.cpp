// The desktop files derived from the registry rows: rows are written by
// hand into the test's store, the mirror is rewritten, and the desktop's own
// tools (gio, desktop-file-validate) read what it wrote from the test's XDG
// folders.

#include "platform/desktop_mirror.h"
#include "platform/registry_store.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/program_run.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>

#include <sys/stat.h>

namespace {


// Each test puts extension, class and verb rows into the global registry store, calls
// desktop_mirror::rewrite(), and checks the files at the mirror's paths, either directly or
// through what gio and desktop-file-validate say of them. Rows must be in the store before the
// rewrite, and anything a test wants to fail (a tool on PATH, the store's path, a numbered read)
// is set up just before the rewrite it should hit. The log sink and the failing read are
// process-wide, so they are reset after each test. The last test needs none of this: it feeds
// mimeapps.list texts straight to mimeapps_with_defaults.
class DesktopMirror : public ::testing::Test {
protected:
    // The desktop hides an entry whose program it cannot find: a stand-in.
    void SetUp() override
    {
        // The file must also be executable to count as a program, hence the chmod after it.
        const QString program = root.write(QStringLiteral("Jacketeer/jacketeer"), "#!/bin/sh\n");
        ::chmod(QFile::encodeName(program).constData(), 0700);
    }
    void TearDown() override
    {
        // The sinks set by the tests capture a local list by reference. One left in place would
        // write into a list that is gone once its test has returned.
        desktop_mirror::set_log_sink({});
        registry::Store::fail_read_number(0);
    }

    // The extension registered to our class with the given verbs.
    static void registered(const QString& ext, const QStringList& verbs)
    {
        // The ASSERT lines below leave only this helper when they fail, not the calling test,
        // which goes on with an incomplete registration.
        registry::Store& store = registry::Store::global();
        const QString cls = QStringLiteral("Jacketeer") + ext;
        ASSERT_EQ(store.create_key(registry::classes_root, ext), registry::ok);
        // The empty value name is the key's default value. It is the link from extension to class:
        // ".jpg" holds "Jacketeer.jpg".
        ASSERT_EQ(store.set_value(registry::classes_root, ext, QString(), registry::type_text, cls), registry::ok);
        // The class key is made even for an empty verb list, so a test can have an extension that
        // is registered but offers nothing.
        ASSERT_EQ(store.create_key(registry::classes_root, cls), registry::ok);
        for (const QString& verb : verbs) {
            // For .jpg and Open this gives "Jacketeer.jpg\shell\Open\command". The keys in between
            // are not created separately.
            const QString key = cls + QStringLiteral("\\shell\\") + verb + QStringLiteral("\\command");
            ASSERT_EQ(store.create_key(registry::classes_root, key), registry::ok);
            // The command text is arbitrary, since the tests depend on which verbs exist and not
            // on what they would run.
            ASSERT_EQ(store.set_value(registry::classes_root, key, QString(), registry::type_text, QStringLiteral("x")),
                      registry::ok);
        }
    }

    // Undoes registered() by dropping the class with its verbs and the extension's default value;
    // the extension's own key stays. Results are not checked, because the table of verb unions
    // calls this before its first case has registered anything.
    static void unregistered(const QString& ext)
    {
        registry::Store& store = registry::Store::global();
        store.delete_key_tree(registry::classes_root, QStringLiteral("Jacketeer") + ext);
        store.delete_value(registry::classes_root, ext, QString());
    }

    // Runs gio and returns its output as text. The exit code is checked with EXPECT because ASSERT
    // cannot be used in a function that returns a value, so after a failure the caller still
    // compares whatever was printed.
    static QString gio(const QStringList& args)
    {
        const ProgramRun run = run_program(QStringLiteral("gio"), args);
        EXPECT_EQ(run.exit_code, 0) << run.stderr_text.toStdString();
        return QString::fromUtf8(run.stdout_bytes);
    }

    // The validator can print warnings and still exit with 0, so an entry passes only if the
    // output is empty as well.
    static void expect_valid(const QString& entry)
    {
        const ProgramRun valid = run_program(QStringLiteral("desktop-file-validate"), {entry});
        EXPECT_EQ(valid.exit_code, 0) << entry.toStdString() << "\n" << valid.stdout_bytes.toStdString();
        EXPECT_TRUE(valid.stdout_bytes.isEmpty()) << valid.stdout_bytes.toStdString();
    }

    // Returns what follows "key=" on the first line that starts so: "MimeType=image/jpeg;" gives
    // "image/jpeg;". Sections are not told apart, so the first match in the file wins. With no
    // match the result is a null string, which compares equal to an empty one; a missing key and
    // an empty value therefore look the same to the tests.
    static QString line_of(const QString& path, const QString& key)
    {
        for (const QString& line : read_lines(path))
            if (line.startsWith(key + QLatin1Char('=')))
                return line.mid(key.size() + 1);
        return {};
    }

    // GoogleTest builds a new fixture object for every test, so each one starts with a root of its
    // own, which exists before SetUp and until after TearDown.
    TempRoot root;
};

TEST_F(DesktopMirror, OwnTypesAreDeclaredAndKnownToTheDesktop)
{
    registered(QStringLiteral(".zcn"), {QStringLiteral("Open")});
    registered(QStringLiteral(".zpl"), {QStringLiteral("Open")});
    desktop_mirror::rewrite();

    const QString package = read_text(desktop_mirror::mime_package_path());
    EXPECT_TRUE(package.contains(QStringLiteral("type=\"application/x-jacketeer-zcn\"")));
    EXPECT_TRUE(package.contains(QStringLiteral("pattern=\"*.zpl\"")));
    // globs2 is generated by update-mime-database from the packages, so this line shows that the
    // tool ran after the package was written. Its fields are weight, type and pattern, and 50 is
    // the weight a glob has by default.
    const QStringList globs = read_lines(root.xdg_data_home() + QStringLiteral("/mime/globs2"));
    EXPECT_TRUE(globs.contains(QStringLiteral("50:application/x-jacketeer-zcn:*.zcn")))
        << globs.join('\n').toStdString();

    // The content is plain text and the name has a space in it. Our type can be reported only if
    // the desktop has learned it from the database just built.
    const QString file = root.write(QStringLiteral("files/a b.zcn"), "[list]\nTitle\n");
    EXPECT_TRUE(gio({QStringLiteral("info"), QStringLiteral("-a"), QStringLiteral("standard::content-type"), file})
                    .contains(QStringLiteral("standard::content-type: application/x-jacketeer-zcn")));

    EXPECT_EQ(line_of(desktop_mirror::files_entry_path(), QStringLiteral("MimeType")),
              QStringLiteral("application/x-jacketeer-zcn;application/x-jacketeer-zpl;"));
    // Open alone adds no action: it shows in MimeType, while the actions come from the other two
    // verbs.
    EXPECT_EQ(line_of(desktop_mirror::files_entry_path(), QStringLiteral("Actions")), QString());
    expect_valid(desktop_mirror::files_entry_path());
    // The print entry depends on the verb Jacketeer, which neither extension has here.
    EXPECT_FALSE(QFile::exists(desktop_mirror::print_entry_path()));
    EXPECT_TRUE(gio({QStringLiteral("mime"), QStringLiteral("application/x-jacketeer-zpl")})
                    .contains(QStringLiteral(
                        "Default application for “application/x-jacketeer-zpl”: jacketeer-files.desktop")));
}

TEST_F(DesktopMirror, JpegWithEveryVerbIsTheDefaultAndPrintable)
{
    // Both extensions belong to image/jpeg, so the entries must name that type once and not once
    // for each extension.
    for (const char* ext : {".jpg", ".jpeg"})
        registered(QString::fromLatin1(ext),
                   {QStringLiteral("Open"), QStringLiteral("ZebNOpen"), QStringLiteral("Jacketeer")});
    // The argument lists the extensions for which we are asked to become the default. Naming .jpg
    // is enough, as the default belongs to the type.
    desktop_mirror::rewrite({QStringLiteral(".jpg")});

    const QString mime = gio({QStringLiteral("mime"), QStringLiteral("image/jpeg")});
    EXPECT_TRUE(mime.contains(QStringLiteral("Default application for “image/jpeg”: jacketeer-files.desktop")))
        << mime.toStdString();
    // gio indents the programs it lists for a type with a tab. The print entry must be among them
    // although the files entry is the default.
    EXPECT_TRUE(mime.contains(QStringLiteral("\tjacketeer-print.desktop"))) << mime.toStdString();
    EXPECT_EQ(line_of(desktop_mirror::print_entry_path(), QStringLiteral("MimeType")), QStringLiteral("image/jpeg;"));
    // The verb ZebNOpen gives "view" and the verb Jacketeer gives "print".
    EXPECT_EQ(line_of(desktop_mirror::files_entry_path(), QStringLiteral("Actions")), QStringLiteral("view;print;"));
    expect_valid(desktop_mirror::files_entry_path());
    expect_valid(desktop_mirror::print_entry_path());
    // No own type registered: no package of ours.
    EXPECT_FALSE(QFile::exists(desktop_mirror::mime_package_path()));
}

TEST_F(DesktopMirror, ATypeTakesTheUnionOfItsExtensionsVerbs)
{
    // One row gives the verbs of both JPEG extensions and what the mirror must make of them
    // together. The optional keeps apart an extension that is not registered (nullopt) and one
    // registered with no verbs (an empty list).
    struct Case {
        const char* name;
        QStringList jpg;                  // verbs of .jpg (empty: registered without verbs)
        std::optional<QStringList> jpeg;  // verbs of .jpeg; none: not registered
        const char* files_types;
        const char* actions;
        const char* print_types;
        const char* default_line;  // mimeapps.list line for image/jpeg, "" for none
    };
    // In the first case .jpg brings Open and .jpeg brings Jacketeer: the type is listed in both
    // entries, "print" is the only action, and we become the default. In the second case ZebNOpen
    // alone still lists the type in the files entry, but gives no default line even though .jpg is
    // asked for; that takes Open.
    const Case cases[] = {
        {"open on one, print on the other",
         {QStringLiteral("Open")},
         QStringList{QStringLiteral("Jacketeer")},
         "image/jpeg;",
         "print;",
         "image/jpeg;",
         "image/jpeg=jacketeer-files.desktop;"},
        {"view only", {QStringLiteral("ZebNOpen")}, QStringList(), "image/jpeg;", "view;", "", ""},
        {"print only", {QStringLiteral("Jacketeer")}, std::nullopt, "", "", "image/jpeg;", ""},
        {"registered without verbs", {}, QStringList(), "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one store, so verbs left from the case before would join the union of
        // the next.
        unregistered(QStringLiteral(".jpg"));
        unregistered(QStringLiteral(".jpeg"));
        registered(QStringLiteral(".jpg"), c.jpg);
        if (c.jpeg)
            registered(QStringLiteral(".jpeg"), *c.jpeg);
        desktop_mirror::rewrite({QStringLiteral(".jpg")});
        EXPECT_EQ(line_of(desktop_mirror::files_entry_path(), QStringLiteral("MimeType")),
                  QString::fromLatin1(c.files_types));
        EXPECT_EQ(line_of(desktop_mirror::files_entry_path(), QStringLiteral("Actions")),
                  QString::fromLatin1(c.actions));
        EXPECT_EQ(line_of(desktop_mirror::print_entry_path(), QStringLiteral("MimeType")),
                  QString::fromLatin1(c.print_types));
        // The right side is true when default_line has a first character, that is, when it is not
        // empty. The second case also shows that the line written for the first is taken out
        // again.
        EXPECT_EQ(
            read_lines(desktop_mirror::mimeapps_path()).contains(QStringLiteral("image/jpeg=jacketeer-files.desktop;")),
            *c.default_line != 0);
    }
}

TEST_F(DesktopMirror, AnExtensionOfAnotherProgramGivesNothing)
{
    // Our class with its verbs, but the extension names another program's.
    registered(QStringLiteral(".png"),
               {QStringLiteral("Open"), QStringLiteral("ZebNOpen"), QStringLiteral("Jacketeer")});
    // Only the extension's default value is changed. The class Jacketeer.png keeps its three
    // verbs, so the mirror must go by the class the extension names and not by the classes it can
    // find.
    registry::Store::global().set_value(registry::classes_root, QStringLiteral(".png"), QString(), registry::type_text,
                                        QStringLiteral("Other.png"));
    desktop_mirror::rewrite();
    EXPECT_FALSE(QFile::exists(desktop_mirror::files_entry_path()));
    EXPECT_FALSE(QFile::exists(desktop_mirror::print_entry_path()));
    // With nothing to register, no empty mimeapps.list may be left behind either.
    EXPECT_FALSE(QFile::exists(desktop_mirror::mimeapps_path()));
}

TEST_F(DesktopMirror, RemovingAllTakesOnlyOursAndKeepsForeignLinesByteForByte)
{
    // The text holds what a careless rewrite would lose: CRLF line ends, a blank line, a comment,
    // spaces around "=" and ";", and image/jpeg in two sections, of which only the one for
    // defaults may change.
    const QByteArray foreign = "[Added Associations]\r\n"
                               "image/jpeg=viewer.desktop;\r\n"
                               "\r\n"
                               "[Default Applications]\r\n"
                               "image/png=other.desktop;\r\n"
                               "# a note\r\n"
                               "image/jpeg=viewer.desktop;\r\n"
                               "text/plain = editor.desktop ; \r\n";
    write_bytes(desktop_mirror::mimeapps_path(), foreign);
    for (const char* ext : {".jpg", ".jpeg", ".png", ".zcn", ".zpl"})
        registered(QString::fromLatin1(ext),
                   {QStringLiteral("Open"), QStringLiteral("ZebNOpen"), QStringLiteral("Jacketeer")});
    // The ask covers image/jpeg and image/png, both of which have a foreign default already. Our
    // id must go in front of it and not replace it, or there would be nothing to go back to.
    desktop_mirror::rewrite({QStringLiteral(".jpeg"), QStringLiteral(".png")});

    const QStringList with_ours = read_lines(desktop_mirror::mimeapps_path());
    EXPECT_TRUE(with_ours.contains(QStringLiteral("image/jpeg=jacketeer-files.desktop;viewer.desktop;\r")));
    EXPECT_TRUE(with_ours.contains(QStringLiteral("image/png=jacketeer-files.desktop;other.desktop;\r")));
    // Nobody asked for .zcn, yet our own type gets its default line. Being a new line it ends in a
    // plain LF, so it has no "\r" here, unlike the lines that were in the file before.
    EXPECT_TRUE(with_ours.contains(QStringLiteral("application/x-jacketeer-zcn=jacketeer-files.desktop;")));
    EXPECT_EQ(with_ours.first(), QStringLiteral("[Added Associations]\r"));
    EXPECT_TRUE(with_ours.contains(QStringLiteral("text/plain = editor.desktop ; \r")));
    const QString mime = gio({QStringLiteral("mime"), QStringLiteral("image/png")});
    EXPECT_TRUE(mime.contains(QStringLiteral("Default application for “image/png”: jacketeer-files.desktop")))
        << mime.toStdString();

    for (const char* ext : {".jpg", ".jpeg", ".png", ".zcn", ".zpl"})
        unregistered(QString::fromLatin1(ext));
    // With no extension left, the rewrite has to delete the entries and the package. It must also
    // build the MIME database again, or globs2 would go on naming our types.
    desktop_mirror::rewrite();
    EXPECT_FALSE(QFile::exists(desktop_mirror::files_entry_path()));
    EXPECT_FALSE(QFile::exists(desktop_mirror::print_entry_path()));
    EXPECT_FALSE(QFile::exists(desktop_mirror::mime_package_path()));
    EXPECT_FALSE(read_lines(root.xdg_data_home() + QStringLiteral("/mime/globs2"))
                     .join('\n')
                     .contains(QStringLiteral("jacketeer")));
    // Our ids are gone; everything else stands as it stood.
    const QByteArray after = read_bytes(desktop_mirror::mimeapps_path());
    EXPECT_FALSE(after.contains("jacketeer"));
    EXPECT_TRUE(after.contains("\r\nimage/png=other.desktop;\r\n"));
    // This comparison covers everything, line ends included; the two checks before it only make a
    // failure easier to read.
    EXPECT_EQ(after, foreign);
}

// The desktop's default of a type we open is the user's to give: a rewrite
// that nobody asked to change it (an upgrade's, an OK that changed nothing)
// leaves each line as the user left it; only an ask puts us first.
TEST_F(DesktopMirror, TheDesktopDefaultOfATypeChangesOnlyWhenAsked)
{
    const struct {
        const char* name;
        QByteArray before;
        QStringList asked;
        QByteArray after;  // empty: the same as before
    } cases[] = {
        {"another program's default", "[Default Applications]\nimage/jpeg=org.gnome.eog.desktop;\n", {}, ""},
        {"ours after another's", "[Default Applications]\nimage/jpeg=eog.desktop;jacketeer-files.desktop;\n", {}, ""},
        {"no line for the type", "[Default Applications]\nimage/png=other.desktop;\n", {}, ""},
        {"asked for",
         "[Default Applications]\nimage/jpeg=org.gnome.eog.desktop;\n",
         {QStringLiteral(".jpeg")},
         "[Default Applications]\nimage/jpeg=jacketeer-files.desktop;org.gnome.eog.desktop;\n"},
    };
    // Registered once for all cases: from the second case on the registry is unchanged, and only
    // mimeapps.list and the ask differ.
    registered(QStringLiteral(".jpg"), {QStringLiteral("Open")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_bytes(desktop_mirror::mimeapps_path(), c.before);
        // In the last case .jpeg is asked for while only .jpg is registered. The ask works by
        // type, so it still puts us first for image/jpeg.
        desktop_mirror::rewrite(c.asked);
        EXPECT_EQ(read_bytes(desktop_mirror::mimeapps_path()), c.after.isEmpty() ? c.before : c.after);
        // The type is still offered as one we open.
        EXPECT_EQ(line_of(desktop_mirror::files_entry_path(), QStringLiteral("MimeType")),
                  QStringLiteral("image/jpeg;"));
    }
}

TEST_F(DesktopMirror, AFailingDatabaseToolIsLoggedAndTheFilesStay)
{
    EnvGuard env;
    const QString bin = root.root() + QStringLiteral("/bin");
    // Both tools are replaced by scripts that complain on stderr and exit with 3, the number
    // expected in the log messages.
    for (const char* tool : {"update-mime-database", "update-desktop-database"}) {
        const QString path =
            root.write(QStringLiteral("bin/") + QString::fromLatin1(tool), "#!/bin/sh\necho broken >&2\nexit 3\n");
        ::chmod(QFile::encodeName(path).constData(), 0700);
    }
    // The test's folder comes first, so its scripts are found before the installed tools of the
    // same names.
    env.set("PATH", bin + QStringLiteral(":/usr/bin:/bin"));
    QStringList logged;
    desktop_mirror::set_log_sink([&](const QString& text) { logged << text; });
    registered(QStringLiteral(".zcn"), {QStringLiteral("Open")});
    desktop_mirror::rewrite();
    // One message for each tool, the MIME tool's first: its failure must not keep the desktop tool
    // from being run.
    ASSERT_EQ(logged.size(), 2) << logged.join('\n').toStdString();
    EXPECT_TRUE(logged[0].startsWith(QStringLiteral("update-mime-database failed (3)"))) << logged[0].toStdString();
    EXPECT_TRUE(logged[1].startsWith(QStringLiteral("update-desktop-database failed (3)"))) << logged[1].toStdString();
    EXPECT_TRUE(QFile::exists(desktop_mirror::mime_package_path()));
    EXPECT_TRUE(QFile::exists(desktop_mirror::files_entry_path()));
}

TEST_F(DesktopMirror, AnUnchangedRegistrationWritesNothing)
{
    registered(QStringLiteral(".zcn"), {QStringLiteral("Open")});
    // This rewrite still uses the installed tools and brings the files up to date; the failing
    // ones are put on PATH only afterwards.
    desktop_mirror::rewrite();
    QStringList logged;
    EnvGuard env;
    // Tools that would fail: an unchanged rewrite must not even run them.
    const QString path = root.write(QStringLiteral("bin/update-mime-database"), "#!/bin/sh\nexit 1\n");
    ::chmod(QFile::encodeName(path).constData(), 0700);
    // QFile::copy takes over the permissions, so the copy is executable without a chmod of its
    // own.
    QFile::copy(path, root.root() + QStringLiteral("/bin/update-desktop-database"));
    env.set("PATH", root.root() + QStringLiteral("/bin:/usr/bin:/bin"));
    desktop_mirror::set_log_sink([&](const QString& text) { logged << text; });
    desktop_mirror::rewrite();
    // A tool that ran would have exited with 1 and been logged, as in the test before, so an empty
    // log means that neither was started.
    EXPECT_TRUE(logged.isEmpty()) << logged.join('\n').toStdString();
}

}  // namespace

namespace {

TEST_F(DesktopMirror, AStoreThatCannotBeReadLeavesTheFilesAsTheyAre)
{
    registered(QStringLiteral(".zcn"), {QStringLiteral("Open")});
    desktop_mirror::rewrite();
    const QByteArray entry = read_bytes(desktop_mirror::files_entry_path());
    // Without this, two empty reads would compare equal further down and the test would pass with
    // no entry at all.
    ASSERT_FALSE(entry.isEmpty());

    EnvGuard env;
    // A folder cannot be read as a file whatever the user's permissions, so the read fails even
    // when the tests run as root.
    const QString folder = root.root() + QStringLiteral("/a folder where the store should be");
    QDir().mkpath(folder);
    env.set("JACKETEER_REGISTRY", folder);
    QStringList logged;
    desktop_mirror::set_log_sink([&](const QString& text) { logged << text; });
    desktop_mirror::rewrite();
    // A store that cannot be read must not be taken for an empty one. An empty one means nothing
    // is registered, and the rewrite would then delete these files.
    EXPECT_EQ(read_bytes(desktop_mirror::files_entry_path()), entry);
    EXPECT_TRUE(QFile::exists(desktop_mirror::mime_package_path()));
    EXPECT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
}

// A store that stops answering at any one of the reads a rewrite makes (an
// extension's class, the verbs of a class registered before or after it)
// leaves every file as it was: what was read up to the failure is no list
// of what is registered.
TEST_F(DesktopMirror, AStoreFailingAtAnyOneReadLeavesTheFilesAsTheyAre)
{
    registered(QStringLiteral(".zcn"), {QStringLiteral("Open")});
    registered(QStringLiteral(".jpg"),
               {QStringLiteral("Open"), QStringLiteral("ZebNOpen"), QStringLiteral("Jacketeer")});
    registered(QStringLiteral(".zpl"), {QStringLiteral("Open"), QStringLiteral("Jacketeer")});
    desktop_mirror::rewrite({QStringLiteral(".jpg")});
    // Joins the path and content of all four mirrored files into one text, so a single comparison
    // shows a change in any of them.
    const auto files = [] {
        QByteArray all;
        for (const QString& path : {desktop_mirror::mime_package_path(), desktop_mirror::files_entry_path(),
                                    desktop_mirror::print_entry_path(), desktop_mirror::mimeapps_path()})
            all += path.toUtf8() + '\n' + read_bytes(path) + '\n';
        return all;
    };
    const QByteArray before = files();
    // These two checks make sure the snapshot holds both an image type and an own type before it
    // serves as the measure.
    ASSERT_TRUE(before.contains("image/jpeg;")) << before.toStdString();
    ASSERT_TRUE(before.contains("application/x-jacketeer-zpl;")) << before.toStdString();

    // The reads of a rewrite that finds everything as it is.
    const int first = registry::Store::reads_run();
    desktop_mirror::rewrite();
    // The counter runs on for the whole process, so the reads of one rewrite are the difference.
    // Measuring it keeps the loop complete when the mirror comes to read more or less.
    const int reads = registry::Store::reads_run() - first;
    // Three extensions are registered, so more than three reads means the loop reaches beyond a
    // single read for each of them.
    ASSERT_GT(reads, 3);

    for (int n = 1; n <= reads; ++n) {
        SCOPED_TRACE(n);
        QStringList logged;
        desktop_mirror::set_log_sink([&](const QString& text) { logged << text; });
        const int start = registry::Store::reads_run();
        // The number is absolute: with 40 reads done so far and n at 2, read 42 fails. The start
        // is taken anew on each pass, because a rewrite that meets a failure may make fewer reads
        // than a full one.
        registry::Store::fail_read_number(start + n);
        desktop_mirror::rewrite();
        // The failing read came.
        EXPECT_GE(registry::Store::reads_run() - start, n);
        EXPECT_EQ(files().toStdString(), before.toStdString());
        // One failed read gives one message, however many extensions were still to come.
        EXPECT_EQ(logged.size(), 1) << logged.join('\n').toStdString();
    }
}

}  // namespace

namespace {

TEST(MimeappsList, OnlyOurIdsComeAndGo)
{
    // Here types is the full list of types whose default is to be ours. Our ids leave the default
    // line of a type not in it, and a line left with no id goes altogether: with no types,
    // "a.desktop;jacketeer-print.desktop;b.desktop" becomes "a.desktop;b.desktop;", closed by a
    // semicolon because the line was rewritten. Lines without our ids keep their exact form, down
    // to an absent final newline, and ids match whole, so "jacketeer-files.desktop.bak" is not
    // ours.
    const struct {
        const char* name;
        const char* before;
        QStringList types;
        const char* after;
    } cases[] = {
        {"no file yet",
         "",
         {QStringLiteral("image/png")},
         "[Default Applications]\nimage/png=jacketeer-files.desktop;\n"},
        {"no defaults section",
         "[Added Associations]\nimage/png=a.desktop;\n",
         {QStringLiteral("image/png")},
         "[Added Associations]\nimage/png=a.desktop;\n\n[Default Applications]\nimage/png=jacketeer-files.desktop;\n"},
        {"added into its own section, not the next one",
         "[Default Applications]\ntext/plain=e.desktop;\n[Removed Associations]\nimage/png=x.desktop;\n",
         {QStringLiteral("image/png")},
         "[Default Applications]\ntext/plain=e.desktop;\nimage/png=jacketeer-files.desktop;\n[Removed Associations]\n"
         "image/png=x.desktop;\n"},
        {"ours goes before a foreign default",
         "[Default Applications]\nimage/png=other.desktop;\n",
         {QStringLiteral("image/png")},
         "[Default Applications]\nimage/png=jacketeer-files.desktop;other.desktop;\n"},
        {"already ours",
         "[Default Applications]\nimage/png=jacketeer-files.desktop;\n",
         {QStringLiteral("image/png")},
         "[Default Applications]\nimage/png=jacketeer-files.desktop;\n"},
        {"a line of only ours goes",
         "[Default Applications]\nimage/png=jacketeer-files.desktop;\nimage/gif=g.desktop;\n",
         {},
         "[Default Applications]\nimage/gif=g.desktop;\n"},
        {"our print id goes too, the others stay",
         "[Default Applications]\nimage/png=a.desktop;jacketeer-print.desktop;b.desktop\n",
         {},
         "[Default Applications]\nimage/png=a.desktop;b.desktop;\n"},
        {"other sections are not ours to change",
         "[Added Associations]\nimage/png=jacketeer-files.desktop;\n",
         {},
         "[Added Associations]\nimage/png=jacketeer-files.desktop;\n"},
        {"no final newline kept",
         "[Default Applications]\nimage/gif=g.desktop;",
         {},
         "[Default Applications]\nimage/gif=g.desktop;"},
        {"a similar id is foreign",
         "[Default Applications]\nimage/png=jacketeer-files.desktop.bak;\n",
         {},
         "[Default Applications]\nimage/png=jacketeer-files.desktop.bak;\n"},
    };
    // The function takes the old text and returns the new one, so no file or registry is needed.
    // EXPECT lets the remaining cases run after a failure, and the name tells which one failed.
    for (const auto& c : cases)
        EXPECT_EQ(desktop_mirror::mimeapps_with_defaults(c.before, c.types), QByteArray(c.after)) << c.name;
}

}  // namespace
