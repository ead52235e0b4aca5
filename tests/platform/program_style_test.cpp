// The application's style gives the menu bar's extension button the same
// pictures as the style it stands over, read without asking the image format
// plugins.

#include "platform/gui/program_style.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

namespace {

// Checks a ProgramStyle set over one Fusion instance against a second, independent Fusion
// instance. Both are asked for the same standard icon, the lists of available sizes must agree,
// and then each size is rendered and compared as an image. This helper does the rendering and
// converts to ARGB32, so that a difference in storage format alone does not make equal pictures
// compare unequal.
QImage picture(const QIcon& icon, const QSize& size, QIcon::Mode mode)
{
    return icon.pixmap(size, mode).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(ProgramStyle, ExtensionButtonShowsTheBaseStylesPicturesInEachDirection)
{
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    ASSERT_TRUE(base);
    ProgramStyle ours;
    // A separate instance, because the unique_ptr above keeps and deletes its own.
    ours.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::LeftToRight ? "left to right" : "right to left");
        QStyleOption option;
        option.direction = direction;
        const QIcon expected = base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        const QIcon got = ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        // Two null icons would both list no sizes, so the comparisons below would pass without
        // looking at a picture.
        ASSERT_FALSE(expected.isNull());
        ASSERT_FALSE(got.isNull());
        ASSERT_EQ(got.availableSizes(), expected.availableSizes());
        for (const QSize& size : expected.availableSizes())
            for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
                // Names the failing picture: a disabled 16 by 10 one reads "16x10 mode 1".
                SCOPED_TRACE(
                    QStringLiteral("%1x%2 mode %3").arg(size.width()).arg(size.height()).arg(mode).toStdString());
                EXPECT_EQ(picture(got, size, mode), picture(expected, size, mode));
            }
    }
    // Each direction has its own pictures: the arrows point the other way.
    QStyleOption left;
    left.direction = Qt::LeftToRight;
    QStyleOption right;
    right.direction = Qt::RightToLeft;
    const QSize size(16, 10);
    // The loop above would also pass if both styles ignored the direction, so this compares ours
    // with itself across the two directions.
    EXPECT_NE(picture(ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &left), size, QIcon::Normal),
              picture(ours.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &right), size, QIcon::Normal));
}

// Every other icon is the base style's own.
TEST(ProgramStyle, OtherStandardIconsAreTheBaseStyles)
{
    const std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
    ProgramStyle ours;
    ours.setBaseStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    for (const QStyle::StandardPixmap icon :
         {QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_TitleBarCloseButton, QStyle::SP_MessageBoxWarning}) {
        SCOPED_TRACE(static_cast<int>(icon));
        // No style option is passed here, so these icons are compared without a stated direction.
        const QIcon expected = base->standardIcon(icon);
        const QIcon got = ours.standardIcon(icon);
        ASSERT_EQ(got.availableSizes(), expected.availableSizes());
        for (const QSize& size : expected.availableSizes())
            EXPECT_EQ(picture(got, size, QIcon::Normal), picture(expected, size, QIcon::Normal));
    }
}

}  // namespace
