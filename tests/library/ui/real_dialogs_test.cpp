// The library's file dialogs driven once each through the real QFileDialog
// widget, over a main window with the program's own window code: the wanted
// list saved under a typed name without its ending and opened again, the
// print list saved, a cover picked for upload, and File > Open Cover. The
// other tests of these windows answer the dialogs through the scripted seam.

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/ui/frm_cover.h"
#include "library/job_queue.h"
#include "library/transfer.h"
#include "library/ui/downloads.h"
#include "library/ui/frm_needed.h"
#include "library/ui/library_ui_fixture.h"
#include "library/ui/uploads.h"
#include "platform/gui/gui_seams.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/real_file_dialog.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>

namespace {

// Runs the menu actions with the widget-based dialogs installed in place of scripted answers. A
// test queues its answers in a RealFileDialogDriver, triggers the action, then reads back from the
// driver what each dialog showed and whether every answer was used.
class LibraryRealDialogs : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // As the start-up installs them: owned by the main window.
        widget_dialogs.set_parent(main.get());
        // The seam gets the address of a member of this fixture, so TearDown has to take it out
        // again before the fixture is destroyed.
        set_file_dialogs(&widget_dialogs);
        QDir().mkpath(root.root() + "/pictures");
    }
    void TearDown() override
    {
        set_file_dialogs(nullptr);
        LibraryUiFixture::TearDown();
    }

    // Writes a small red JPEG and returns its full path. A failed save marks the test as failed
    // but does not stop it, and the path is returned all the same.
    QString picture(const QString& name)
    {
        const QString path = root.root() + "/pictures/" + name;
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Texts of column c, top row first, so a comparison checks the order of the rows as well as
    // their number.
    static QStringList needed_column(const frm_needed& w, int c)
    {
        QStringList out;
        for (int i = 0; i < w.lst_needed()->topLevelItemCount(); ++i)
            out << w.lst_needed()->topLevelItem(i)->text(c);
        return out;
    }

    // The cover windows in the order they were made. Sub-windows of other kinds and hidden ones
    // are left out, so a count here means covers the user can see.
    QList<frm_cover*> cover_windows() const
    {
        QList<frm_cover*> out;
        for (QMdiSubWindow* sub : main->mdi()->subWindowList(QMdiArea::CreationOrder))
            if (auto* cover = qobject_cast<frm_cover*>(sub->widget()); cover && !sub->isHidden())
                out << cover;
        return out;
    }

    WidgetFileDialogs widget_dialogs;
};

TEST_F(LibraryRealDialogs, WantedListIsSavedWithItsEndingAndOpensAgain)
{
    menu("mnu_tool_cneeded")->trigger();
    frm_needed& w = frm_needed::form();
    // The number is typed once. The second title is added without one and is expected to be saved
    // as 13, the number after 12.
    w.txt_id()->setText("12");
    w.txt_needed()->setText("Alien");
    w.cmd_add()->click();
    w.txt_needed()->setText("Brazil, the Director's Cut");
    w.cmd_add()->click();

    // The dialog starts in the program folder: the typed name lands there.
    const QString saved = root.program_dir() + "/mylist.zcn";
    // The answer is queued before the action is triggered, because the code after trigger()
    // already expects the dialog to be over.
    RealFileDialogDriver driver;
    driver.add({.filter = "Jacketeer Covers Needed(*.zcn)",
                .name = "mylist",
                .grab_to = artifacts_dir("dialogs") + "/wanted_list_save.png"});
    w.item("mnu_save")->trigger();
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    EXPECT_EQ(driver.problems(), QStringList());
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].accept_mode, QFileDialog::AcceptSave);
    // A user who leaves the file type alone gets the ending too.
    EXPECT_EQ(driver.seen()[0].filter_shown, "Jacketeer Covers Needed(*.zcn)");
    // One line per row, each ended by CR LF. The title that holds a comma is put in quotes, so
    // that the comma is not taken for the end of the field: 13,"Brazil, the Director's Cut",False.
    EXPECT_EQ(read_bytes(saved), QByteArray("12,Alien,False\r\n13,\"Brazil, the Director's Cut\",False\r\n"));
    // The ending must be part of the name written to, so no second file may lie there under the
    // bare typed name.
    EXPECT_FALSE(QFile::exists(root.program_dir() + "/mylist"));
    EXPECT_EQ(w.file_name(), saved);
    EXPECT_FALSE(w.modified());

    // With the list emptied first, the rows compared after the opening can have come from the file
    // alone.
    w.item("mnu_reset")->trigger();
    ASSERT_EQ(w.row_count(), 0);
    driver.add({.filter = "Jacketeer " + text("21029") + "(*.zcn)", .name = "mylist.zcn"});
    w.item("mnu_open")->trigger();
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    EXPECT_EQ(driver.problems(), QStringList());
    // The driver keeps what it saw of earlier dialogs, so the save is entry 0 and the opening is
    // entry 1.
    ASSERT_EQ(driver.seen().size(), 2);
    EXPECT_EQ(driver.seen()[1].accept_mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(needed_column(w, 0), (QStringList{"12", "13"}));
    EXPECT_EQ(needed_column(w, 1), (QStringList{"Alien", "Brazil, the Director's Cut"}));
    EXPECT_EQ(w.file_name(), saved);
}

TEST_F(LibraryRealDialogs, PrintListIsSavedWithItsEnding)
{
    settings.Downloads = true;
    menu("mnu_view_multiprint")->trigger();
    for (const char* title : {"The Matrix", "Heat"}) {
        // The row number of the job is handed on to the print list, which ties the title there to
        // its job. Only numbers above 0 are accepted as a row.
        const int row = add_job(title, title);
        ASSERT_GT(row, 0);
        main_host().add_multi_row(title, row);
    }
    const QString saved = root.program_dir() + "/mylist.zpl";
    RealFileDialogDriver driver;
    driver.add({.filter = text("21090") + " (*.zpl)", .name = "mylist"});
    menu("mnu_file_save")->trigger();
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    EXPECT_EQ(driver.problems(), QStringList());
    ASSERT_EQ(driver.seen().size(), 1);
    EXPECT_EQ(driver.seen()[0].filter_shown, text("21090") + " (*.zpl)");
    // The heading line comes first, then the titles in the order they were added.
    EXPECT_EQ(read_bytes(saved), QByteArray("Download on the Fly\r\nThe Matrix\r\nHeat\r\n"));
    EXPECT_FALSE(QFile::exists(root.program_dir() + "/mylist"));
    EXPECT_EQ(last_save_name, saved);
}

TEST_F(LibraryRealDialogs, CoverPickedForUploadIsSentThroughVarevu)
{
    const QString cover = picture("My_Film_full.jpg");
    // Keeps the started helper counted as running, which the checks below need: they expect the
    // upload to be under way and polled.
    launcher.keep_running = true;
    RealFileDialogDriver driver;
    driver.add({.filter = "Jpeg(*.jpg)", .name = cover});
    menu("mnu_tool_upload")->trigger();
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    EXPECT_EQ(driver.problems(), QStringList());
    expect_one_hidden_varevu_start();
    // The picked path is stored in two parts, and the folder keeps its closing slash, so that
    // joining both gives the full path again.
    EXPECT_EQ(value("upload_path"), root.root() + "/pictures/");
    EXPECT_EQ(value("upload_file"), "My_Film_full.jpg");
    EXPECT_EQ(transfer().running(), TransferKind::upload);
    EXPECT_TRUE(transfer().polling());
    // Ends the upload that was deliberately left running, so that neither it nor its polling
    // reaches into the next test.
    transfer().end_all(QString());
}

TEST_F(LibraryRealDialogs, OpenCoverOpensThePickedPictureInACoverWindow)
{
    const QString chosen = picture("Chosen.jpg");
    RealFileDialogDriver driver;
    driver.add({.filter = "JPG files (*.jpg)", .name = chosen});
    menu("mnu_file_open_cover")->trigger();
    ASSERT_TRUE(driver.all_taken()) << driver.problems().join('\n').toStdString();
    EXPECT_EQ(driver.problems(), QStringList());
    ASSERT_EQ(cover_windows().size(), 1);
    // The caption carries the window's number and the bare file name, without the folder.
    EXPECT_EQ(cover_windows().first()->caption(), "Cover 1 - Chosen.jpg");
    // A main window left disabled after the modal dialog would take no more input.
    EXPECT_TRUE(main->isEnabled());
}

}  // namespace
