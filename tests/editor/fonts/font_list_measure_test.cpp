// The font list measures its rows only when it is first needed: building
// it (as the editor's set-up does) takes the system's font names, but loads
// no font to measure a sample until the list shows or is asked about its
// rows, so a user who never opens it never loads every font's file.

#include "editor/ui/frm_img_fonts.h"
#include "support/private_fonts.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace {

// The measuring label's font while it measures the last row's sample.
QFont last_sample_of(const frm_img_fonts& list)
{
    QFont f(list.names().last());
    f.setPointSizeF(12);
    return f;
}

bool measured_last_row(const frm_img_fonts& list)
{
    const QFont now = list.lblFontTest()->font();
    const QFont last = last_sample_of(list);
    return now.family() == last.family() && now.pointSizeF() == last.pointSizeF();
}

TEST(FontListMeasure, RowsAreMeasuredWhenTheListFirstShows)
{
    QWidget owner;
    frm_img_fonts list(nullptr, &owner);
    ASSERT_EQ(list.names(), PrivateFonts::families());
    EXPECT_FALSE(measured_last_row(list));
    owner.show();
    EXPECT_FALSE(measured_last_row(list));

    list.show();
    EXPECT_TRUE(measured_last_row(list));
    ASSERT_EQ(list.rows().size(), static_cast<std::size_t>(list.font_count()));
    EXPECT_EQ(list.FontScroll()->height(), list.sample_rect(list.font_count() - 1).bottom() + 1);
}

TEST(FontListMeasure, AskingAboutTheRowsMeasuresThem)
{
    QWidget owner;
    frm_img_fonts list(nullptr, &owner);
    EXPECT_FALSE(measured_last_row(list));
    EXPECT_GT(list.sample_rect(0).height(), 0);
    EXPECT_TRUE(measured_last_row(list));
}

}  // namespace
