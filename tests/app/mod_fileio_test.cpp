#include "app/mod_fileio.h"

#include "support/no_file_override.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytes_of(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return f.readAll();
}

mode_t mode_of(const QString& path)
{
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

void set_mode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// Gives a folder or file its mode back when the test ends, so that the
// temporary root can be removed.
class ModeGuard {
public:
    ModeGuard(const QString& path, mode_t mode) : m_path(path), m_old(mode_of(path))
    {
        ::chmod(QFile::encodeName(path).constData(), mode);
    }
    ~ModeGuard() { ::chmod(QFile::encodeName(m_path).constData(), m_old); }
    ModeGuard(const ModeGuard&) = delete;
    ModeGuard& operator=(const ModeGuard&) = delete;

private:
    QString m_path;
    mode_t m_old;
};

// Every entry below a folder, relative to it, sorted.
QStringList tree(const QString& folder)
{
    QStringList out;
    QDir dir(folder);
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
        out << fi.fileName() + (fi.isDir() ? "/" : "");
        if (fi.isDir() && !fi.isSymLink()) {
            for (const QString& sub : tree(fi.filePath()))
                out << fi.fileName() + "/" + sub;
        }
    }
    out.sort();
    return out;
}

TEST(FileIo, SpecialFolderAnswersOnlyCommonFiles)
{
    TempRoot root;
    EXPECT_EQ(get_special_folder(43), root.common_files());
    for (const int id : {0, 5, 26, 38, 42, 44, -1, 0x7fffffff})
        EXPECT_EQ(get_special_folder(id), "") << id;
}

TEST(FileIo, ParentFolderCutsAtTheLastSlash)
{
    const struct {
        const char* path;
        const char* parent;
    } cases[] = {
        {"/a/b", "/a"}, {"/a/b/", "/a/b"}, {"/a/b/c.txt", "/a/b"}, {"a/b", "a"},  {"name", ""}, {"", ""}, {"/", ""},
        {"/a", ""},     {"//", "/"},       {"a//b", "a/"},         {"C:/", "C:"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parent_folder(c.path), c.parent) << c.path;
}

TEST(FileIo, MakePathMakesEveryMissingLevelTopDown)
{
    TempRoot root;
    const QString p = root.root() + "/prog";
    QDir().mkpath(p);
    struct Case {
        const char* name;
        QString path;
        QStringList tree_after;  // below p
    };
    const Case cases[] = {
        {"trailing slash makes the folder itself", p + "/Covers/CD/", {"Covers/", "Covers/CD/"}},
        {"a file path makes the file's folder only",
         p + "/Covers/DVD/front.jpg",
         {"Covers/", "Covers/CD/", "Covers/DVD/"}},
        {"an existing path makes nothing", p + "/Covers/CD/", {"Covers/", "Covers/CD/", "Covers/DVD/"}},
        {"a bare name makes nothing", "name.txt", {"Covers/", "Covers/CD/", "Covers/DVD/"}},
        {"three new levels", p + "/x/y/z/", {"Covers/", "Covers/CD/", "Covers/DVD/", "x/", "x/y/", "x/y/z/"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(make_path(c.path), c.path) << c.name;
        EXPECT_EQ(tree(p), c.tree_after) << c.name;
    }
}

TEST(FileIo, MakePathCountsAFileInTheWayAsAFolder)
{
    TempRoot root;
    const QString p = root.root() + "/prog";
    root.write("prog/Covers/CD", "not a folder");

    // The file stands at the last folder level: it counts as existing, the
    // path comes back, and nothing is made.
    EXPECT_EQ(make_path(p + "/Covers/CD/"), p + "/Covers/CD/");
    EXPECT_EQ(make_path(p + "/Covers/CD/front.jpg"), p + "/Covers/CD/front.jpg");
    EXPECT_EQ(tree(p), QStringList({"Covers/", "Covers/CD"}));
    EXPECT_EQ(bytes_of(p + "/Covers/CD"), "not a folder");
    // ... and a later write into that "folder" fails.
    EXPECT_FALSE(write_text_file(p + "/Covers/CD/front.txt", "x"));

    // A level below the file cannot be made.
    EXPECT_EQ(make_path(p + "/Covers/CD/sub/"), "False");
    EXPECT_EQ(tree(p), QStringList({"Covers/", "Covers/CD"}));
}

TEST(FileIo, MakePathStopsAtTheFirstLevelThatFails)
{
    // A name longer than a folder name may be: a level that can be neither
    // looked at nor made, for root too.
    const QString too_long(300, u'n');
    struct Case {
        const char* name;
        QString below;
        QStringList tree_after;
    };
    const Case cases[] = {
        {"failing level first: nothing made", "/" + too_long + "/x/", {}},
        {"levels above the failing one stay, none below is tried", "/new/" + too_long + "/x/y/", {"new/"}},
    };
    for (const Case& c : cases) {
        TempRoot root;
        const QString p = root.root() + "/prog";
        QDir().mkpath(p);
        EXPECT_EQ(make_path(p + c.below), "False") << c.name;
        EXPECT_EQ(tree(p), c.tree_after) << c.name;
    }
}

TEST(FileIo, MakePathStopsAtALevelThatCannotBeMade)
{
    TempRoot root;
    const QString p = root.root() + "/prog";
    QDir().mkpath(p + "/locked");
    QDir().mkpath(p + "/open");
    {
        ModeGuard guard(p + "/locked", 0555);
        const NoFileOverride as_owner;
        EXPECT_EQ(make_path(p + "/locked/Covers/CD/"), "False");
        EXPECT_EQ(make_path(p + "/locked/a/b/c.txt"), "False");
    }
    EXPECT_EQ(tree(p), QStringList({"locked/", "open/"}));
}

TEST(FileIo, WriteTextFileWritesExactlyTheText)
{
    TempRoot root;
    struct Case {
        const char* name;
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"plain line, no line end added", "one line", "one line"},
        {"lines keep their CR LF", "a\r\nb\r\n", "a\r\nb\r\n"},
        {"Windows-1252", QStringLiteral("\u20AC caf\u00E9 \u201Cq\u201D"), "\x80 caf\xE9 \x93q\x94"},
        {"outside the code page", QStringLiteral("\u4E2D"), "?"},
        {"empty text makes an empty file", "", ""},
    };
    const QString path = root.root() + "/out.txt";
    root.write("out.txt", "old content that is longer than every case");
    for (const Case& c : cases) {
        EXPECT_TRUE(write_text_file(path, c.text)) << c.name;
        EXPECT_EQ(bytes_of(path), c.bytes) << c.name;
    }
    const QString fresh = root.root() + "/fresh.txt";
    EXPECT_TRUE(write_text_file(fresh, ""));
    EXPECT_TRUE(QFileInfo(fresh).isFile());
    EXPECT_EQ(QFileInfo(fresh).size(), 0);
}

TEST(FileIo, WriteTextFileKeepsThePermissionsOfTheFile)
{
    TempRoot root;
    const QString path = root.write("history.txt", "old");
    set_mode(path, 0640);
    EXPECT_TRUE(write_text_file(path, "new"));
    EXPECT_EQ(mode_of(path), mode_t(0640));
    EXPECT_TRUE(append_text_line("more", path));
    EXPECT_EQ(mode_of(path), mode_t(0640));
}

TEST(FileIo, FailedWriteLeavesTheOldFileWhole)
{
    TempRoot root;
    const QString path = root.write("dir/list.txt", "old\r\ncontent");
    {
        // A read-only file is not replaced (works as root too: no write bit at all).
        ModeGuard guard(path, 0444);
        EXPECT_FALSE(write_text_file(path, "new"));
        EXPECT_FALSE(append_text_line("new", path));
        EXPECT_EQ(bytes_of(path), "old\r\ncontent");
    }
    EXPECT_FALSE(write_text_file(root.root() + "/missing/list.txt", "new"));
    EXPECT_FALSE(QFileInfo::exists(root.root() + "/missing"));
    EXPECT_FALSE(write_text_file(root.root() + "/dir", "new")) << "a folder is not a file";
    EXPECT_FALSE(write_text_file("", "new"));
}

TEST(FileIo, WriteIntoALockedFolderLeavesTheOldFileWhole)
{
    TempRoot root;
    const QString path = root.write("dir/list.txt", "old\r\ncontent");
    {
        // The file itself is writable, but no temporary file can be made
        // beside it: the old content stays whole.
        ModeGuard guard(root.root() + "/dir", 0555);
        const NoFileOverride as_owner;
        EXPECT_FALSE(write_text_file(path, "new"));
        EXPECT_FALSE(append_text_line("new", path));
    }
    EXPECT_EQ(bytes_of(path), "old\r\ncontent");
    EXPECT_EQ(tree(root.root() + "/dir"), QStringList({"list.txt"})) << "no temporary file left behind";
}

TEST(FileIo, ReadTextFileGivesTheWholeTextOrEmpty)
{
    TempRoot root;
    struct Case {
        const char* name;
        QString path;
        QString text;
    };
    const Case cases[] = {
        {"text", root.write("a.txt", "l1\r\nl2\r\n"), "l1\r\nl2\r\n"},
        {"Windows-1252", root.write("b.txt", "\x80\x85\xE9"), QStringLiteral("\u20AC\u2026\u00E9")},
        {"empty file", root.write("c.txt", ""), ""},
        {"missing file", root.root() + "/missing.txt", ""},
        {"missing folder", root.root() + "/missing/a.txt", ""},
        {"folder", root.root(), ""},
        {"empty path", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_text_file(c.path), c.text) << c.name;
}

TEST(FileIo, ReadTextFileOfAnUnreadableFileIsEmpty)
{
    TempRoot root;
    const QString secret = root.write("secret.txt", "hidden");
    {
        ModeGuard guard(secret, 0200);
        const NoFileOverride as_owner;
        EXPECT_EQ(read_text_file(secret), "");
    }
    // The mode alone made it empty.
    EXPECT_EQ(read_text_file(secret), "hidden");
}

TEST(FileIo, DeleteFileRemovesOnlyOneDeletableFile)
{
    TempRoot root;
    struct Case {
        const char* name;
        QString path;
        mode_t mode;  // 0: leave as made
        bool deleted;
    };
    root.write("d/keep1.txt", "x");
    root.write("d/keep2.txt", "x");
    const QString d = root.root() + "/d";
    const Case cases[] = {
        {"plain file", root.write("d/plain.txt", "x"), 0, true},
        {"read-only file stays", root.write("d/ro.txt", "x"), 0444, false},
        {"file without any write bit stays", root.write("d/ro2.txt", "x"), 0400, false},
        {"missing file", d + "/missing.txt", 0, false},
        {"pattern is not a pattern", d + "/*.txt", 0, false},
        {"folder is not a file", root.write("d/sub/x.txt", "x").section('/', 0, -2), 0, false},
        {"empty path", "", 0, false},
    };
    for (const Case& c : cases) {
        if (c.mode)
            set_mode(c.path, c.mode);
        const bool was_there = QFileInfo::exists(c.path);
        EXPECT_EQ(delete_file(c.path), c.deleted) << c.name;
        EXPECT_EQ(QFileInfo::exists(c.path), was_there && !c.deleted) << c.name;
    }
    EXPECT_EQ(tree(d), QStringList({"keep1.txt", "keep2.txt", "ro.txt", "ro2.txt", "sub/", "sub/x.txt"}));
    set_mode(d + "/ro.txt", 0644);
    set_mode(d + "/ro2.txt", 0644);

    // A link goes, its target stays.
    const QString target = root.write("d/target.txt", "x");
    ASSERT_TRUE(QFile::link(target, d + "/link.txt"));
    EXPECT_TRUE(delete_file(d + "/link.txt"));
    EXPECT_FALSE(QFileInfo(d + "/link.txt").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}

TEST(FileIo, AppendTextLineAddsCrLfOnlyAfterExistingText)
{
    TempRoot root;
    struct Case {
        const char* name;
        std::optional<QByteArray> before;  // nullopt: no file
        QString text;
        QByteArray after;
    };
    const Case cases[] = {
        {"missing file holds the text alone", std::nullopt, "new", "new"},
        {"empty file holds the text alone", QByteArray(""), "new", "new"},
        {"one line", QByteArray("one"), "new", "one\r\nnew"},
        {"file ending in CR LF gains an empty line", QByteArray("one\r\n"), "new", "one\r\n\r\nnew"},
        {"two lines", QByteArray("one\r\ntwo"), "three", "one\r\ntwo\r\nthree"},
        {"empty text still adds a line", QByteArray("one"), "", "one\r\n"},
        {"old bytes kept exactly", QByteArray("\x81\x8D\x8F\x90\x9D\xFF\0x", 8), "\u20AC",
         QByteArray("\x81\x8D\x8F\x90\x9D\xFF\0x\r\n\x80", 11)},
        {"LF-only history kept", QByteArray("a\nb\n"), "c", "a\nb\n\r\nc"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString path = root.root() + QString("/history%1.txt").arg(n++);
        if (c.before)
            root.write(QFileInfo(path).fileName(), *c.before);
        EXPECT_TRUE(append_text_line(c.text, path)) << c.name;
        EXPECT_EQ(bytes_of(path), c.after) << c.name;
    }

    const QString grown = root.root() + "/grown.txt";
    for (const char* line : {"a", "b", "c"})
        EXPECT_TRUE(append_text_line(line, grown));
    EXPECT_EQ(bytes_of(grown), "a\r\nb\r\nc");

    EXPECT_FALSE(append_text_line("x", root.root() + "/missing/h.txt"));
    EXPECT_FALSE(QFileInfo::exists(root.root() + "/missing"));
    EXPECT_FALSE(append_text_line("x", root.root())) << "a folder is not a history";
}

TEST(FileIo, AppendTextLineLeavesAnUnreadableHistoryAsItWas)
{
    TempRoot root;
    const QString path = root.write("printed.txt", "line one\r\nline two");
    {
        ModeGuard guard(path, 0200);  // writable, not readable
        const NoFileOverride as_owner;
        EXPECT_FALSE(append_text_line("line three", path));
    }
    EXPECT_EQ(bytes_of(path), "line one\r\nline two");
}

TEST(FileIo, FileExistsMatchesPatternsWithoutRegardToCase)
{
    TempRoot root;
    const QString d = root.root() + "/covers";
    root.write("covers/Cover.JPG", "x");
    root.write("covers/notes.txt", "x");
    root.write("covers/README", "x");
    root.write("covers/.hidden.png", "x");
    root.write("covers/[x].gif", "x");
    QDir().mkpath(d + "/sub.bmp");
    QDir().mkpath(d + "/only_hidden_and_folders/folder");
    root.write("covers/only_hidden_and_folders/.profile", "x");
    ASSERT_TRUE(QFile::link(d + "/notes.txt", d + "/link.doc"));
    ASSERT_TRUE(QFile::link(d + "/gone.txt", d + "/dangling.tif"));
    ASSERT_TRUE(QFile::link(d + "/sub.bmp", d + "/folderlink.ico"));
    struct Case {
        QString path;
        bool exists;
    };
    const Case cases[] = {
        {d + "/Cover.JPG", true},
        {d + "/cover.jpg", true},
        {d + "/COVER.JPG", true},
        {d + "/*.jpg", true},
        {d + "/*.JpG", true},
        {d + "/c*", true},
        {d + "/*", true},
        {d + "/*.*", true},
        {d + "/read*", true},
        {d + "/note?.txt", true},
        {d + "/n*s.t?t", true},
        {d + "/*o*e*.*x*", true},
        {d + "/[x].gif", true},
        {d + "/?x?.gif", true},
        {d + "/note?.tx", false},
        {d + "/notes.txt?", false},
        {d + "/*.png", false},
        {d + "/.hidden.png", false},
        {d + "/.HIDDEN.png", false},
        {d + "/sub.bmp", false},
        {d + "/*.bmp", false},
        {d + "/x.gif", false},
        {d + "/link.doc", true},
        {d + "/dangling.tif", false},
        {d + "/folderlink.ico", false},
        {d + "/only_hidden_and_folders/*", false},
        {d, false},
        {d + "/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_exists(c.path), c.exists) << c.path.toStdString();
}

// A folder that is not there holds no file: the installation check then
// sees a missing component instead of passing it over.
TEST(FileIo, FileExistsOfAFolderThatDoesNotExistIsFalse)
{
    TempRoot root;
    const QString file = root.write("a/file.txt", "x");
    for (const QString& path : {root.root() + "/missing/x.txt", root.root() + "/missing/*",
                                root.root() + "/missing/deeper/Templates.dat", file + "/x.txt"}) {
        EXPECT_FALSE(file_exists(path)) << path.toStdString();
    }
}

TEST(FileIo, FileExistsThrowsForAMalformedPath)
{
    const QString with_nul = QString::fromLatin1(QByteArray("/a\0b/c", 6));
    EXPECT_THROW(file_exists(with_nul), FileListingError);
}

TEST(FileIo, FileExistsThrowsForAFolderThatMayNotBeListed)
{
    TempRoot root;
    const QString file = root.write("a/file.txt", "x");
    {
        ModeGuard guard(root.root() + "/a", 0);
        const NoFileOverride as_owner;
        EXPECT_THROW(file_exists(file), FileListingError);
    }
    // The mode alone made it fail.
    EXPECT_TRUE(file_exists(file));
}

}  // namespace
