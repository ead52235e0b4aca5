// Media types, sections and the preview file names of catalogue titles.

#include "library/media_types.h"

#include "platform/folders.h"

#include <gtest/gtest.h>

// Looks up the media types by name and by request kind, and checks the lists and file names that
// go with them. Both lookups must lead to one and the same record, and a spelling in the wrong
// case must find nothing. The preview name is built from a title and a media type, with an empty
// string standing for no usable name.
TEST(MediaTypes, EachMediaTypeHasItsRequestFoldersImagesAndCoverType)
{
    struct Case {
        const char* name;
        const char* kind;
        const char* server_folder;
        QStringList images;
        QString mode, case_type;
    } cases[] = {
        {"CD", "cd", "/content/jacketeersoft/cd/", {"-cd.jpg"}, "CD\\DVD Disc Label", ""},
        {"DVD", "dvd", "/content/jacketeersoft/dvd/", {"_full.jpg"}, "DVD Full Cover", "1 or 2 Disc Case"},
        // Fetched as a back and a front: the jewel case shows both.
        {"PSX", "psx", "/content/jacketeersoft/psx/", {"-back.jpg", "-front.jpg"}, "CD\\VCD Jewel Case", ""},
        {"PSX2", "psx2", "/content/jacketeersoft/psx2/", {"_full.jpg"}, "DVD Full Cover", "1 or 2 Disc Case"},
        {"VCD", "vcd", "/content/jacketeersoft/vcd/", {"-back.jpg", "-front.jpg"}, "CD\\VCD Jewel Case", ""},
        {"XBOX", "xbox", "/content/jacketeersoft/xbox/", {"_full.jpg"}, "DVD Full Cover", "1 or 2 Disc Case"},
    };
    QStringList names;
    for (const Case& c : cases) {
        names << c.name;
        const MediaType* m = find_media_type(c.name);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(m->request_kind, c.kind) << c.name;
        EXPECT_EQ(m->server_folder, c.server_folder) << c.name;
        EXPECT_EQ(m->images, c.images) << c.name;
        EXPECT_EQ(m->mode, c.mode) << c.name;
        EXPECT_EQ(m->case_type, c.case_type) << c.name;
        EXPECT_EQ(find_media_type_by_kind(c.kind), m) << c.name;
        // The local folder keeps the name's capitals, while the folder on the server is in small
        // letters.
        EXPECT_EQ(media_local_folder(c.name), folders::covers_path() + c.name + "/") << c.name;
    }
    // Compared exactly.
    EXPECT_EQ(find_media_type("dvd"), nullptr);
    EXPECT_EQ(find_media_type_by_kind("DVD"), nullptr);
    // The list of names must also keep the order of the cases above.
    EXPECT_EQ(media_type_names(), names);
}

TEST(MediaTypes, SectionBoxHoldsTheThreeListsThenTheLetters)
{
    const QStringList s = cover_segments();
    // Three lists and the 26 letters make 29.
    ASSERT_EQ(s.size(), 29);
    EXPECT_EQ(s.mid(0, 4), (QStringList{"Complete List", "New Covers", "0-9", "A"}));
    EXPECT_EQ(s.last(), "Z");
}

// Each blank becomes one underscore, so two blanks give two. PSX has a back and a front image, and
// the preview takes the front. Dots inside a name may stay, but a leading dot, a path separator, a
// control character or one of : * ? gives an empty name, as do an empty title and the unknown type
// LP.
TEST(MediaTypes, PreviewFileNameOfPlainTitlesOnly)
{
    struct Case {
        QString title;
        const char* media;
        QString expect;
    } cases[] = {
        {"The Long Road", "DVD", "The_Long_Road_full.jpg"},
        {"Alpha Centauri", "PSX", "Alpha_Centauri-front.jpg"},
        {"Two  Blanks", "DVD", "Two__Blanks_full.jpg"},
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
