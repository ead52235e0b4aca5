#pragma once
// What the image window tests share: a main window in the test process,
// shown at a known size, with the scripted prompter and file dialogs in
// place, the answers of the editor's dialogs (taken back at the end), the
// status texts recorded, an option bar's zoom label and the
// eyedropper's labels in the top bar, and pictures made to order.

#include "editor/ui/frm_img_tool.h"
#include "editor_dialog_answers.h"
#include "mainwindow/frm_main.h"
#include "platform/file_dialogs.h"
#include "platform/prompter.h"
#include "support/recording_host.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class QLabel;

class ImageUiFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The image windows' stored placement, in pixels (the fixture stores
    // 900 x 600 pixels, the first window opening at the corner).
    static void store_placement(int left_px, int top_px, int width_px, int height_px);
    // A picture of one colour, and one of four coloured quadrants (red top
    // left, green top right, blue bottom left, yellow bottom right).
    static QImage plain(QSize size, QColor colour = Qt::white);
    static QImage quadrants(QSize size);
    // A picture opened as Open in Editor puts it in; events settled.
    frm_img_tool* open(const QImage& picture, const QString& path = QStringLiteral("/pictures/test.png"));
    // The image windows in the window area, in the area's order.
    QList<frm_img_tool*> windows() const;
    // Closes a window as its close box does; true when it went.
    bool close(frm_img_tool* window);
    // Runs posted events, deferred deletes included.
    static void settle();
    // The top bar's labels by name.
    QString label(const char* name) const;
    // The assets rows' titles and types.
    QStringList asset_titles() const;
    QStringList asset_types() const;
    // The pointer on the view: press, move and release at view positions.
    static void click(frm_img_tool* w, QPointF at, view_input::Button button = view_input::Button::left);

    TempRoot root;
    ScriptedPrompter prompts;
    ScriptedFileDialogs dialogs;
    EditorDialogAnswers answers;
    std::unique_ptr<frm_main> main;
    QStringList status;
    std::optional<RecordingHost> host;
};
