// The wanted-covers window over a main window: typing rows in, removing and
// sorting them, its place, Reset and a second show, the close question, its
// menus, the ".zcn" files through its dialogs, Compare into the catalogue
// pane and the multi window, and marking, removing and printing the printed
// rows.

#include "library/ui/needed_window_rows.h"
#include "app/app_state.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_services.h"
#include "covers/print_wanted_list.h"
#include "covers/ui/frm_print.h"
#include "library/cover_list.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/ui/frm_needed.h"
#include "library/ui/library_ui_fixture.h"
#include "mainwindow/side_pane_controls.h"
#include "platform/file_dialogs.h"
#include "platform/folders.h"
#include "platform/test_mode.h"
#include "platform/twips.h"
#include "support/env_guard.h"
#include "support/file_contents.h"
#include "support/window_answer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

#include <sys/stat.h>

namespace {

// One wanted row as plain literals, in the order of the list's columns. The printed mark is the
// text "True" or "False", as the list shows it and as the ".zcn" file holds it, not a bool.
struct Row {
    const char* id;
    const char* title;
    const char* printed;
};

// Cases drive the window through its real menu items and controls, with the answers prepared
// beforehand: message answers wait in prompts, file names in dialogs. Both are used up while the
// triggering call is still running, so an answer has to be queued before the click or trigger that
// needs it.
class NeededWindow : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes up first and goes down last; the scripted dialogs are set and
        // taken back in between.
        LibraryUiFixture::SetUp();
        set_file_dialogs(&dialogs);
    }
    void TearDown() override
    {
        // The dialogs were handed over by address and are a member of this fixture object, which
        // goes away after each case. Without this line the program would keep a pointer to a
        // destroyed object.
        set_file_dialogs(nullptr);
        LibraryUiFixture::TearDown();
    }

    // Tools > Covers Needed. A list an earlier case left unsaved is dropped
    // first, as the user's No to the question would drop it.
    frm_needed& open_window()
    {
        // There may be no window yet, hence the null check. Many cases call open_window() in a
        // loop and count on the second show emptying the list; a changed mark left from the round
        // before would bring up the save question with no answer queued for it.
        if (frm_needed* w = frm_needed::existing())
            w->set_modified(false);
        menu("mnu_tool_cneeded")->trigger();
        return frm_needed::form();
    }

    // Goes through the boxes and the button, so the id step, the refusals and the messages all
    // take part. Use fill() where only the resulting rows matter.
    static void add(frm_needed& w, const QString& id, const QString& title) { add_needed_row(w, id, title); }

    // Hands the rows straight to the window past the boxes. This is how a case gets a row already
    // marked "True", as ADD makes only "False" rows, and ids that do not follow each other. Cases
    // that check the changed mark set it themselves afterwards.
    static void fill(frm_needed& w, const QList<Row>& rows)
    {
        QList<WantedRow> list;
        for (const Row& r : rows)
            list.append({QString::fromUtf8(r.id), QString::fromUtf8(r.title), QString::fromUtf8(r.printed)});
        w.append_rows(list);
    }

    // Column 0 is the id, 1 the title and 2 the printed mark, from the top row down.
    static QStringList column(const frm_needed& w, int c) { return needed_column(w, c); }

    // sendEvent delivers the key to the box directly and returns when it has been handled, so
    // neither focus nor a visible window is needed and the result can be checked on the next line.
    static void press_enter(QWidget* box)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(box, &press);
    }

    // The label's form is the caption, a colon, two spaces and the number: a caption "Gelaai" with
    // no rows reads "Gelaai:  0". Which key applies depends on what last changed the list, so
    // callers pass it.
    static QString count_text(const char* key, int n) { return text(key) + ":  " + QString::number(n); }

    QString app_file(const QString& name) const { return folders::app_path() + "/" + name; }

    // The multi window counts its rows from 1. A row without a title becomes an empty string
    // instead of being left out, so the length of the result is still the row count.
    QStringList multi_titles() const
    {
        QStringList out;
        for (int row = 1; row <= main_host().multi_row_count(); ++row)
            out << main_host().multi_row_title(row).value_or(QString());
        return out;
    }

    // Answers the Open and Save dialogs from a queue and keeps each request for checking. A queued
    // std::nullopt is the user pressing Cancel.
    ScriptedFileDialogs dialogs;
};

// ---- Window ----

TEST_F(NeededWindow, ControlsLieAtTheirPlacesWithTheLanguageCaptions)
{
    frm_needed& w = open_window();
    EXPECT_EQ(w.lst_needed()->geometry(), QRect(8, 8, 393, 161));
    EXPECT_EQ(w.txt_id()->geometry(), QRect(32, 176, 41, 25));
    EXPECT_EQ(w.cmd_compare()->geometry(), QRect(304, 256, 97, 17));
    EXPECT_EQ(w.client()->size(), QSize(409, 306));
    EXPECT_EQ(w.lst_needed()->headerItem()->text(0), "#");
    EXPECT_EQ(w.lst_needed()->headerItem()->text(1), "DVD Cover Name");
    EXPECT_EQ(w.lst_needed()->headerItem()->text(2), "Printed");
    EXPECT_EQ(w.windowTitle(), text("22701"));
    EXPECT_EQ(w.cmd_add()->text(), text("22717"));
    EXPECT_EQ(w.cmd_compare()->text(), text("21015"));
    // Shown emptied, the label counts the empty list.
    EXPECT_EQ(w.lbl_loaded()->text(), count_text("22716", 0));
    // A key missing from the language file could make both sides of the comparisons above empty
    // and therefore equal. This loop makes sure there were real captions to compare.
    for (const char* key : {"22701", "22712", "22716", "22717", "21015"})
        EXPECT_FALSE(text(key).isEmpty()) << key;
    ASSERT_NE(w.frame(), nullptr);
    // Qt calls a child visible only when its parents are shown too. The main window may be hidden
    // here, and then the frame's own state cannot be told this way, so the check lets that pass.
    EXPECT_TRUE(w.frame()->isVisible() || !main->isVisible());
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.frame()->windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(NeededWindow, AddTakesTheBoxesAndStepsTheId)
{
    // What is typed, and what must follow: row_id is the text in the new row's first column,
    // id_after what the id box holds afterwards. row_id means nothing where rows_added is 0.
    struct Case {
        const char* id;
        const char* title;
        int rows_added;
        const char* row_id;
        const char* id_after;
    };
    // The row takes the id as typed, while the next id is a whole number: "2.7" stays "2.7" in the
    // row and the box goes on to 3, the whole part 2 plus 1. The box steps only when a row was
    // added, so "7" without a title stays 7.
    const Case cases[] = {
        {"", "", 0, "", ""},          // no title: nothing, not even the id step
        {"7", "", 0, "", "7"},        // the id stays as typed
        {"", "Alien", 1, "1", "2"},   // an empty id box gives 1
        {"5", "Alien", 1, "5", "6"},  //
        {"2.7", "Alien", 1, "2.7", "3"},
        {"x", "Alien", 0, "", "x"},  // no number: refused, the box keeps its text
        {"-3", "Alien", 0, "", "-3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + "/" + c.title);
        frm_needed& w = open_window();
        // Starts each round unmarked, so that the mark checked below can only come from this one
        // add.
        w.set_modified(false);
        add(w, c.id, c.title);
        // Has to stop the test on a wrong count: the checks below read the item at index 0, which
        // is null in an empty list.
        ASSERT_EQ(w.row_count(), c.rows_added);
        EXPECT_EQ(w.txt_id()->text(), c.id_after);
        EXPECT_EQ(w.modified(), c.rows_added == 1);
        if (c.rows_added == 1) {
            EXPECT_EQ(column(w, 0), QStringList{c.row_id});
            EXPECT_EQ(column(w, 1), QStringList{c.title});
            EXPECT_EQ(column(w, 2), QStringList{"False"});
            EXPECT_TRUE(w.txt_needed()->text().isEmpty());
            EXPECT_EQ(w.lbl_loaded()->text(), count_text("22716", 1));
            EXPECT_TRUE(w.lst_needed()->topLevelItem(0)->isSelected());
        }
    }
}

TEST_F(NeededWindow, AddRefusesATitleTheFileCannotCarry)
{
    frm_needed& w = open_window();
    // The comma would force the title into double quotes in the comma-separated file, and the
    // title holds double quotes itself. Either one alone can be written, the two together are
    // refused.
    add(w, "1", "\"Quoted, and\" more");
    EXPECT_EQ(w.row_count(), 0);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().contains("double quote"));
    add(w, "2", "Alien, the \"Director's\" Cut");
    EXPECT_EQ(w.row_count(), 0);
    // Double quotes but no comma. The count reaches 1 and not 3, which also shows that neither of
    // the two refused titles was kept.
    add(w, "3", "Alien \"Cut\"");  // needs no quotes: fine
    EXPECT_EQ(w.row_count(), 1);
}

TEST_F(NeededWindow, EnterKeysMoveOnAndAdd)
{
    frm_needed& w = open_window();
    // Enter in an empty title box adds nothing but marks the list changed.
    press_enter(w.txt_needed());
    EXPECT_EQ(w.row_count(), 0);
    // The mark is set even though the row count is still 0, unlike a press of ADD with an empty
    // title box, which leaves it alone.
    EXPECT_TRUE(w.modified());

    // Only the first id is typed. The first Enter adds row 12 and steps the box to 13, which the
    // second Enter then takes for Brazil.
    w.txt_id()->setText("12");
    w.txt_needed()->setText("Alien");
    press_enter(w.txt_needed());
    w.txt_needed()->setText("Brazil");
    press_enter(w.txt_needed());
    EXPECT_EQ(column(w, 0), (QStringList{"12", "13"}));

    // Enter in the id box goes on to the title box.
    main->show();
    // Focus has to come before the text: the id box empties itself when it gets the focus, so "20"
    // typed first would be lost. The main window is shown above because the check on focusWidget()
    // needs focus that can really move.
    w.txt_id()->setFocus(Qt::OtherFocusReason);
    w.txt_id()->setText("20");
    press_enter(w.txt_id());
    EXPECT_EQ(w.focusWidget(), w.txt_needed());
    // Enter in the id box only moves on. No third row appears and the id is not stepped to 21.
    EXPECT_EQ(w.row_count(), 2);
    EXPECT_EQ(w.txt_id()->text(), "20");

    // The id box empties itself whenever it gets the focus.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    // The title box holds the focus by now. Sending the event by hand tests the emptying itself,
    // without depending on how the virtual or real screen hands out focus.
    QApplication::sendEvent(w.txt_id(), &focus);
    EXPECT_TRUE(w.txt_id()->text().isEmpty());
}

TEST_F(NeededWindow, DoubleClickRemovesTheSelectedRows)
{
    frm_needed& w = open_window();
    fill(w, {{"1", "Alien", "False"}, {"2", "Brazil", "False"}, {"3", "Casablanca", "True"}});
    w.set_modified(false);
    // Leaves exactly the two rows selected below, whatever adding the rows had selected.
    w.lst_needed()->clearSelection();
    w.lst_needed()->topLevelItem(0)->setSelected(true);
    w.lst_needed()->topLevelItem(2)->setSelected(true);
    // The signal names row 0 only, yet row 2 must go as well: what is removed is the selection,
    // not the row under the mouse. Brazil, not selected, is the one left.
    emit w.lst_needed()->itemDoubleClicked(w.lst_needed()->topLevelItem(0), 0);
    EXPECT_EQ(column(w, 1), QStringList{"Brazil"});
    EXPECT_EQ(w.lbl_loaded()->text(), count_text("22716", 1));
    EXPECT_TRUE(w.modified());
    // The main window's closing code can read this property without knowing the window's type, so
    // it has to follow the changed mark.
    EXPECT_TRUE(w.property(k_asks_before_closing).toBool());
}

TEST_F(NeededWindow, SortsOnceByTheColumnsText)
{
    struct Case {
        const char* item;
        const char* word;
        QStringList ids;
    };
    // The order is that of text, not of numbers: "10" comes before "2" and "2" before "9". By the
    // printed mark "False" comes before "True", and the two "False" rows keep the order they were
    // added in, 2 before 10.
    const QList<Case> cases = {
        {"mnu_sort_number", "Number", {"10", "2", "9"}},
        {"mnu_sort_title", "Title", {"9", "10", "2"}},
        {"mnu_sort_printed", "Printed", {"2", "10", "9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        frm_needed& w = open_window();
        fill(w, {{"2", "Casablanca", "False"}, {"9", "Alien", "True"}, {"10", "Brazil", "False"}});
        QAction* a = w.item(c.item);
        a->trigger();
        EXPECT_EQ(column(w, 0), c.ids);
        EXPECT_EQ(settings.Sorting, c.word);
        EXPECT_TRUE(a->isChecked());
        // A row added later goes to the end.
        add(w, "1", "Zulu");
        // In a list kept sorted by number, id 1 would go to the top, and in one kept sorted by the
        // mark this "False" row would stand before the "True" row 9. Coming last in both shows
        // that the sort is done once and then switched off.
        EXPECT_EQ(column(w, 0).last(), "1");
        // The second choice unchecks it and leaves the order.
        const QStringList before = column(w, 0);
        // Also clears the setting for the next round, which would otherwise start with a sort
        // already chosen.
        a->trigger();
        EXPECT_EQ(settings.Sorting, "None");
        for (const char* other : {"mnu_sort_number", "mnu_sort_printed", "mnu_sort_title"})
            EXPECT_FALSE(w.item(other)->isChecked()) << other;
        EXPECT_EQ(column(w, 0), before);
    }
}

TEST_F(NeededWindow, ChoosingAnotherSortClearsTheFirstMark)
{
    frm_needed& w = open_window();
    // The three sort marks exclude each other, but unlike radio buttons they may all be off, as
    // the case before shows.
    w.item("mnu_sort_number")->trigger();
    w.item("mnu_sort_title")->trigger();
    EXPECT_FALSE(w.item("mnu_sort_number")->isChecked());
    EXPECT_TRUE(w.item("mnu_sort_title")->isChecked());
    EXPECT_EQ(settings.Sorting, "Title");
}

TEST_F(NeededWindow, PlaceIsWrittenOnUnloadAndReadAtLoad)
{
    // std::nullopt means the value is not in the registry at all, which is different from an empty
    // or unreadable text.
    struct Case {
        std::optional<QString> top;
        std::optional<QString> left;
        QPoint px;
    };
    // Places are stored in twips, 15 to the pixel, with left as x and top as y: left 300 and top
    // 600 give (20, 40). Each value falls back on its own, so an unreadable top of 435 twips, 29
    // pixels, still goes with the stored left. With neither value there, the window goes to the
    // corner.
    const QList<Case> cases = {
        {std::nullopt, std::nullopt, QPoint(0, 0)},
        {QString("600"), QString("300"), QPoint(20, 40)},
        {QString("abc"), QString("300"), QPoint(20, 29)},  // top at its design place, 435 twips
        {QString("600"), QString(""), QPoint(10, 40)},     // left at 150 twips
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.top.value_or("<none>") + " " + c.left.value_or("<none>")).toStdString());
        // The window writes its place on every unload, the one at the end of each round included.
        // Without this a round would find the values of the round before.
        reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::cover_needed);
        // The first case runs without even the key, as on a first start.
        if (c.top || c.left)
            reg_create_key(HKEY_CURRENT_USER, reg_keys::cover_needed);
        if (c.top)
            reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_needed, "frm_top", *c.top);
        if (c.left)
            reg_set_value(HKEY_CURRENT_USER, reg_keys::cover_needed, "frm_left", *c.left);
        frm_needed& w = open_window();
        EXPECT_EQ(w.frame()->pos(), c.px);
        w.item("mnu_exit")->trigger();
        EXPECT_FALSE(w.loaded());
    }
    frm_needed& w = open_window();
    // The way back: 30 pixels are stored as 450 twips and 45 pixels as 675.
    w.frame()->move(30, 45);
    w.item("mnu_exit")->trigger();
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_needed, "frm_left"), "450");
    EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_needed, "frm_top"), "675");
}

// File > Exit of the main window ends the program without the wanted
// window's unload: the place the user drags the shown window to is in the
// registry already, so the next start shows it there.
TEST_F(NeededWindow, DraggedPlaceIsKeptWithoutTheUnload)
{
    // The frame must be truly on the screen, as in a user's drag, so the main window is shown
    // before it.
    main->show();
    reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::cover_needed);
    frm_needed& w = open_window();
    ASSERT_TRUE(w.frame()->isVisible());
    struct Drag {
        QPoint px;
        const char* left;
        const char* top;
    };
    // At 15 twips to the pixel, 7 gives 105 and 101 gives 1515. The corner comes last so that a
    // zero has to replace an earlier value and is not skipped as if nothing were set.
    const QList<Drag> drags = {
        {QPoint(30, 45), "450", "675"},
        {QPoint(7, 101), "105", "1515"},
        {QPoint(0, 0), "0", "0"},
    };
    for (const Drag& d : drags) {
        SCOPED_TRACE(QString("%1,%2").arg(d.px.x()).arg(d.px.y()).toStdString());
        w.frame()->move(d.px);
        // Read straight after the move, with no unload in between. The check for loaded() after
        // the loop confirms that nothing closed the window and wrote the place that way.
        EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_needed, "frm_left"), d.left);
        EXPECT_EQ(reg_get_text(HKEY_CURRENT_USER, reg_keys::cover_needed, "frm_top"), d.top);
    }
    EXPECT_TRUE(w.loaded());
}

TEST_F(NeededWindow, LoadSetsTheChecksTheCoverTypeAndTheRoamingMark)
{
    // All of these are set before the window opens, because it reads them when it loads. The mode
    // is deliberately one the window does not work with, so that its change to a DVD full cover
    // shows.
    settings.CN_Exact_Match = true;
    settings.CN_Load = false;
    settings.Roaming_User = true;
    settings.Mode = "CD\\VCD Jewel Case";
    frm_needed& w = open_window();
    EXPECT_TRUE(w.chk_exact()->isChecked());
    EXPECT_FALSE(w.chk_method()->isChecked());
    EXPECT_TRUE(w.item("mnu_roam")->isChecked());
    EXPECT_EQ(settings.Mode, "DVD Full Cover");
    EXPECT_EQ(settings.Case_Type, "1 or 2 Disc Case");
    // Setting the check boxes from the settings during the load must not count as a change by the
    // user, or closing an untouched window would ask to save it.
    EXPECT_FALSE(w.modified());
    w.item("mnu_roam")->trigger();
    EXPECT_FALSE(settings.Roaming_User);
}

TEST_F(NeededWindow, ResetEmptiesTheListTheFileAndTheBoxes)
{
    frm_needed& w = open_window();
    // Everything Reset is to clear is first given a value it would not have in a new window;
    // otherwise the checks at the end would pass without Reset doing anything.
    fill(w, {{"1", "Alien", "False"}});
    w.set_file_name(root.root() + "/list.zcn");
    open_path = "/somewhere/else.zcn";
    w.txt_id()->setText("4");
    w.txt_needed()->setText("Half");
    w.chk_exact()->setChecked(true);
    // Put to false after the box is ticked, so that a tick carried over to the setting does not
    // stand. The box has to come out of Reset unticked.
    settings.CN_Exact_Match = false;
    w.cmd_compare()->setText(text("21061"));
    w.set_modified(true);
    // The rows not saved are asked about first: kept, nothing changes.
    prompts.queue_answer(PromptAnswer::cancel);
    w.item("mnu_reset")->trigger();
    EXPECT_EQ(column(w, 1), QStringList{"Alien"});
    EXPECT_EQ(w.file_name(), root.root() + "/list.zcn");
    EXPECT_TRUE(w.modified());
    // Dropped, the list goes with the file name and the boxes.
    prompts.queue_answer(PromptAnswer::no);
    w.item("mnu_reset")->trigger();
    EXPECT_EQ(prompts.texts().size(), 2);
    EXPECT_EQ(w.row_count(), 0);
    EXPECT_TRUE(w.file_name().isEmpty());
    EXPECT_TRUE(open_path.isEmpty());
    EXPECT_TRUE(w.txt_id()->text().isEmpty());
    EXPECT_TRUE(w.txt_needed()->text().isEmpty());
    EXPECT_FALSE(w.chk_exact()->isChecked());
    // After Reset the label uses the caption of key 21030, while a window just shown counts with
    // key 22716.
    EXPECT_EQ(w.lbl_loaded()->text(), count_text("21030", 0));
    EXPECT_EQ(w.cmd_compare()->text(), text("21015"));
    EXPECT_FALSE(w.modified());
}

TEST_F(NeededWindow, ASecondShowEmptiesTheListAndForgetsTheFile)
{
    frm_needed& w = open_window();
    fill(w, {{"1", "Alien", "False"}});
    w.set_file_name(root.root() + "/list.zcn");
    // This caption puts the button in its update state. If it outlived the second show, the next
    // click would update the new list instead of comparing it.
    w.cmd_compare()->setText(text("21061"));
    w.txt_id()->setText("9");
    open_window();
    EXPECT_EQ(w.row_count(), 0);
    EXPECT_TRUE(w.file_name().isEmpty());
    EXPECT_TRUE(w.txt_id()->text().isEmpty());
    EXPECT_EQ(w.cmd_compare()->text(), text("21015"));
}

TEST_F(NeededWindow, ClosingAModifiedListAsksSaveDiscardOrCancel)
{
    frm_needed& w = open_window();
    add(w, "1", "Alien");
    ASSERT_TRUE(w.modified());

    prompts.queue_answer(PromptAnswer::cancel);
    w.item("mnu_exit")->trigger();
    EXPECT_TRUE(w.loaded());
    // isHidden() looks at the frame's own state only, so it holds even though this case never
    // shows the main window.
    EXPECT_FALSE(w.frame()->isHidden());
    ASSERT_EQ(prompts.texts().size(), 1);

    // The close box asks the same.
    prompts.queue_answer(PromptAnswer::cancel);
    w.frame()->close();
    EXPECT_TRUE(w.loaded());
    EXPECT_EQ(prompts.texts().size(), 2);

    // Yes with the Save dialog cancelled keeps the window too.
    prompts.queue_answer(PromptAnswer::yes);
    // The list has no file yet, so Yes leads to the Save dialog. Cancelling there has to stop the
    // close as well, or the rows would be lost after the user asked to keep them.
    dialogs.queue(std::nullopt);
    w.item("mnu_exit")->trigger();
    EXPECT_TRUE(w.loaded());

    // Yes and a file: saved, then closed.
    const QString file = root.root() + "/kept.zcn";
    prompts.queue_answer(PromptAnswer::yes);
    dialogs.queue(file);
    w.item("mnu_exit")->trigger();
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(read_bytes(file), QByteArray("1,Alien,False\r\n"));
}

TEST_F(NeededWindow, DiscardClosesWithoutWritingAndAnUnchangedListAsksNothing)
{
    frm_needed& w = open_window();
    add(w, "1", "Alien");
    prompts.queue_answer(PromptAnswer::no);
    w.item("mnu_exit")->trigger();
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(dialogs.requests().isEmpty());
    // One question in all. The count is still 1 after the second window below, which was opened
    // and closed without a change.
    EXPECT_EQ(prompts.texts().size(), 1);
    EXPECT_FALSE(batch_from_wanted);

    open_window();
    w.item("mnu_exit")->trigger();
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(prompts.texts().size(), 1);
}

TEST_F(NeededWindow, ProgramExitCancelledKeepsTheWindowAndTheProgram)
{
    // The test log is switched on for this case through the environment. The variable is set
    // before test_mode::reset(), so that the mode is worked out again with it.
    EnvGuard env;
    env.set("JACKETEER_TEST_LOG", root.root() + "/unit.log");
    test_mode::reset();
    frm_needed& w = open_window();
    add(w, "1", "Alien");
    prompts.queue_answer(PromptAnswer::cancel);
    // Leaving the program asks the wanted window first. On Cancel the exit must stop before its
    // "exit:" line is logged, which is what the check on the log file looks for.
    main->unload_app();
    EXPECT_TRUE(w.loaded());
    EXPECT_FALSE(read_text(root.root() + "/unit.log").contains("exit:"));
    EXPECT_EQ(prompts.texts().size(), 1);
    w.set_modified(false);
    test_mode::reset();
}

TEST_F(NeededWindow, TheListStopsAtItsRowLimit)
{
    frm_needed& w = open_window();
    QList<WantedRow> many;
    // Starts at 1 and ends below the limit, which gives one row fewer than the list can hold. The
    // remainder keeps the ids between 0 and 29999 however large the limit is; repeated ids are no
    // problem here.
    for (int i = 1; i < k_wanted_rows_max; ++i)
        many.append({QString::number(i % 30000), "T" + QString::number(i), "False"});
    w.append_rows(many);
    ASSERT_EQ(w.row_count(), k_wanted_rows_max - 1);

    // A file of two rows: the first fills the list, the second is left.
    const QString file = root.root() + "/two.zcn";
    write_bytes(file, "1,Alien,False\r\n2,Brazil,False\r\n");
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    EXPECT_EQ(w.row_count(), k_wanted_rows_max);
    EXPECT_EQ(column(w, 1).last(), "Alien");
    EXPECT_TRUE(log_rows().contains("The Covers Needed list is full: the rest of \"" + file + "\" was not read"));
    // The user hears how much of the file came in.
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith("Covers read from \"" + file + "\": 1."));
    // The window remembers which file it holds only a part of.
    EXPECT_EQ(w.partly_read_file(), file);

    add(w, "9", "Casablanca");
    EXPECT_EQ(w.row_count(), k_wanted_rows_max);
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts().last().contains("full"));
    // An add refused for want of room does not step the id: 9 stays, where a row added would have
    // left 10.
    EXPECT_EQ(w.txt_id()->text(), "9");
}

// ---- Menus ----

TEST_F(NeededWindow, MainMenuItemsShowTheWindowAndLogOnce)
{
    for (const char* name : {"mnu_tool_cneeded", "mnu_file_new_needed"}) {
        SCOPED_TRACE(name);
        QAction* a = menu(name);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(a->isVisible());
        // The log runs on through both rounds, so the line is counted before and after. One more
        // line is expected even when the window is already loaded from the first round.
        const int before = static_cast<int>(log_rows().count("Loaded the Covers Needed Form"));
        a->trigger();
        EXPECT_EQ(log_rows().count("Loaded the Covers Needed Form"), before + 1);
        EXPECT_TRUE(frm_needed::form().loaded());
    }
}

TEST_F(NeededWindow, WindowMenusHaveTheirCaptionsShortcutsAndSeparators)
{
    frm_needed& w = open_window();
    struct Item {
        const char* name;
        QString caption;
        QKeySequence keys;
    };
    // An empty key sequence means that the item must have no shortcut. The spaces at the end of
    // the "mnu_print" caption belong to it and are compared too.
    const QList<Item> items = {
        {"mnu_reset", text("22703"), {}},
        {"mnu_roam", text("22704"), {}},
        {"mnu_open", text("22705"), QKeySequence("Ctrl+O")},
        {"mnu_save", text("22706"), QKeySequence("Ctrl+S")},
        {"mnu_print", "&Print List (Awaiting to Print)     ", QKeySequence("Ctrl+P")},
        {"mnu_phistory", "Print List (Awaiting Removal)", QKeySequence("Ctrl+H")},
        {"mnu_exit", text("22707"), QKeySequence("Ctrl+Q")},
        {"mnu_sort_number", text("22710"), {}},
        {"mnu_sort_printed", "Sort By &Printed", {}},
        {"mnu_sort_title", text("22711"), {}},
        {"mnu_remove", "&Remove Printed", {}},
    };
    for (const Item& i : items) {
        SCOPED_TRACE(i.name);
        QAction* a = w.item(i.name);
        ASSERT_NE(a, nullptr);
        // Guards against a missing language key, where an empty caption would match an empty
        // expectation.
        EXPECT_FALSE(i.caption.isEmpty());
        EXPECT_EQ(a->text(), i.caption);
        EXPECT_EQ(a->shortcut(), i.keys);
    }
    const QList<QAction*> top = w.menu_bar()->actions();
    // Stops here on any other number, because the two menus are taken by index below.
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text(), text("22702"));
    EXPECT_EQ(top[1]->text(), text("22708"));
    QStringList file;
    for (QAction* a : top[0]->menu()->actions())
        file << (a->isSeparator() ? QString("-") : a->objectName());
    // Separators have no name worth checking and stand as "-", so the order and the grouping are
    // compared in one go.
    EXPECT_EQ(file, (QStringList{"mnu_reset", "-", "mnu_roam", "-", "mnu_open", "mnu_save", "-", "mnu_print",
                                 "mnu_phistory", "-", "mnu_exit"}));
    QStringList data;
    for (QAction* a : top[1]->menu()->actions())
        data << a->objectName();
    EXPECT_EQ(data, (QStringList{"mnu_sort", "mnu_remove"}));
    EXPECT_EQ(w.item("mnu_sort")->text(), text("22709"));
    QStringList sorting;
    for (QAction* a : w.item("mnu_sort")->menu()->actions())
        sorting << a->objectName();
    EXPECT_EQ(sorting, (QStringList{"mnu_sort_number", "mnu_sort_printed", "mnu_sort_title"}));
}

// Every keyed caption is the user's language's, none the design's own text
// (which an English file would hide, its texts being the same words).
TEST_F(NeededWindow, CaptionsComeFromTheUsersLanguage)
{
    // Written before the window is opened, as the captions are taken then. The numbered section
    // names the language, and the section of that name holds its texts by key.
    QFile file(root.program_dir() + "/language.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Language_Count]\r\nCount=1\r\n[1]\r\nCover=Proef\r\n[Proef]\r\n"
               "22701=Gesoekte omslae\r\n22702=&Leer\r\n22703=&Herstel\r\n22704=Swerflys\r\n"
               "22705=&Oopmaak\r\n22706=&Bewaar\r\n22707=&Klaar\r\n22708=&Gegewens\r\n"
               "22709=&Sorteer\r\n22710=Volgens &nommer\r\n22711=Volgens &titel\r\n"
               "22716=Gelaai\r\n22717=&Voeg by\r\n21015=&Vergelyk\r\n");
    file.close();
    // Has to be the name of the section written above, letter for letter.
    user_language = QStringLiteral("Proef");

    frm_needed& w = open_window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Gesoekte omslae"));
    const QList<std::pair<const char*, QString>> items = {
        {"mnu_file", "&Leer"},
        {"mnu_reset", "&Herstel"},
        {"mnu_roam", "Swerflys"},
        {"mnu_open", "&Oopmaak"},
        {"mnu_save", "&Bewaar"},
        {"mnu_exit", "&Klaar"},
        {"mnu_data", "&Gegewens"},
        {"mnu_sort", "&Sorteer"},
        {"mnu_sort_number", "Volgens &nommer"},
        {"mnu_sort_title", "Volgens &titel"},
    };
    for (const auto& [name, caption] : items) {
        SCOPED_TRACE(name);
        QAction* a = w.item(name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), caption);
    }
    EXPECT_EQ(w.lbl_loaded()->text(), QStringLiteral("Gelaai:  0"));
    EXPECT_EQ(w.cmd_add()->text(), QStringLiteral("&Voeg by"));
}

// ---- Files ----

TEST_F(NeededWindow, SaveWritesTheRowsAndOpenReadsThemBack)
{
    frm_needed& w = open_window();
    add(w, "12", "Alien");
    // Only the title is typed, as the first add has stepped the id box to 13.
    w.txt_needed()->setText("Brazil, the Director's Cut");
    w.cmd_add()->click();
    // Marks the row in the list itself, because ADD has no way to make a printed row.
    w.lst_needed()->topLevelItem(1)->setText(2, "True");
    const QString file = root.root() + "/mine.zcn";
    dialogs.queue(file);
    w.item("mnu_save")->trigger();
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].filter, "Jacketeer Covers Needed(*.zcn);;All Files (*)");
    EXPECT_EQ(dialogs.requests()[0].initial_dir, folders::app_path());
    // Only the title with a comma is put in quotes; its apostrophe needs nothing. Each row ends
    // with a carriage return and a line feed, the last one included.
    EXPECT_EQ(read_bytes(file), QByteArray("12,Alien,False\r\n13,\"Brazil, the Director's Cut\",True\r\n"));
    EXPECT_FALSE(w.modified());
    EXPECT_EQ(w.file_name(), file);

    // No question comes up here: the save has just cleared the changed mark.
    w.item("mnu_reset")->trigger();
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    ASSERT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(dialogs.requests()[1].filter, "Jacketeer " + text("21029") + "(*.zcn);;All Files (*)");
    EXPECT_EQ(dialogs.requests()[1].initial_dir, folders::app_path());
    EXPECT_EQ(column(w, 0), (QStringList{"12", "13"}));
    EXPECT_EQ(column(w, 1), (QStringList{"Alien", "Brazil, the Director's Cut"}));
    EXPECT_EQ(column(w, 2), (QStringList{"False", "True"}));
    EXPECT_EQ(w.file_name(), file);
    EXPECT_EQ(log_rows().last(), text("21027") + " \"" + file + "\" " + text("21028") + " \"2\" " + text("21029"));
    EXPECT_EQ(w.lbl_loaded()->text(), count_text("21030", 2));
}

TEST_F(NeededWindow, OpeningOntoRowsAppendsAndCountsTheTotal)
{
    const QString file = root.root() + "/two.zcn";
    write_bytes(file, "5,Alien\r\n6,Brazil\r\n");
    frm_needed& w = open_window();
    fill(w, {{"1", "Casablanca", "True"}});
    w.set_modified(true);
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    // The row typed before is still not saved anywhere.
    EXPECT_TRUE(w.modified());
    EXPECT_EQ(column(w, 1), (QStringList{"Casablanca", "Alien", "Brazil"}));
    // The file's lines have two fields only. A line without the third is read as not printed,
    // "False".
    EXPECT_EQ(column(w, 2), (QStringList{"True", "False", "False"}));
    // The count is of the whole list, 1 row already there plus 2 read, and not of the rows read.
    EXPECT_EQ(w.lbl_loaded()->text(), count_text("21030", 3));
}

TEST_F(NeededWindow, TheListsFileIsTheOneItsRowsCameFrom)
{
    const QString a = root.root() + "/a.zcn";
    const QString b = root.root() + "/b.zcn";
    const QString empty = root.root() + "/empty.zcn";
    write_bytes(a, "1,Alien,False\r\n");
    write_bytes(b, "2,Brazil,False\r\n");
    write_bytes(empty, "");
    write_bytes(roaming_list_path(), "7,Heat,False\r\n");
    frm_needed* w = nullptr;
    // Returns the reading step to be run later. The path is copied, since the parameter is gone by
    // then, while w is held by reference because it is null now and set anew in each round.
    const auto open_file = [&](const QString& path) {
        return [&, path] {
            dialogs.queue(path);
            w->item("mnu_open")->trigger();
        };
    };
    struct Case {
        const char* name;
        bool rows_of_a;              // a's rows in the list before
        std::function<void()> read;  // what brings rows
        QString file;                // the list's file after
        bool modified;
    } cases[] = {
        {"a file into an emptied list", false, open_file(b), b, false},
        {"a second file joins the rows", true, open_file(b), "", true},
        {"a file that is not there", true, open_file(root.root() + "/gone.zcn"), a, false},
        {"a file without rows", true, open_file(empty), a, false},
        {"the roaming copy joins the rows", true, [] { roaming_fetched(true); }, "", true},
        {"the roaming copy into the emptied list", false, [] { roaming_fetched(true); }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w = &open_window();
        // The list of a, with its rows or with every row removed since.
        dialogs.queue(a);
        w->item("mnu_open")->trigger();
        ASSERT_EQ(w->file_name(), a);
        if (!c.rows_of_a)
            w->clear_rows();
        w->set_modified(false);
        c.read();
        EXPECT_EQ(w->file_name(), c.file);
        EXPECT_EQ(w->modified(), c.modified);
        // Save writes the list's own file, or asks for one (cancelled).
        const qsizetype asked = dialogs.requests().size();
        const QByteArray a_before = read_bytes(a);
        const QByteArray b_before = read_bytes(b);
        // An answer is queued only where a dialog is due; one queued needlessly would be left over
        // for the next round.
        if (c.file.isEmpty())
            dialogs.queue(std::nullopt);
        w->item("mnu_save")->trigger();
        EXPECT_EQ(dialogs.requests().size(), asked + (c.file.isEmpty() ? 1 : 0));
        // Save must not overwrite a file that is not the list's own: a mixed list written into a
        // would silently replace what the user had there.
        if (c.file != a)
            EXPECT_EQ(read_bytes(a), a_before);
        if (c.file != b)
            EXPECT_EQ(read_bytes(b), b_before);
    }
}

TEST_F(NeededWindow, MissingFileOrCancelledDialogReadsNothing)
{
    frm_needed& w = open_window();
    dialogs.queue(root.root() + "/gone.zcn");
    w.item("mnu_open")->trigger();
    EXPECT_EQ(prompts.texts(), QStringList{"File Not Found\n\n" + root.root() + "/gone.zcn"});
    EXPECT_EQ(w.row_count(), 0);

    const QString file = root.root() + "/one.zcn";
    write_bytes(file, "1,Alien,False\r\n");
    // Gives the list a readable file, to show that a cancelled dialog does not fall back on the
    // name the window already has.
    w.set_file_name(file);
    dialogs.queue(std::nullopt);
    w.item("mnu_open")->trigger();
    EXPECT_EQ(w.row_count(), 0);
    EXPECT_EQ(prompts.texts().size(), 1);
}

// Only a regular file is read as a list; anything else of the name is said
// for what it is. A hidden file is a file like any other.
TEST_F(NeededWindow, WhatIsNoFileIsSaidForWhatItIs)
{
    const QString folder = root.root() + "/folder.zcn";
    const QString fifo = root.root() + "/pipe.zcn";
    const QString dangling = root.root() + "/dangling.zcn";
    const QString hidden = root.root() + "/.hidden.zcn";
    QDir().mkpath(folder);
    // Opening a named pipe for reading waits until somebody writes to it, so the window would hang
    // here if it opened the path before looking at its kind.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The first argument is where the link points and the second the link itself. The target is
    // never created.
    ASSERT_TRUE(QFile::link(root.root() + "/nowhere.zcn", dangling));
    write_bytes(hidden, "4,Heat,False\r\n");
    struct Case {
        QString path;
        QString said;  // the message; empty when the file is read
    } cases[] = {
        {folder, "This is a folder, not a Covers Needed list.\n\n" + folder},
        {fifo, "This is a named pipe (FIFO), not a Covers Needed list.\n\n" + fifo},
        // The link's own path, and where it points.
        {dangling,
         "File Not Found\n\n" + dangling + "\nThis is a link to " + root.root() + "/nowhere.zcn, which is not there."},
        {hidden, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        frm_needed& w = open_window();
        // The messages add up over the rounds, so each round is measured from the count it starts
        // with.
        const qsizetype asked = prompts.texts().size();
        dialogs.queue(c.path);
        w.item("mnu_open")->trigger();
        if (c.said.isEmpty()) {
            EXPECT_EQ(prompts.texts().size(), asked);
            EXPECT_EQ(column(w, 1), QStringList{"Heat"});
            EXPECT_EQ(w.file_name(), c.path);
            continue;
        }
        ASSERT_EQ(prompts.texts().size(), asked + 1);
        EXPECT_EQ(prompts.texts().last(), c.said);
        EXPECT_EQ(w.row_count(), 0);
        EXPECT_TRUE(w.file_name().isEmpty());
    }
}

TEST_F(NeededWindow, OpenPathIsReadWithoutADialog)
{
    const QString file = root.root() + "/given.zcn";
    write_bytes(file, "3,Alien,True\r\n");
    // Stands for a file named to the program from outside the window. Reading it uses the path up:
    // it is empty afterwards, so the same list is not read a second time by a later open.
    open_path = file;
    library_provider().open_file();
    frm_needed& w = frm_needed::form();
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_EQ(column(w, 1), QStringList{"Alien"});
    EXPECT_EQ(w.file_name(), file);
    EXPECT_TRUE(open_path.isEmpty());
}

TEST_F(NeededWindow, AFailedWriteShowsAMessageAndALogLine)
{
    frm_needed& w = open_window();
    add(w, "1", "Alien");
    // The folder does not exist, so the write fails whatever rights the test runs with.
    const QString file = root.root() + "/no-such-folder/x.zcn";
    dialogs.queue(file);
    w.item("mnu_save")->trigger();
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_EQ(prompts.texts().first(),
              "Failed to Save to Destination Path\n\nNo such file or directory.\nNo file was written.");
    EXPECT_TRUE(log_rows().last().contains(file));
    // The mark has to survive a failed save, so that closing the window still asks about the rows.
    EXPECT_TRUE(w.modified());
}

TEST_F(NeededWindow, AnEmptyListIsNeverWritten)
{
    const QString file = root.root() + "/old.zcn";
    write_bytes(file, "9,Old,False\r\n");
    frm_needed& w = open_window();
    // The chosen file exists and holds a row. Saving an empty list over it would wipe it, so its
    // bytes must come out unchanged.
    dialogs.queue(file);
    w.item("mnu_save")->trigger();
    EXPECT_EQ(read_bytes(file), QByteArray("9,Old,False\r\n"));
}

// ---- Compare ----

class NeededCompare : public NeededWindow {
protected:
    void SetUp() override
    {
        NeededWindow::SetUp();
        // Needs the root folder of the base fixture, so it is set after that is up. Only the path
        // is made here; the file appears when Compare saves the list.
        file = root.root() + "/wanted.zcn";
    }

    // Opens the window ready for a Compare. The menu item is a toggle, so it is triggered only
    // when unchecked; a second call in a loop would otherwise switch Multi-Print off again. The
    // two check boxes are set after the show because loading the window sets them from the
    // settings.
    frm_needed& listed(const QList<Row>& rows, bool exact, bool load)
    {
        // Multi-Print of catalogue covers, as the user would have it on;
        // the catalogue then is the fixture's.
        if (load && !menu("mnu_view_multiprint")->isChecked())
            menu("mnu_view_multiprint")->trigger();
        title_tables.cover_titles = catalogue;
        frm_needed& w = open_window();
        fill(w, rows);
        w.set_file_name(file);
        w.chk_exact()->setChecked(exact);
        w.chk_method()->setChecked(load);
        return w;
    }

    QStringList pane_titles() const { return main->lst_covers()->titles(); }

    QString file;
    // Four of the five titles contain "Alien" and just one equals it, which sets a loose search
    // apart from an exact one. listed() copies the list, so a case that wants other titles changes
    // it before that call.
    QStringList catalogue = {"Alien", "Aliens", "Alien 3", "Brazil", "The Alien Files"};
};

TEST_F(NeededCompare, WithoutAFileOrRowsNothingIsCompared)
{
    frm_needed& w = open_window();
    fill(w, {{"1", "Alien", "False"}});
    w.set_modified(false);
    // With no file and no change there is nothing to save first, so Compare only gives its
    // message. With the changed mark set, as next, it opens the Save dialog.
    w.cmd_compare()->click();
    EXPECT_EQ(prompts.texts(), QStringList{text("21022")});
    EXPECT_FALSE(batch_from_wanted);

    w.set_modified(true);
    dialogs.queue(std::nullopt);
    w.cmd_compare()->click();
    EXPECT_EQ(dialogs.requests().size(), 1);  // the Save dialog instead
    EXPECT_FALSE(batch_from_wanted);

    w.clear_rows();
    w.set_file_name(file);
    w.cmd_compare()->click();
    // A file name alone is not enough: with no rows the file is not even created.
    EXPECT_EQ(prompts.texts().last(), "No Data to Save");
    EXPECT_FALSE(QFileInfo::exists(file));
}

TEST_F(NeededCompare, SearchesFillTheCataloguePane)
{
    struct Case {
        QList<Row> rows;
        bool exact;
        QStringList titles;
    };
    // Both kinds of search ignore case. The titles found come wanted row by wanted row, each in
    // catalogue order, and repeats stay: "Alien" finds four and "Alien 3" then finds itself again,
    // which makes five.
    const QList<Case> cases = {
        {{{"1", "alien", "False"}}, false, {"Alien", "Aliens", "Alien 3", "The Alien Files"}},
        {{{"1", "alien", "False"}}, true, {"Alien"}},
        {{{"1", "Alien", "True"}, {"2", "brazil", "False"}}, false, {"Brazil"}},  // printed rows never match
        {{{"1", "Alien", "False"}, {"2", "Alien 3", "False"}},
         false,
         {"Alien", "Aliens", "Alien 3", "The Alien Files", "Alien 3"}},
        {{{"1", "Zardoz", "False"}}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.titles.join("|").toStdString());
        frm_needed& w = listed(c.rows, c.exact, false);
        // Marks where this round's log lines begin, so that lines of earlier rounds cannot satisfy
        // the checks.
        const int logged = static_cast<int>(log_rows().size());
        w.cmd_compare()->click();
        EXPECT_EQ(pane_titles(), c.titles);
        EXPECT_TRUE(batch_from_wanted);
        EXPECT_TRUE(w.frame()->isHidden());
        EXPECT_TRUE(main->cmb_letter()->isHidden());
        EXPECT_FALSE(main->txt_search()->isHidden());
        EXPECT_EQ(w.progress()->value(), 0);
        const QStringList lines = log_rows().mid(logged);
        EXPECT_TRUE(lines.contains(text("21023") + " \"" + file + "\""));
        const QString found =
            text("21024") + " \"" + QString::number(c.titles.size()) + "\" " + text(c.exact ? "21026" : "21025");
        // The line with the number of matches is written only when there are some; the Zardoz
        // round has none.
        EXPECT_EQ(lines.contains(found), !c.titles.isEmpty());
        // Compare saved the list with its flags first.
        EXPECT_TRUE(read_bytes(file).startsWith(QByteArray("1,") + c.rows[0].title + "," + c.rows[0].printed))
            << read_bytes(file).toStdString();
        // Compare sets this flag. Cleared here, it must be set again by the next round's own
        // click.
        batch_from_wanted = false;
    }
}

TEST_F(NeededCompare, LoadMatchesQueuesThemInTheMultiWindow)
{
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact);
        frm_needed& w = listed({{"1", "Alien", "False"}, {"2", "Alien 3", "False"}}, exact, true);
        w.cmd_compare()->click();
        // Exact gives one title to each wanted row. In the loose search the second row brings
        // "Alien 3" once more. The exact round runs second and expects its two titles alone, so
        // the five queued before it must be gone.
        const QStringList expected = exact ? QStringList{"Alien", "Alien 3"}
                                           : QStringList{"Alien", "Aliens", "Alien 3", "The Alien Files", "Alien 3"};
        EXPECT_EQ(multi_titles(), expected);
        // The queue and the multi window are two separate lists of the same covers and have to
        // stay the same length and in the same order.
        EXPECT_EQ(queue_count, main_host().multi_row_count());
        EXPECT_EQ(queued_titles(), expected);
        EXPECT_TRUE(settings.MultiPrint);
        EXPECT_TRUE(settings.Downloads);
    }
}

TEST_F(NeededCompare, LoadMatchesSwitchesMultiPrintOfCatalogueCoversOn)
{
    // The catalogue the side pane loaded at start.
    title_tables.cover_titles = catalogue;
    // Starts with both switched off and does not use listed(), which would turn the menu item on
    // itself and hide whether Compare does it.
    settings.Downloads = false;
    settings.MultiPrint = false;
    ASSERT_FALSE(menu("mnu_view_multiprint")->isChecked());
    frm_needed& w = open_window();
    fill(w, {{"1", "alien", "False"}});
    w.set_file_name(file);
    w.chk_exact()->setChecked(false);
    w.chk_method()->setChecked(true);
    w.cmd_compare()->click();
    EXPECT_TRUE(settings.Downloads);
    EXPECT_TRUE(settings.MultiPrint);
    EXPECT_TRUE(menu("mnu_view_multiprint")->isChecked());
    const QStringList expected = {"Alien", "Aliens", "Alien 3", "The Alien Files"};
    EXPECT_EQ(multi_titles(), expected);
    EXPECT_EQ(queued_titles(), expected);
}

TEST_F(NeededCompare, LoadMatchesStopsAtTheFullQueue)
{
    catalogue.clear();
    // All 2100 titles match the wanted row, 100 more than the queue takes. The rest is left out
    // and a log line says so.
    for (int i = 0; i < 2100; ++i)
        catalogue << QString("Alien %1").arg(i);
    frm_needed& w = listed({{"1", "Alien", "False"}}, false, true);
    w.cmd_compare()->click();
    EXPECT_EQ(queue_count, 2000);
    EXPECT_EQ(main_host().multi_row_count(), 2000);
    EXPECT_TRUE(log_rows().contains(text("21129")));
}

TEST_F(NeededCompare, UpdateListMarksSavesAndTurnsBack)
{
    frm_needed& w = listed({{"1", "Alien", "False"}, {"2", "Brazil", "False"}, {"3", "Alien", "False"}}, true, true);
    w.cmd_compare()->click();  // queues Alien twice and Brazil
    ASSERT_EQ(main_host().multi_row_count(), 3);
    ASSERT_TRUE(main_host().set_multi_row_status(1, text("21031")));
    ASSERT_TRUE(main_host().set_multi_row_status(3, text("21031")));
    w.lbl_loaded()->setText("old");

    // The end of the multi-print calls back.
    library_services().compare_needed_list(true);
    EXPECT_FALSE(w.frame()->isHidden());
    // Two printed lines of one title mark the two wanted rows of it.
    EXPECT_EQ(column(w, 2), (QStringList{"True", "False", "True"}));
    // The marks are written to the list's file at once, without a Save by the user.
    EXPECT_EQ(read_bytes(file), QByteArray("1,Alien,True\r\n2,Brazil,False\r\n3,Alien,True\r\n"));
    EXPECT_EQ(w.cmd_compare()->text(), text("21015"));
    EXPECT_EQ(w.lbl_loaded()->text(), "Covers Needed Count:  3");
    EXPECT_EQ(log_rows().count(text("21032") + " \"Alien\" " + text("21033")), 2);
}

TEST_F(NeededCompare, UpdateListWithoutExactLeavesTheLabel)
{
    frm_needed& w = listed({{"1", "Alien", "False"}}, false, true);
    w.cmd_compare()->click();
    w.lbl_loaded()->setText("old");
    // The caption itself is the button's state: with this text a click updates the list from the
    // multi window, and with key 21015 it compares.
    w.cmd_compare()->setText(text("21061"));
    w.cmd_compare()->click();
    EXPECT_EQ(w.lbl_loaded()->text(), "old");
    EXPECT_EQ(w.cmd_compare()->text(), text("21015"));
}

TEST_F(NeededCompare, UpdateWithoutAFileKeepsTheUpdateState)
{
    frm_needed& w = listed({{"1", "Alien", "False"}}, false, true);
    w.set_file_name({});
    w.set_modified(false);
    library_services().compare_needed_list(true);
    EXPECT_EQ(prompts.texts(), QStringList{text("21022")});
    // The call turns the button to its update state and then stops for want of a file. The caption
    // stays, so the user can still do the update afterwards.
    EXPECT_EQ(w.cmd_compare()->text(), text("21061"));
}

// ---- Remove and print ----

TEST_F(NeededWindow, RemovePrintedTakesEveryPrintedRowIntoTheFile)
{
    struct Case {
        QList<Row> rows;
        QStringList left;
        QByteArray file;
    };
    // The file gets the removed titles alone, with a line break between them and none after the
    // last. An empty file text in the last case means that no file may be created.
    const QList<Case> cases = {
        {{{"1", "Alien", "True"}, {"2", "Brazil", "False"}}, {"Brazil"}, "Alien"},
        {{{"1", "Alien", "True"}, {"2", "Brazil", "True"}, {"3", "Casablanca", "False"}},
         {"Casablanca"},
         "Alien\r\nBrazil"},
        {{{"1", "Alien", "False"}, {"2", "Brazil", "True"}}, {"Alien"}, "Brazil"},
        {{{"1", "Alien", "False"}}, {"Alien"}, {}},
    };
    const QString path = folders::app_path() + "/cn_printed.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left.join("|").toStdString());
        // The list of removed titles lies in the program folder and outlasts a round. Left there,
        // it would spoil both the check on its text and the one on its absence.
        QFile::remove(path);
        frm_needed& w = open_window();
        fill(w, c.rows);
        w.lbl_loaded()->setText("kept");
        w.set_modified(false);
        w.item("mnu_remove")->trigger();
        EXPECT_EQ(column(w, 1), c.left);
        // The count follows the rows left; nothing removed changes nothing.
        EXPECT_EQ(w.lbl_loaded()->text(), c.file.isEmpty() ? QString("kept") : count_text("22716", c.left.size()));
        // Removing printed rows does not mark the list as changed, unlike removing rows by a
        // double click.
        EXPECT_FALSE(w.modified());
        EXPECT_EQ(QFileInfo::exists(path), !c.file.isEmpty());
        EXPECT_EQ(read_bytes(path), c.file);
    }
}

TEST_F(NeededWindow, PrintListHandsTheListToThePrinterDialog)
{
    struct Case {
        const char* item;
        bool printed;
        QByteArray body;
    };
    const QByteArray head = "\r\n\r\nCount |  ID NUMBER  |    TITLE \r\n" + QByteArray(57, '_') + "\r\n\r\n";
    // Rows are numbered among those listed, so Zulu, the third row of the window, is 0002. Ids are
    // filled up with zeros to four digits, 12 becoming 0012 and 7 becoming 0007.
    const QList<Case> cases = {
        {"mnu_print", false, "0001   |       0012        |      Alien\r\n0002   |       0007        |      Zulu\r\n"},
        {"mnu_phistory", true, "0001   |       0013        |      Brazil\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        frm_needed& w = open_window();
        fill(w, {{"12", "Alien", "False"}, {"13", "Brazil", "True"}, {"7", "Zulu", "False"}});
        QString caption;
        bool listing = false;
        // Has to exist before the menu item is triggered, as it deals with the print dialog while
        // that call is running. The caption and the flag are noted at that moment, because the
        // case is about what the dialog sees.
        const WindowAnswer<frm_print> answer(QStringLiteral("print_dialog"), [&](frm_print& d) {
            caption = d.windowTitle();
            listing = printing_list;
            d.hide();
        });
        // Set the wrong way on purpose, so that the check below shows the list printing clearing
        // it.
        previewing = true;
        w.item(c.item)->trigger();
        EXPECT_EQ(caption, text("23001"));
        EXPECT_TRUE(listing);
        EXPECT_FALSE(previewing);
        EXPECT_EQ(print_list_mode, c.printed);
        EXPECT_EQ(print_text.toLatin1(), head + c.body);
        EXPECT_EQ(read_bytes(folders::app_path() + "/cn_print_list.txt"), head + c.body);
        // Printing the list of printed rows only shows them. The file of removed titles belongs to
        // Remove Printed and must not appear here.
        EXPECT_FALSE(QFileInfo::exists(folders::app_path() + "/cn_printed.txt"));
        // Put back by hand, so that the next round finds it true only if its own menu item set it.
        printing_list = false;
    }
    // No row of the kind: the heading alone, the dialog all the same.
    frm_needed& w = open_window();
    fill(w, {{"1", "Alien", "False"}});
    bool shown = false;
    const WindowAnswer<frm_print> answer(QStringLiteral("print_dialog"), [&](frm_print& d) {
        shown = true;
        d.hide();
    });
    w.item("mnu_phistory")->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(print_text.toLatin1(), head);
    printing_list = false;
}

TEST_F(NeededWindow, StatusTextReachesTheWindow)
{
    // Sent before this case opens the window. Nothing is asked of it except that the later text is
    // the one shown.
    cover_library_services().set_needed_status_text("before the window");
    frm_needed& w = open_window();
    cover_library_services().set_needed_status_text("Retrieved Successfully");
    EXPECT_EQ(w.status_text(), "Retrieved Successfully");
}

}  // namespace
