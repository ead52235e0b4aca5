/*
 * Turns a Start into a settings file and a list of script lines, runs the program over both, and
 * checks what the run left behind. The expectations work from the returned log, searched by line
 * prefix, and from the files on disk. The save steps and their expectations form a pair: the
 * counts and order checked in one follow from the steps listed in the other, so they change
 * together. The two picture makers supply images whose content can be told apart after an edit.
 */
#include "support/editor_e2e.h"

#include "platform/program_clock.h"
#include "support/file_contents.h"
#include "support/site_files.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

QStringList EditorEndToEnd::run_editor(const QStringList& steps, const Start& start)
{
    // The opening steps go first, so the test's own steps find the image tool and the picture
    // already in place.
    write_editor_settings(start);
    return run(opening_steps(start) + steps);
}

QStringList EditorEndToEnd::run_editor(const QStringList& steps)
{
    return run_editor(steps, Start{});
}

void EditorEndToEnd::write_editor_settings(const Start& start)
{
    QString text;
    // Each key belongs to the section heading above it, so this block is closed before [SETTINGS]
    // begins, and List_Frequency has to wait for a second look at the same flag.
    if (start.catalogue_current)
        text +=
            "[REGISTRATION]\r\nLast_Update=" + program_clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) +
            "\r\n\r\n";
    text += "[SETTINGS]\r\nImgTool=";
    text += start.image_tool == ImageTool::at_start ? "True" : "False";
    text += "\r\nCheck_Update=False\r\n";
    if (start.catalogue_current)
        text += "List_Frequency=0\r\n";
    // Added before the [Languages] heading; after it, these lines would land in the wrong section.
    for (const QString& line : start.settings)
        text += line + "\r\n";
    text += "\r\n[Languages]\r\nEnglish=True\r\n";
    write_settings(text);
}

QStringList EditorEndToEnd::opening_steps(const Start& start)
{
    QStringList steps;
    // The dialog's answer stands ahead of the menu step that raises the dialog. With a picture
    // a.jpg, Open::dialog, large_window and from_menu, the list is: open: a.jpg, resize,
    // mnu_view_imgtool, mnu_file_open_in_editor.
    if (!start.picture.isEmpty() && start.open == Open::dialog)
        steps << "open: " + start.picture;
    if (start.large_window)
        steps << "do: resize 1270 990";
    if (start.image_tool == ImageTool::from_menu)
        steps << "do: menu mnu_view_imgtool";
    if (!start.picture.isEmpty())
        steps << (start.open == Open::dialog ? QStringLiteral("do: menu mnu_file_open_in_editor")
                                             : "do: open-image " + start.picture);
    return steps;
}

QStringList EditorEndToEnd::save_save_as_export_steps(const QString& saved, const QString& jpeg, const QString& shot)
{
    // Each "save:" answer directly precedes the menu step whose dialog it is for. The windows are
    // reported after the export, so that the exported cover is among them.
    return {
        "save_filter: 2",
        "save: " + saved,
        "do: menu mnu_file_save",
        "save: " + jpeg,
        "do: menu mnu_file_save_as",
        "do: menu mnu_file_export",
        "do: report windows",
        "do: grab " + shot,
        "do: menu mnu_file_exit",
    };
}

void EditorEndToEnd::expect_saved_save_as_and_exported(const QStringList& log, const QString& saved,
                                                       const QString& jpeg, const QByteArray& original,
                                                       QSize size) const
{
    const std::string all = log.join('\n').toStdString();

    // Save: the dialog, the PNG filter, a PNG under the name with its ending.
    const QStringList dialogs = lines_with_prefix(log, "save-dialog:");
    // Fatal, like the other size checks, because the entries are indexed below; it ends only this
    // function, not the calling test.
    ASSERT_EQ(dialogs.size(), 2) << all;
    const QStringList filters = lines_with_prefix(log, "save-filter: ");
    ASSERT_EQ(filters.size(), 2) << all;
    EXPECT_EQ(filters[0], "save-filter: Portable Network Graphics  <PNG> (*.png)") << all;
    EXPECT_EQ(QImageReader::imageFormat(saved + ".png"), QByteArray("png"));
    EXPECT_EQ(QImage(saved + ".png").size(), size);

    // Save As: its own dialog, at the PNG just saved (now the window's
    // file) with its kind proposed; confirmed with the JPEG's name, the
    // JPEG written back as its name says (at the settings' quality).
    const QStringList folders = lines_with_prefix(log, "save-dialog-folder: ");
    ASSERT_EQ(folders.size(), 2) << all;
    EXPECT_EQ(folders[1], "save-dialog-folder: " + QFileInfo(saved).absolutePath()) << all;
    EXPECT_EQ(filters[1], "save-filter: Portable Network Graphics  <PNG> (*.png)") << all;
    // A missing file would also differ from the original, as read_bytes() then gives no bytes; the
    // format and size checks below rule that out.
    EXPECT_NE(read_bytes(jpeg), original);
    EXPECT_EQ(QImageReader::imageFormat(jpeg), QByteArray("jpeg"));
    EXPECT_EQ(QImage(jpeg).size(), size);

    // Export: temp.jpg in the program folder opened as a cover window.
    const QString temp = inst->program_dir() + "/temp.jpg";
    EXPECT_GE(index_of_prefix(log, "open-file: " + temp), 0) << all;
    EXPECT_EQ(QImage(temp).size(), size);
    const QStringList windows = lines_with_prefix(log, "windows: ");
    ASSERT_EQ(windows.size(), 1) << all;
    EXPECT_TRUE(windows.first().contains("temp.jpg")) << windows.first().toStdString();
}

QImage quarters(QSize size, QColor top_left, QColor top_right, QColor bottom_left, QColor bottom_right,
                const QRect& block, QColor block_colour)
{
    QImage picture(size, QImage::Format_RGB32);
    // The right and bottom parts take the remainder of an odd size: a width of 5 gives 2 and 3. No
    // pixel is left unpainted, which matters because a new QImage starts uninitialised.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter p(&picture);
    p.fillRect(0, 0, w, h, top_left);
    p.fillRect(w, 0, size.width() - w, h, top_right);
    p.fillRect(0, h, w, size.height() - h, bottom_left);
    p.fillRect(w, h, size.width() - w, size.height() - h, bottom_right);
    if (!block.isEmpty())
        p.fillRect(block, block_colour);
    p.end();
    return picture;
}

QImage distinct_pixels(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // Red and green give the position within a 256 by 256 tile; blue stays between 100 and 199, so
    // no pixel can be white.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, 100 + (x + y) % 100));
    return picture;
}
