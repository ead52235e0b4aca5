// Media types, sections and the preview file names of catalogue titles.

#include "mainwindow/media_types.h"

#include <gtest/gtest.h>

// Checks, against literal tables, what a media name resolves to, which entries the section box
// offers and which preview file name a title and media name give. The tests share no state. The
// suffixes of CD, DVD and PSX pinned here turn up again in the file names of the last test, so a
// change to one of them breaks both.
TEST(MediaTypes, EachMediaTypeHasItsCoverTypeCaseSizeItemAndSuffix)
{
    using M = CoverMenuItem;
    struct Case {
        const char* name;
        QString mode, case_type;
        M item;
        const char* suffix;
    } cases[] = {
        {"CD", "CD\\DVD Disc Label", "", M::mnu_mode_disc, "-cd.jpg"},
        {"VCD", "CD\\VCD Jewel Case", "", M::mnu_mode_jewel, "-front.jpg"},
        {"DVD", "DVD Full Cover", "1 or 2 Disc Case", M::mnu_mode_case_1, "_full.jpg"},
        {"XBOX", "DVD Full Cover", "1 or 2 Disc Case", M::mnu_mode_case_1, "_full.jpg"},
        {"PSX", "DVD Full Cover", "1 or 2 Disc Case", M::mnu_mode_case_1, "-front.jpg"},
        {"PSX2", "DVD Full Cover", "1 or 2 Disc Case", M::mnu_mode_case_1, "_full.jpg"},
    };
    for (const Case& c : cases) {
        const MediaType* m = find_media_type(c.name);
        // Has to end the test on null, because the checks below dereference m.
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->mode, c.mode) << c.name;
        EXPECT_EQ(m->case_type, c.case_type) << c.name;
        EXPECT_EQ(m->menu_item, c.item) << c.name;
        EXPECT_EQ(m->preview_suffix, c.suffix) << c.name;
    }
    // Compared exactly.
    EXPECT_EQ(find_media_type("dvd"), nullptr);
    EXPECT_EQ(media_type_names(), (QStringList{"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"}));
}

TEST(MediaTypes, SectionBoxHoldsTheThreeListsThenTheLetters)
{
    const QStringList s = cover_segments();
    // Three lists and 26 letters make 29.
    ASSERT_EQ(s.size(), 29);
    EXPECT_EQ(s.mid(0, 4), (QStringList{"Complete List", "New Covers", "0-9", "A"}));
    EXPECT_EQ(s.last(), "Z");
}

TEST(MediaTypes, PreviewFileNameOfPlainTitlesOnly)
{
    // An empty expect means that no name is given, whether because of the title or, as with LP, an
    // unknown media name. Dots inside a title are kept, so "two..dots" passes, while ".hidden" and
    // ".." give nothing.
    struct Case {
        QString title;
        const char* media;
        QString expect;
    } cases[] = {
        {"The Long Road", "DVD", "The_Long_Road_full.jpg"},
        {"Alpha Centauri", "PSX", "Alpha_Centauri-front.jpg"},
        {"Abbey Road", "CD", "Abbey_Road-cd.jpg"},
        {"Abbey Road", "LP", ""},
        {"../../etc/passwd", "DVD", ""},
        {"a/b", "DVD", ""},
        {"a\\b", "DVD", ""},
        {".hidden", "DVD", ""},
        {"two..dots", "DVD", "two..dots_full.jpg"},
        {"a:b", "DVD", ""},
        {"..", "DVD", ""},
        {QString("bell") + QChar(7), "DVD", ""},
        {"star*", "DVD", ""},
        {"what?", "DVD", ""},
        {"", "DVD", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cover_preview_file_name(c.title, c.media), c.expect) << c.title.toStdString();
}
