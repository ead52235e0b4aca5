// The multi jobs of catalogue covers in the test process: the Download
// button queueing the selection in each batch mode, two jobs of one title,
// and the batch engine with the real varevu against a local web server,
// printing on a recording printer: disc labels two to a sheet, covers the
// server lacks, covers on disk, the summaries and what follows them, and
// the downloaded files a print deletes.

#include "library/ui/batch_fixture.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "library/job.h"
#include "library/library_provider.h"
#include "library/transfer.h"
#include "library/ui/batch.h"
#include "library/ui/downloads.h"
#include "library/ui/open_files.h"
#include "platform/test_mode.h"
#include "support/env_guard.h"
#include "support/local_servers.h"
#include "support/site_files.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QMap>
#include <QMouseEvent>
#include <QPointer>

#include <ostream>
#include <optional>
#include <vector>

namespace {

// Drives the multi jobs from the main window to their closing box. A test chooses the cover type,
// turns a mode on, queues titles or files, calls start_batch and, where covers have to be fetched,
// runs the event loop until the summary is among the prompts. The outcome is then read from the
// job list, the recording printer, the server's requests and printed.hst. Queue, settings and
// counters are shared program state, so tests that run several cases in a loop clear what the last
// round left.
class BatchJobs : public BatchFixture {};

// ---- Queueing ------------------------------------------------------------

struct QueueCase {
    // Becomes part of the test's name through the generator at the end of the table, where
    // GoogleTest accepts only letters, digits and underscores and wants each name once.
    const char* name;
    const char* item;       // the View item that turns the mode on
    bool file_face;         // the side pane shows files, not titles
    // These rows are added straight to the queue, which brings it close to a limit without
    // selecting hundreds of titles.
    int before;             // rows queued already ("Old 1", "Old 2", ...)
    QStringList selected;   // titles, or file names in the files folder
    // Just the end of the queue is compared, so a case with 1999 earlier rows needs to name only
    // two.
    QStringList last_rows;  // the queue's last rows, "title|source" ("F/" the files folder)
    int count;
    // A text key, not the text itself. The empty one asks that neither of the two messages about a
    // full list was shown.
    const char* status;   // the last status text's key; "" none of ours
    QStringList refused;  // titles logged as refused
};

// Test names and failure reports show a case by its name.
void PrintTo(const QueueCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs one body over the QueueCase table. It shares the fixture of the other multi job tests but
// none of their state, as each case gets a fixture of its own.
class QueueTables : public BatchFixture, public ::testing::WithParamInterface<QueueCase> {};

// Fills the queue up to the wanted level, presses Download once and compares queue, job list,
// status line and log. The batch itself is not started.
TEST_P(QueueTables, DownloadButtonQueuesTheSelection)
{
    const QueueCase& c = GetParam();
    const QString folder = root.root() + "/files";
    QDir().mkpath(folder);
    for (const QString& name : c.selected)
        write_bytes(folder + "/" + name, jpeg_bytes(QSize(20, 10), Qt::red));
    // The file face needs the Download Module off and the file browser on, and both are set before
    // the mode is turned on, so that the window opens over files.
    if (c.file_face) {
        settings.Downloads = false;
        settings.File_Browser = true;
    }
    turn_on(c.item);
    for (int i = 1; i <= c.before; ++i)
        add_job("Old " + QString::number(i), "Old " + QString::number(i));
    // The earlier rows were added without the window, so its list is brought up to date before the
    // button adds to it.
    main_host().show_multi_queue();
    // Drops the messages of the set-up, so that the last text found below comes from pressing
    // Download.
    host->status_texts.clear();

    if (c.file_face)
        queue_files(folder, c.selected);
    else
        queue_titles(c.selected);

    EXPECT_EQ(queue_count, c.count);
    // The files folder lies in a temporary root whose path is known only at run time; the table
    // writes it as "F/" and it is filled in here.
    QStringList expected;
    for (const QString& row : c.last_rows)
        expected << QString(row).replace("F/", folder + "/");
    // With 2000 rows and two expected ones, mid(1998) leaves rows 1999 and 2000, as queue rows
    // count from 1 and the string list from 0.
    EXPECT_EQ(queue_rows().mid(c.count - expected.size()), expected);
    // The list shows the queue, line by line.
    ASSERT_EQ(lines().size(), c.count);
    for (int row = 1; row <= c.count; ++row)
        ASSERT_EQ(lines()[row - 1], queue.at(row, queue_title) + "|") << row;
    // The window keeps a queue row number for each line, and the last line must stand for the last
    // row.
    EXPECT_EQ(main->multi()->listed_jobs().last(), c.count);
    if (*c.status)
        EXPECT_EQ(host->status_texts.value(host->status_texts.size() - 1), text(c.status));
    else
        EXPECT_FALSE(host->status_texts.contains(text("21126")) || host->status_texts.contains(text("21129")));
    for (const QString& title : c.refused)
        EXPECT_TRUE(log_rows().contains("Refused the cover name \"" + title + "\"")) << title.toStdString();
    // Queueing only fills the list: no request may be out and no Varevu started before the batch
    // is.
    EXPECT_FALSE(transfer().busy());
    EXPECT_TRUE(launcher.starts.isEmpty());
}

// Shared by the tables and the tests below. The order counts: at a limit the first title still
// gets in, and in the server tests the middle one is the cover that is lacking.
const QStringList k_three = {"Abbey Road", "Blue Train", "Cold Spring"};

// The limits at work: a multi-download with 24 rows takes one of three titles and stops at 25, a
// multi-print takes all three and reaches 27, and from 1999 rows any further title but the first
// is left out at 2000. A refused title does not stop the ones after it: "Abbey Road" stands
// between two refused names and is queued.
INSTANTIATE_TEST_SUITE_P(
    Batch, QueueTables,
    ::testing::Values(QueueCase{"TwoTitlesInMultiPrint",
                                "mnu_view_multiprint",
                                false,
                                0,
                                {"Abbey Road", "Blue Train"},
                                {"Abbey Road|Abbey Road", "Blue Train|Blue Train"},
                                2,
                                "",
                                {}},
                      QueueCase{"FilesShownWithoutTheirEndings",
                                "mnu_view_multiprint",
                                true,
                                0,
                                {"Big_Movie_full.jpg", "small_cover.jpg"},
                                {"Big Movie|F/Big_Movie_full.jpg", "small cover|F/small_cover.jpg"},
                                2,
                                "",
                                {}},
                      QueueCase{"MultiDownloadHoldsTwentyFive",
                                "mnu_view_multidownload",
                                false,
                                24,
                                k_three,
                                {"Old 24|Old 24", "Abbey Road|Abbey Road"},
                                25,
                                "21126",
                                {}},
                      QueueCase{"MultiPrintIsNotCapped",
                                "mnu_view_multiprint",
                                false,
                                24,
                                k_three,
                                {"Abbey Road|Abbey Road", "Blue Train|Blue Train", "Cold Spring|Cold Spring"},
                                27,
                                "",
                                {}},
                      QueueCase{"FullQueueStopsQueueing",
                                "mnu_view_multiprint",
                                false,
                                1999,
                                k_three,
                                {"Old 1999|Old 1999", "Abbey Road|Abbey Road"},
                                2000,
                                "21129",
                                {}},
                      QueueCase{"TitleThatMayNotNameAFileIsLeftOut",
                                "mnu_view_multiprint",
                                false,
                                0,
                                {"../escape", "Abbey Road", ".hidden"},
                                {"Abbey Road|Abbey Road"},
                                1,
                                "",
                                {"../escape", ".hidden"}},
                      QueueCase{"MultiUploadQueuesFiles",
                                "mnu_view_multiupload",
                                true,
                                0,
                                {"My_Film_full.jpg"},
                                {"My Film|F/My_Film_full.jpg"},
                                1,
                                "",
                                {}}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

// The multi window alone does not make the button queue files for upload; the check mark of the
// View item decides at the moment of the press.
TEST_F(BatchJobs, MultiUploadQueuesOnlyWhileItsViewItemIsChecked)
{
    const QString folder = root.root() + "/files";
    write_bytes(folder + "/One.jpg", jpeg_bytes(QSize(20, 10), Qt::red));
    settings.Downloads = false;
    turn_on("mnu_view_multiupload");
    // setChecked changes the mark without triggering the action, so the mode's window stays open.
    // That gives the state under test, a window without its check mark.
    menu("mnu_view_multiupload")->setChecked(false);
    queue_files(folder, {"One.jpg"});
    EXPECT_EQ(queue_count, 0);
    EXPECT_TRUE(lines().isEmpty());

    menu("mnu_view_multiupload")->setChecked(true);
    queue_files(folder, {"One.jpg"});
    EXPECT_EQ(queue_rows(), QStringList{"One|" + folder + "/One.jpg"});
}

// A title does not identify a row, since files of the same name can come from different folders.
// Reordering and removal therefore have to carry the source along with the title.
TEST_F(BatchJobs, TwoJobsOfOneTitleKeepTheirOwnFiles)
{
    const QString first = root.root() + "/first";
    const QString second = root.root() + "/second";
    for (const QString& path : {first + "/Same.jpg", first + "/Other.jpg", second + "/Same.jpg"})
        write_bytes(path, jpeg_bytes(QSize(20, 10), Qt::red));
    settings.Downloads = false;
    settings.File_Browser = true;
    turn_on("mnu_view_multiprint");
    queue_files(first, {"Same.jpg"});
    queue_files(first, {"Other.jpg"});
    queue_files(second, {"Same.jpg"});
    EXPECT_EQ(queue_rows(), QStringList({"Same|" + first + "/Same.jpg", "Other|" + first + "/Other.jpg",
                                         "Same|" + second + "/Same.jpg"}));

    // The user moves the last line to the top: the queue follows.
    QTreeWidget* list = main->multi()->lst_multi();
    // The line is taken out before it is put in at the top, as an item can be in a tree only once.
    // The move changes the widget alone; sync_multi_queue then puts the queue into the order of
    // the lines.
    list->insertTopLevelItem(0, list->takeTopLevelItem(2));
    main_host().sync_multi_queue();
    EXPECT_EQ(queue_rows(), QStringList({"Same|" + second + "/Same.jpg", "Same|" + first + "/Same.jpg",
                                         "Other|" + first + "/Other.jpg"}));

    // A double click on the second "Same" takes only that one away.
    list->clearSelection();
    list->topLevelItem(1)->setSelected(true);
    const QPoint at = list->visualItemRect(list->topLevelItem(1)).center();
    // Item views get their mouse events on the viewport, so the event is sent there with the
    // position in viewport coordinates. The line is selected first, as the first click of a real
    // double click would do.
    QMouseEvent dbl(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &dbl);
    // Had the removal gone by title, the first "Same" would have gone instead, or both; the source
    // that remains shows that the right row was taken.
    EXPECT_EQ(queue_rows(), QStringList({"Same|" + second + "/Same.jpg", "Other|" + first + "/Other.jpg"}));
    EXPECT_EQ(lines(), QStringList({"Same|", "Other|"}));
}

// ---- The batch engine with varevu ------------------------------------------

TEST_F(BatchJobs, FiveDiscLabelsPrintAsThreeSheets)
{
    // Sets up the local server and the launcher for the real program. It comes before start_batch,
    // which would otherwise use the recording launcher that starts nothing.
    serve();
    settings.Download_Mode = "CD";
    settings.Mode = cover_mode::disc_label;
    QStringList titles;
    for (int i = 1; i <= 5; ++i) {
        titles << "Label " + QString::number(i);
        // The server's file name is the title with underscores for blanks and the ending of the
        // cover type: "Label 3" is looked for as Label_3-cd.jpg.
        serve_cover("CD", "Label_" + QString::number(i) + "-cd.jpg", QColor(40 * i, 80, 120));
    }
    turn_on("mnu_view_multiprint");
    queue_titles(titles);
    // Returns while the first cover is still being fetched. The rest of the job runs from the
    // event loop, which run_until_summary keeps going.
    library_provider().start_batch();
    ASSERT_TRUE(run_until_summary(text("21058"))) << prompts.texts().join('|').toStdString();

    // Five labels at two to a sheet: 1 and 2, 3 and 4, then 5 alone, which has to be printed at
    // the end of the job though its pair is not full.
    EXPECT_EQ(printer.documents_ended(), 3);
    // Each sheet is recorded under the title printed last on it.
    EXPECT_EQ(history(), QStringList({"Label 2", "Label 4", "Label 5"}));
    for (const QString& line : lines())
        EXPECT_EQ(line.section('|', 1), text("21031")) << line.toStdString();
    // The loop above would pass on an empty list, so the number of lines is checked as well.
    EXPECT_EQ(lines().size(), 5);
    QStringList requests;
    for (int i = 1; i <= 5; ++i)
        requests << "GET " + served_path("CD", "Label_" + QString::number(i) + "-cd.jpg");
    // One request for each row, in the order of the rows: nothing is fetched twice and no row
    // overtakes another.
    EXPECT_EQ(server->requests(), requests);
    // The summary counts rows and not sheets, so it says five of five although three documents
    // were printed.
    EXPECT_EQ(prompts.texts().last(), text("21058") + ": " + tally(5, 5));
    EXPECT_EQ(main_host().multi_progress(), 0);
    EXPECT_EQ(host->status_texts.last(), text("21057"));
}

TEST_F(BatchJobs, CoverTypeWithoutImagesStopsAtTheFirstRow)
{
    serve();
    turn_on("mnu_view_multiprint");
    queue_titles({"Abbey Road", "Blue Train"});
    // Changed after queueing, so the rows were accepted under a type that prints and the check has
    // to be made when the batch starts.
    settings.Mode = cover_mode::vhs_full_cover;
    library_provider().start_batch();
    // The message is the only box: no summary follows, since no row was worked on.
    EXPECT_EQ(prompts.texts(), QStringList{text("21062")});
    EXPECT_EQ(printer.documents_ended(), 0);
    EXPECT_TRUE(keeping.started.isEmpty());
    EXPECT_EQ(lines(), QStringList({"Abbey Road|", "Blue Train|"}));
    // The batch still points at the first row and both lines are without a status, so no row was
    // skipped or marked on the way out.
    EXPECT_EQ(batch_index, 1);
}

TEST_F(BatchJobs, CoverTheServerLacksIsMarkedAndTheNextRowIsFetched)
{
    struct Case {
        const char* name;
        const char* item;
        QString done;     // a row that went through
        QString summary;  // its first words
    } cases[] = {
        {"multi-print", "mnu_view_multiprint", text("21031"), text("21058") + ": "},
        {"multi-download", "mnu_view_multidownload", text("21028"), text("21124") + " "},
    };
    serve();
    // Only the first and the third title get a file; the request for "Blue Train" is answered with
    // 404.
    serve_cover("DVD", "Abbey_Road_full.jpg");
    serve_cover("DVD", "Cold_Spring_full.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the second round would find the box of the first, and the wait for the
        // summary could end before its job had.
        prompts.clear_texts();
        server->clear_requests();
        turn_on(c.item);
        queue_titles(k_three);
        library_provider().start_batch();
        ASSERT_TRUE(run_until_summary(c.summary)) << prompts.texts().join('|').toStdString();

        // The lacking cover is asked for once. A 404 is not tried again, unlike a picture that
        // arrives and cannot be read.
        EXPECT_EQ(server->requests(), QStringList({"GET " + served_path("DVD", "Abbey_Road_full.jpg"),
                                                   "GET " + served_path("DVD", "Blue_Train_full.jpg"),
                                                   "GET " + served_path("DVD", "Cold_Spring_full.jpg")}));
        EXPECT_TRUE(log_rows().contains(titled(text("21079"), "Blue Train") + ": the server answered HTTP 404"));
        EXPECT_EQ(prompts.texts().last(), c.summary + tally(2, 3));
        // A multi-download closes its window with the summary, so the lines can be read in the
        // multi-print round only, which then closes the window itself to leave the next round a
        // new one.
        if (main->multi()) {
            EXPECT_EQ(lines(),
                      QStringList({"Abbey Road|" + c.done, "Blue Train|" + text("21064"), "Cold Spring|" + c.done}));
            main->force_unload_multi();
        }
        // The fetched files stay in the covers folder. Left there, they would be taken from disk
        // in the second round and the server would see one request in place of three.
        for (const char* name : {"Abbey_Road_full.jpg", "Cold_Spring_full.jpg"})
            QFile::remove(cover_path("DVD", name));
    }
    // The multi-print printed the two covers it had.
    EXPECT_EQ(printer.documents_ended(), 2);
    EXPECT_EQ(history(), QStringList({"Abbey Road", "Cold Spring"}));
}

TEST_F(BatchJobs, OneRowOnDiskPrintsAndSummarisesAtOnce)
{
    // The server runs although nothing should be fetched; its empty request list below is then
    // proof and not just the result of having no server.
    serve();
    make_cover("DVD", "Here_Already_full.jpg");
    turn_on("mnu_view_multiprint");
    queue_titles({"Here Already"});
    library_provider().start_batch();
    // No event loop ran: everything happened inside the call.
    EXPECT_EQ(prompts.texts(), QStringList{text("21058") + ": " + tally(1, 1)});
    EXPECT_EQ(printer.documents_ended(), 1);
    EXPECT_EQ(lines(), QStringList{"Here Already|" + text("21031")});
    // A cover on disk needs no request at all, so no process is started, not even one that would
    // find the file present.
    EXPECT_TRUE(keeping.started.isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
    EXPECT_TRUE(log_rows().contains(text("21068") + " \"Here Already\" " + text("21031").toLower()));
}

// With every cover on disk no row goes back to the event loop. An engine that called the next row
// from within the last would nest two thousand calls here.
TEST_F(BatchJobs, TwoThousandRowsOnDiskReachTheSummary)
{
    turn_on("mnu_view_multiprint");
    // One tiny picture serves all rows, as only their number matters.
    const QByteArray picture = jpeg_bytes(QSize(8, 6), Qt::darkGreen);
    for (int i = 1; i <= queue_last_row; ++i) {
        const QString title = "Row " + QString::number(i);
        write_bytes(cover_path("DVD", "Row_" + QString::number(i) + "_full.jpg"), picture);
        // add_job returns the row it filled, counted from 1; any other number would mean a refused
        // or misplaced row.
        ASSERT_EQ(add_job(title, title), i);
    }
    main_host().show_multi_queue();
    settings.Logging_Level = 0;
    library_provider().start_batch();
    EXPECT_EQ(prompts.texts(), QStringList{text("21058") + ": " + tally(queue_last_row, queue_last_row)});
    EXPECT_EQ(printer.documents_ended(), queue_last_row);
    // serve() was not called, so the fixture's recording launcher is the one in place and its list
    // is the one to look at.
    EXPECT_EQ(launcher.starts.size(), 0);
}

// Watches for a row started twice or a summary shown twice, which can happen when the end of a
// download is noticed from more than one place, such as the poll and the pause between rows.
TEST_F(BatchJobs, MultiDownloadOfThreeDiscLabelsAsksOncePerRowAndSummarisesOnce)
{
    serve();
    settings.Download_Mode = "CD";
    settings.Mode = cover_mode::disc_label;
    for (const char* name : {"One-cd.jpg", "Two-cd.jpg", "Three-cd.jpg"})
        serve_cover("CD", name);
    std::vector<int> loaded;
    // Wraps the real loader to note the image count of each load. The covers are still loaded as
    // usual, so the job runs its normal course.
    set_cover_loader([&](const TransferRequest& request, frm_cover* window, bool first_label) {
        const CoverLoad load = load_fetched_cover(request, window, first_label);
        loaded.push_back(load.images);
        return load;
    });
    turn_on("mnu_view_multidownload");
    queue_titles({"One", "Two", "Three"});
    library_provider().start_batch();
    ASSERT_TRUE(run_until_summary(text("21124")));
    // Nothing more comes after the summary: once the download's poll and
    // pause are off, no tick can start another row; a call already queued
    // runs now.
    ASSERT_TRUE(run_until([] { return !transfer().polling() && !download_pause_active(); }, 5000));
    QApplication::processEvents();

    EXPECT_EQ(server->requests(),
              QStringList({"GET " + served_path("CD", "One-cd.jpg"), "GET " + served_path("CD", "Two-cd.jpg"),
                           "GET " + served_path("CD", "Three-cd.jpg")}));
    // A multi-download that prints nothing gives each label a window of its
    // own: each is a whole cover there.
    EXPECT_EQ(loaded, std::vector<int>({2, 2, 2}));
    // The whole list is compared and not just its last entry, so a second summary or any other box
    // fails the test.
    EXPECT_EQ(prompts.texts(), QStringList{text("21124") + " " + tally(3, 3)});
    // Each row is served by a process of its own: three rows, three starts.
    EXPECT_EQ(keeping.started.size(), 3);
    // A multi-download ends with its window closed.
    EXPECT_EQ(main->multi(), nullptr);
    EXPECT_EQ(printer.documents_ended(), 0);
}

// A multi-download with Multi-Print on prints each cover as it arrives:
// its row shows the print, and the summary still counts every cover that
// arrived.
struct DownloadPrintCase {
    const char* name;
    const char* media;
    // The cover type is set by hand along with the media, and the served file names have to fit
    // both: -cd for a label, _full for a full cover.
    QString mode;
    QStringList served;   // files on the server
    QStringList on_disk;  // files in the covers folder before the job
    QStringList titles;   // the rows
    // Each status a row was given, in order ("title|key"), and the sheets
    // printed; none: not looked at.
    std::optional<QStringList> shown;
    // Zero where the cover is on disk already. A cover the server lacks still costs its request,
    // which is why that case has two requests and one cover.
    int fetched;  // requests to the server
    // Left empty it is not looked at, which differs from a zero that would demand that nothing was
    // printed.
    std::optional<int> sheets;
    // The count named in the summary, out of the number of titles: "Abbey Road" arrived and "Blue
    // Train" did not, so one of two.
    int downloaded;
};

// GoogleTest finds this by the type of its argument, so it has to stand in the same namespace as
// the case type.
void PrintTo(const DownloadPrintCase& c, std::ostream* os)
{
    *os << c.name;
}

// The cases differ in where a cover comes from and in when it can print; the steps of the test are
// the same for each.
class DownloadPrintTables : public BatchFixture, public ::testing::WithParamInterface<DownloadPrintCase> {};

// Records each status as it is set, since a row passes through "arrived" to "printed" and the
// closing window would leave neither to read.
TEST_P(DownloadPrintTables, MultiDownloadThatPrintsCountsEachCoverThatArrived)
{
    const DownloadPrintCase& c = GetParam();
    serve();
    settings.Download_Mode = c.media;
    settings.Mode = c.mode;
    for (const QString& name : c.served)
        serve_cover(c.media, name);
    for (const QString& name : c.on_disk)
        make_cover(c.media, name);
    // Multi-Print is turned on first and must survive turning on Multi-Download, which the check
    // on its menu item makes sure of; otherwise the job would download without printing.
    turn_on("mnu_view_multiprint");
    turn_on("mnu_view_multidownload");
    ASSERT_TRUE(menu("mnu_view_multiprint")->isChecked());
    queue_titles(c.titles);
    // The window goes with the summary: its rows are read as they change.
    QStringList shown;
    QTreeWidget* list = main->multi()->lst_multi();
    // Connected after queueing, so the lines added by the button are not recorded. The list is
    // also the context object, so the connection ends with it when the window closes.
    QObject::connect(list, &QTreeWidget::itemChanged, list, [&](QTreeWidgetItem* item, int column) {
        if (column == 1)
            shown << item->text(0) + "|" + item->text(1);
    });
    library_provider().start_batch();
    ASSERT_TRUE(run_until_summary(text("21124"))) << prompts.texts().join('|').toStdString();

    // The count is that of covers that arrived, although their rows show the later print status by
    // the time the job ends.
    EXPECT_EQ(prompts.texts(),
              QStringList{text("21124") + " " + tally(c.downloaded, static_cast<int>(c.titles.size()))});
    if (c.shown) {
        QStringList expected;
        // The table holds "title|key"; the part before the bar is kept and the key is turned into
        // the text the list shows.
        for (const QString& line : *c.shown)
            expected << line.section('|', 0, 0) + "|" + text(line.section('|', 1).toLatin1().constData());
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(server->requests().size(), c.fetched) << server->requests().join('|').toStdString();
    if (c.sheets)
        EXPECT_EQ(printer.documents_ended(), *c.sheets);
    EXPECT_EQ(main->multi(), nullptr);
}

// 21028 is the status on arrival and 21031 the one after printing. A full cover goes through both
// before the next row is fetched. The two labels differ: both arrive first, then both turn to
// printed, because the sheet goes out only with the second.
INSTANTIATE_TEST_SUITE_P(
    Batch, DownloadPrintTables,
    ::testing::Values(DownloadPrintCase{"OneCoverFetched",
                                        "DVD",
                                        cover_mode::dvd_full_cover,
                                        {"Abbey_Road_full.jpg"},
                                        {},
                                        {"Abbey Road"},
                                        QStringList{"Abbey Road|21028", "Abbey Road|21031"},
                                        1,
                                        1,
                                        1},
                      DownloadPrintCase{"OneCoverOnDisk",
                                        "DVD",
                                        cover_mode::dvd_full_cover,
                                        {},
                                        {"Abbey_Road_full.jpg"},
                                        {"Abbey Road"},
                                        QStringList{"Abbey Road|21028", "Abbey Road|21031"},
                                        0,
                                        1,
                                        1},
                      DownloadPrintCase{"OneOfTwoTheServerLacks",
                                        "DVD",
                                        cover_mode::dvd_full_cover,
                                        {"Abbey_Road_full.jpg"},
                                        {},
                                        {"Abbey Road", "Blue Train"},
                                        QStringList{"Abbey Road|21028", "Abbey Road|21031", "Blue Train|21064"},
                                        2,
                                        1,
                                        1},
                      // The first label of a sheet arrives without a print
                      // of its own; both print on one sheet with the
                      // second (LabelSheetTables shows which is where).
                      DownloadPrintCase{"TwoDiscLabels",
                                        "CD",
                                        cover_mode::disc_label,
                                        {"One-cd.jpg", "Two-cd.jpg"},
                                        {},
                                        {"One", "Two"},
                                        QStringList{"One|21028", "Two|21028", "One|21031", "Two|21031"},
                                        2,
                                        1,
                                        2}),
    [](const ::testing::TestParamInfo<DownloadPrintCase>& info) { return std::string(info.param.name); });

// Disc labels print two to a sheet, the first label of a pair on the left
// and the second on the right, the last of an odd count alone, whether a
// multi-print fetches them into its one window or a multi-download with
// Multi-Print on gives each label a window of its own.
struct LabelSheetCase {
    const char* name;
    bool download;         // Multi-Download on (after Multi-Print)
    // The number in the title sets the picture's width: "Label 2" is served 20 pixels wide. Titles
    // in a case need different numbers, or two labels could not be told apart on paper.
    QStringList titles;    // the rows; "Label N" is served as N0 pixels wide
    // Never put on the server, so the request for such a row fails with nothing to load.
    QStringList lacking;   // rows the server does not have
    // These arrive and fail on loading, which takes another way through the job than a request
    // that fails.
    QStringList damaged;   // rows the server has as no readable picture
    QStringList sheets;    // each printed sheet: its labels, left first, "+"
    QStringList statuses;  // each row's last status: "title|key"
    // A sheet goes under the title printed last on it, so "Label 1+Label 2" is recorded as "Label
    // 2", and as "Label 3" when the second label dropped out.
    QStringList history;   // printed.hst: the title each sheet went under
    int done;              // the count of the summary
    // In a multi-download each label that arrives opens a window; in a multi-print the job opens
    // none, since its labels go into a window already there.
    int windows;           // cover windows opened by the job; -1: not looked at
};

void PrintTo(const LabelSheetCase& c, std::ostream* os)
{
    *os << c.name;
}

// Each printed sheet: the labels on it in the order they were drawn (the
// left place first), each known by the width of its picture.
QStringList sheets_of(const RecordingPrinter& printer, const QMap<int, QString>& by_width)
{
    // Keyed by document number, so the map's order is the order of printing, and the pictures
    // within a sheet keep the order of their draw calls.
    QMap<int, QStringList> on_sheet;
    // A picture of an unexpected width is listed as "?" and makes the comparison fail visibly,
    // where leaving it out could hide a wrong print.
    for (const PrintCall& call : printer.calls_of(PrintCall::Kind::picture))
        on_sheet[call.document] << by_width.value(call.image_size.width(), "?");
    QStringList sheets;
    for (const QStringList& labels : std::as_const(on_sheet))
        sheets << labels.join('+');
    return sheets;
}

// Runs the same pairs through both modes, as the sheet should come out alike whether the labels
// share a window or have one each.
class LabelSheetTables : public BatchFixture, public ::testing::WithParamInterface<LabelSheetCase> {};

// Reads the printed sheets back by picture width, then checks that row statuses, history, summary
// and window count tell the same story.
TEST_P(LabelSheetTables, EachSheetHoldsItsPairLeftThenRight)
{
    const LabelSheetCase& c = GetParam();
    serve();
    settings.Download_Mode = "CD";
    settings.Mode = cover_mode::disc_label;
    // Each label is known on paper by the width of its picture.
    QMap<int, QString> by_width;
    for (const QString& title : c.titles) {
        // section(' ', 1) is what follows the first blank, so "Label 3" gives 3 and a width of 30.
        const int width = title.section(' ', 1).toInt() * 10;
        by_width.insert(width, title);
        // A damaged title gets bytes that cannot be read as a picture, a lacking one gets nothing,
        // and any other gets a real picture of its own width.
        if (c.damaged.contains(title))
            server->put(served_path("CD", QString(title).replace(' ', '_') + "-cd.jpg"),
                        QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(4000, 'x'));
        else if (!c.lacking.contains(title))
            server->put(served_path("CD", QString(title).replace(' ', '_') + "-cd.jpg"),
                        jpeg_bytes(QSize(width, 90), QColor(30 * width / 10, 90, 140)));
    }
    turn_on("mnu_view_multiprint");
    if (c.download)
        turn_on("mnu_view_multidownload");
    queue_titles(c.titles);
    // A multi-download closes its window with the summary: the rows are
    // read as they change.
    QMap<QString, QString> last_status;
    // Only the last status of each title is kept here; the order in which they come is the matter
    // of DownloadPrintTables.
    QTreeWidget* list = main->multi()->lst_multi();
    QObject::connect(list, &QTreeWidget::itemChanged, list, [&](QTreeWidgetItem* item, int column) {
        if (column == 1)
            last_status.insert(item->text(0), item->text(1));
    });
    // Cover windows are numbered upwards, so the difference after the job is the number it opened,
    // whatever was open before.
    const std::int32_t windows_before = last_cover_number;
    library_provider().start_batch();
    // The two modes close with different texts and also differ in what separates text and count: a
    // colon and blank for the print, a blank for the download.
    const QString summary = c.download ? text("21124") + " " : text("21058") + ": ";
    ASSERT_TRUE(run_until_summary(summary)) << prompts.texts().join('|').toStdString();

    EXPECT_EQ(sheets_of(printer, by_width), c.sheets);
    // sheets_of sees only documents with a picture on them. Comparing with the number of documents
    // ended also catches a blank sheet.
    EXPECT_EQ(printer.documents_ended(), c.sheets.size());
    QStringList statuses;
    // A row that was given no status yields an empty text here and so fails the comparison.
    for (const QString& title : c.titles)
        statuses << title + "|" + last_status.value(title);
    QStringList expected;
    for (const QString& line : c.statuses)
        expected << line.section('|', 0, 0) + "|" + text(line.section('|', 1).toLatin1().constData());
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(history(), c.history);
    // A picture that cannot be read is told as it fails; nothing else is.
    QStringList told = prompts.texts();
    // The message about an unreadable picture may come more than once, as the cover is fetched
    // again before the row is given up; all of them are taken out and the summary must be what is
    // left.
    told.removeAll(text("21087"));
    EXPECT_EQ(told, QStringList{summary + tally(c.done, static_cast<int>(c.titles.size()))});
    if (c.windows >= 0)
        EXPECT_EQ(last_cover_number - windows_before, c.windows);
}

// In the cases with a lacking or damaged second label, the first is neither printed alone nor
// dropped: it keeps the left place until "Label 3" arrives and takes the right one, so three rows
// give one sheet and a count of two. The window count is not looked at for the damaged label in a
// multi-download.
INSTANTIATE_TEST_SUITE_P(
    Batch, LabelSheetTables,
    ::testing::Values(LabelSheetCase{"MultiDownloadTwo",
                                     true,
                                     {"Label 1", "Label 2"},
                                     {},
                                     {},
                                     {"Label 1+Label 2"},
                                     {"Label 1|21031", "Label 2|21031"},
                                     {"Label 2"},
                                     2,
                                     2},
                      LabelSheetCase{"MultiDownloadThreeTheLastAlone",
                                     true,
                                     {"Label 1", "Label 2", "Label 3"},
                                     {},
                                     {},
                                     {"Label 1+Label 2", "Label 3"},
                                     {"Label 1|21031", "Label 2|21031", "Label 3|21031"},
                                     {"Label 2", "Label 3"},
                                     3,
                                     3},
                      LabelSheetCase{"MultiDownloadFourTwoSheets",
                                     true,
                                     {"Label 1", "Label 2", "Label 3", "Label 4"},
                                     {},
                                     {},
                                     {"Label 1+Label 2", "Label 3+Label 4"},
                                     {"Label 1|21031", "Label 2|21031", "Label 3|21031", "Label 4|21031"},
                                     {"Label 2", "Label 4"},
                                     4,
                                     4},
                      // The first label waits for the next one that arrives.
                      LabelSheetCase{"MultiDownloadSecondLacking",
                                     true,
                                     {"Label 1", "Label 2", "Label 3"},
                                     {"Label 2"},
                                     {},
                                     {"Label 1+Label 3"},
                                     {"Label 1|21031", "Label 2|21064", "Label 3|21031"},
                                     {"Label 3"},
                                     2,
                                     2},
                      LabelSheetCase{"MultiPrintThreeTheLastAlone",
                                     false,
                                     {"Label 1", "Label 2", "Label 3"},
                                     {},
                                     {},
                                     {"Label 1+Label 2", "Label 3"},
                                     {"Label 1|21031", "Label 2|21031", "Label 3|21031"},
                                     {"Label 2", "Label 3"},
                                     3,
                                     0},
                      LabelSheetCase{"MultiPrintSecondLacking",
                                     false,
                                     {"Label 1", "Label 2", "Label 3"},
                                     {"Label 2"},
                                     {},
                                     {"Label 1+Label 3"},
                                     {"Label 1|21031", "Label 2|21064", "Label 3|21031"},
                                     {"Label 3"},
                                     2,
                                     0},
                      // The second label does not load, also when fetched once more.
                      LabelSheetCase{"MultiDownloadSecondDamaged",
                                     true,
                                     {"Label 1", "Label 2", "Label 3"},
                                     {},
                                     {"Label 2"},
                                     {"Label 1+Label 3"},
                                     {"Label 1|21031", "Label 2|21064", "Label 3|21031"},
                                     {"Label 3"},
                                     2,
                                     -1},
                      LabelSheetCase{"MultiPrintSecondDamaged",
                                     false,
                                     {"Label 1", "Label 2", "Label 3"},
                                     {},
                                     {"Label 2"},
                                     {"Label 1+Label 3"},
                                     {"Label 1|21031", "Label 2|21064", "Label 3|21031"},
                                     {"Label 3"},
                                     2,
                                     0}),
    [](const ::testing::TestParamInfo<LabelSheetCase>& info) { return std::string(info.param.name); });

// The user closes the window of the first label while the second is on its
// way: the first can no longer be printed, and the second is not printed
// under its title.
TEST_F(BatchJobs, MultiDownloadOfLabelsWhoseFirstWindowWasClosedPrintsTheSecondUnderItsOwnTitle)
{
    // The server has to be up before the covers and the held answer below can be set on it.
    serve();
    settings.Download_Mode = "CD";
    settings.Mode = cover_mode::disc_label;
    server->put(served_path("CD", "Label_1-cd.jpg"), jpeg_bytes(QSize(10, 90), Qt::darkRed));
    server->put(served_path("CD", "Label_2-cd.jpg"), jpeg_bytes(QSize(20, 90), Qt::darkGreen));
    // Holds back the answer for the second label. This gives a steady moment in which the first
    // label is loaded and waiting for its pair.
    server->set_fault("hold", served_path("CD", "Label_2-cd.jpg"));
    // A printed label's file goes; the one that never printed stays.
    settings.Delete_Covers = true;
    turn_on("mnu_view_multiprint");
    turn_on("mnu_view_multidownload");
    queue_titles({"Label 1", "Label 2"});
    QMap<QString, QString> last_status;
    QTreeWidget* list = main->multi()->lst_multi();
    QObject::connect(list, &QTreeWidget::itemChanged, list, [&](QTreeWidgetItem* item, int column) {
        if (column == 1)
            last_status.insert(item->text(0), item->text(1));
    });
    library_provider().start_batch();
    const QString second = "GET " + served_path("CD", "Label_2-cd.jpg");
    // The request having reached the server proves that the first row is done with and the job is
    // now waiting for the second.
    ASSERT_TRUE(run_until([&] { return server->requests().contains(second); }, 30000));
    // A guarded pointer, which turns null when the window is destroyed; the check further down
    // relies on that.
    QPointer<frm_cover> first = active_cover;
    ASSERT_TRUE(first);
    ASSERT_EQ(first->cover_title, "Label 1");
    // Makes sure that the label had really been loaded into the left place, so that closing the
    // window takes away something that was due to print.
    ASSERT_TRUE(first->has_picture(CoverImage::left));
    first->force_unload();
    // Qt puts off deleteLater until control returns to the event loop. Sending the event by hand
    // destroys the window now, before the second label can arrive.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    // Lets the held answer go, so the second label arrives when its partner no longer exists.
    server->clear_faults();
    ASSERT_TRUE(run_until_summary(text("21124"))) << prompts.texts().join('|').toStdString();

    EXPECT_EQ(sheets_of(printer, {{10, "Label 1"}, {20, "Label 2"}}), QStringList{"Label 2"});
    // The first row had arrived but could not be printed, so it ends as failed, while the second
    // prints alone and under its own title.
    EXPECT_EQ(last_status.value("Label 1"), text("21064"));
    EXPECT_EQ(last_status.value("Label 2"), text("21031"));
    EXPECT_EQ(history(), QStringList{"Label 2"});
    // Deleting goes by what was printed: the first label's file is still needed and stays, the
    // second one's is gone.
    EXPECT_TRUE(QFileInfo::exists(cover_path("CD", "Label_1-cd.jpg")));
    EXPECT_FALSE(QFileInfo::exists(cover_path("CD", "Label_2-cd.jpg")));
}

// A file that arrives but cannot be loaded is fetched one more time. When that fails too, the row
// is marked and the job moves on, so one bad file neither stops the batch nor is asked for without
// end.
TEST_F(BatchJobs, ImageThatFailsAgainAfterItsRefetchIsMarkedAndTheJobGoesOn)
{
    serve();
    QByteArray damaged("\xFF\xD8\xFF\xE0", 4);
    damaged.append(QByteArray(4000, 'x'));
    server->put(served_path("DVD", "Abbey_Road_full.jpg"), damaged);
    serve_cover("DVD", "Blue_Train_full.jpg");
    turn_on("mnu_view_multiprint");
    queue_titles({"Abbey Road", "Blue Train"});
    library_provider().start_batch();
    ASSERT_TRUE(run_until_summary(text("21058")));

    // Two requests for the damaged cover, then one for the next row: the second try comes at once
    // and not at the end of the job.
    EXPECT_EQ(server->requests(), QStringList({"GET " + served_path("DVD", "Abbey_Road_full.jpg"),
                                               "GET " + served_path("DVD", "Abbey_Road_full.jpg"),
                                               "GET " + served_path("DVD", "Blue_Train_full.jpg")}));
    EXPECT_EQ(lines(), QStringList({"Abbey Road|" + text("21064"), "Blue Train|" + text("21031")}));
    // Only the last box is compared, since messages about the unreadable picture can come before
    // the summary.
    EXPECT_EQ(prompts.texts().last(), text("21058") + ": " + tally(1, 2));
    EXPECT_EQ(printer.documents_ended(), 1);
}

// ---- Summaries ---------------------------------------------------------------

TEST_F(BatchJobs, SummaryOfEachKindAndWhatFollowsIt)
{
    // The kinds are run without the engine: a job is started by hand, its rows are given statuses
    // and finish_job does the rest. That way the counting can be tested on mixtures of statuses
    // chosen freely.
    enum Kind { print, download, upload };
    struct Case {
        const char* name;
        Kind kind;
        QStringList statuses;
        QString box;
        bool window_stays;
    } cases[] = {
        {"multi-print",
         print,
         {text("21031"), text("21064"), text("21031")},
         text("21058") + ": 2 " + text("21059") + " 3 " + text("21060"),
         true},
        {"multi-download",
         download,
         {text("21028"), text("21064"), text("21031")},
         text("21124") + " 1 " + text("21059") + " 3 " + text("21060"),
         false},
        {"multi-upload",
         upload,
         {text("21055"), text("21081") + " Tessaly", text("21055")},
         text("21056") + " 2 " + text("21059") + " 3 " + text("21060"),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.clear_texts();
        // Uploads work on the user's files, so the Download Module is switched off before the mode
        // is turned on; the other two kinds need it on.
        if (c.kind == upload) {
            settings.Downloads = false;
            turn_on("mnu_view_multiupload");
        } else {
            settings.Downloads = true;
            turn_on(c.kind == print ? "mnu_view_multiprint" : "mnu_view_multidownload");
        }
        for (const QString& title : k_three)
            add_job(title, title);
        main_host().show_multi_queue();
        // start_job takes over the job and returns a reference to it for setting the statuses.
        // finish_job ends the job, after which running_job() yields none, so the reference is used
        // only before that.
        Job& job = start_job(std::make_unique<Job>(c.kind == print      ? JobKind::print
                                                   : c.kind == download ? JobKind::download
                                                                        : JobKind::upload,
                                                   listed_job_rows()));
        // A job counts its rows from 0, while the queue they were listed from counts from 1. What
        // counts as success depends on the kind: in the download case only the row with 21028
        // does, so the row set straight to 21031 without having arrived leaves the count at one of
        // three.
        for (int row = 0; row < 3; ++row)
            job.set_status(row, c.statuses[row]);
        main_host().set_multi_progress_maximum(3);
        // Puts the bar at its end, so that the zero found after the job shows that it was set
        // back.
        main_host().set_multi_progress(3);
        finish_job();
        EXPECT_FALSE(running_job());

        EXPECT_EQ(prompts.texts(), QStringList{c.box});
        EXPECT_EQ(host->status_texts.contains(text("21057")), true);
        EXPECT_EQ(main->multi() != nullptr, c.window_stays);
        if (main->multi()) {
            EXPECT_EQ(main_host().multi_progress(), 0);
            main->force_unload_multi();
        }
        // A finished job leaves its rows in the queue. Without clearing them the next round would
        // list six rows and its summary would give the wrong total.
        queue.clear_rows(1, queue_last_row);
        queue_count = 0;
    }
}

TEST_F(BatchJobs, JobEndReturnsToTheWantedListAndSendsTheStatistics)
{
    struct Case {
        const char* name;
        const char* item;
        bool from_wanted;
        // The report is due from ten events on, which the cases with nine and ten pin down from
        // both sides.
        int pending;  // spread over the counters
        // The wanted list is compared again only after a multi-print that came from it; a
        // multi-download from the same list does not do so.
        int compares;
        int sends;
    } cases[] = {
        {"multi-print from the wanted list", "mnu_view_multiprint", true, 0, 1, 0},
        {"multi-print", "mnu_view_multiprint", false, 0, 0, 0},
        {"multi-download from the wanted list", "mnu_view_multidownload", true, 0, 0, 0},
        {"ten events pending", "mnu_view_multiprint", false, 10, 0, 1},
        {"nine events pending", "mnu_view_multiprint", false, 9, 0, 0},
        {"ten after a multi-download", "mnu_view_multidownload", false, 10, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> compared;
        int sends = 0;
        (*services)->on_compare_needed_list = [&](bool printed) { compared.push_back(printed); };
        (*services)->on_send_stats = [&] { ++sends; };
        batch_from_wanted = c.from_wanted;
        // Seven counters: the sum is what counts.
        pending_stats = {};
        // Split so that neither counter reaches ten alone: ten becomes 5 and 5, nine becomes 4 and
        // 5. A check of single counters would not send anything here.
        pending_stats.Downloads = c.pending / 2;
        pending_stats.Sent_To_Printer = c.pending - c.pending / 2;
        turn_on(c.item);
        queue_titles({"Abbey Road"});
        // Started and finished by hand, as only what follows the end of a job is looked at; no
        // cover is fetched or printed.
        start_job(std::make_unique<Job>(
            std::string(c.item) == "mnu_view_multiprint" ? JobKind::print : JobKind::download, listed_job_rows()));
        finish_job();

        EXPECT_EQ(compared.size(), std::size_t(c.compares));
        // front() on an empty vector is undefined, so the argument is looked at only in the case
        // where a call came.
        if (!compared.empty()) {
            EXPECT_TRUE(compared.front());
        }
        EXPECT_EQ(sends, c.sends);
        if (main->multi())
            main->force_unload_multi();
        // Set back for what follows, since the flag is program state and not part of the job.
        batch_from_wanted = false;
    }
}

TEST_F(BatchJobs, SummaryOfAJobSendsTheUsageReportToTheWebSite)
{
    // This local server hides the fixture's member of the same name: it stands for the web site
    // and not for the cover server, which is not started here.
    LocalHttpServer server(root.root() + "/web");
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    // Points the program's web site at the local server and sets the user name that the expected
    // address ends with.
    write_site(root, {{"web_site", "http://" + server.host() + "/"}, {"db_user", "jk"}});
    pending_stats = {};
    // One counter alone holds the ten events that make the report due at the end of the job.
    pending_stats.Uploads = 10;
    turn_on("mnu_view_multiprint");
    queue_titles({"Abbey Road"});
    start_job(std::make_unique<Job>(JobKind::print, listed_job_rows()));
    finish_job();
    // The report is sent while the event loop runs, and the counter returning to zero shows that
    // it is over; the requests are counted only then.
    ASSERT_TRUE(run_until([] { return pending_stats.Uploads == 0; }, 5000));
    int reports = 0;
    // Only the beginning of the address is compared, as the counters follow the user name.
    // Counting the matches also shows a report sent twice.
    for (const QString& line : server.requests())
        reports +=
            line.startsWith(QLatin1String("GET /modules.php?name=Jacketeer_Stats&op=update&db_user=jk&")) ? 1 : 0;
    EXPECT_EQ(reports, 1);
}

// ---- The files a print deletes ---------------------------------------------

TEST_F(BatchJobs, DeleteCoversTakesEveryFileOfThePrintedCoverAndNoOther)
{
    // The other file is chosen to be close to the printed ones: the same title under another cover
    // type, or the same type under another title. A deletion that went by title alone or by ending
    // alone would take it too.
    struct Case {
        const char* name;
        QString mode;
        QString media;
        QStringList titles;
        QStringList files;  // the printed covers' files
        QString other;      // another cover's file in the folder
        int sheets;
    } cases[] = {
        {"jewel case",
         cover_mode::jewel_case,
         "VCD",
         {"Two Sides"},
         {"Two_Sides-back.jpg", "Two_Sides-front.jpg"},
         "Two_Sides_full.jpg",
         1},
        {"two disc labels",
         cover_mode::disc_label,
         "CD",
         {"Side A", "Side B"},
         {"Side_A-cd.jpg", "Side_B-cd.jpg"},
         "Side_C-cd.jpg",
         1},
        {"full cover", cover_mode::dvd_full_cover, "DVD", {"Wide Film"}, {"Wide_Film_full.jpg"}, "Wide_Film-cd.jpg", 1},
    };
    settings.Delete_Covers = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Mode = c.mode;
        settings.Download_Mode = c.media;
        for (const QString& f : c.files)
            make_cover(c.media, f);
        make_cover(c.media, c.other);
        // The printer counts across all rounds, so each case compares with the count at its start.
        const int before = printer.documents_ended();
        turn_on("mnu_view_multiprint");
        queue_titles(c.titles);
        // Every file is on disk, so printing and deleting are finished when the call returns and
        // no waiting is needed.
        library_provider().start_batch();

        EXPECT_EQ(printer.documents_ended() - before, c.sheets);
        for (const QString& f : c.files)
            EXPECT_FALSE(QFileInfo::exists(cover_path(c.media, f))) << f.toStdString();
        EXPECT_TRUE(QFileInfo::exists(cover_path(c.media, c.other)));
        // Closes the multi window so that the next case opens a new one; otherwise its View item
        // would switch the mode off instead of on.
        main->force_unload_multi();
    }
}

}  // namespace
