/*
 * Checks that is_picture_file and is_cover_list_file sort paths by their ending, whatever its
 * case, with a table that states both answers for a path.
 */
#include "app/picture_files.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureFiles, PicturesAndListsAreToldByTheirEndingAlone)
{
    // Both answers stand in the row, so an ending accepted by the wrong function shows too. The
    // last ending decides: "a.jpg.txt" is no picture, "relative name.tar.png" is one.
    const struct {
        const char* path;
        bool picture;
        bool list;
    } cases[] = {
        {"/covers/a.jpg", true, false},
        {"/covers/a.JPG", true, false},
        {"/covers/a.jpeg", true, false},
        {"/covers/a.JpEg", true, false},
        {"/covers/a.gif", true, false},
        {"/covers/a.bmp", true, false},
        {"/covers/a.png", true, false},
        {"/covers/a.PNG", true, false},
        {"relative name.tar.png", true, false},
        {".png", true, false},  // a name that is only the ending
        {"/covers/list.zpl", false, true},
        {"/covers/LIST.ZCN", false, true},
        // Endings not every caller took, or no picture ending at all.
        {"/covers/a.tif", false, false},
        {"/covers/a.tiff", false, false},
        {"/covers/a.ico", false, false},
        {"/covers/a.svg", false, false},
        {"/covers/a.webp", false, false},
        {"/covers/ajpeg", false, false},  // the dot belongs to the ending
        {"/covers/atiff", false, false},
        {"/covers/a.jpg.txt", false, false},
        {"/covers/a.jpg/", false, false},
        {"/covers/a.jp", false, false},
        {"/covers/jpg", false, false},
        {"notes.txt", false, false},
        {"x", false, false},
        {"", false, false},
    };
    // The test creates none of these files, so the answers have to come from the text of the path.
    for (const auto& c : cases) {
        EXPECT_EQ(is_picture_file(QString::fromUtf8(c.path)), c.picture) << c.path;
        EXPECT_EQ(is_cover_list_file(QString::fromUtf8(c.path)), c.list) << c.path;
    }
}

}  // namespace
