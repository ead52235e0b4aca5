// Print lists over a main window: File > Save and Save As of a multi-print
// (the dialog, the file's text, the log, a failed write) and the reading of
// a ".zpl" file through the file opener into the job queue and the multi
// window (both kinds, refused entries, the full job list).

#include "app/app_state.h"
#include "app/settings.h"
#include "library/job_queue.h"
#include "library/library_provider.h"
#include "library/ui/library_ui_fixture.h"
#include "library/ui/print_lists.h"
#include "mainwindow/frm_multi.h"
#include "platform/file_dialogs.h"
#include "support/file_contents.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// Checks that the job queue, the multi window's rows, the kept file name and the bytes on disk
// agree when a print list is saved or opened. A test fills the queue through multiprint() or by
// opening a file, then compares queued(), listed_titles(), the log, the prompts and the file. The
// queue, settings, open_path and last_save_name are globals, so several loops close the multi
// window before a new case, which empties the queue. The answer to a file dialog has to be queued
// before the save that asks for it.
class PrintLists : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        // The scripted dialogs go in after the base fixture is up, and TearDown undoes the two
        // steps in reverse order.
        LibraryUiFixture::SetUp();
        set_file_dialogs(&dialogs);
    }
    void TearDown() override
    {
        // The global pointer is taken back while the dialogs member still exists; left in place it
        // would dangle once the fixture is destroyed.
        set_file_dialogs(nullptr);
        LibraryUiFixture::TearDown();
    }

    // View > Multi-Print in the given work mode, then the rows queued as
    // the Download button queues them.
    void multiprint(bool downloads, const QList<QPair<QString, QString>>& rows)
    {
        // The mode is set before the menu item is triggered, so it is already in force when the
        // multi window opens.
        settings.Downloads = downloads;
        menu("mnu_view_multiprint")->trigger();
        ASSERT_TRUE(menu("mnu_view_multiprint")->isChecked());
        for (const auto& [title, source] : rows) {
            const int row = add_job(title, source);
            // A row number of 1 or more means the job was taken. A failed ASSERT here returns from
            // this helper only; the test that called it goes on.
            ASSERT_GT(row, 0);
            // The queue's row number is handed to the window, which ties the window's row to its
            // job.
            main_host().add_multi_row(title, row);
        }
    }

    void save(bool save_as) { menu(save_as ? "mnu_file_save_as" : "mnu_file_save")->trigger(); }

    // The file opener with open_path, as File > Open and the command line
    // reach it.
    void open(const QString& path)
    {
        open_path = path;
        library_provider().open_file();
    }

    QStringList listed_titles() const
    {
        // Rows count from 1. A row without a title gives "?", so it shows up as a mismatch instead
        // of making the list shorter.
        QStringList out;
        for (int row = 1; row <= main_host().multi_row_count(); ++row)
            out << main_host().multi_row_title(row).value_or("?");
        return out;
    }
    static QStringList queued(int column)
    {
        // One column of the queue, such as queue_title or queue_source, for rows 1 to queue_count;
        // row 0 is not a job.
        QStringList out;
        for (int row = 1; row <= queue_count; ++row)
            out << queue.at(row, column);
        return out;
    }

    QString picture(const QString& name)
    {
        // Makes a real JPEG on disk, because opening a local list looks for each named file. The
        // save is checked with EXPECT since gtest's ASSERT macros cannot be used in a function
        // that returns a value.
        const QString path = root.root() + "/pictures/" + name;
        QDir().mkpath(root.root() + "/pictures");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        EXPECT_TRUE(image.save(path, "JPEG"));
        return path;
    }

    // Holds the answers queued for coming dialogs, where std::nullopt is a cancel, and records
    // each request so that a test can count how often the user was asked.
    ScriptedFileDialogs dialogs;
};

TEST_F(PrintLists, SaveAsksOnceThenWritesTheSameFileSaveAsAlwaysAsks)
{
    multiprint(true, {{"The Matrix", "The Matrix"}, {"Heat", "Heat"}});
    ASSERT_EQ(main->active_app, "Multi-Print");
    const QString first = root.root() + "/first.zpl";
    const QString second = root.root() + "/second.zpl";
    // The marker line comes first, then one source per line, each ended by CRLF, the last one too.
    const QByteArray expected = "Download on the Fly\r\nThe Matrix\r\nHeat\r\n";

    dialogs.queue(first);
    save(false);
    ASSERT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(dialogs.requests()[0].filter, text("21090") + " (*.zpl)");
    EXPECT_EQ(dialogs.requests()[0].initial_dir, root.program_dir());
    EXPECT_EQ(read_bytes(first), expected);
    EXPECT_EQ(log_rows().last(), "Saved ZPL to \"" + first + "\"");

    // Save again: no dialog, the same file with the queue as it is now.
    ASSERT_GT(add_job("Alien", "Alien"), 0);
    // Alien was added to the queue without a window row, so its line in the file shows that the
    // text is made from the queue and not from the window.
    save(false);
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(read_bytes(first), QByteArray(expected + "Alien\r\n"));

    // Save As asks even with a name kept, and the next Save keeps the new one.
    dialogs.queue(second);
    save(true);
    EXPECT_EQ(dialogs.requests().size(), 2);
    EXPECT_TRUE(QFile::exists(second));
    // No answer is queued for this save: the count staying at 2 shows that it used the name kept
    // from Save As.
    save(false);
    EXPECT_EQ(dialogs.requests().size(), 2);
    EXPECT_EQ(last_save_name, second);
}

TEST_F(PrintLists, LocalFilesAreSavedAsTheirPaths)
{
    // Both rows' sources are full paths, and those are what is written, not the titles "Big Movie"
    // and "Heat.jpg".
    const QString a = picture("Big_Movie_full.jpg");
    const QString b = picture("Heat.jpg");
    // In download mode too: the first row is a file on disk.
    for (const bool downloads : {false, true}) {
        SCOPED_TRACE(downloads);
        // Closing the window empties the queue, so the second pass saves its own two rows and not
        // those of the first as well.
        if (main_host().has_multi_window())
            main_host().close_multi_window();
        multiprint(downloads, {{"Big Movie", a}, {"Heat.jpg", b}});
        const QString file = root.root() + QString("/local%1.zpl").arg(downloads);
        dialogs.queue(file);
        // Save As, because a plain Save could reuse the name kept from the first pass and leave
        // the queued answer unused.
        save(true);
        // No marker line stands before the paths in either mode. That keeps the file a local list
        // when it is read back, even if it was saved with Downloads on.
        EXPECT_EQ(read_bytes(file), (a + "\r\n" + b + "\r\n").toUtf8());
    }
}

TEST_F(PrintLists, NothingIsSavedOutsideMultiPrintOrWhenTheDialogIsCancelled)
{
    // The multi window in Multi-Upload: File > Save writes nothing.
    const QString file = root.root() + "/never.zpl";
    settings.Downloads = false;
    menu("mnu_view_multiupload")->trigger();
    ASSERT_FALSE(menu("mnu_view_multiprint")->isChecked());
    ASSERT_GT(add_job("Heat", "/x/Heat.jpg"), 0);
    last_save_name = file;  // even with a name kept
    const int rows_at_start = static_cast<int>(log_rows().size());
    // Called directly and not through the menu, so that the refusal shown is the function's own,
    // whatever state the menu items are in.
    save_print_list(false);
    save_print_list(true);
    EXPECT_TRUE(dialogs.requests().isEmpty());
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(log_rows().size(), rows_at_start);

    // Multi-Print, the dialog cancelled: "21091" at level 2, no file.
    main_host().close_multi_window();
    multiprint(true, {{"Heat", "Heat"}});
    dialogs.queue(std::nullopt);
    const int rows_before = static_cast<int>(log_rows().size());
    save(false);
    // One request shows that the name set above no longer counts for this new list; had it been
    // kept, Save would have written never.zpl without asking.
    EXPECT_EQ(dialogs.requests().size(), 1);
    EXPECT_EQ(log_rows().mid(rows_before), QStringList{text("21091")});
    EXPECT_TRUE(last_save_name.isEmpty());
    // The dialog starts in the program folder, so a file written in spite of the cancel under some
    // default name would be looked for there.
    EXPECT_TRUE(QDir(root.program_dir()).entryList({"*.zpl"}).isEmpty());
}

TEST_F(PrintLists, AFailedWriteSaysSoLogsTheNameAndKeepsIt)
{
    multiprint(true, {{"Heat", "Heat"}});
    // A folder stands where the file would go.
    const QString blocked = root.root() + "/blocked.zpl";
    // A directory of that name makes the write fail for any user, where a read-only file would not
    // stop root.
    QDir().mkpath(blocked);
    dialogs.queue(blocked);
    save(false);
    EXPECT_EQ(prompts.texts(),
              QStringList{"Failed to Save to Destination Path\n\nnot a regular file.\nNo file was written."});
    EXPECT_EQ(log_rows().last(), "Failed to Save ZPL to \"" + blocked + "\": not a regular file. No file was written.");
    // The name is kept although nothing was written, which is what lets the next Save try again
    // without a dialog.
    EXPECT_EQ(last_save_name, blocked);
    // The next Save tries the same file without asking.
    save(false);
    EXPECT_EQ(dialogs.requests().size(), 1);
    // The second failure is told again: one prompt for each attempt.
    EXPECT_EQ(prompts.texts().size(), 2);
}

TEST_F(PrintLists, SaveWritesTheFileTheOpenedListCameFromOrAsks)
{
    // Two files are followed in each case: kept belongs to the list saved before, opened to the
    // list that replaces it. Opening must move last_save_name off kept, or a later Save would put
    // the new rows into the old list's file.
    const QString kept = root.root() + "/kept.zpl";
    const QString opened = root.root() + "/opened.zpl";
    struct Case {
        const char* name;
        QByteArray bytes;
        // False when some line did not become a row. Writing such a list back would lose that line
        // from the user's file, so Save has to ask for a name.
        bool its_own;  // read whole: Save writes it back without asking
    } cases[] = {
        {"a download list", "Download on the Fly\r\nHeat\r\nAlien\r\n", true},
        {"a local list", (picture("Heat.jpg") + "\r\n").toUtf8(), true},
        {"no marker: the first line is read as none", "Heat\r\nAlien\r\n", false},
        {"a title refused", "Download on the Fly\r\nHeat\r\n../Alien\r\n", false},
        {"no line", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A list saved before, under another name.
        if (main_host().has_multi_window())
            main_host().close_multi_window();
        multiprint(true, {{"The Matrix", "The Matrix"}});
        dialogs.queue(kept);
        save(true);
        ASSERT_EQ(last_save_name, kept);
        const QByteArray before = read_bytes(kept);

        write_bytes(opened, c.bytes);
        open(opened);
        // The name is either the opened file's or empty, but not kept's: for "Heat, ../Alien" one
        // title is refused, so the name is empty and the next Save asks.
        EXPECT_EQ(last_save_name, c.its_own ? opened : QString());
        const qsizetype asked = dialogs.requests().size();
        // The cancel is queued only where a dialog is due.
        if (!c.its_own)
            dialogs.queue(std::nullopt);
        save(false);
        EXPECT_EQ(dialogs.requests().size(), asked + (c.its_own ? 0 : 1));
        EXPECT_EQ(read_bytes(kept), before);
        // For a list read whole this compares the file after it was written back, so the round
        // trip must give the same bytes; for the others it shows that the file was not touched.
        EXPECT_EQ(read_bytes(opened), c.bytes);
    }
}

// A folder or a FIFO of a list's name is said for what it is; it opened as
// an empty list without a word.
TEST_F(PrintLists, AFolderOrAFifoOfAListsNameIsSaidForWhatItIs)
{
    const QString folder = root.root() + "/folder.zpl";
    const QString fifo = root.root() + "/pipe.zpl";
    QDir().mkpath(folder);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        QString what;
    } cases[] = {{folder, "a folder"}, {fifo, "a named pipe (FIFO)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // Prompts add up over the cases, so the count is taken afresh and compared as a
        // difference.
        const qsizetype asked = prompts.texts().size();
        // Nothing writes to the FIFO, so an ordinary blocking open for reading would hang the test
        // here; the path's kind has to be found out before that.
        open(c.path);
        ASSERT_EQ(prompts.texts().size(), asked + 1);
        EXPECT_EQ(prompts.texts().last(),
                  "This is " + c.what + ", not a print list.\n\n" + c.path + "\nNo covers were queued.");
        EXPECT_EQ(listed_titles(), QStringList());
        EXPECT_EQ(queue_count, 0);
    }
}

TEST_F(PrintLists, ADownloadListOpensAsMultiPrintRowsOfItsTitles)
{
    // Starts in the opposite mode, so that Downloads being on afterwards can only come from the
    // list's marker line.
    settings.Downloads = false;
    const QString file = root.root() + "/titles.zpl";
    write_bytes(file, "Download on the Fly\r\nThe Matrix\r\nCrouching Tiger, Hidden Dragon\r\n\r\nBig_Movie\r\n");
    open(file);

    EXPECT_TRUE(settings.MultiPrint);
    EXPECT_TRUE(settings.Downloads);
    EXPECT_TRUE(menu("mnu_view_multiprint")->isChecked());
    ASSERT_TRUE(main_host().has_multi_window());
    // The blank line gives no row, so the four lines after the marker make three. "Big_Movie" is
    // shown with a space, while its source, checked below, keeps the underscore as written.
    const QStringList titles = {"The Matrix", "Crouching Tiger, Hidden Dragon", "Big Movie"};
    EXPECT_EQ(listed_titles(), titles);
    EXPECT_EQ(queued(queue_title), titles);
    EXPECT_EQ(queued(queue_source), (QStringList{"The Matrix", "Crouching Tiger, Hidden Dragon", "Big_Movie"}));
    EXPECT_EQ(main_host().multi_listed_jobs(), (QList<int>{1, 2, 3}));
    // The opener uses the path up, so a later call does not open this list again by itself.
    EXPECT_TRUE(open_path.isEmpty());
}

TEST_F(PrintLists, ALocalListOpensWithItsFirstFileAndTheDownloadModeOff)
{
    settings.Downloads = true;
    const QString a = picture("Big_Movie_full.jpg");
    const QString b = picture("Heat.jpg");
    const QString file = root.root() + "/local.zpl";
    write_bytes(file, (a + "\r\n" + b + "\r\n").toUtf8());
    open(file);

    EXPECT_FALSE(settings.Downloads);
    // The title comes from the file name: "Big_Movie_full.jpg" loses "_full.jpg" and its
    // underscore becomes a space, while "Heat.jpg", without "_full", keeps its extension.
    EXPECT_EQ(listed_titles(), (QStringList{"Big Movie", "Heat.jpg"}));
    EXPECT_EQ(queued(queue_source), (QStringList{a, b}));
}

TEST_F(PrintLists, ALocalListWhoseFirstFileIsGoneKeepsItsRowAndSaysSo)
{
    settings.Downloads = true;
    // The missing file is the first one on purpose of the check: the mode is decided from the
    // list's start, and a file that is gone must still count as a local path there.
    const QString gone = root.root() + "/pictures/Gone_full.jpg";
    const QString a = picture("Big_Movie_full.jpg");
    const QString b = picture("Heat.jpg");
    const QString file = root.root() + "/local.zpl";
    write_bytes(file, (gone + "\r\n" + a + "\r\n" + b + "\r\n").toUtf8());
    open(file);

    EXPECT_FALSE(settings.Downloads);
    // The print marks the gone file's row and counts it.
    EXPECT_EQ(listed_titles(), (QStringList{"Gone", "Big Movie", "Heat.jpg"}));
    EXPECT_EQ(queued(queue_source), (QStringList{gone, a, b}));
    EXPECT_TRUE(log_rows().contains("The print list names a file that is not there: \"" + gone + "\""))
        << log_rows().join('\n').toStdString();
    // With some pictures found, the status bar and the log are enough; the prompt is kept for a
    // list with none found.
    EXPECT_EQ(host->status_texts.last(), "1 of the 3 pictures in the print list were not found.");
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();
}

TEST_F(PrintLists, ALocalListWhoseFilesAreAllGoneSaysSoWhenOpened)
{
    settings.Downloads = true;
    const QString gone = root.root() + "/pictures/Gone_full.jpg";
    const QString lost = root.root() + "/pictures/Lost.jpg";
    const QString file = root.root() + "/local.zpl";
    write_bytes(file, (gone + "\r\n" + lost + "\r\n").toUtf8());
    open(file);

    // Still the list of those files, not catalogue titles.
    EXPECT_FALSE(settings.Downloads);
    EXPECT_EQ(queued(queue_source), (QStringList{gone, lost}));
    ASSERT_EQ(prompts.texts().size(), 1);
    // The prompt names the list file first, then each missing picture on its own line in the
    // list's order.
    EXPECT_EQ(prompts.texts().first(),
              "None of the pictures in the print list were found.\n" + file + "\n\n" + gone + "\n" + lost);
    EXPECT_EQ(host->status_texts.last(), "None of the pictures in the print list were found.");
}

TEST_F(PrintLists, SavedListsReadBackAsTheSameRows)
{
    const QString a = picture("Big_Movie_full.jpg");
    const QString b = picture("Heat.jpg");
    struct Case {
        bool downloads;
        QList<QPair<QString, QString>> rows;
        // Lines the saved file should have: the marker and three titles make 4, two local paths
        // without a marker make 2.
        int lines;
    } cases[] = {
        {true,
         {{"The Matrix", "The Matrix"},
          {"Heat", "Heat"},
          {"Crouching Tiger, Hidden Dragon", "Crouching Tiger, Hidden Dragon"}},
         4},
        {false, {{"Big Movie", a}, {"Heat.jpg", b}}, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downloads);
        if (main_host().has_multi_window())
            main_host().close_multi_window();
        multiprint(c.downloads, c.rows);
        const QString file = root.root() + QString("/back%1.zpl").arg(n++);
        dialogs.queue(file);
        save(true);
        // The text ends with CRLF, so the split gives one empty piece after the last line: 4 lines
        // make 5 pieces.
        EXPECT_EQ(QString::fromUtf8(read_bytes(file)).split("\r\n").size(), c.lines + 1);

        // Copied before the window is closed, since closing empties the queue they are read from.
        const QStringList titles = queued(queue_title);
        const QStringList sources = queued(queue_source);
        main_host().close_multi_window();
        ASSERT_EQ(queue_count, 0);
        open(file);
        EXPECT_EQ(queued(queue_title), titles);
        EXPECT_EQ(queued(queue_source), sources);
        EXPECT_EQ(listed_titles(), titles);
        EXPECT_EQ(settings.Downloads, c.downloads);
    }
}

// Titles and folders that Windows-1252 cannot hold are saved so that the
// list reopens with the same rows, not as "?" (a folder named that way once
// gave a list that was reported saved and reopened empty).
TEST_F(PrintLists, ListsOutsideTheCodePageReadBackAsTheSameRows)
{
    const QString folder = root.root() + QString::fromUtf8("/Обложки");
    QDir().mkpath(folder);
    QStringList paths;
    for (const QString& name : {QString("Alien_full.jpg"), QString::fromUtf8("Крик_full.jpg")}) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::blue);
        ASSERT_TRUE(image.save(folder + "/" + name, "JPEG"));
        paths << folder + "/" + name;
    }
    // Also the title that opening derives from "Крик_full.jpg", so the local case's titles can be
    // compared before and after.
    const QString scream = QString::fromUtf8("Крик");
    const QString spirited = QString::fromUtf8("千と千尋の神隠し");
    struct Case {
        bool downloads;
        QList<QPair<QString, QString>> rows;
    } cases[] = {
        {true, {{scream, scream}, {"Heat", "Heat"}, {spirited, spirited}}},
        {false, {{"Alien", paths[0]}, {scream, paths[1]}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.downloads);
        if (main_host().has_multi_window())
            main_host().close_multi_window();
        multiprint(c.downloads, c.rows);
        const QString file = root.root() + QString("/scripts%1.zpl").arg(n++);
        dialogs.queue(file);
        save(true);
        // The UTF-8 byte order mark at the start tells the file apart from one in the code page.
        EXPECT_TRUE(read_bytes(file).startsWith("\xEF\xBB\xBF"));

        const QStringList titles = queued(queue_title);
        const QStringList sources = queued(queue_source);
        main_host().close_multi_window();
        ASSERT_EQ(queue_count, 0);
        open(file);
        EXPECT_EQ(queued(queue_title), titles);
        EXPECT_EQ(queued(queue_source), sources);
        EXPECT_EQ(listed_titles(), titles);
        EXPECT_EQ(settings.Downloads, c.downloads);
    }
}

TEST_F(PrintLists, UnsafeEntriesAreLoggedAndLeftOutAndMissingFilesKeepTheirRows)
{
    const QString a = picture("a.jpg");
    // Of the download list's four titles the two refused ones give no row. Of the local list's
    // five lines only the relative "rel.jpg" is dropped: the missing file keeps its row, the
    // folder is logged as a missing file and keeps its row too, and the path named twice gives two
    // rows.
    struct Case {
        const char* name;
        QByteArray text;
        QStringList queued;
        QStringList logged;
    } cases[] = {
        {"download list",
         "Download on the Fly\r\nHeat\r\n../../x\r\na:b.jpg\r\nAlien\r\n",
         {"Heat", "Alien"},
         {"Refused the cover name \"../../x\"", "Refused the cover name \"a:b.jpg\""}},
        {"local list",
         (a + "\r\n" + root.root() + "/pictures/gone.jpg\r\n" + root.root() + "/pictures\r\nrel.jpg\r\n" + a + "\r\n")
             .toUtf8(),
         {a, root.root() + "/pictures/gone.jpg", root.root() + "/pictures", a},
         {"The print list names a file that is not there: \"" + root.root() + "/pictures/gone.jpg\"",
          "The print list names a file that is not there: \"" + root.root() + "/pictures\"",
          "Left out of the print list, not a full path: \"rel.jpg\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (main_host().has_multi_window())
            main_host().close_multi_window();
        const QString file = root.root() + "/mixed.zpl";
        write_bytes(file, c.text);
        const int rows_before = static_cast<int>(log_rows().size());
        open(file);
        EXPECT_EQ(queued(queue_source), c.queued);
        EXPECT_EQ(main_host().multi_row_count(), c.queued.size());
        QStringList refused;
        // Opening logs other rows as well, so only those about single entries are compared, in the
        // order they were logged.
        for (const QString& row : log_rows().mid(rows_before))
            if (row.startsWith("Refused") || row.startsWith("Left out") || row.startsWith("The print list names"))
                refused << row;
        EXPECT_EQ(refused, c.logged);
    }
}

TEST_F(PrintLists, ReadingStopsWhenTheJobListIsFull)
{
    QByteArray list = "Download on the Fly\r\n";
    // Five titles more than the queue has rows for: with the last row at 2000 the file holds 2005.
    for (int i = 1; i <= queue_last_row + 5; ++i)
        list += "Title " + QByteArray::number(i) + "\r\n";
    const QString file = root.root() + "/long.zpl";
    write_bytes(file, list);
    open(file);
    EXPECT_EQ(queue_count, queue_last_row);
    EXPECT_EQ(main_host().multi_row_count(), queue_last_row);
    // The rows filled are the first 2000 titles in order; the five after them are dropped, and the
    // status bar says so.
    EXPECT_EQ(queue.at(queue_last_row, queue_title), "Title 2000");
    EXPECT_EQ(host->status_texts.last(), text("21129"));
}

TEST_F(PrintLists, AFileThatCannotBeReadQueuesNothingAndKeepsTheWorkMode)
{
    // Both modes are tried, because with only one a reader that forced that mode on failure would
    // go unnoticed.
    for (const bool downloads : {true, false}) {
        SCOPED_TRACE(downloads);
        settings.Downloads = downloads;
        open(root.root() + "/missing.zpl");
        EXPECT_EQ(queue_count, 0);
        EXPECT_EQ(main_host().multi_row_count(), 0);
        EXPECT_EQ(settings.Downloads, downloads);
        EXPECT_TRUE(settings.MultiPrint);
    }
}

}  // namespace
