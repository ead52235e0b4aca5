// Freshen's scan window as the user sees it: its one line of text must show
// whole whatever font the desktop gives the program.

#include "freshen/ui/frm_scan.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>

namespace {

class ScanWindowFont : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        reset_program_state();
        m_font = QApplication::font();
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        reset_program_state();
    }

private:
    QFont m_font;
};

TEST_P(ScanWindowFont, CaptionFitsItsLabel)
{
    QFont font = QApplication::font();
    font.setPointSizeF(GetParam());
    QApplication::setFont(font);
    freshen::frm_scan scan;
    const QLabel* label = scan.lbl_scan;
    EXPECT_EQ(label->text(), "Scanning your computer for Tessaly products");
    EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width())
        << "at " << GetParam() << " points";
    // A font that fits already is left as it is.
    if (QFontMetrics(font).horizontalAdvance(label->text()) <= label->width())
        EXPECT_EQ(label->font().pointSizeF(), GetParam());
}

// A small dialog font, the usual desktop sizes and a large one.
INSTANTIATE_TEST_SUITE_P(DesktopFonts, ScanWindowFont, ::testing::Values(6.0, 8.0, 9.0, 10.0, 11.0, 12.0));

}  // namespace
