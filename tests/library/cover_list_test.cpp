// The provisional catalogue reader: markers, sections, the language filter
// and the count label.

#include "app/cover_filters.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QFile>

#include <unistd.h>

namespace {

QString fixture_text()
{
    QFile f(test_data("catalogue/cover_list.dat"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return QString::fromLatin1(f.readAll());
}

class CoverListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        cover_filters = {{"French", "False"}, {"German", "True"}};
        settings.English = true;
    }
    void TearDown() override { reset_program_state(); }
};

}  // namespace

TEST_F(CoverListTest, MarkersOfEachMediaTypeAreFoundWithoutRegardToCase)
{
    const QString text = fixture_text();
    struct Case {
        const char* media;
        QStringList current, fresh;
    } cases[] = {
        {"CD", {"Abbey Road", "Blue Train", "1984 Live"}, {"Zebra Days"}},
        // "[psx]" opens the section that "[/PSX]" closes; PSX2 is its own.
        {"PSX", {"Alpha Centauri", "alien Harbour", "Bravo Team", "3 Kingdoms", "Crash (French)"}, {"Bravo Team 2"}},
        {"PSX2", {"Alpine Racer", "Dark Cloud"}, {}},
        {"DVD", {"Amélie", "The Long Road", "Delta Force (German)"}, {}},
        {"XBOX", {}, {}},
    };
    for (const Case& c : cases) {
        const CoverTitles t = parse_cover_list(text, c.media, false);
        EXPECT_EQ(t.current, c.current) << c.media;
        EXPECT_EQ(t.fresh, c.fresh) << c.media;
    }
}

TEST_F(CoverListTest, BrokenMarkersGiveNoTitles)
{
    EXPECT_TRUE(parse_cover_list("[DVD]\r\nA\r\nB\r\n", "DVD", false).current.isEmpty());
    EXPECT_TRUE(parse_cover_list("[/DVD]\r\nA\r\n[DVD]\r\n", "DVD", false).current.isEmpty());
    EXPECT_TRUE(parse_cover_list("[DVD]\nA\n[/DVD]\n", "", false).current.isEmpty());
    // LF alone and blank lines.
    EXPECT_EQ(parse_cover_list("[DVD]\n\nA\n  \nB\n[/DVD]\n", "DVD", false).current, (QStringList{"A", "B"}));
}

TEST_F(CoverListTest, LanguageFilterHidesCurrentTitlesOnlyWhenSwitchedOn)
{
    const QString text = fixture_text();
    EXPECT_FALSE(parse_cover_list(text, "PSX", true).current.contains("Crash (French)"));
    EXPECT_TRUE(parse_cover_list(text, "PSX", false).current.contains("Crash (French)"));
    EXPECT_TRUE(parse_cover_list(text, "DVD", true).current.contains("Delta Force (German)"));
    // A title without a language counts as English.
    settings.English = false;
    EXPECT_EQ(parse_cover_list(text, "DVD", true).current, QStringList{"Delta Force (German)"});
    // The new titles are never filtered.
    EXPECT_EQ(parse_cover_list(text, "CD", true).fresh, QStringList{"Zebra Days"});
}

TEST_F(CoverListTest, SectionsListTheirTitles)
{
    const CoverTitles t = parse_cover_list(fixture_text(), "PSX", false);
    struct Case {
        const char* segment;
        const char* letter;
        QStringList rows;
    } cases[] = {
        {"Complete List", "Complete List", t.current},
        {"New Covers", "New Covers", {"Bravo Team 2"}},
        {"0-9", "0-9", {"3 Kingdoms"}},
        {"A", "A", {"Alpha Centauri", "alien Harbour"}},
        {"B", "B", {"Bravo Team"}},
        {"Q", "Q", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cover_section(t, c.segment, c.letter), c.rows) << c.segment;
}

TEST_F(CoverListTest, CountLabelNamesTotalMediaAndListed)
{
    const CoverTitles t = parse_cover_list(fixture_text(), "PSX", false);
    EXPECT_EQ(cover_count_caption(t, "PSX", 2), "5 Total PSX Covers     2  Covers in Section");
}

TEST_F(CoverListTest, ReadsTheProgramFolderFileFoundWithoutRegardToCase)
{
    TempRoot root;
    CoverTitles t{{"stale"}, {"stale"}};
    EXPECT_EQ(read_cover_list("CD", false, t), CoverListRead::missing);
    EXPECT_EQ(t, CoverTitles{});

    QFile::copy(test_data("catalogue/cover_list.dat"), root.program_dir() + "/Cover_List.DAT");
    EXPECT_EQ(read_cover_list("CD", false, t), CoverListRead::ok);
    EXPECT_EQ(t.current.size(), 3);
    // Windows-1252 bytes come back as their characters.
    EXPECT_EQ(read_cover_list("DVD", false, t), CoverListRead::ok);
    EXPECT_EQ(t.current.first(), QString::fromUtf8("Amélie"));
}

TEST_F(CoverListTest, UnreadableFileIsReportedAsSuch)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    TempRoot root;
    const QString path = root.program_dir() + "/cover_list.dat";
    QFile::copy(test_data("catalogue/cover_list.dat"), path);
    QFile::setPermissions(path, QFileDevice::Permissions());
    CoverTitles t;
    EXPECT_EQ(read_cover_list("CD", false, t), CoverListRead::unreadable);
}
