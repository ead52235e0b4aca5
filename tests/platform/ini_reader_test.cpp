/*
 * Checks INI lookups at three levels. IniText parses a string or a Windows-1252 file and answers
 * by section and key, read_profile_string does one lookup straight from a path, and IniFile stays
 * bound to a path and answers from parsed text until the file changes. The IniFile tests look a
 * value up once to fill that cache, alter the file on disk, then look up again. Their size and
 * modification time are set by hand, so that one difference at a time decides whether the new text
 * must show.
 */
#include "platform/ini_reader.h"

#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Doubles as the marker for "not found" in the lookup table, so no case may hold this text as a
// real value.
const QString k_default = QStringLiteral("<default>");

TEST(IniText, LookupsFollowThePrivateProfileRules)
{
    // One lookup in one text. An expected value of k_default means the key must not be found,
    // while an empty one means it is found and holds nothing.
    struct Case {
        const char* name;
        QString text;
        QString section;
        QString key;
        QString expected;
    };
    // Values are cut to 254 characters, so 300 lies well past the limit and 254 exactly on it; the
    // table adds one character to get 255. In quotes, 254 characters make 256 with the marks:
    // cutting before dropping the quotes would lose the closing one and leave the opening one in
    // the value.
    const QString long300 = QString(300, u'x');
    const QString long254 = QString(254, u'x');
    const Case cases[] = {
        {"section name ignores case", "[Settings]\r\nMode=A\r\n", "SETTINGS", "Mode", "A"},
        {"key name ignores case", "[Settings]\r\nMode=A\r\n", "settings", "MODE", "A"},
        {"non-ASCII names ignore case", "[\u00C4rger]\r\n\u00DCber=1\r\n", "\u00E4rger", "\u00FCBER", "1"},
        {"first key of a name wins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
        {"first section of a name wins", "[A]\nk=1\n[a]\nk=2\n", "A", "k", "1"},
        {"later section of the same name is not searched", "[A]\nk=1\n[a]\nj=3\n", "A", "j", k_default},
        {"other sections are apart", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        {"double quotes dropped", "[A]\nk=\"x y\"\n", "A", "k", "x y"},
        {"single quotes dropped", "[A]\nk='x y'\n", "A", "k", "x y"},
        {"only one pair of quotes dropped", "[A]\nk=\"\"x\"\"\n", "A", "k", "\"x\""},
        {"quotes that do not match stay", "[A]\nk=\"x'\n", "A", "k", "\"x'"},
        {"leading quote alone stays", "[A]\nk=\"x\n", "A", "k", "\"x"},
        {"single quote character stays", "[A]\nk=\"\n", "A", "k", "\""},
        {"quotes inside the value stay", "[A]\nk=a \"b\" c\n", "A", "k", "a \"b\" c"},
        {"pair of quotes alone gives empty", "[A]\nk=\"\"\n", "A", "k", ""},
        {"blanks around the value dropped", "[A]\nk =  v w \t \r\n", "A", "k", "v w"},
        {"blanks inside quotes kept", "[A]\nk= \" v \" \n", "A", "k", " v "},
        {"blanks around the key dropped", "[A]\n\t key \t=v\n", "A", "key", "v"},
        {"no-break space is not a blank", "[A]\nk=\u00A0v\n", "A", "k", "\u00A0v"},
        {"value is the text after the first equals sign", "[A]\nk=a=b\n", "A", "k", "a=b"},
        {"key present and empty gives empty", "[A]\nk=\r\n", "A", "k", ""},
        {"key present with blanks only gives empty", "[A]\nk=   \n", "A", "k", ""},
        {"missing key gives the default", "[A]\nk=1\n", "A", "j", k_default},
        {"missing section gives the default", "[A]\nk=1\n", "B", "k", k_default},
        {"empty text gives the default", "", "A", "k", k_default},
        {"LF lines", "[A]\nj=1\nk=2\n", "A", "k", "2"},
        {"CR LF lines", "[A]\r\nj=1\r\nk=2\r\n", "A", "k", "2"},
        {"mixed line ends, no end after the last line", "[A]\r\nj=1\nk=2", "A", "k", "2"},
        {"a CR inside a line is kept", "[A]\nk=a\rb\n", "A", "k", "a\rb"},
        {"line without equals sign is not a key", "[A]\nk\nk=1\n", "A", "k", "1"},
        {"line without equals sign gives no key", "[A]\nk\n", "A", "k", k_default},
        {"keys before the first section belong nowhere", "k=0\n[A]\nj=1\n", "A", "k", k_default},
        {"blanks inside the brackets dropped", "[ A ]\nk=1\n", "A", "k", "1"},
        {"indented section header", "  [A]\nk=1\n", "A", "k", "1"},
        {"header without closing bracket starts a section", "[A]\nk=1\n[B\nk=2\n", "B", "k", "2"},
        {"header without closing bracket ends the previous section", "[A]\nj=1\n[B\nk=2\n", "A", "k", k_default},
        {"empty lines carry nothing", "[A]\n\n\r\n   \nk=1\n", "A", "k", "1"},
        {"300 characters cut to 254", "[A]\nk=" + long300 + "\n", "A", "k", long254},
        {"254 characters kept", "[A]\nk=" + long254 + "\n", "A", "k", long254},
        {"255 characters cut to 254", "[A]\nk=" + long254 + "y\n", "A", "k", long254},
        {"quotes dropped before the cut", "[A]\nk=\"" + long254 + "\"\n", "A", "k", long254},
        {"long quoted value cut after the quotes", "[A]\nk=\"" + long300 + "\"\n", "A", "k", long254},
    };
    for (const Case& c : cases) {
        const ini::IniText ini(c.text);
        EXPECT_EQ(ini.value(c.section, c.key, k_default), c.expected) << c.name;
        // value() alone can't tell a missing key from one that holds the default's text; find()
        // can, and must also report an empty value as present.
        EXPECT_EQ(ini.find(c.section, c.key).has_value(), c.expected != k_default) << c.name;
    }
}

TEST(IniText, ListsSectionsAndKeysInFileOrderWithFirstSpelling)
{
    // Main comes back as MAIN and B as b. The repeats add no entries, the first spelling stays,
    // and C is not listed under Main because it stands in the second section of that name.
    const ini::IniText ini(QStringLiteral("[Main]\nB=1\nA=2\nb=3\n[Other]\n[MAIN]\nC=4\n[ Third ]\nx=\n"));
    EXPECT_EQ(ini.sections(), QStringList({"Main", "Other", "Third"}));
    EXPECT_EQ(ini.keys("main"), QStringList({"B", "A"}));
    EXPECT_TRUE(ini.keys("Other").isEmpty());
    EXPECT_EQ(ini.keys("third"), QStringList({"x"}));
    EXPECT_TRUE(ini.keys("missing").isEmpty());
    EXPECT_TRUE(ini.has_section("OTHER"));
    EXPECT_FALSE(ini.has_section("Fourth"));
}

TEST(IniText, FileIsReadAsWindows1252)
{
    TempRoot root;
    // As Windows-1252, byte 80 is the euro sign, 93 and 94 are the curly double quotes and E9 is e
    // acute. Read as Latin-1, the first three would become control characters; as UTF-8, all four
    // would be invalid. The curly quotes also stay in the value, since only straight ones are
    // dropped.
    const QString path = root.write("lang.dat", "[Text]\r\n21086=\x80 \x93quoted\x94 caf\xE9\r\n");
    EXPECT_EQ(ini::IniText::from_file(path).value("TEXT", "21086"),
              QStringLiteral("\u20AC \u201Cquoted\u201D caf\u00E9"));
    EXPECT_EQ(ini::read_profile_string(path, "text", "21086", "x"),
              QStringLiteral("\u20AC \u201Cquoted\u201D caf\u00E9"));
}

TEST(IniText, MissingFileReadsAsEmpty)
{
    TempRoot root;
    const QString path = root.root() + "/missing.dat";
    EXPECT_TRUE(ini::IniText::from_file(path).sections().isEmpty());
    EXPECT_EQ(ini::read_profile_string(path, "A", "k", "def"), "def");
    EXPECT_EQ(ini::read_profile_string(root.root(), "A", "k", "def"), "def") << "a folder reads as empty";
}

// Gives the file a chosen modification time. A failed assertion here returns from this helper
// only, so the calling test carries on.
void set_mtime(const QString& path, const QDateTime& t)
{
    // ReadWrite leaves the contents in place, where WriteOnly alone would empty the file.
    // setFileTime needs the file open.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
}

TEST(IniFile, PicksUpAChangedFile)
{
    TempRoot root;
    // A time in the past keeps both t0 and t0 plus 10 seconds apart from the current time that a
    // fresh write leaves.
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    const QString path = root.write("Templates.dat", "[TEMPLATE_INFO]\r\nVersion=1.0.5\r\n");
    set_mtime(path, t0);

    ini::IniFile file(path);
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.value("template_info", "version", "x"), "1.0.5");

    // Another size.
    root.write("Templates.dat", "[TEMPLATE_INFO]\r\nVersion=1.0.10\r\n");
    // The time goes back to t0, so only the size differs: 1.0.10 is one character longer than
    // 1.0.5.
    set_mtime(path, t0);
    EXPECT_EQ(file.value("template_info", "version", "x"), "1.0.10");

    // Same size, another time.
    root.write("Templates.dat", "[TEMPLATE_INFO]\r\nVersion=1.0.11\r\n");
    set_mtime(path, t0.addSecs(10));
    EXPECT_EQ(file.value("template_info", "version", "x"), "1.0.11");

    // Removed: the default again.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_FALSE(file.exists());
    EXPECT_EQ(file.value("template_info", "version", "x"), "x");

    // Back again.
    root.write("Templates.dat", "[TEMPLATE_INFO]\r\nVersion=2\r\n");
    // The same IniFile must recover after having seen its file missing, without being made anew.
    EXPECT_EQ(file.value("template_info", "version", "x"), "2");
}

// A file put in its place (saved under another name, then renamed) with the
// same size and the same time is another file all the same.
TEST(IniFile, PicksUpAFileReplacedByOneOfTheSameSizeAndTime)
{
    TempRoot root;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    const QString path = root.write("language.dat", "[L]\r\nk=aaa\r\n");
    set_mtime(path, t0);
    ini::IniFile file(path);
    EXPECT_EQ(file.value("L", "k"), "aaa");

    const QString replacement = root.write("language.dat.new", "[L]\r\nk=bbb\r\n");
    // Must come before the rename, which carries the modification time along to the new name.
    set_mtime(replacement, t0);
    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(path).constData()), 0);
    // 3 for the header, 5 for the key line and 2 for each of the two line ends make 12 bytes, as
    // in the first file. With the time equal too, only the file's identity tells them apart.
    ASSERT_EQ(QFileInfo(path).size(), 12);
    EXPECT_EQ(file.value("L", "k"), "bbb");
}

// A change within the same second (and millisecond) still shows: the time
// is compared as finely as the file system keeps it.
TEST(IniFile, PicksUpAChangeWithinTheSameMillisecond)
{
    TempRoot root;
    const QString path = root.write("site.ini", "[Site]\r\nk=aaa\r\n");
    const auto set_ns = [&path](long ns) {
        // The access time is left alone; only the modification time is set, to the nanosecond.
        // With 100 and then 200 ns both times fall in the same millisecond, so a QDateTime, which
        // counts in milliseconds, would find them equal.
        const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, ns}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    set_ns(100);
    ini::IniFile file(path);
    EXPECT_EQ(file.value("Site", "k"), "aaa");
    root.write("site.ini", "[Site]\r\nk=bbb\r\n");
    set_ns(200);
    EXPECT_EQ(file.value("Site", "k"), "bbb");
}

TEST(IniFile, KeepsTheParsedTextWhileTheFileIsUnchanged)
{
    TempRoot root;
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-100);
    const QString path = root.write("language.dat", "[L]\r\nk=aaa\r\n");
    set_mtime(path, t0);
    ini::IniFile file(path);
    EXPECT_EQ(file.value("L", "k"), "aaa");

    // Same size and same time: the cached text answers.
    root.write("language.dat", "[L]\r\nk=bbb\r\n");
    set_mtime(path, t0);
    // The disk now holds bbb, so the old value proves that the file was not parsed again. This
    // relies on the second write going into the same file, as a replaced one must be noticed.
    EXPECT_EQ(file.value("L", "k"), "aaa");
    // Equal addresses show that two calls in a row hand out the same kept object.
    EXPECT_EQ(&file.text(), &file.text());
}

}  // namespace
