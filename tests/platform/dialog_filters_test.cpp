// The classic filter texts of the open and save dialogs in Qt's form.

#include "platform/file_dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(ClassicFilters, PairsOfDescriptionAndPatternsBecomeQtFilters)
{
    struct Case {
        const char* classic;
        const char* expected;
    } cases[] = {
        {"Jpeg(*.jpg)|*.jpg", "Jpeg(*.jpg)"},
        {"Print list (*.zpl)|*.zpl", "Print list (*.zpl)"},
        // A description that does not show its patterns gets them.
        {"Print list|*.zpl", "Print list (*.zpl)"},
        {"Pictures|*.jpg;*.gif|All files|*.*", "Pictures (*.jpg *.gif);;All files (*)"},
        // An odd last piece has no patterns and is no filter.
        {"Pictures|*.jpg|Lonely", "Pictures (*.jpg)"},
        {"", ""},
        {"Only a description", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qt_filter(QString::fromLatin1(c.classic)), QString::fromLatin1(c.expected)) << c.classic;
}

TEST(ClassicFilters, SplitsIntoPairsInOrder)
{
    const QList<DialogFilter> pairs = classic_filters(QStringLiteral("A|*.a|B|*.b;*.c"));
    ASSERT_EQ(pairs.size(), 2);
    EXPECT_EQ(pairs[0].description, "A");
    EXPECT_EQ(pairs[0].patterns, "*.a");
    EXPECT_EQ(pairs[1].description, "B");
    EXPECT_EQ(pairs[1].patterns, "*.b;*.c");
}

}  // namespace
