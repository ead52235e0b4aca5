// The wanted-covers window and files it cannot read back: ADD refuses an id
// the file reader would stop at, and a file whose reading stops part-way
// tells the user how many rows came in and is not written over until the
// user saves the list himself.

#include "library/ui/needed_window_rows.h"
#include "app/app_state.h"
#include "library/library_services.h"
#include "library/ui/frm_needed.h"
#include "library/ui/library_ui_fixture.h"
#include "platform/file_dialogs.h"
#include "support/file_contents.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class NeededUnreadable : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        set_file_dialogs(&dialogs);
    }
    void TearDown() override
    {
        set_file_dialogs(nullptr);
        LibraryUiFixture::TearDown();
    }

    // A list an earlier case left unsaved is dropped first, as the user's
    // No to the question would drop it.
    frm_needed& open_window()
    {
        if (frm_needed* w = frm_needed::existing())
            w->set_modified(false);
        menu("mnu_tool_cneeded")->trigger();
        return frm_needed::form();
    }

    static void add(frm_needed& w, const QString& id, const QString& title) { add_needed_row(w, id, title); }

    static QStringList titles(const frm_needed& w) { return needed_column(w, 1); }

    ScriptedFileDialogs dialogs;
};

TEST_F(NeededUnreadable, AddRefusesAnIdOutsideOneTo32767AndKeepsTheBoxes)
{
    struct Case {
        const char* id;
        bool added;
    };
    const Case cases[] = {
        {"A1", false}, {"40000", false}, {"32768", false}, {"0", false}, {"-3", false},
        {"x", false},  {"1,2", false},   {"32767", true},  {"1", true},  {"2.7", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        frm_needed& w = open_window();
        w.set_modified(false);
        prompts.clear_texts();
        add(w, c.id, "Alien");
        EXPECT_EQ(w.row_count(), c.added ? 1 : 0);
        EXPECT_EQ(w.modified(), c.added);
        if (c.added) {
            EXPECT_TRUE(prompts.texts().isEmpty());
            continue;
        }
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_TRUE(prompts.texts().first().contains("from 1 to 32767")) << prompts.texts().first().toStdString();
        EXPECT_TRUE(prompts.texts().first().contains(QString::fromUtf8(c.id)));
        // The user can mend the number without typing the title again.
        EXPECT_EQ(w.txt_id()->text(), c.id);
        EXPECT_EQ(w.txt_needed()->text(), "Alien");
    }
}

TEST_F(NeededUnreadable, RowsAddedAroundARefusedIdAllReadBack)
{
    frm_needed& w = open_window();
    add(w, "5", "Alien");
    add(w, "A1", "Brazil");
    w.txt_needed()->clear();
    add(w, "6", "Heat");
    ASSERT_EQ(titles(w), (QStringList{"Alien", "Heat"}));
    const QString file = root.root() + "/mine.zcn";
    dialogs.queue(file);
    w.item("mnu_save")->trigger();
    ASSERT_EQ(read_bytes(file), QByteArray("5,Alien,False\r\n6,Heat,False\r\n"));

    w.item("mnu_reset")->trigger();
    prompts.clear_texts();
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    EXPECT_EQ(titles(w), (QStringList{"Alien", "Heat"}));
    EXPECT_TRUE(prompts.texts().isEmpty());
}

struct PartCase {
    const char* name;
    QByteArray content;
    QStringList titles;  // the rows read
};

TEST_F(NeededUnreadable, AFileReadInPartSaysHowManyRowsCameInAndIsNotWrittenByCompare)
{
    const PartCase cases[] = {
        {"A1 on line 2", "1,Alien,False\r\nA1,Brazil,False\r\n3,Heat,False\r\n4,Ronin,True\r\n", {"Alien"}},
        {"40000 on line 3",
         "1,Alien,False\r\n2,Brazil,True\r\n40000,Heat,False\r\n4,Ronin,False\r\n",
         {"Alien", "Brazil"}},
        {"the older form with A1 on line 3", "5,Alien\r\n6,Brazil\r\nA1,Heat\r\n7,Ronin\r\n", {"Alien", "Brazil"}},
        {"A1 on line 1", "A1,Alien,False\r\n2,Brazil,False\r\n", {}},
    };
    int n = 0;
    for (const PartCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = root.root() + QString("/part%1.zcn").arg(++n);
        write_bytes(file, c.content);
        frm_needed& w = open_window();
        w.chk_method()->setChecked(false);
        prompts.clear_texts();
        dialogs.queue(file);
        w.item("mnu_open")->trigger();
        EXPECT_EQ(titles(w), c.titles);
        const QString count = QString::number(c.titles.size());
        ASSERT_EQ(prompts.texts().size(), 1);
        EXPECT_EQ(prompts.texts().first(), "Covers read from \"" + file + "\": " + count +
                                               ". The rest of the file could not be read; the file is left as it "
                                               "is until you save the list.");
        EXPECT_EQ(w.lbl_loaded()->text(), text("21030") + ":  " + count);
        EXPECT_EQ(w.file_name(), file);
        if (c.titles.isEmpty())
            continue;

        // Compare, and the Update List step after a multi-print, pass the
        // save by: the file keeps the rows the list does not hold.
        w.cmd_compare()->click();
        EXPECT_EQ(read_bytes(file), c.content);
        EXPECT_TRUE(log_rows().contains("The Covers Needed list was not saved to \"" + file +
                                        "\": that file could be read only in part, and the rows not read would "
                                        "be lost"));
        library_services().compare_needed_list(true);
        EXPECT_EQ(w.cmd_compare()->text(), text("21015"));
        EXPECT_EQ(read_bytes(file), c.content);

        // The user's own save writes the list; Compare saves again after it.
        dialogs.queue(file);
        w.item("mnu_save")->trigger();
        add(w, "8", "Casablanca");
        w.cmd_compare()->click();
        const QString back = QString::fromUtf8(read_bytes(file));
        EXPECT_EQ(back.count("\r\n"), c.titles.size() + 1) << back.toStdString();
        EXPECT_TRUE(back.endsWith("8,Casablanca,False\r\n")) << back.toStdString();
    }
}

TEST_F(NeededUnreadable, AFileReadInFullLeavesCompareSavingAsBefore)
{
    const QString file = root.root() + "/whole.zcn";
    write_bytes(file, "1,Alien,False\r\n");
    frm_needed& w = open_window();
    w.chk_method()->setChecked(false);
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    EXPECT_TRUE(prompts.texts().isEmpty());
    add(w, "2", "Brazil");
    w.cmd_compare()->click();
    EXPECT_EQ(read_bytes(file), QByteArray("1,Alien,False\r\n2,Brazil,False\r\n"));
}

TEST_F(NeededUnreadable, ResetForgetsThePartlyReadFile)
{
    const QString file = root.root() + "/part.zcn";
    write_bytes(file, "1,Alien,False\r\nA1,Brazil,False\r\n");
    frm_needed& w = open_window();
    w.chk_method()->setChecked(false);
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    ASSERT_EQ(w.partly_read_file(), file);
    w.item("mnu_reset")->trigger();
    EXPECT_TRUE(w.partly_read_file().isEmpty());

    // The file, mended by hand, is read whole and saved over by Compare.
    write_bytes(file, "1,Alien,False\r\n");
    dialogs.queue(file);
    w.item("mnu_open")->trigger();
    add(w, "2", "Brazil");
    w.cmd_compare()->click();
    EXPECT_EQ(read_bytes(file), QByteArray("1,Alien,False\r\n2,Brazil,False\r\n"));
}

TEST_F(NeededUnreadable, AFetchedRoamingCopyOverTheCapIsNotReadAndKeepsTheServerListUntilConfirmed)
{
    frm_needed& w = open_window();
    add(w, "1", "Alien");
    w.set_server_copy_partly_read(false);
    // The copy as Varevu left it, 90 bytes over the lists' cap.
    const QString copy = roaming_list_path();
    {
        QFile file(copy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write("2,Brazil,False\r\n"), 16);
        ASSERT_TRUE(file.resize(qint64{16} * 1024 * 1024 + 90));
    }
    prompts.clear_texts();
    roaming_fetched(true);
    ASSERT_EQ(prompts.texts().size(), 1);
    EXPECT_TRUE(prompts.texts().first().startsWith("The list on the server (\"" + roaming_server_copy() +
                                                   "\", fetched to \"" + copy +
                                                   "\") could not be read: it is 16777306 bytes, larger than the "
                                                   "16777216 bytes (16 MB) a Covers Needed list may be."))
        << prompts.texts().first().toStdString();
    EXPECT_EQ(titles(w), QStringList{"Alien"});
    // A send would replace the list on the server that no one has seen.
    EXPECT_TRUE(w.server_copy_partly_read());
    QFile::remove(copy);
}

}  // namespace
