// The Qt-free reader of a site.ini section against the Qt reader: the same
// values from the same text, and no answer for a file it would not read
// the same way.

#include "lite/site_ini.h"
#include "platform/ini_reader.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

// Checks the lite reader at two levels. The parser gets section texts from a table and must yield
// the keys and values the Qt reader finds in them. The file function is then given real paths,
// where three outcomes count: a section with keys, an empty section, and no answer at all. The
// difference between the last two is what a caller relies on to know whether the result can be
// used.
struct IniTextCase {
    const char* what;
    std::string text;
};

TEST(LiteSiteIni, ReadsEverySectionTextAsTheQtReader)
{
    // Serves the case of the cut value. Its companion there is 254 letters between quotes, 256
    // characters in all, so it matters whether the length is measured before or after the quotes
    // are dropped.
    const std::string long_value(300, 'v');
    const IniTextCase cases[] = {
        {"plain", "[Site]\r\nmain_web_host=127.0.0.1:8080\r\nsecond_web_host=b.example\r\n"},
        {"line feeds only, no last end", "[Site]\nmain_web_host=a\nlow_speed_time=5"},
        {"names in any case, blanks around", "  [ site ]\t\n  Main_Web_Host \t=  spaced value \t\n"},
        {"quotes dropped once", "[Site]\na=\"quoted\"\nb='single'\nc=\"mixed'\nd=\"\"\"\ne=\"\n"},
        {"first key wins", "[Site]\na=1\nA=2\n"},
        {"first section wins", "[Site]\na=1\n[Other]\nb=2\n[SITE]\na=3\nc=4\n"},
        {"keys before any section", "a=0\n[Site]\nb=1\n"},
        {"lines without a key", "[Site]\n=x\nno equals\n;a=1\nb = = 2\n"},
        {"header without its bracket", "[Site\na=1\n"},
        {"a later section only", "[Other]\na=1\n[Site]\nb=2\n"},
        {"no such section", "[Other]\na=1\n"},
        {"empty value", "[Site]\na=\nb=  \n"},
        {"long value cut", "[Site]\na=" + long_value + "\nb=\"" + std::string(254, 'q') + "\"\n"},
        {"carriage return inside", "[Site]\na=x\ry\nb=1\r\r\n"},
        {"empty", ""},
    };
    for (const IniTextCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ini::IniText qt(QString::fromLatin1(c.text.data(), qsizetype(c.text.size())));
        const lite::IniSection ours = lite::ini_section_of(c.text, "Site");
        const QStringList keys = qt.keys("Site");
        // The count is compared first because the loop looks up only Qt's keys and would pass over
        // an extra one on the lite side.
        ASSERT_EQ(ours.size(), size_t(keys.size()));
        for (const QString& key : keys) {
            // The lite section is keyed by lower-case names, so Main_Web_Host is found as
            // main_web_host.
            const auto it = ours.find(key.toLower().toStdString());
            ASSERT_NE(it, ours.end()) << key.toStdString();
            EXPECT_EQ(QString::fromStdString(it->second), qt.value("Site", key)) << key.toStdString();
        }
    }
}

TEST(LiteSiteIni, LeavesToTheQtReaderWhatItWouldNotReadAlike)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(dir.path() + "/" + name);
        // EXPECT, not ASSERT: a failed ASSERT returns without a value, which a lambda returning a
        // path cannot do. The file is closed as the lambda returns, so the bytes are on disk
        // before the reader opens it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return QFile::encodeName(f.fileName()).toStdString();
    };
    const std::optional<lite::IniSection> plain = lite::read_ini_section(write("plain.ini", "[Site]\na=1\n"), "Site");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->at("a"), "1");
    const std::optional<lite::IniSection> missing =
        lite::read_ini_section(QFile::encodeName(dir.path() + "/none.ini").toStdString(), "Site");
    // A file that does not exist is a definite answer, a section without keys, and not a refusal.
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->empty());
    EXPECT_FALSE(lite::read_ini_section(write("1252.ini", "[Site]\na=caf\xe9\n"), "Site")) << "beyond ASCII";
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    // Unlike a missing file, a folder in the file's place gives no answer.
    EXPECT_FALSE(lite::read_ini_section(QFile::encodeName(dir.path() + "/folder.ini").toStdString(), "Site"));
    // One byte over 1 MiB. The text is plain ASCII without a section, so only its size can be the
    // cause of the refusal; a short text like it would give an empty section.
    EXPECT_FALSE(lite::read_ini_section(write("large.ini", QByteArray(1024 * 1024 + 1, 'x')), "Site"));
}

}  // namespace
