// The cover window behind the wanted-covers window: Tools > Covers Needed
// hides the active cover window, which stays in the main window's Window
// menu, comes back from there, and comes back by itself when the wanted
// window closes; a window closed meanwhile stays closed.

#include "app/app_state.h"
#include "covers/ui/cover_windows.h"
#include "library/ui/frm_needed.h"
#include "library/ui/library_ui_fixture.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

class NeededCoverWindow : public LibraryUiFixture {
protected:
    frm_needed& open_needed()
    {
        menu("mnu_tool_cneeded")->trigger();
        return frm_needed::form();
    }

    // The child windows' items of the Window menu as it opens: "N caption".
    QList<QAction*> window_items() const
    {
        QMenu* window = main->menu("mnu_window");
        emit window->aboutToShow();
        QList<QAction*> out;
        for (QAction* a : window->actions())
            if (a->property("child_window").toBool() && !a->isSeparator())
                out << a;
        return out;
    }

    QStringList window_captions() const
    {
        QStringList out;
        for (QAction* a : window_items())
            out << a->text();
        return out;
    }

    QAction* window_item(const QString& caption) const
    {
        for (QAction* a : window_items())
            if (a->text().section(' ', 1) == caption)
                return a;
        return nullptr;
    }

    static bool shown(const frm_cover* cover) { return !cover->sub_window()->isHidden(); }
};

TEST_F(NeededCoverWindow, AHiddenCoverWindowStaysInTheWindowMenuAndComesBack)
{
    enum class Back { window_menu, needed_closed, needed_closed_after_window_menu };
    struct Case {
        const char* name;
        Back back;
    };
    const Case cases[] = {
        {"chosen in the Window menu", Back::window_menu},
        {"the wanted window closed", Back::needed_closed},
        {"chosen, then the wanted window closed", Back::needed_closed_after_window_menu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open_cover_window();
        QPointer<frm_cover> cover = active_cover.data();
        ASSERT_TRUE(cover);
        const QString caption = cover->caption();
        ASSERT_TRUE(shown(cover));

        frm_needed& w = open_needed();
        ASSERT_FALSE(shown(cover));
        EXPECT_TRUE(window_captions().contains("1 " + caption)) << window_captions().join(" | ").toStdString();
        EXPECT_NE(window_item(w.windowTitle()), nullptr);

        if (c.back != Back::needed_closed) {
            QAction* item = window_item(caption);
            ASSERT_NE(item, nullptr);
            item->trigger();
            EXPECT_TRUE(shown(cover));
            EXPECT_EQ(main->findChild<QMdiArea*>()->activeSubWindow(), cover->sub_window());
            EXPECT_EQ(active_cover.data(), cover.data());
        }
        if (c.back != Back::window_menu) {
            const QPoint place = cover->sub_window()->pos();
            w.item("mnu_exit")->trigger();
            ASSERT_FALSE(w.loaded());
            EXPECT_TRUE(shown(cover));
            EXPECT_EQ(cover->sub_window()->pos(), place);
            // A closed wanted window is no open window.
            EXPECT_EQ(window_item(w.windowTitle()), nullptr) << window_captions().join(" | ").toStdString();
        } else {
            w.item("mnu_exit")->trigger();
        }
        cover->force_unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window_captions().isEmpty()) << window_captions().join(" | ").toStdString();
    }
}

TEST_F(NeededCoverWindow, ACoverWindowClosedWhileHiddenStaysClosed)
{
    open_cover_window();
    QPointer<frm_cover> cover = active_cover.data();
    ASSERT_TRUE(cover);
    frm_needed& w = open_needed();
    ASSERT_FALSE(shown(cover));
    // As the main window's close does: the cover window's close step
    // first, the wanted window's after it.
    cover->force_unload();
    ASSERT_TRUE(cover);
    w.item("mnu_exit")->trigger();
    ASSERT_FALSE(w.loaded());
    ASSERT_TRUE(cover);
    EXPECT_FALSE(shown(cover));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(cover);
}

}  // namespace
