// The windows of the cover work show the icons their classic counterparts
// took: the cover icon on a cover window, the text cover icon on the text
// cover window and the program's on the printer dialog. In the test process
// no program icon is set, so a window without its own shows Qt's default.

#include "covers/ui/frm_print.h"
#include "covers/ui/frm_text_cover.h"
#include "covers/ui/print_ui_fixture.h"
#include "platform/gui/window_icons.h"

#include <QImage>
#include <QMdiSubWindow>

#include <functional>

namespace {

QImage picture(const QIcon& icon)
{
    return icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
}

using WindowIcons = PrintUiFixture;

TEST_F(WindowIcons, EachCoverWindowShowsItsOwnIcon)
{
    struct Case {
        const char* window;
        std::function<QWidget*()> open;  // the window as the window system or the child area shows it
        int icon;
    } cases[] = {
        {"cover window",
         [this] { return open_cover(QStringLiteral("DVD"), QStringLiteral("Icon Test"))->sub_window(); },
         icon_resource::cover},
        {"text cover window", [] { return text_cover_window()->sub_window(); }, icon_resource::text_cover},
        {"printer dialog", [] { return static_cast<QWidget*>(&frm_print::form()); }, icon_resource::program},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(picture(w->windowIcon()), picture(resource_icon(c.icon)));
    }
}

}  // namespace
