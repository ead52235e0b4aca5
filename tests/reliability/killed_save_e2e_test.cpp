// Every kind of save of the real main program ended by kill -9 at its worst
// moment: the new content complete and named beside its target, not yet
// renamed over it (the scripted test mode's JACKETEER_TEST_KILL_AT_COMMIT).
// The old file is whole; the next run of the same save puts the new file
// in place and leaves no hidden file of the killed one behind. (Varevu's
// downloads and Freshen's downloads and installations meet the same kill in
// the tests of their own folders.)

#include "support/editor_e2e.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QImageReader>

#include <optional>

namespace {

const QString k_kill = QStringLiteral("JACKETEER_TEST_KILL_AT_COMMIT");
constexpr int k_patient_ms = 300000;

// The hidden files of the shared writer for target's name beside it.
QStringList leftovers_of(const QString& target)
{
    const QFileInfo info(target);
    return QDir(info.absolutePath())
        .entryList({"." + info.fileName() + ".jk-part-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

class KilledSave : public EditorEndToEnd {
protected:
    // Runs the steps (after the editor's start) once with the kill at
    // target's commit and once without, checking what each left. The old
    // file holds old; without it, what the start's settings left there.
    void kill_then_save(const QString& target, const QStringList& steps, const Start& start,
                        const std::optional<QByteArray>& old = std::nullopt, const QStringList& arguments = {})
    {
        write_editor_settings(start);
        if (old)
            write_bytes(target, *old);
        const QByteArray before = read_bytes(target);
        ASSERT_FALSE(before.isEmpty());

        inst->set_environment(k_kill, QFileInfo(target).fileName());
        // The run ends at the commit; its time limit is only for a program
        // that never gets there, and a loaded machine must not reach it
        // first (a run cut short by the limit also ends with -1, but before
        // its save, with no hidden file).
        const int killed = run_code(opening_steps(start) + steps, arguments, {.timeout_ms = k_patient_ms});
        inst->unset_environment(k_kill);
        // Ended by the kill, at the commit: the new content had its name.
        // Its hidden file stays until the next write in that folder, which
        // may be a companion's of the killed run (the catalogue's Varevu
        // writing beside the settings): one or none, never more.
        EXPECT_EQ(killed, -1) << log_text();
        EXPECT_TRUE(inst->log_lines().contains("fault: killed at the commit of " + QFileInfo(target).fileName()))
            << log_text();
        EXPECT_LE(leftovers_of(target).size(), 1) << log_text();
        EXPECT_EQ(read_bytes(target), before);

        write_editor_settings(start);
        if (old)
            write_bytes(target, *old);
        run(opening_steps(start) + steps, arguments, {.timeout_ms = k_patient_ms});
        EXPECT_EQ(leftovers_of(target), QStringList{});
    }
};

TEST_F(KilledSave, EachPictureFormatOfSaveKeepsTheOldFileAndTheNextSaveLeavesNothing)
{
    const struct {
        int filter;
        const char* ending;
        const char* qt_format;  // what Qt reads the saved file as; none for the metafiles
    } formats[] = {
        {1, "jpg", "jpeg"}, {2, "png", "png"}, {3, "psd", ""},    {4, "tif", "tiff"}, {5, "pcx", ""},
        {6, "tga", "tga"},  {7, "wbmp", ""},   {8, "bmp", "bmp"}, {9, "wmf", ""},     {10, "emf", ""},
    };
    const QString picture = inst->root() + "/picture.png";
    ASSERT_TRUE(quarters(QSize(60, 40), Qt::red, Qt::green, Qt::blue, Qt::yellow).save(picture));
    for (const auto& f : formats) {
        SCOPED_TRACE(f.ending);
        const QString saved = inst->root() + "/saved";
        const QString target = saved + "." + f.ending;
        const QByteArray old = "the old picture, which must stay whole";
        kill_then_save(target,
                       {"message: No", "save_filter: " + QString::number(f.filter), "save: " + saved,
                        "do: menu mnu_file_save", "do: menu mnu_file_exit", "message: No"},
                       Start{.picture = picture}, old);
        EXPECT_NE(read_bytes(target), old);
        if (*f.qt_format) {
            EXPECT_EQ(QImageReader::imageFormat(target), QByteArray(f.qt_format));
        }
    }
}

TEST_F(KilledSave, TheSettingsTheWantedListAndAPrintListKeepTheOldFileAndTheNextSaveLeavesNothing)
{
    // The settings, written as the program ends.
    {
        SCOPED_TRACE("settings");
        kill_then_save(inst->program_dir() + "/settings.dat", {"message: No", "do: menu mnu_file_exit", "message: No"},
                       Start{.image_tool = ImageTool::off});
    }
    // The wanted list, saved from its window over the list it opened.
    {
        SCOPED_TRACE("wanted list");
        const QString zcn = inst->root() + "/mylist.zcn";
        const QByteArray old = "1,Alien,True\r\n2,Brazil,False\r\n";
        kill_then_save(zcn,
                       {"message: No", "do: menu mnu_tool_cneeded", "do: needed menu mnu_open", "open: " + zcn,
                        "do: needed type txt_id 7", "do: needed type txt_needed Zardoz", "do: press cmd_add",
                        "do: needed menu mnu_save", "do: needed menu mnu_exit", "do: menu mnu_file_exit", "message: No",
                        "message: No"},
                       Start{.image_tool = ImageTool::off}, old);
        EXPECT_EQ(read_bytes(zcn), old + "7,Zardoz,False\r\n");
    }
    // A print list opened in the multi window and saved under another name
    // that a list already has.
    {
        SCOPED_TRACE("print list");
        const QString list = inst->root() + "/three.zpl";
        write_bytes(list, "Download on the Fly\r\nThe Matrix\r\nHeat\r\n");
        const QString again = inst->root() + "/again.zpl";
        kill_then_save(again, {"save: " + again, "do: menu mnu_file_save_as", "do: menu mnu_file_exit"},
                       Start{.image_tool = ImageTool::off, .settings = {"Downloads=True", "File_Browser=False"}},
                       QByteArray("Download on the Fly\r\nAlien\r\n"), {list});
        EXPECT_EQ(read_bytes(again), "Download on the Fly\r\nThe Matrix\r\nHeat\r\n");
    }
}

}  // namespace
