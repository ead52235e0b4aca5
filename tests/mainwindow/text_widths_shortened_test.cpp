// The texts of places of fixed size that paint a shortened text: never cut,
// shortened with "…" only where the whole text is wider than the place, the
// whole text in the tooltip then, and passed by the text-width walk.

#include "library/ui/short_caption_button.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/gui/text_widths.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

bool is_red_count(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) < 110 && qBlue(p) < 110;
}

void paint_count_red(QWidget& w)
{
    QPalette pal = w.palette();
    pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
    w.setPalette(pal);
}

// The count label shrinks its face to fit, where even the smallest face is
// too wide it breaks the line in two at its gap, and where that does not fit
// either it paints the line shortened with "…", the whole line in its
// tooltip: no width leaves it cut (at the left, as it is right-aligned:
// the first digits would be the ones lost), and the walk passes it.
TEST(TextWidthsShrinkingLabel, NeverCutShortenedOnlyWithItsTooltip)
{
    QWidget window;
    window.resize(400, 40);
    const QString line = QStringLiteral("10250 Total XBOX Covers     1048  Covers in Section");
    auto* label = new FitLabel(line, &window);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont f = label->font();
    f.setPointSizeF(8);
    label->setFont(f);
    paint_count_red(*label);
    window.show();
    const int full = QFontMetrics(f).horizontalAdvance(line);
    struct Case {
        int width;
        bool shortened;
        // Half the line's width: too narrow for it even in the smallest face,
        // wide enough for it broken in two at its gap (the label is high
        // enough for two lines).
    } cases[] = {{full + 10, false}, {full * 4 / 5, false}, {full / 2, false}, {full / 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        label->setGeometry(10, 5, c.width, 25);
        const QImage img = label->grab().toImage();
        bool ink_at_left_edge = false;
        for (int y = 0; y < img.height(); ++y)
            ink_at_left_edge = ink_at_left_edge || is_red_count(img.pixel(0, y));
        EXPECT_FALSE(ink_at_left_edge);
        EXPECT_EQ(label->shortened().endsWith(QChar(0x2026)), c.shortened) << label->shortened().toStdString();
        EXPECT_EQ(label->shortened().contains('\n'), c.width == full / 2) << label->shortened().toStdString();
        EXPECT_EQ(label->toolTip(), c.shortened ? line : QString());
        EXPECT_EQ(cut_text_lines(&window), QStringList{});
    }
}

// A button in a place of fixed size paints a caption wider than the place
// shortened, the whole caption in its tooltip, and the walk passes it; its
// text stays whole.
TEST(TextWidthsShortCaption, ShortenedOnlyWhereTheCaptionIsWider)
{
    QWidget window;
    window.resize(300, 40);
    auto* button = new ShortCaptionButton(QStringLiteral("Clear Print History"), &window);
    window.show();
    const int need = width_text_needs(button);
    for (const int width : {need + 4, need - 10}) {
        SCOPED_TRACE(width);
        button->setGeometry(5, 5, width, 25);
        button->repaint();
        const bool shortened = width < need;
        EXPECT_EQ(button->shortened().endsWith(QChar(0x2026)), shortened) << button->shortened().toStdString();
        EXPECT_EQ(button->toolTip(), shortened ? QStringLiteral("Clear Print History") : QString());
        EXPECT_EQ(button->text(), QStringLiteral("Clear Print History"));
        EXPECT_EQ(cut_text_lines(&window), QStringList{});
    }
}

}  // namespace
