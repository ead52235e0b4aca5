// The image windows' stored place comes only from a window in its normal
// state, as the user sized it: a minimised window (a title bar along the
// area's bottom) and a maximised one (the whole area) leave the store as the
// normal window left it, and a window closed while minimised does too.

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "image_ui_fixture.h"

#include <QMdiSubWindow>

namespace {

using ImageWindowStore = ImageUiFixture;

QSize stored_size()
{
    return {qRound(reg_get_text(HKEY_CURRENT_USER, reg_keys::image_window, "width").toDouble() / 15),
            qRound(reg_get_text(HKEY_CURRENT_USER, reg_keys::image_window, "height").toDouble() / 15)};
}

TEST_F(ImageWindowStore, OnlyTheNormalWindowStoresItsPlace)
{
    frm_img_tool* w = open(plain({300, 200}));
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    sub->resize(640, 420);
    settle();
    ASSERT_EQ(stored_size(), QSize(640, 420));

    const struct {
        const char* what;
        void (QMdiSubWindow::*show)();
    } states[] = {{"minimised", &QMdiSubWindow::showMinimized}, {"maximised", &QMdiSubWindow::showMaximized}};
    for (const auto& s : states) {
        SCOPED_TRACE(s.what);
        (sub->*s.show)();
        settle();
        EXPECT_NE(sub->size(), QSize(640, 420));
        EXPECT_EQ(stored_size(), QSize(640, 420));
        sub->showNormal();
        settle();
    }
    // Closed while minimised.
    sub->showMinimized();
    settle();
    w->set_dirty(false);
    EXPECT_TRUE(close(w));
    EXPECT_EQ(stored_size(), QSize(640, 420));
}

}  // namespace
