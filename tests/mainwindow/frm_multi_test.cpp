// The multi job window: its controls, removing jobs by a double click on
// the list, the kind it gives the main window, its print button, and its
// unload ending every batch mode.

#include "main_window_fixture.h"
#include "support/provider_hooks.h"

#include "app/app_state.h"
#include "app/language.h"
#include "covers/cover_placement.h"
#include "library/job_queue.h"
#include "mainwindow/side_pane_controls.h"
#include "support/pdf_tools.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Opens the multi job window through the main window, acts on it with events and clicks, and
// compares what it lists with the shared queue and the main window's state. Tests that need rows
// fill the queue first, then open the window and call show_queue. Queue, batch flags and settings
// are globals, so the tests that loop over cases set them anew on each pass. Expected positions
// are given in twips and turned into pixels by px.
class MultiWindow : public MainWindowFixture {
protected:
    // Clears the row texts as well as the count, because an unload sets only queue_count to 0 and
    // leaves the texts in place. Queue rows count from 1.
    static void clear_queue()
    {
        queue.clear_rows(1, queue_last_row);
        queue_copy.clear_rows(1, queue_last_row);
        queue_count = 0;
    }

    // The multi window listing the queued titles (sources "/c/<title>").
    frm_multi* window_with(const QStringList& titles)
    {
        // The path is built from the title, so after rows have moved a test can still tell which
        // job a path came from.
        for (const QString& t : titles)
            add_job(t, "/c/" + t);
        frm_multi* w = main->open_multi(true);
        w->show_queue();
        return w;
    }

    // Reads one column from top to bottom: 0 holds the titles, 1 the statuses. List rows count
    // from 0, one less than the queue row of a freshly shown job.
    static QStringList rows(const frm_multi* w, int column = 0)
    {
        QStringList out;
        for (int i = 0; i < w->lst_multi()->topLevelItemCount(); ++i)
            out << w->lst_multi()->topLevelItem(i)->text(column);
        return out;
    }

    // Matches by title, so rows sharing a title are selected together; a test that needs just one
    // of them selects the item itself.
    static void select(frm_multi* w, const QStringList& titles)
    {
        w->lst_multi()->clearSelection();
        for (int i = 0; i < w->lst_multi()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = w->lst_multi()->topLevelItem(i);
            item->setSelected(titles.contains(item->text(0)));
        }
    }

    // A double click as the window system delivers it, at a point of the
    // list's rows area.
    static void double_click(frm_multi* w, QPoint at)
    {
        // Item views take mouse events on their viewport, and visualItemRect answers in the same
        // coordinates. sendEvent delivers at once, so callers can check the result straight after.
        QWidget* viewport = w->lst_multi()->viewport();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(viewport, &dbl);
    }

    // Reads the queue itself rather than the list and stops at queue_count, so texts left behind
    // in later rows don't count.
    static QStringList sources()
    {
        QStringList out;
        for (int row = 1; row <= queue_count; ++row)
            out << queue.at(row, queue_source);
        return out;
    }
};

int px(int twips)
{
    // 15 twips make a pixel at 96 dpi (1440 / 96). For example 8595 gives 573, and 4640 gives
    // 309.33, rounded to 309.
    return qRound(twips / 15.0);
}

TEST_F(MultiWindow, ControlsSitAtTheirPlaces)
{
    show_main();
    frm_multi* w = window_with({"The Matrix", "Heat", "Alien"});
    w->set_row_status(0, get_text("21064"));
    EXPECT_EQ(w->windowTitle(), "Multi");
    EXPECT_EQ(w->size(), QSize(px(8880), px(6210)));
    // In pixels the list ends at 371 and the progress bar begins at 368, so the two overlap by 3
    // pixels.
    EXPECT_EQ(w->lst_multi()->geometry(), QRect(px(120), 0, px(8595), px(5565)));
    EXPECT_EQ(w->multi_progress()->geometry(), QRect(px(120), px(5520), px(8595), px(285)));
    EXPECT_EQ(w->cmd_print()->geometry(), QRect(px(6960), px(5880), px(1815), px(255)));
    EXPECT_EQ(w->lst_multi()->headerItem()->text(0), "List to Print");
    EXPECT_EQ(w->lst_multi()->headerItem()->text(1), "Status");
    EXPECT_EQ(w->lst_multi()->header()->sectionSize(0), px(4640));
    EXPECT_EQ(w->lst_multi()->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The window's client area holds every control.
    for (QWidget* c : {static_cast<QWidget*>(w->lst_multi()), static_cast<QWidget*>(w->multi_progress()),
                       static_cast<QWidget*>(w->cmd_print())})
        EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();
    // A fixed border without minimise and maximise buttons.
    const Qt::WindowFlags flags = w->parentWidget()->windowFlags();
    // The flags are read from the parent, since in an MDI area the frame around the form carries
    // the title bar buttons.
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Takes the caption from a form built on its own, which has not been through open_multi.
    EXPECT_EQ(frm_multi().cmd_print()->text(), "Multi-Print");
    // Its frame shows the whole client area.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(w->isVisible());
    // mapTo gives the form's origin in frame coordinates, so a frame too small for the form at
    // that offset fails here.
    EXPECT_TRUE(sub->rect().contains(QRect(w->mapTo(sub, QPoint(0, 0)), w->size())));
    sub->grab().save(artifacts_dir("mainwindow") + "/multi_window.png");
}

TEST_F(MultiWindow, DoubleClickRemovesTheSelectedJobsMovingTheLastIntoTheirPlaces)
{
    frm_multi* w = window_with({"A", "B", "C", "D", "E"});
    select(w, {"B", "D"});
    double_click(w, w->lst_multi()->visualItemRect(w->lst_multi()->topLevelItem(3)).center());
    // Taking out D puts E in row 4, and taking out B then moves E to row 2; starting with B ends
    // the same. Closing the gaps in order would give A, C, E instead.
    EXPECT_EQ(rows(w), QStringList({"A", "E", "C"}));
    EXPECT_EQ(queued_titles(), QStringList({"A", "E", "C"}));
    EXPECT_EQ(queue_count, 3);
    // Each job keeps its file.
    EXPECT_EQ(sources(), QStringList({"/c/A", "/c/E", "/c/C"}));
}

TEST_F(MultiWindow, DoubleClickOnTheSecondOfTwoRowsOfOneTitleLeavesTheFirstWithItsPath)
{
    add_job("Cover", "/one/Cover.jpg");
    add_job("Other", "/two/Other.jpg");
    add_job("Cover", "/three/Cover.jpg");
    frm_multi* w = main->open_multi(true);
    w->show_queue();
    // The first and third rows share a title, so only the row's own job number can pick the right
    // one; a search by title would hit the first.
    QTreeWidgetItem* second = w->lst_multi()->topLevelItem(2);
    w->lst_multi()->clearSelection();
    second->setSelected(true);
    double_click(w, w->lst_multi()->visualItemRect(second).center());
    EXPECT_EQ(rows(w), QStringList({"Cover", "Other"}));
    EXPECT_EQ(sources(), QStringList({"/one/Cover.jpg", "/two/Other.jpg"}));
    // These are queue row numbers, which must still match the rows after the removal.
    EXPECT_EQ(w->listed_jobs(), QList<int>({1, 2}));
}

TEST_F(MultiWindow, DoubleClickWithNothingSelectedOnlyClearsTheStatuses)
{
    frm_multi* w = window_with({"A", "B", "C"});
    w->set_row_status(0, "Printed");
    w->set_row_status(2, "Nothing was printed");
    w->lst_multi()->clearSelection();
    // Below the last row.
    double_click(w, QPoint(10, w->lst_multi()->viewport()->height() - 5));
    EXPECT_EQ(rows(w), QStringList({"A", "B", "C"}));
    EXPECT_EQ(rows(w, 1), QStringList({"", "", ""}));
    EXPECT_EQ(queue_count, 3);
    EXPECT_EQ(sources(), QStringList({"/c/A", "/c/B", "/c/C"}));
}

TEST_F(MultiWindow, KindFollowsTheBatchFlagsAtLoadAndActivation)
{
    struct Case {
        bool download, print, upload;
        QString kind;  // empty: active_app stays as it was
    };
    // The mixed cases fix the precedence: download wins over print, and print wins over upload.
    // The comparison is case sensitive, so the capital P in "Multi-UPload" matters.
    const Case cases[] = {
        {true, true, false, "Multi-Download"}, {false, true, true, "Multi-Print"},  // Multi-Upload sets MultiPrint too
        {false, true, false, "Multi-Print"},   {false, false, true, "Multi-UPload"}, {false, false, false, ""},
    };
    show_main();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        multi_download = c.download;
        settings.MultiPrint = c.print;
        multi_upload = c.upload;
        // A known value before opening shows whether the load wrote a kind or, with no flag set,
        // left it alone.
        main->active_app = "Cover";
        frm_multi* w = main->open_multi(true);
        EXPECT_EQ(main->active_app, c.kind.isEmpty() ? "Cover" : c.kind);
        EXPECT_EQ(w->form_type, "multi");

        // Another child window becomes active, then the multi window again.
        QMdiSubWindow* other = main->mdi()->addSubWindow(new QWidget);
        other->show();
        main->mdi()->setActiveSubWindow(other);
        // Reset once the other window is active, so that the next check can pass only through the
        // activation and not through the value left from loading.
        main->active_app = "Cover";
        main->mdi()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(w->parentWidget()));
        EXPECT_EQ(main->active_app, c.kind.isEmpty() ? "Cover" : c.kind);
        delete other;
        // Unloads the window so that the next case goes through a fresh load with its own flags.
        main->force_unload_multi();
        QApplication::processEvents();
    }
}

TEST_F(MultiWindow, PrintButtonEndsThePreviewAndStartsThePrint)
{
    ScopedHooks<CoverHooks> covers;
    int prints = 0;
    // Starts as true so that a hook that never runs can't pass for an ended preview. The flag is
    // copied inside the hook because the preview must be over before the print starts; a look
    // after the click would not show the order.
    bool previewing_then = true;
    covers->on_start_print = [&] {
        ++prints;
        previewing_then = previewing;
        return true;
    };
    frm_multi* w = main->open_multi(true);
    previewing = true;
    w->cmd_print()->click();
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(previewing_then);
}

TEST_F(MultiWindow, UnloadEndsEveryModeAndEmptiesTheQueueCount)
{
    struct Case {
        const char* name;
        bool downloads, browser;
        QString caption;  // of the Download button afterwards
    };
    const Case cases[] = {
        {"download module", true, false, "Download"},
        {"file browser", false, true, "Load Cover"},
        {"neither", false, false, "Add to List"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_queue();
        settings.Downloads = c.downloads;
        settings.File_Browser = c.browser;
        // The item is unchecked first so that the trigger switches it on, and multi print with it.
        main->item("mnu_view_multiprint")->setChecked(false);
        main->item("mnu_view_multiprint")->trigger();
        ASSERT_TRUE(settings.MultiPrint);
        // Becomes null when the window is destroyed, which lets the checks after the unload ask
        // whether the object still exists.
        QPointer<frm_multi> w = window_with({"A", "B"});
        main->cmd_download()->setText("Add to List");
        last_save_name = "batch.zpl";
        multi_upload = true;
        multi_download = true;

        w->force_unload();
        EXPECT_FALSE(settings.MultiPrint);
        EXPECT_FALSE(multi_upload);
        EXPECT_FALSE(multi_download);
        for (const char* item : {"mnu_view_multiprint", "mnu_view_multidownload", "mnu_view_multiupload"})
            EXPECT_FALSE(main->item(item)->isChecked()) << item;
        EXPECT_EQ(main->lst_covers()->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(main->status_panel()->text(), get_text("21127"));
        EXPECT_EQ(main->cmd_download()->text(), c.caption);
        EXPECT_TRUE(last_save_name.isEmpty());
        EXPECT_EQ(queue_count, 0);
        // The rows keep their texts.
        EXPECT_EQ(queue.at(1, queue_title), "A");
        EXPECT_EQ(queue.at(2, queue_source), "/c/B");
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->form_type.isEmpty());
        // The main window has let go of the form already, though the object is still alive at this
        // point.
        EXPECT_EQ(main->multi(), nullptr);
        QApplication::processEvents();
        // processEvents alone can leave objects waiting for deleteLater, so their deletion is
        // forced here, before the next case opens its window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
