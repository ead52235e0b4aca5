// Names from outside before they become file names.

#include "platform/safe_names.h"

#include <gtest/gtest.h>

namespace {

// A leading dot, either kind of slash, and the characters : * ? make a name unsafe even on systems
// whose files may carry them. Dots later in the name do no harm, so "ends.." passes while
// ".hidden" does not.
TEST(SafeNames, OnlySafeNamesAreTaken)
{
    // Control characters are appended as QChar because a NUL inside a plain literal would end the
    // conversion early, and a lone 0x85 byte is not valid UTF-8. The last rows mark the edge: 0x9f
    // is refused, 0xa0 passes.
    struct Case {
        QString name;
        bool safe;
    } cases[] = {
        {"Some Title", true},
        {"Some_Title", true},
        {"Am\u00e9lie #1 100%", true},
        {"a.b", true},
        {"x..y", true},
        {"ends.", true},
        {"ends..", true},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"/abs", false},
        {"../x", false},
        {"..\\x", false},
        {"x/..", false},
        {"..", false},
        {".", false},
        {".hidden", false},
        {"c:", false},
        {"a:b", false},
        {"star*", false},
        {"what?", false},
        {QString("nul") + QChar(0), false},
        {QString(QChar(0)), false},
        {"tab\t", false},
        {"line\nbreak", false},
        {"cr\r", false},
        {QString("bell") + QChar(7), false},
        {QString("esc") + QChar(0x1b), false},
        {QString("del") + QChar(0x7f), false},
        {QString("c1") + QChar(0x85), false},
        {QString("c1 end") + QChar(0x9f), false},
        {QString("no-break") + QChar(0xa0) + "space", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_safe_cover_name(c.name), c.safe) << c.name.toStdString();
}

// An empty path means refusal, for an unsafe name as well as for an empty folder.
TEST(SafeNames, PathStaysDirectlyInItsFolder)
{
    // The folder is tidied before joining: "/tmp/covers/./DVD/" with "a" gives
    // "/tmp/covers/DVD/a".
    struct Case {
        QString folder;
        QString name;
        QString path;
    } cases[] = {
        {"/tmp/covers/DVD", "a_full.jpg", "/tmp/covers/DVD/a_full.jpg"},
        {"/tmp/covers/DVD/", "a_full.jpg", "/tmp/covers/DVD/a_full.jpg"},
        {"/tmp/covers/DVD", "x..y_full.jpg", "/tmp/covers/DVD/x..y_full.jpg"},
        {"/tmp/covers/./DVD/", "a", "/tmp/covers/DVD/a"},
        {"/", "a", "/a"},
        {"/tmp/covers/DVD", "../a", ""},
        {"/tmp/covers/DVD", "..", ""},
        {"/tmp/covers/DVD", "a/b", ""},
        {"/tmp/covers/DVD", "a\\b", ""},
        {"/tmp/covers/DVD", ".hidden", ""},
        {"/tmp/covers/DVD", "", ""},
        {"", "a", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(file_in_folder(c.folder, c.name), c.path) << c.folder.toStdString() << " + " << c.name.toStdString();
}

}  // namespace
