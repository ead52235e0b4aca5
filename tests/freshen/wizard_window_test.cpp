// Freshen's wizard window in the test process: the download animation.

#include "freshen/ui/frm_wizard.h"
#include "freshen/ui/logo_pictures.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>

#include <memory>

namespace {

class WizardWindow : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// The number of the logo picture a label shows; 0 for none of them.
int picture_number(const QLabel& label)
{
    const QImage shown = label.pixmap().toImage();
    for (int n = 1; n <= freshen::logo_picture_count; ++n)
        if (freshen::logo_picture(n).toImage() == shown)
            return n;
    return 0;
}

TEST_F(WizardWindow, TheAnimationShowsPicturesTwoToSevenThenFourToSevenOverAndOver)
{
    // Each picture differs from the others, or the order below tells nothing.
    for (int a = 1; a <= freshen::logo_picture_count; ++a)
        for (int b = a + 1; b <= freshen::logo_picture_count; ++b)
            ASSERT_NE(freshen::logo_picture(a).toImage(), freshen::logo_picture(b).toImage()) << a << " " << b;

    TempRoot root;
    auto window = std::make_unique<freshen::frm_main>();
    EXPECT_EQ(picture_number(*window->pic_logo2), 1);
    QList<int> shown;
    for (int tick = 0; tick < 14; ++tick) {
        window->update_image();
        shown << picture_number(*window->pic_logo2);
    }
    EXPECT_EQ(shown, (QList<int>{2, 3, 4, 5, 6, 7, 4, 5, 6, 7, 4, 5, 6, 7}));
}

}  // namespace
