// Freshen's scan window as the user sees it: its one line of text must show
// whole whatever font the desktop gives the program; its one-second steps
// leave the processor alone.

#include "freshen/ui/frm_scan.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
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

// A step of the scan waits a whole second with the window's events running,
// asleep: the event loop wakes for what happens, not over and over to look
// at the clock (a loop of processEvents calls wakes tens of thousands of
// times a second).
TEST(ScanStep, WaitsASecondAsleep)
{
    reset_program_state();
    int wakes = 0;
    const QMetaObject::Connection counting =
        QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake, [&] { ++wakes; });
    QElapsedTimer clock;
    clock.start();
    freshen::frm_scan::pause();
    const qint64 took = clock.elapsed();
    QObject::disconnect(counting);
    EXPECT_GE(took, 999);
    EXPECT_LT(wakes, 100);
}

}  // namespace
