// When the Cover Templates menu shows, in the test process: it serves every
// open cover window, so closing one of several keeps it and closing the
// last hides it; Download Module leaves it to the open windows; a new cover
// window brings it back, unless the image editor's menus stand in its place.

#include "app/settings.h"
#include "covers/ui/cover_ui_services.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/print_ui_fixture.h"
#include "mainwindow/frm_main.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <vector>

namespace {

class CoverTemplatesVisibility : public PrintUiFixture {
protected:
    void SetUp() override
    {
        PrintUiFixture::SetUp();
        // The menus of cover work, as the start-up leaves them.
        main->imgMenuShow(false);
        main->NonImageMenuShow(true);
    }

    bool menu_shown() const { return main->menu("mnu_cover_templates")->menuAction()->isVisible(); }

    // Opens n cover windows; answers them in opening order.
    std::vector<QPointer<frm_cover>> open_windows(int n)
    {
        std::vector<QPointer<frm_cover>> windows;
        for (int i = 0; i < n; ++i) {
            open_cover_window();
            windows.emplace_back(active_cover.data());
        }
        return windows;
    }
};

TEST_F(CoverTemplatesVisibility, MenuStaysWhileAnyCoverWindowIsOpenAndGoesWithTheLast)
{
    struct Case {
        const char* name;
        std::vector<int> close_order;  // indexes into the three windows
    } cases[] = {
        {"last opened first", {2, 1, 0}},
        {"first opened first", {0, 1, 2}},
        {"middle first", {1, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->coverMenuShow(true);
        std::vector<QPointer<frm_cover>> windows = open_windows(3);
        for (std::size_t i = 0; i < c.close_order.size(); ++i) {
            close(windows[std::size_t(c.close_order[i])]);
            const bool last = i + 1 == c.close_order.size();
            EXPECT_EQ(menu_shown(), !last) << "after closing " << (i + 1) << " of 3";
        }
    }
}

TEST_F(CoverTemplatesVisibility, HiddenMultiPrintWindowDoesNotKeepTheMenu)
{
    // Multi-Print's hidden cover window is not one the user can close: the
    // last window the user sees takes the menu with it.
    main->coverMenuShow(true);
    QPointer<QWidget> hidden = cover_provider().prepare_multiprint_cover(nullptr);
    ASSERT_TRUE(hidden);
    std::vector<QPointer<frm_cover>> windows = open_windows(1);
    EXPECT_EQ(cover_provider().open_cover_windows(), 1);
    close(windows[0]);
    EXPECT_FALSE(menu_shown());
    EXPECT_TRUE(hidden);
}

TEST_F(CoverTemplatesVisibility, DownloadModuleKeepsTheMenuWithOrWithoutCoverWindows)
{
    // The catalogue's covers are printed as a cover type too.
    struct Case {
        int windows;
        bool shown_after;
    } cases[] = {{0, true}, {1, true}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.windows);
        std::vector<QPointer<frm_cover>> windows = open_windows(c.windows);
        main->coverMenuShow(true);
        QAction* download = main->item("mnu_view_download");
        download->setChecked(false);
        settings.Downloads = false;
        download->trigger();
        ASSERT_TRUE(settings.Downloads);
        EXPECT_EQ(menu_shown(), c.shown_after);
        download->trigger();  // off again; the menu comes back
        EXPECT_TRUE(menu_shown());
        for (const QPointer<frm_cover>& w : windows)
            close(w);
    }
}

TEST_F(CoverTemplatesVisibility, NewCoverWindowBringsTheMenuBackUnlessTheEditorMenusShow)
{
    main->coverMenuShow(false);
    open_windows(1);
    EXPECT_TRUE(menu_shown());

    // In the image editor's work the editor menus take its place.
    main->imgMenuShow(true);
    main->NonImageMenuShow(false);
    ASSERT_FALSE(menu_shown());
    open_windows(1);
    EXPECT_FALSE(menu_shown());
}

}  // namespace
