// The status panel's text as it fits its width: whole, or cut after a whole
// word with "…"; the panel itself takes the bar's free room for a long text
// and cuts it only where the bar has none.

#include "mainwindow/status_panel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMainWindow>
#include <QStatusBar>

namespace {

const QString k_said = QStringLiteral("The cover was not uploaded: it does not read as a picture (no picture data)");

TEST(StatusTextCut, WholeWhereItFitsElseAtTheEndOfAWord)
{
    const QFontMetrics fm(QApplication::font());
    const QString dots(QChar(0x2026));
    const auto wide = [&](const QString& s) { return fm.horizontalAdvance(s); };
    struct Case {
        const char* name;
        QString text;
        int width;
        QString shown;
    } cases[] = {
        {"fits exactly", k_said, wide(k_said), k_said},
        {"fits with room", k_said, wide(k_said) + 50, k_said},
        {"one pixel short", k_said, wide(k_said) - 1,
         "The cover was not uploaded: it does not read as a picture (no picture" + dots},
        // Room for "…as a pictu" but not for the word's end: the word goes.
        {"mid-word room", k_said, wide("The cover was not uploaded: it does not read as a pictu" + dots),
         "The cover was not uploaded: it does not read as a" + dots},
        {"a word and its dots", k_said, wide("The cover" + dots), "The cover" + dots},
        // Blanks in a row end one word.
        {"blanks in a row", "Ready   and waiting", wide("Ready" + dots), "Ready" + dots},
        // A first word wider than the room: cut within it, still with "…".
        {"one long word", "Supercalifragilistic words", wide("Supercal" + dots),
         fm.elidedText("Supercalifragilistic words", Qt::ElideRight, wide("Supercal" + dots))},
        {"empty", QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = elide_at_word_end(c.text, fm, c.width);
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(wide(shown), c.width);
    }
}

// A bar as the main window has it: the panel with the narrow width a cover
// window gives it, beside the bar's free room.
class StatusPanelInBar : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(900, 200);
        panel = new StatusPanel(window.statusBar());
        window.statusBar()->addWidget(panel);
        panel->set_least_width(120);
        window.show();
        QApplication::processEvents();
    }

    // Lays the bar out anew, as the next turn of the event loop does.
    void settle() const
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    QMainWindow window;
    StatusPanel* panel = nullptr;
};

TEST_F(StatusPanelInBar, LongTextTakesTheBarsRoomAndIsCutOnlyWhereThereIsNone)
{
    const int need = panel->fontMetrics().horizontalAdvance(k_said);
    ASSERT_LT(need + 40, window.width()) << "the test's text must fit the bar";
    ASSERT_GT(need, 120) << "the test's text must be wider than the panel's own width";

    panel->set_whole_text(QStringLiteral("Ready"));
    settle();
    EXPECT_EQ(panel->width(), 120);
    EXPECT_EQ(panel->text(), "Ready");

    panel->set_whole_text(k_said);
    settle();
    EXPECT_EQ(panel->text(), k_said);
    EXPECT_EQ(panel->toolTip(), QString());
    EXPECT_GE(panel->contentsRect().width(), need);

    // A window too narrow for the text: cut at a word end, whole in the tip.
    window.resize(300, 200);
    settle();
    const QString shown = panel->text();
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(k_said.startsWith(shown.chopped(1) + ' ')) << shown.toStdString();
    EXPECT_LE(panel->fontMetrics().horizontalAdvance(shown), panel->contentsRect().width());
    EXPECT_EQ(panel->toolTip(), k_said);

    // Wide again: whole, and the tip goes.
    window.resize(900, 200);
    settle();
    EXPECT_EQ(panel->text(), k_said);
    EXPECT_EQ(panel->toolTip(), QString());

    // A short text gives the bar its room back.
    panel->set_whole_text(QStringLiteral("Ready"));
    settle();
    EXPECT_EQ(panel->width(), 120);
}

}  // namespace
