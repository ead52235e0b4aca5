// The image window in the test process, inside a main window: set-up and
// fit, the assets rows, activation, placement, and the close prompts with
// their writes.

#include "app/main_window_host.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"
#include "editor/ui/image_windows.h"
#include "image_ui_fixture.h"
#include "platform/gui/picture_writer.h"
#include "platform/gui/window_icons.h"
#include "platform/twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTreeWidget>

namespace {

// Each test opens one or more image windows inside the main window, acts on them, and reads the
// outcome from the caption, the assets list, the status lines, the registry or the file written.
// The tool, the main window's zoom and the assets list are shared between windows, so what one
// window leaves behind can affect the next. Answers to prompts and to the Save As dialog are
// queued before close() and used up during it. A window whose dirty flag is set asks before it
// closes, which is why clean-up clears the flag first. The prompt texts are compared whole, line
// ends included.
const QString k_changed = QStringLiteral("The image has been changed.\r\n\r\nDo you wish to save the changes?");
// Asked after a Yes that led to no saved file, whether the Save As dialog was cancelled or the
// write failed.
const QString k_close_anyway = QStringLiteral("Save failed.\r\n\r\nClose anyway?");

class ImageWindow : public ImageUiFixture {
protected:
    QString file(const QString& name) const { return QDir(root.program_dir()).filePath(name); }

    // A file that cannot be opened gives an empty array, so a missing file compares equal before
    // and after a close only if the close did not put content there.
    static QByteArray bytes_of(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ImageWindow, PictureSmallerThanTheViewportChangesNoCaptionAndAddsNoRow)
{
    frm_img_tool* w = open(plain({120, 80}), QStringLiteral("/pictures/small.png"));
    EXPECT_EQ(w->caption(), QStringLiteral("/pictures/small.png - 100%"));
    // Nothing had to be fitted, so no row is added. Tests that need a row open a picture larger
    // than the viewport.
    EXPECT_TRUE(asset_titles().isEmpty());
    EXPECT_EQ(current_image_window().data(), w);
    EXPECT_EQ(active_image_window(), w);
    EXPECT_TRUE(main->findChild<QWidget*>(QStringLiteral("TopBar"))->isVisible()) << "the editor's panes show";
    EXPECT_FALSE(w->HScroll1->isVisible());
    // Centred in the viewport.
    EXPECT_EQ(w->PaintArea->x(), (w->Back->width() - w->PaintArea->width()) / 2);
    EXPECT_EQ(w->PaintArea->y(), (w->Back->height() - w->PaintArea->height()) / 2);
}

TEST_F(ImageWindow, LargePictureOpensFittedWithOneRow)
{
    frm_img_tool* w = open(quadrants({2400, 1600}), QStringLiteral("/pictures/big.png"));
    // 30% of 2400 x 1600 is 720 x 480, which fits the viewport; the paint area checked below is 2
    // pixels larger each way.
    EXPECT_EQ(w->GetZoomFactor(), 30);
    EXPECT_EQ(w->caption(), QStringLiteral("/pictures/big.png - 30%"));
    EXPECT_EQ(asset_titles(), QStringList{QStringLiteral("/pictures/big.png")});
    EXPECT_EQ(main->ZoomFactor, 30) << "the set-up reports its zoom";
    EXPECT_EQ(label("lblZoom"), QStringLiteral("30 %"));
    // The window became active while its caption still read 100%, before the fit. The whole list
    // is searched because later lines follow this one.
    EXPECT_TRUE(status.contains(QStringLiteral("/pictures/big.png - 100% is Active form")))
        << status.join('\n').toStdString();
    EXPECT_EQ(w->PaintArea->size(), QSize(722, 482));
    EXPECT_EQ(w->property(k_cover_title_property).toString(), QStringLiteral("/pictures/big.png"));

    // A second set-up adds no row.
    w->setup_image(QStringLiteral("/pictures/big.png"));
    EXPECT_EQ(asset_titles().size(), 1);

    // Activated again, the status shows the fitted caption.
    frm_img_tool* other = open(plain({10, 10}), QStringLiteral("/pictures/other.png"));
    // Another window has to be active first, or activating the big one again would change nothing
    // and add no status line.
    ASSERT_EQ(active_image_window(), other);
    main->mdi()->setActiveSubWindow(w->frame());
    EXPECT_EQ(status.last(), QStringLiteral("/pictures/big.png - 30% is Active form"));
    EXPECT_EQ(current_image_window().data(), w);
}

TEST_F(ImageWindow, StatusLineNamesTheZoomTheTitleShows)
{
    // The fit, the magnifier both ways and a re-applied zoom: after each the
    // status line is the title's.
    frm_img_tool* w = open(quadrants({2400, 1600}), QStringLiteral("/pictures/big.png"));
    ASSERT_EQ(w->caption(), QStringLiteral("/pictures/big.png - 30%"));
    EXPECT_EQ(status.last(), QStringLiteral("/pictures/big.png - 30% is Active form"));
    // A step is 10 points: 30 goes up to 40 here, and the two steps down below lead through 30 to
    // 20.
    w->magnifier_step(true, QPointF(10, 10));
    ASSERT_EQ(w->caption(), QStringLiteral("/pictures/big.png - 40%"));
    EXPECT_EQ(status.last(), QStringLiteral("/pictures/big.png - 40% is Active form"));
    w->magnifier_step(false, QPointF(10, 10));
    w->magnifier_step(false, QPointF(10, 10));
    ASSERT_EQ(w->caption(), QStringLiteral("/pictures/big.png - 20%"));
    EXPECT_EQ(status.last(), QStringLiteral("/pictures/big.png - 20% is Active form"));
    // set_zoom takes the zoom from the main window's ZoomFactor, so the value has to be stored
    // there before the call.
    main->ZoomFactor = 70;
    w->set_zoom(0, 0);
    ASSERT_EQ(w->caption(), QStringLiteral("/pictures/big.png - 70%"));
    EXPECT_EQ(status.last(), QStringLiteral("/pictures/big.png - 70% is Active form"));
}

// Both windows are set up in turn, the first without a type and the second as DVD. With equal
// titles the second window's type lands in the first window's row, which is still empty, and its
// own row stays blank. With different titles it can only go to its own row.
TEST_F(ImageWindow, TypeGoesToTheFirstEmptyRowOfTheTitle)
{
    const struct {
        const char* first_title;
        const char* second_title;
        QStringList types;
    } rows[] = {
        {"same", "same", {QStringLiteral("DVD"), QString()}},
        {"one", "two", {QString(), QStringLiteral("DVD")}},
    };
    for (const auto& r : rows) {
        // Rows are compared as a whole list, so leftovers from the previous case have to go first.
        main->lst_assets()->clear();
        QList<frm_img_tool*> made;
        for (const auto& [title, type] : {std::pair{r.first_title, ""}, std::pair{r.second_title, "DVD"}}) {
            auto* w = new frm_img_tool();
            w->doc.tag = QString::fromLatin1(title);
            w->show_window();
            // 3000 x 3000 is larger than the window, so the picture is fitted and the window gets
            // a row to put its type in.
            w->put_picture(plain({3000, 3000}), {});
            // Set before setup_image, which carries the type into the assets list.
            w->doc.cover_type = QString::fromLatin1(type);
            w->setup_image(w->doc.tag);
            made << w;
        }
        EXPECT_EQ(asset_types(), r.types) << r.first_title;
        // Closed only after the types are compared, because closing a window removes a row.
        for (frm_img_tool* w : made) {
            w->set_dirty(false);
            close(w);
        }
    }
}

TEST_F(ImageWindow, SecondWindowOpensRightOfAndBelowTheFirst)
{
    frm_img_tool* first = open(plain({50, 50}));
    EXPECT_EQ(first->frame()->pos(), QPoint(0, 0));
    EXPECT_EQ(first->frame()->size(), QSize(900, 600));
    // The first window is moved away from the corner so that the second one's place can only come
    // from it: 100 + 20 and 60 + 20 give 120 and 80.
    first->frame()->move(100, 60);
    settle();
    frm_img_tool* second = open(plain({50, 50}));
    EXPECT_EQ(second->frame()->pos(), QPoint(120, 80));
    EXPECT_EQ(second->frame()->size(), QSize(900, 600));
    // The next cover window opens beside it (twips).
    EXPECT_EQ(main->Cover_PosX, 1800);
    // At 15 twips a pixel the second window's place of 120 x 80 becomes 1800 x 1200.
    EXPECT_EQ(main->Cover_PosY, 1200);
}

TEST_F(ImageWindow, WithoutAStoredPlacementTheWindowOpensAtTheCorner)
{
    // The key has to be gone before the window opens, since that is when the placement is read.
    reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::image_window);
    frm_img_tool* w = open(plain({50, 50}));
    EXPECT_EQ(w->frame()->pos(), QPoint(0, 0));
    // Its first write makes the key.
    EXPECT_FALSE(reg_get_text(HKEY_CURRENT_USER, reg_keys::image_window, QStringLiteral("width")).isEmpty());
}

// Each row opens a tall picture, changes it unless told not to, queues the answers, closes the
// window and compares the prompts, the assets list and the file. A row may end with the window
// still open, and the loop then closes it itself.
TEST_F(ImageWindow, ClosePromptsAndWrites)
{
    // Where the window's picture is said to come from: nowhere, a jpg name with no file behind it,
    // a bmp that exists, or a name whose ending has no writer.
    enum class Path { none, jpg, bmp_old, unwritable };
    const struct {
        const char* name;
        Path path;
        // Given in the order the prompts appear, since each prompt takes the next one.
        QList<PromptAnswer> answers;
        // Three cases: no value means no dialog is expected, an empty string means the dialog is
        // cancelled, and a name is the file chosen.
        std::optional<QString> dialog;  // the Save As answer, when asked
        qint64 fail_after;              // -1: writes succeed
        bool closed;
        const char* written_format;  // the file's content afterwards, "" none or unchanged
        bool asks_close_anyway;
        bool changed = true;  // a dot drawn before the close
    } rows[] = {
        {"unchanged opened file closes without a question", Path::jpg, {}, {}, -1, true, "", false, false},
        {"changed opened file asks, No closes unsaved", Path::jpg, {PromptAnswer::no}, {}, -1, true, "", false},
        {"Yes on an opened jpg writes a JPEG", Path::jpg, {PromptAnswer::yes}, {}, -1, true, "jpeg", false},
        {"Yes with no path saves as",
         Path::none,
         {PromptAnswer::yes},
         QStringLiteral("saved.png"),
         -1,
         true,
         "png",
         false},
        {"Yes with an ending no writer knows saves as",
         Path::unwritable,
         {PromptAnswer::yes},
         QStringLiteral("saved.bmp"),
         -1,
         true,
         "bmp",
         false},
        {"cancelled dialog then No keeps the window",
         Path::none,
         {PromptAnswer::yes, PromptAnswer::no},
         QString(),
         -1,
         false,
         "",
         true},
        {"cancelled dialog then Yes closes",
         Path::none,
         {PromptAnswer::yes, PromptAnswer::yes},
         QString(),
         -1,
         true,
         "",
         true},
        // The failed write's account is answered OK before the question.
        {"write failing part-way keeps the old file",
         Path::bmp_old,
         {PromptAnswer::yes, PromptAnswer::ok, PromptAnswer::no},
         {},
         100,
         false,
         "",
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        prompts.clear_texts();
        const QString old_bmp = file(QStringLiteral("old.bmp"));
        QString path;
        switch (r.path) {
        case Path::none:
            break;
        case Path::jpg:
            path = file(QStringLiteral("opened.jpg"));
            // Removed so that a file found after the close was written by this row and not by an
            // earlier one.
            QFile::remove(path);
            break;
        case Path::bmp_old:
            path = old_bmp;
            // The old file is a small blue picture, unlike the 300 x 6000 one in the window, so
            // even a partly replaced file would differ from it.
            ASSERT_TRUE(write_picture(path, plain({40, 40}, Qt::blue)));
            break;
        case Path::unwritable:
            path = file(QStringLiteral("opened.qqq"));
            break;
        }
        // Taken before the window opens, as the reference for rows that must leave the file alone.
        const QByteArray before = bytes_of(path);
        // Tall enough to be fitted at any zoom an earlier row left: each
        // window gets its row.
        frm_img_tool* w = open(quadrants({300, 6000}), path.isEmpty() ? QStringLiteral("Untitled 1") : path);
        // Set by hand because a window without a path is opened under the title Untitled 1, which
        // must not count as its file.
        w->doc.opened_path = path;
        ASSERT_FALSE(w->doc.dirty) << "opening changes nothing";
        if (r.changed) {
            // A click with the pen draws a dot and sets the dirty flag, which is what makes the
            // close ask.
            current_tool = tool_id::pen;
            click(w, {5, 5});
            ASSERT_TRUE(w->doc.dirty) << "the pen's dot changed it";
        }
        // Counted after the window has opened, so its own row is included and a completed close
        // has to leave one fewer.
        const int rows_before = main->lst_assets()->topLevelItemCount();
        ASSERT_GT(rows_before, 0);
        for (PromptAnswer a : r.answers)
            prompts.queue_answer(a);
        QString dialog_path;
        if (r.dialog) {
            // The empty name is kept as it is: file() would turn it into the folder's path, and
            // the dialog would no longer count as cancelled.
            dialog_path = r.dialog->isEmpty() ? QString() : file(*r.dialog);
            if (!dialog_path.isEmpty())
                QFile::remove(dialog_path);
            dialogs.queue(dialog_path);
        }
        // Armed only now, after the old bmp has been written, and switched off right after the
        // close so that the writes of later rows succeed. -1 lets every write through.
        fail_picture_writes_after(r.fail_after);
        const bool closed = close(w);
        fail_picture_writes_after(-1);

        EXPECT_EQ(closed, r.closed);
        if (r.changed) {
            ASSERT_FALSE(prompts.texts().isEmpty());
            EXPECT_EQ(prompts.texts().first(), k_changed);
        } else {
            EXPECT_TRUE(prompts.texts().isEmpty());
        }
        EXPECT_EQ(prompts.texts().contains(k_close_anyway), r.asks_close_anyway);
        EXPECT_EQ(main->lst_assets()->topLevelItemCount(), closed ? rows_before - 1 : rows_before)
            << "a cancelled close keeps its row";
        // A path chosen in the dialog takes precedence over the opened one: the row opened as
        // opened.qqq is looked for in saved.bmp.
        const QString written = !dialog_path.isEmpty() ? dialog_path : path;
        // Looks at the first character, so an empty string means no new file is expected.
        if (*r.written_format) {
            QImageReader reader(written);
            // Without this the reader could go by the file's ending, and the check would not prove
            // which format was really written.
            reader.setDecideFormatFromContent(true);
            EXPECT_EQ(reader.format(), QByteArray(r.written_format));
            // The file holds the picture at full size, not at the zoom the window showed.
            EXPECT_EQ(reader.size(), QSize(300, 6000));
        } else if (!path.isEmpty()) {
            EXPECT_EQ(bytes_of(path), before) << "the old file byte for byte";
        }
        if (!closed) {
            EXPECT_TRUE(w->doc.dirty) << "only a write that worked clears the flag";
            // Clearing the flag lets the window close without a prompt, so no answer is needed and
            // the next row does not meet it.
            w->set_dirty(false);
            close(w);
        }
    }
}

TEST_F(ImageWindow, CancelledCloseStillWritesThePlacement)
{
    frm_img_tool* w = open(quadrants({300, 6000}), QStringLiteral("Untitled 1"));
    // An empty path makes Yes lead to the Save As dialog instead of to a write under the title.
    w->doc.opened_path.clear();
    current_tool = tool_id::pen;
    click(w, {5, 5});
    // Stored behind the window's back: the close writes the place again.
    reg_set_value(HKEY_CURRENT_USER, reg_keys::image_window, QStringLiteral("left"), QStringLiteral("4500"));
    // The refusal takes three answers in this order: Yes to saving, an empty path to cancel the
    // dialog, then No to closing anyway.
    prompts.queue_answer(PromptAnswer::yes);
    dialogs.queue(QString());
    prompts.queue_answer(PromptAnswer::no);
    EXPECT_FALSE(close(w));
    // 4500 twips would be 300 pixels. Had the refused close skipped the write, that value would
    // still stand here instead of the frame's real position.
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::image_window, QStringLiteral("left")),
              QString::number(twips::to_twips(w->frame()->x()), 'f', 0));
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests().first().title, QStringLiteral("Save As..."));
    EXPECT_TRUE(dialogs.requests().first().filter.startsWith(QStringLiteral("All picture files")));
}

TEST_F(ImageWindow, ClosingOneOfTwoWindowsOfATitleLeavesTheOthersRow)
{
    // Tall enough to be fitted again at the first one's zoom.
    frm_img_tool* a = open(plain({400, 6000}), QStringLiteral("/pictures/twin.png"));
    frm_img_tool* b = open(plain({400, 6000}), QStringLiteral("/pictures/twin.png"));
    ASSERT_EQ(asset_titles().size(), 2);
    a->set_dirty(false);
    // Both rows carry the same title, so removing rows by title alone would take the second
    // window's row along with the first's.
    EXPECT_TRUE(close(a));
    EXPECT_EQ(asset_titles(), QStringList{QStringLiteral("/pictures/twin.png")});
    EXPECT_EQ(main->lst_assets()->topLevelItemCount(), 1);
    // The assets list still finds the other window by its title.
    main->lst_assets()->topLevelItem(0)->setSelected(true);
    // The handler is called directly after the row is selected, since it works from the selection.
    // The search by title must then find the second window, not the closed one.
    main->lst_assets_Click();
    EXPECT_EQ(active_image_window(), b);
}

TEST_F(ImageWindow, ClosedWindowLeavesNoCurrentWindow)
{
    frm_img_tool* w = open(plain({30, 30}));
    ASSERT_EQ(current_image_window().data(), w);
    w->set_dirty(false);
    ASSERT_TRUE(close(w));
    // Both ways of asking have to agree: the held pointer is null and the plain one is nullptr, so
    // later code cannot reach the closed window.
    EXPECT_TRUE(current_image_window().isNull());
    EXPECT_EQ(active_image_window(), nullptr);
}

TEST_F(ImageWindow, OpenedWindowKeepsWhereItsPictureCameFrom)
{
    const QString path = file(QStringLiteral("named.jpg"));
    // A PNG under a JPEG name: the content tells the kind.
    ASSERT_TRUE(plain({20, 20}, Qt::red).save(path, "PNG"));
    frm_img_tool* w = open(plain({20, 20}, Qt::red), path);
    EXPECT_EQ(w->doc.opened_path, path);
    // The type comes from the file's content and is png despite the ending, while the tag checked
    // next keeps the full path as given.
    EXPECT_EQ(w->doc.opened_type, QStringLiteral("png"));
    EXPECT_EQ(w->doc.tag, path);
    // A title that names no file leaves the type empty.
    frm_img_tool* fresh = open(plain({20, 20}), QStringLiteral("Untitled 3"));
    EXPECT_TRUE(fresh->doc.opened_type.isEmpty());
}

TEST_F(ImageWindow, FrameShowsTheImageWindowsIcon)
{
    frm_img_tool* w = open(plain({30, 30}));
    const QImage shown = w->frame()->windowIcon().pixmap(32, 32).toImage();
    // Two null images compare equal, so this has to hold before the next comparison means
    // anything.
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, resource_icon(icon_resource::image_window).pixmap(32, 32).toImage());
    // Rules out that both names lead to the same icon, in which case the check above would pass
    // for the program's icon too.
    EXPECT_NE(shown, resource_icon(icon_resource::program).pixmap(32, 32).toImage());
}

TEST_F(ImageWindow, ChangedWindowAsksBeforeTheProgramCloses)
{
    frm_img_tool* w = open(plain({30, 30}));
    EXPECT_FALSE(w->property(k_asks_before_closing).toBool()) << "opened, not changed";
    current_tool = tool_id::pen;
    click(w, {5, 5});
    // The property follows the dirty flag in both directions: the pen's dot sets it and
    // SetDirtyFalse takes it back, with no close in between.
    EXPECT_TRUE(w->property(k_asks_before_closing).toBool());
    w->SetDirtyFalse();
    EXPECT_FALSE(w->property(k_asks_before_closing).toBool());
}

}  // namespace
