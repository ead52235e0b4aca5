// The real jacketeer program on a virtual X display with the wanted-covers
// window as a user meets it next to his own work: a cover window showing a
// picture while Tools > Covers Needed comes and goes, a list typed in and
// not saved yet, a list opened from a file and saved again. Pictures of the
// main window are kept in the build folder's artifacts/library.

#include "app/settings.h"
#include "app/settings_file.h"
#include "covers/cover_types.h"
#include "library/ui/dvd_print_run.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>

namespace {

class NeededWindowEndToEnd : public ProgramEndToEnd {
protected:
    NeededWindowEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}

    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        if (!inst)
            return;
        // A DVD full cover of a 1 or 2 disc case, pictures from the disk.
        save_dvd_cover_settings(/*downloads=*/false);
    }

    // A plain picture of one colour, to be found again on the screen.
    QString picture_file(const QString& name, QColor colour) const
    {
        QImage picture(500, 340, QImage::Format_RGB32);
        picture.fill(colour);
        const QString path = inst->root() + "/" + name;
        EXPECT_TRUE(picture.save(path, "JPEG"));
        return path;
    }
};

TEST_F(NeededWindowEndToEnd, CoverWindowKeepsItsPictureAndAssetsRowBehindTheWantedWindow)
{
    const QColor colour(170, 40, 120);
    const QString jpg = picture_file("Heat.jpg", colour);
    const QString behind = fresh_artifact("library", "needed_cover_behind.png");
    const QString back = fresh_artifact("library", "needed_cover_back.png");
    const QString after = fresh_artifact("library", "needed_cover_after_close.png");
    const QStringList log = run(
        {
            "do: report assets",
            "do: menu mnu_tool_cneeded",
            "do: report windows",
            "do: report assets",
            "do: grab " + behind,
            // Window > 1 Cover 1 - Heat.jpg while the wanted window is open.
            "do: window-menu Cover 1 - Heat.jpg",
            "do: report windows",
            "do: report assets",
            "do: grab " + back,
            // The wanted window closed after it.
            "do: needed menu mnu_exit",
            "do: report windows",
            "do: report assets",
            "do: grab " + after,
            "do: menu mnu_file_exit",
        },
        {jpg});
    const QString all = log.join('\n');
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all.toStdString();
    const QString row = "assets: Heat.jpg/" + cover_mode::dvd_full_cover;
    EXPECT_EQ(lines(log, "assets: "), QStringList(4, row)) << all.toStdString();
    EXPECT_EQ(lines(log, "windows: "),
              (QStringList{"windows: Covers Needed", "windows: Cover 1 - Heat.jpg | Covers Needed",
                           "windows: Cover 1 - Heat.jpg"}))
        << all.toStdString();
    // Hidden while the wanted window is up; shown again with its picture.
    EXPECT_LT(pixels_of(QImage(behind), colour), 100);
    EXPECT_GT(pixels_of(QImage(back), colour), 5000);
    EXPECT_GT(pixels_of(QImage(after), colour), 5000);
}

TEST_F(NeededWindowEndToEnd, CoverWindowKeepsItsPictureWhenAWantedListIsOpenedFromTheMainWindow)
{
    const QColor colour(30, 150, 60);
    const QString jpg = picture_file("Heat.jpg", colour);
    const QString zcn = inst->root() + "/list.zcn";
    write_bytes(zcn, "5,Brazil,False\r\n");
    const QString back = fresh_artifact("library", "needed_cover_back_after_zcn.png");
    const QStringList log = run(
        {
            "do: menu mnu_file_open_cover",
            "open: " + zcn,
            "do: needed report",
            "do: report assets",
            "do: window-menu Cover 1 - Heat.jpg",
            "do: report windows",
            "do: grab " + back,
            "do: needed menu mnu_exit",
            "do: report assets",
            "do: menu mnu_file_exit",
        },
        {jpg});
    const QString all = log.join('\n');
    EXPECT_EQ(lines(log, "do: "), QStringList()) << all.toStdString();
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 1) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 5/Brazil/False ; ")) << reports[0].toStdString();
    EXPECT_EQ(lines(log, "assets: "), QStringList(2, "assets: Heat.jpg/" + cover_mode::dvd_full_cover))
        << all.toStdString();
    EXPECT_EQ(lines(log, "windows: "), QStringList{"windows: Cover 1 - Heat.jpg | Covers Needed"}) << all.toStdString();
    EXPECT_GT(pixels_of(QImage(back), colour), 5000);
}

TEST_F(NeededWindowEndToEnd, RemovePrintedCountsTheRowsLeftAndSaveWritesTheOpenedFile)
{
    const QString zcn = inst->root() + "/mylist.zcn";
    write_bytes(zcn, "1,Alien,True\r\n2,Brazil,False\r\n3,Heat,True\r\n");
    const QString shot = fresh_artifact("library", "needed_removed_and_saved.png");
    const QStringList log = run({
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + zcn,
        "do: needed menu mnu_remove",
        "do: needed report",
        "do: needed type txt_id 7",
        "do: needed type txt_needed Zardoz",
        "do: press cmd_add",
        "do: needed menu mnu_save",
        "do: needed report",
        "do: needed grab " + shot,
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
        // Only for a window that still holds its list unsaved.
        "message: No",
        "message: No",
    });
    const QString all = log.join('\n');
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 2) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 2/Brazil/False ; ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[0].contains(" ; label=Covers Needed Count:  1 ; ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].startsWith("needed: 2/Brazil/False | 7/Zardoz/False ; ")) << reports[1].toStdString();
    // Save wrote the file it was opened from, asking no name and nothing else.
    EXPECT_EQ(lines(log, "save-dialog: "), QStringList()) << all.toStdString();
    EXPECT_EQ(lines(log.mid(index_of_prefix(log, "ready: ")), "prompt: "), QStringList()) << all.toStdString();
    EXPECT_EQ(read_bytes(zcn), QByteArray("2,Brazil,False\r\n7,Zardoz,False\r\n"));
    EXPECT_EQ(read_bytes(inst->program_dir() + "/cn_printed.txt"), QByteArray("Alien\r\nHeat"));
    EXPECT_FALSE(QImage(shot).isNull());
}

TEST_F(NeededWindowEndToEnd, RowsNotSavedAreAskedAboutBeforeAnotherListTakesTheirPlace)
{
    const QString zcn = inst->root() + "/list.zcn";
    write_bytes(zcn, "5,Brazil,False\r\n");
    const QString typed = inst->root() + "/typed.zcn";
    const QString question = "prompt: The Covers Needed list has changed. Save it before another list takes its place?";
    const QString shot = fresh_artifact("library", "needed_rows_kept.png");
    const QStringList log = run({
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_tool_cneeded",
        "do: needed type txt_id 1",
        "do: needed type txt_needed Alien",
        "do: press cmd_add",
        // Tools > Covers Needed again: kept.
        "do: menu mnu_tool_cneeded",
        "message: Cancel",
        "do: needed report",
        "do: needed grab " + shot,
        // A wanted list opened from the main window: kept, then saved.
        "do: menu mnu_file_open_cover",
        "open: " + zcn,
        "message: Cancel",
        "do: needed report",
        "do: menu mnu_file_open_cover",
        "open: " + zcn,
        "message: Yes",
        "save: " + typed,
        "do: needed report",
        // File > Reset and Tools > Covers Needed: dropped.
        "do: needed type txt_id 8",
        "do: needed type txt_needed Heat",
        "do: press cmd_add",
        "do: needed menu mnu_reset",
        "message: No",
        "do: needed report",
        "do: needed type txt_id 9",
        "do: needed type txt_needed Zardoz",
        "do: press cmd_add",
        "do: menu mnu_tool_cneeded",
        "message: No",
        "do: needed report",
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
    });
    const QString all = log.join('\n');
    EXPECT_EQ(lines(log.mid(index_of_prefix(log, "ready: ")), "prompt: "), QStringList(5, question))
        << all.toStdString();
    const QStringList reports = lines(log, "needed: ");
    ASSERT_EQ(reports.size(), 5) << all.toStdString();
    EXPECT_TRUE(reports[0].startsWith("needed: 1/Alien/False ; ")) << reports[0].toStdString();
    EXPECT_TRUE(reports[1].startsWith("needed: 1/Alien/False ; ")) << reports[1].toStdString();
    EXPECT_TRUE(reports[2].startsWith("needed: 5/Brazil/False ; ")) << reports[2].toStdString();
    EXPECT_TRUE(reports[3].startsWith("needed:  ; ")) << reports[3].toStdString();
    EXPECT_TRUE(reports[4].startsWith("needed:  ; ")) << reports[4].toStdString();
    EXPECT_TRUE(reports[4].contains(" ; label=Covers Needed Count:  0 ; ")) << reports[4].toStdString();
    // Saved under the name the user gave; the opened file as it was.
    EXPECT_EQ(read_bytes(typed), QByteArray("1,Alien,False\r\n"));
    EXPECT_EQ(read_bytes(zcn), QByteArray("5,Brazil,False\r\n"));
    EXPECT_EQ(lines(log, "log: ").filter("\"" + zcn + "\" was not opened: the Covers Needed list was kept").size(), 1)
        << all.toStdString();
    // Loaded by the first Tools > Covers Needed and by the one whose rows
    // were dropped; the one whose rows were kept loaded nothing.
    EXPECT_EQ(lines(log, "log: ").filter(QRegularExpression(" Loaded the Covers Needed Form$")).size(), 2)
        << all.toStdString();
    EXPECT_FALSE(QImage(shot).isNull());
}

}  // namespace

TEST_F(NeededWindowEndToEnd, SaveOnAFullDiskNamesTheReasonAndKeepsTheOldList)
{
    const QString zcn = inst->root() + "/mylist.zcn";
    const QByteArray old = "1,Alien,True\r\n2,Brazil,False\r\n3,Heat,True\r\n";
    write_bytes(zcn, old);
    const QStringList log = run({
        // The start-up's note on the cover languages.
        "message: OK",
        "do: menu mnu_tool_cneeded",
        "do: needed menu mnu_open",
        "open: " + zcn,
        "do: needed type txt_id 7",
        "do: needed type txt_needed Zardoz",
        "do: press cmd_add",
        // Room for part of the new list only.
        "do: disk-full 10",
        "do: needed menu mnu_save",
        "do: disk-full off",
        "do: needed menu mnu_exit",
        "do: menu mnu_file_exit",
        "message: No",
        "message: No",
    });
    const std::string all = log.join('\n').toStdString();
    const QStringList said = lines(log.mid(index_of_prefix(log, "disk-full: 10")), "prompt: ");
    ASSERT_FALSE(said.isEmpty()) << all;
    EXPECT_EQ(said.first(), "prompt: Failed to Save to Destination Path\\n\\nNo space left on device.\\n"
                            "The file that was there is kept as it was.")
        << all;
    EXPECT_EQ(read_bytes(zcn), old);
    // No temporary file of the write is left beside it.
    const QStringList hidden = QDir(inst->root()).entryList({".*"}, QDir::Hidden | QDir::Files);
    EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
}
