// The painting engine's real services for the image windows: the view's
// picture with the floating selection composed over it, and the undo copy.

#include "editor/image_doc.h"
#include "editor/paint_engine.h"
#include "editor/tool_state.h"
#include "support/engine_calls.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QFile>

#include <vector>

namespace {

class PaintEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        doc.picture = QImage(50, 40, QImage::Format_RGB32);
        doc.picture.fill(Qt::white);
        doc.selected = QImage(10, 5, QImage::Format_RGB32);
        doc.selected.fill(Qt::green);
        doc.selection = {20, 10, 10, 5};
    }
    void TearDown() override { reset_program_state(); }

    ImageDoc doc;
};

TEST_F(PaintEngine, ViewLaysAShownSelectionOntoThePictureAtItsPlace)
{
    const struct {
        bool shown;
        QPoint at;
        QColor color;
    } rows[] = {
        {true, {20, 10}, Qt::green}, {true, {29, 14}, Qt::green},  {true, {30, 10}, Qt::white},
        {true, {19, 10}, Qt::white}, {false, {20, 10}, Qt::white},
    };
    for (const auto& r : rows) {
        doc.picture.fill(Qt::white);
        doc.select_area_shown = r.shown;
        const QImage& view = paint::refresh_view(doc);
        EXPECT_EQ(&view, &doc.picture) << "the view shows the picture itself";
        EXPECT_EQ(view.pixelColor(r.at), r.color) << r.shown << " " << r.at.x() << "," << r.at.y();
    }
}

TEST_F(PaintEngine, UndoCopyIsADeepCopy)
{
    paint::make_undo(doc);
    doc.picture.fill(Qt::black);
    EXPECT_EQ(doc.undo.pixelColor(0, 0), QColor(Qt::white));

    doc.select_area_shown = true;
    paint::make_undo(doc);
    EXPECT_EQ(doc.undo.size(), QSize(10, 5));
    doc.selected.fill(Qt::red);
    EXPECT_EQ(doc.undo.pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(PaintEngine, CallsReachTheWatcherWhileOneIsInstalled)
{
    // The tests' reset installs the watcher.
    paint::apply_tool(doc, 3, 4, 200, true);
    paint::zoom_release(doc);
    ASSERT_EQ(engine_calls::tool_calls().size(), 1U);
    EXPECT_EQ(engine_calls::tool_calls()[0], (paint::ToolCall{3, 4, 200, true}));
    EXPECT_EQ(engine_calls::zoom_releases(), 1);
    EXPECT_TRUE(doc.picture.pixelColor(3, 4) == QColor(Qt::white))
        << "the move tool without a selection paints nothing";

    // Unwatched, as in the program, the engine keeps nothing for later.
    engine_calls::stop();
    paint::apply_tool(doc, 5, 6, 100, false);
    paint::zoom_release(doc);
    engine_calls::watch();
    EXPECT_TRUE(engine_calls::tool_calls().empty());
    EXPECT_EQ(engine_calls::zoom_releases(), 0);
    paint::apply_tool(doc, 7, 8, 100, false);
    EXPECT_EQ(engine_calls::tool_calls(), (std::vector<paint::ToolCall>{{7, 8, 100, false}}));
}

// The resident memory of this process in kilobytes.
long resident_kb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A long painting session, two million pointer steps as the program makes
// them (no watcher), leaves the memory where it was: a record of every
// step would hold some 48 MB by then.
TEST_F(PaintEngine, LongPaintingKeepsNoRecordOfItsSteps)
{
    engine_calls::stop();
    current_tool = tool_id::magnifier;
    const long before = resident_kb();
    ASSERT_GT(before, 0);
    for (int i = 0; i < 2'000'000; ++i)
        paint::apply_tool(doc, i % 50, i % 40, 100, i % 100 != 99);
    const long grown = resident_kb() - before;
    EXPECT_LT(grown, 16 * 1024) << "kilobytes the process grew by";
}

}  // namespace
