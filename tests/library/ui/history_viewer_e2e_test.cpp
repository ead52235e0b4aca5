// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) showing View > History > Print History, and
// saving and opening a print list through File > Save and the command line.
// The viewer's picture is kept in the build folder's artifacts/library for a
// person to look at.

#include "app/settings.h"
#include "app/settings_file.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <QFile>
#include <QImage>

#include <memory>

namespace {

class HistoryViewerEndToEnd : public ProgramEndToEnd {};

TEST_F(HistoryViewerEndToEnd, PrintHistoryOpensFromTheViewMenuAndClears)
{
    write_bytes(inst->program_dir() + "/printed.hst", "The Matrix\r\nCrouching Tiger, Hidden Dragon\r\nHeat");
    const QString shot = artifacts_dir("library") + "/history_viewer.png";
    const QString cleared = artifacts_dir("library") + "/history_viewer_cleared.png";
    QFile::remove(shot);
    QFile::remove(cleared);
    run({
        "history_viewer: grab " + shot,
        "history_viewer: clear",
        "history_viewer: grab " + cleared,
        "history_viewer: close",
        "do: menu mnu_view_history_print",
        "do: wait-log 20 history-viewer: ",
        "do: menu mnu_file_exit",
    });

    const QStringList shown = lines("history-viewer: ");
    ASSERT_EQ(shown.size(), 2) << log_text();
    EXPECT_EQ(shown[0], "history-viewer: Print History | txt_readme 8,8 385x361 | Clear Print History | Close | "
                        "The Matrix\\nCrouching Tiger, Hidden Dragon\\nHeat");
    EXPECT_TRUE(shown[1].endsWith("| The history is empty.")) << shown[1].toStdString();
    EXPECT_FALSE(QFile::exists(inst->program_dir() + "/printed.hst"));

    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(401, 389));
    EXPECT_FALSE(QImage(cleared).isNull());
}

TEST_F(HistoryViewerEndToEnd, APrintListSavedFromMultiPrintOpensAgainFromTheCommandLine)
{
    load_settings();
    settings.Downloads = true;
    settings.File_Browser = false;
    save_settings();
    const QString list = inst->root() + "/three.zpl";
    write_bytes(list, "Download on the Fly\r\nThe Matrix\r\nHeat\r\nBig_Movie\r\n");
    const QString again = inst->root() + "/again.zpl";
    const QString shot = artifacts_dir("library") + "/print_list_opened.png";
    QFile::remove(shot);
    run(
        {
            "save: " + again,
            "do: report windows",
            "do: menu mnu_file_save_as",
            "do: grab " + shot,
            "do: menu mnu_file_exit",
        },
        {list});

    // The list opened in the multi window, whose File > Save As wrote it
    // again: the titles as the window shows them.
    EXPECT_TRUE(lines("windows: ").value(0).contains("Multi")) << log_text();
    EXPECT_EQ(read_bytes(again), QByteArray("Download on the Fly\r\nThe Matrix\r\nHeat\r\nBig Movie\r\n"))
        << log_text();
    EXPECT_EQ(lines("log: ").filter("Saved ZPL to \"" + again + "\"").size(), 1);
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(HistoryViewerEndToEnd, DownloadHistoryShowsTheNamesWithoutTheFilesEndMark)
{
    const QString first = write_grey_picture(inst->root() + "/Heat.jpg", 90);
    const QString second = write_grey_picture(inst->root() + "/Alien.jpg", 150);
    const QString shot = fresh_artifact("library", "download_history.png");
    run(
        {
            "open: " + second,
            "do: menu mnu_file_open_cover",
            "history_viewer: grab " + shot,
            "history_viewer: close",
            "do: menu mnu_view_history_download",
            "do: wait-log 20 history-viewer: ",
            "do: menu mnu_file_exit",
        },
        {first});

    // The file keeps its format; the viewer shows the names.
    EXPECT_EQ(read_bytes(inst->program_dir() + "/download.hst"), QByteArray("Heat.jpg\"\r\nAlien.jpg\""));
    const QStringList shown = lines("history-viewer: ");
    ASSERT_EQ(shown.size(), 1) << log_text();
    EXPECT_TRUE(shown[0].endsWith(" | Heat.jpg\\nAlien.jpg")) << shown[0].toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace
