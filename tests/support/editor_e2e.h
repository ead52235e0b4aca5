#pragma once
// The fixture of the image editor's end-to-end tests: the real jacketeer
// started over the editor tests' settings (no version check, English
// covers, the image tool on or off), the image tool brought up and a
// picture put into an image window as a user does, then the test's steps.

#include "support/program_e2e.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

class EditorEndToEnd : public ProgramEndToEnd {
protected:
    // How the image tool comes up.
    enum class ImageTool {
        // Off at the start; View > Image Tool is the first step.
        from_menu,
        // On at the start (ImgTool=True): the program starts in the editor.
        at_start,
        // Off at the start, and left to the test's steps.
        off,
    };

    // How the picture comes into its image window.
    enum class Open {
        // The scripted open-image verb, which puts it in as Open in Editor
        // does.
        verb,
        // File > Open > Open in Editor, its open dialog answered by the
        // script.
        dialog,
    };

    struct Start {
        ImageTool image_tool = ImageTool::from_menu;
        // More lines for the settings' [SETTINGS] section
        // ("Jpeg_Quality=60").
        QStringList settings = {};
        // A catalogue fetched just now and no update interval: the start
        // asks nothing about the catalogue's age and fetches nothing.
        bool catalogue_current = false;
        // The main window made 1270 x 990 first (most of the 1280 x 1024
        // screen), before the image tool comes up.
        bool large_window = false;
        // The picture opened in an image window before the test's steps;
        // none when empty.
        QString picture = {};
        Open open = Open::verb;
    };

    // Writes the settings of start and runs the program with the steps
    // that bring up the image tool and the picture, then steps; expects it
    // to end with 0; its test log.
    QStringList run_editor(const QStringList& steps, const Start& start);
    QStringList run_editor(const QStringList& steps);

    // The settings.dat of start.
    static void write_editor_settings(const Start& start);
    // The script lines that bring up the image tool and the picture of
    // start (the open dialog's answer among them).
    static QStringList opening_steps(const Start& start);

    // The steps of File > Save with the PNG filter chosen into saved (the
    // program adds ".png"), File > Save As back into the picture's own file
    // jpeg (its dialog answered with that file, the filter left as the
    // dialog proposed it), File > Export Cover, the windows reported, the
    // screen grabbed into shot, and File > Exit.
    static QStringList save_save_as_export_steps(const QString& saved, const QString& jpeg, const QString& shot);
    // Checks what those steps did to a picture of size opened from jpeg,
    // whose bytes were original before: a save dialog with the PNG filter,
    // a PNG at saved + ".png", a second dialog at that PNG (the window's
    // file since it was saved) with its PNG filter, the JPEG written anew as
    // a JPEG, and temp.jpg in the program folder opened as the one cover
    // window.
    void expect_saved_save_as_and_exported(const QStringList& log, const QString& saved, const QString& jpeg,
                                           const QByteArray& original, QSize size) const;
};

// A picture of four coloured quarters (two halves where two neighbours
// share a colour), with the block in the middle in its colour when given.
QImage quarters(QSize size, QColor top_left, QColor top_right, QColor bottom_left, QColor bottom_right,
                const QRect& block = {}, QColor block_colour = {});

// A picture of distinct pixels, none of them white (the editor's
// background colour), to find where its pixels went.
QImage distinct_pixels(QSize size);
