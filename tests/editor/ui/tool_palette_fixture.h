#pragma once
// What the tool palette tests share: a main window in the test process,
// shown in image-tool mode with the option bars set up, the editor's
// services installed, and the active image window's operations recorded.
// The program's state goes back to its start when the test ends.

#include "editor/ui/frm_img_toolbar.h"
#include "mainwindow/frm_main.h"
#include "platform/gui/look_button.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

class ToolPaletteFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // False for a test that starts before image-tool mode is first on.
    virtual bool start_in_image_tool_mode() const { return true; }

    // The main window at that size, its panes laid out again.
    void resize_main(int width, int height);
    // Runs posted events.
    static void settle();
    frm_img_toolbar& bars() const;
    // The centre of a widget on the screen.
    static QPoint screen_centre(const QWidget* w);

    TempRoot root;
    std::unique_ptr<frm_main> main;
    // "pointer arrow" / "pointer own", "drop", "apply", "zoom in", in order.
    QStringList ops;
    // The shape of the last pointer asked for.
    Qt::CursorShape last_pointer = Qt::ArrowCursor;
};
