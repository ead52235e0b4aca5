// The save dialog's formats: the filter list as Qt shows it, byte for byte;
// the default extension and type code of each filter index; the filter a
// save type code preselects; the type code of a file's kind.

#include "editor/save_formats.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

namespace {

class SaveFormats : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

TEST_F(SaveFormats, DialogFilterTextByteForByte)
{
    EXPECT_EQ(save_formats::dialog_filter().toStdString(), "Joint Photographic Experts Group  <JPG> (*.jpg);;"
                                                           "Portable Network Graphics  <PNG> (*.png);;"
                                                           "Photoshop  <PSD> (*.psd);;"
                                                           "Tagged Image File  <TIF> (*.tif);;"
                                                           "ZSoft PaintBrush  <PCX> (*.pcx);;"
                                                           "Truevision Targa  <TGA> (*.tga);;"
                                                           "Wireless Bitmap  <WBMP> (*.wbmp);;"
                                                           "Windows Bitmap  <BMP> (*.bmp);;"
                                                           "Windows Metafile  <WMF> (*.wmf);;"
                                                           "Windows Enhanced Metafile  <EMF> (*.emf)");
    // Each filter as the dialog reports it finds its index again.
    for (int i = 1; i <= save_formats::k_format_count; ++i)
        EXPECT_EQ(save_formats::filter_index_of(save_formats::dialog_filter_at(i)), i);
    EXPECT_EQ(save_formats::filter_index_of(QStringLiteral("Portable Network Graphics (*.png)")), std::nullopt);
    EXPECT_EQ(save_formats::filter_index_of(QString()), std::nullopt);
}

TEST_F(SaveFormats, DefaultExtensionOfEveryFilterIndex)
{
    const struct {
        int index;
        const char* extension;
        int type;  // after the call; 77 is the value it had
    } rows[] = {
        {0, "", 77},     {1, "jpg", 1}, {2, "png", 2}, {3, "psd", 9},  {4, "tif", 3}, {5, "pcx", 4}, {6, "tga", 5},
        {7, "wbmp", 10}, {8, "bmp", 6}, {9, "wmf", 7}, {10, "emf", 8}, {11, "", 77},  {-1, "", 77},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.index);
        int type = 77;
        EXPECT_EQ(save_formats::default_extension(r.index, type), QString::fromLatin1(r.extension));
        EXPECT_EQ(type, r.type);
    }
}

TEST_F(SaveFormats, TypeCodePreselectsItsFilterAndOthersKeepTheLastChoice)
{
    const struct {
        int type;
        std::optional<int> index;
    } rows[] = {
        {1, 1},
        {2, 2},
        {9, 3},
        {3, 4},
        {4, 5},
        {5, 6},
        {10, 7},
        {6, 8},
        {7, 9},
        {8, 10},
        {0, std::nullopt},
        {11, std::nullopt},
        {12, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(save_formats::filter_index_for_type(r.type), r.index) << r.type;
}

TEST_F(SaveFormats, KindOfAFileGivesItsTypeAndTheTypeItsWriter)
{
    const struct {
        const char* format;  // as the picture reader names it
        int type;
        const char* writer;  // of that type
    } rows[] = {
        {"jpeg", 1, "jpeg"}, {"JPG", 1, "jpeg"},   {"png", 2, "png"}, {"tiff", 3, "tiff"}, {"tif", 3, "tiff"},
        {"pcx", 4, "pcx"},   {"tga", 5, "tga"},    {"bmp", 6, "bmp"}, {"wmf", 7, "wmf"},   {"emf", 8, "emf"},
        {"psd", 9, "psd"},   {"wbmp", 10, "wbmp"}, {"gif", 0, ""},    {"", 0, ""},         {"webp", 0, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        EXPECT_EQ(save_formats::type_for_format(QString::fromLatin1(r.format)), r.type);
        EXPECT_EQ(save_formats::writer_for_type(r.type), QByteArray(r.writer));
    }
}

// The format a file name's ending names: the ten endings and their usual
// other spellings, in any case; the ending is the last dot's, of the name
// alone (not of a folder on the way).
TEST_F(SaveFormats, EndingOfANameGivesItsType)
{
    const struct {
        const char* name;
        int type;
    } rows[] = {
        {"a.jpg", 1},  {"a.JPEG", 1},     {"a.jpe", 1},        {"a.png", 2},   {"a.psd", 9}, {"a.tif", 3},
        {"a.Tiff", 3}, {"a.pcx", 4},      {"a.tga", 5},        {"a.wbmp", 10}, {"a.bmp", 6}, {"a.dib", 6},
        {"a.wmf", 7},  {"a.EMF", 8},      {"/x/y/a.b.tif", 3}, {"a.gif", 0},   {"a.xyz", 0}, {"a.", 0},
        {"a", 0},      {"/x/y.png/a", 0}, {"a.jpg.txt", 0},    {"a.tiff2", 0}, {"", 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(save_formats::type_for_file_name(QString::fromLatin1(r.name)), r.type) << r.name;
    EXPECT_EQ(save_formats::endings_text(),
              QStringLiteral(".jpg, .png, .psd, .tif, .pcx, .tga, .wbmp, .bmp, .wmf or .emf"));
}

}  // namespace
