// The multi-print of local files in the test process: the files queued from
// the file face are printed in one pass on a recording printer, each row
// marked, logged and recorded, with the closing box at the end.

#include "library/ui/batch_fixture.h"

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "library/library_provider.h"
#include "library/ui/batch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class LocalPrint : public BatchFixture {
protected:
    void SetUp() override
    {
        BatchFixture::SetUp();
        folder = root.root() + "/pictures";
        QDir().mkpath(folder);
        settings.Downloads = false;
        settings.File_Browser = true;
    }

    // Writes the pictures, turns Multi-Print on and queues them from the
    // file face.
    void queue_pictures(const QStringList& names)
    {
        for (const QString& name : names)
            write_bytes(folder + "/" + name, jpeg_bytes(QSize(60, 40), Qt::darkCyan));
        turn_on("mnu_view_multiprint");
        queue_files(folder, names);
    }

    // The closing box: the rows printed of the rows listed.
    QString closing(qsizetype printed, qsizetype rows) const
    {
        return text("21058") + ": " + QString::number(printed) + " " + text("21059") + " " + QString::number(rows) +
               " " + text("21060");
    }

    // The cause told for a file deleted after it was queued.
    QString gone_file(const QString& name) const { return "\"" + folder + "/" + name + "\" is not there"; }

    // The cause told for each row of a type that takes a picture as half a
    // cover.
    static QString halves_only()
    {
        return "the cover type \"" + cover_mode::jewel_case +
               "\" takes a picture as one half of its cover: a list of your own pictures prints only cover types of "
               "one full picture";
    }

    QString folder;
};

TEST_F(LocalPrint, EachFileIsPrintedMarkedAndRecorded)
{
    struct Case {
        const char* name;
        QString mode;
        QString media;
        QStringList files;
        QStringList gone;      // deleted after queueing
        QStringList statuses;  // keys, one per row
        QStringList history;   // printed.hst's new lines
        QStringList logged;    // log lines that must be there
    } cases[] = {
        {"three full covers",
         cover_mode::dvd_full_cover,
         "DVD",
         {"Alpha.jpg", "Bravo.jpg", "Charlie.jpg"},
         {},
         {"21031", "21031", "21031"},
         {"Alpha", "Bravo", "Charlie"},
         {"Loaded file \"Alpha\"", "Picture \"Alpha\" sent to the printer", "Picture \"Charlie\" sent to the printer"}},
        {"a file deleted after queueing",
         cover_mode::dvd_full_cover,
         "DVD",
         {"Alpha.jpg", "Bravo.jpg", "Charlie.jpg"},
         {"Bravo.jpg"},
         {"21031", "21064", "21031"},
         {"Alpha", "Charlie"},
         {"Picture \"Alpha\" sent to the printer", text("21064") + " \"Bravo\": " + gone_file("Bravo.jpg"),
          "Picture \"Charlie\" sent to the printer"}},
        {"a title from the file's name",
         cover_mode::dvd_full_cover,
         "DVD",
         {"Big_Movie_full.jpg"},
         {},
         {"21031"},
         {"Big Movie"},
         {"Loaded file \"Big Movie\"", "Picture \"Big Movie\" sent to the printer"}},
        {"a jewel case takes no full picture",
         cover_mode::jewel_case,
         "VCD",
         {"Left.jpg", "Right.jpg"},
         {},
         {"21064", "21064"},
         {},
         // Each row says why it printed nothing.
         {text("21064") + " \"Left\": " + halves_only(), text("21064") + " \"Right\": " + halves_only()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(printed_history_path());
        prompts.clear_texts();
        settings.Mode = c.mode;
        settings.Download_Mode = c.media;
        const int before = printer.documents_ended();
        queue_pictures(c.files);
        host->status_texts.clear();
        for (const QString& name : c.gone)
            QFile::remove(folder + "/" + name);
        library_provider().print_local_queue();

        EXPECT_EQ(printer.documents_ended() - before, c.history.size());
        QStringList expected;
        for (int i = 0; i < c.files.size(); ++i)
            expected << queued_file_title(c.files[i]) + "|" + text(c.statuses[i].toLatin1().constData());
        EXPECT_EQ(lines(), expected) << lines().join(";").toStdString();
        EXPECT_EQ(history(), c.history) << history().join(";").toStdString();
        for (const QString& line : c.logged)
            EXPECT_TRUE(log_rows().contains(line)) << line.toStdString();
        EXPECT_EQ(prompts.texts(), QStringList{closing(c.history.size(), c.files.size())})
            << prompts.texts().join(";").toStdString();
        EXPECT_EQ(main_host().multi_progress(), 0);
        EXPECT_EQ(host->status_texts.value(0), text("21063"));
        EXPECT_EQ(host->status_texts.last(), text("21057"));
        // The user's own pictures stay where they were.
        for (const QString& name : c.files)
            EXPECT_EQ(QFileInfo::exists(folder + "/" + name), !c.gone.contains(name)) << name.toStdString();
        main->force_unload_multi();
    }
}

TEST_F(LocalPrint, ProgressGrowsRowByRow)
{
    // The progress bar and the row statuses as each print goes out.
    QStringList seen;
    queue_pictures({"A.jpg", "B.jpg"});
    settings.Mode = cover_mode::dvd_full_cover;
    printer.set_output_file(QString());
    const auto watch = [&] {
        seen << QString::number(main_host().multi_progress()) + ":" + main_host().multi_row_status(1).value_or("?") +
                    "," + main_host().multi_row_status(2).value_or("?");
    };
    // The printer ends each document while its row is being printed.
    (*cover_library)->on_count_stat_event = [&](const QString&) { watch(); };
    library_provider().print_local_queue();
    EXPECT_EQ(seen, QStringList({"0:" + text("21054") + ",", "1:" + text("21031") + "," + text("21054")}));
}

TEST_F(LocalPrint, DeleteCoversLeavesTheUsersFiles)
{
    settings.Delete_Covers = true;
    // A window a download filled before: its file is no part of this job.
    write_bytes(folder + "/Elsewhere.jpg", "keep");
    if (frm_cover* window = active_cover)
        window->fetched_files << folder + "/Elsewhere.jpg";
    queue_pictures({"Mine.jpg"});
    library_provider().print_local_queue();
    EXPECT_EQ(printer.documents_ended(), 1);
    EXPECT_TRUE(QFileInfo::exists(folder + "/Mine.jpg"));
    EXPECT_TRUE(QFileInfo::exists(folder + "/Elsewhere.jpg"));
}

TEST_F(LocalPrint, EmptyFirstTitleSaysSoThenCloses)
{
    queue_pictures({"A.jpg", "B.jpg"});
    main->multi()->lst_multi()->topLevelItem(0)->setText(0, QString());
    library_provider().print_local_queue();
    EXPECT_EQ(prompts.texts(), QStringList({text("21065"), closing(0, 2)}));
    EXPECT_EQ(printer.documents_ended(), 0);
    EXPECT_EQ(lines(), QStringList({"|", "B|"}));
}

TEST_F(LocalPrint, ListWithoutRowsEndsWithTheFailureBox)
{
    turn_on("mnu_view_multiprint");
    library_provider().print_local_queue();
    EXPECT_EQ(prompts.texts(), QStringList{text("21066") + "\r\n" + text("21067")});
    EXPECT_EQ(printer.documents_ended(), 0);
}

TEST_F(LocalPrint, QueuedRowWithoutItsLineIsNoRowOfTheJob)
{
    queue_pictures({"A.jpg", "B.jpg"});
    // The list lost its second line behind the queue's back: the job is the
    // rows the user sees.
    delete main->multi()->lst_multi()->takeTopLevelItem(1);
    library_provider().print_local_queue();
    EXPECT_EQ(prompts.texts(), QStringList{closing(1, 1)});
    EXPECT_EQ(printer.documents_ended(), 1);
    EXPECT_EQ(lines(), QStringList{"A|" + text("21031")});
    EXPECT_EQ(main_host().multi_progress(), 0);
}

}  // namespace
