// The image window's redraw: a 6000 x 4000 picture in a 1600 x 1000 viewport
// at 30, 100 and 110 %, and one scroll step at 110 %; each run lays out,
// composes the view's picture, stretches the part under the viewport (a
// one-to-one copy at 100 %) and paints the viewport. Aim: under 16 ms (one
// frame at 60 Hz).
//
// The raster drawing on the same picture size: a flood fill of the whole
// picture and of a dense maze of one-pixel corridors (aim: a whole fill
// under 150 ms), an ellipse and a wide line over the whole picture, and the
// nearest stretch of a 1600 x 1000 view at 200 and 110 %; an airbrush drag
// step of size 10 and 100 with the view's redraw at 100 and 200 % (aim: a
// size-100 step under 16 ms).

#include "app/main_window_host.h"
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

namespace {

// The main window's zoom, without a main window.
class ZoomHost final : public MainWindowHost {
public:
    double zoom = 100;
    double zoom_factor() override { return zoom; }
    void set_zoom_factor(double z) override { zoom = z; }
};

QImage detailed_picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb((x * 7 + y) & 0xff, (x ^ y) & 0xff, (y * 3) & 0xff);
    }
    return image;
}

// A shown window at the zoom, its viewport 1600 x 1000, scrolled to the
// middle.
struct Scene {
    ZoomHost host;
    MainWindowHost* previous = nullptr;
    frm_img_tool window;

    explicit Scene(double zoom)
    {
        previous = set_main_host(&host);
        static const QImage picture = detailed_picture(6000, 4000);
        const int extent = window.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &window);
        window.resize(1600 + extent, 1000 + extent);
        window.show_window();
        window.put_picture(picture, {});
        host.zoom = zoom;
        window.set_zoom(0, 0);
        window.RealignZoom(0.5, 0.5);
        QCoreApplication::processEvents();
    }
    ~Scene() { set_main_host(previous); }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
};

void BM_Redraw(benchmark::State& state)
{
    Scene scene(static_cast<double>(state.range(0)));
    if (scene.window.Back->size() != QSize(1600, 1000)) {
        state.SkipWithError("the viewport is not 1600 x 1000");
        return;
    }
    for (auto _ : state) {
        scene.window.RealignZoom(-1, -1);
        scene.window.Back->repaint();
    }
}
BENCHMARK(BM_Redraw)->Arg(30)->Arg(100)->Arg(110)->Unit(benchmark::kMillisecond);

void BM_ScrollStep(benchmark::State& state)
{
    Scene scene(110);
    QScrollBar* bar = scene.window.HScroll1;
    int step = 0;
    for (auto _ : state) {
        // One arrow click, back and forth inside the range.
        bar->setValue(bar->value() + ((step++ & 1) ? -16 : 16));
        scene.window.Back->repaint();
    }
}
BENCHMARK(BM_ScrollStep)->Unit(benchmark::kMillisecond);

// A maze of one-pixel corridors on a 2-pixel grid: every cell at even (x, y)
// is open and joins its right or its lower neighbour (a fixed hash decides),
// which ties all cells into one tree of winding corridors.
QImage maze_picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(0xFF000000);
    for (int y = 0; y < h; y += 2) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        auto* below = y + 1 < h ? reinterpret_cast<QRgb*>(image.scanLine(y + 1)) : nullptr;
        for (int x = 0; x < w; x += 2) {
            line[x] = 0xFFFFFFFF;
            const unsigned hash = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
            const bool right = x + 2 < w && (below == nullptr || y + 2 >= h || (hash >> 7) % 2 == 0);
            if (right)
                line[x + 1] = 0xFFFFFFFF;
            else if (below != nullptr && y + 2 < h)
                below[x] = 0xFFFFFFFF;
        }
    }
    return image;
}

// Each run fills the same area again in the other colour, so every run
// changes all of it.
void fill_back_and_forth(benchmark::State& state, QImage picture)
{
    const QRgb colours[] = {0xFFFF0000, 0xFF0000FF};
    raster::flood_fill(picture, 0, 0, colours[1]);
    int run = 0;
    for (auto _ : state) {
        if (!raster::flood_fill(picture, 0, 0, colours[run++ % 2])) {
            state.SkipWithError("the fill changed nothing");
            return;
        }
    }
}

void BM_FloodFillWhole(benchmark::State& state)
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFF);
    fill_back_and_forth(state, picture);
}
BENCHMARK(BM_FloodFillWhole)->Unit(benchmark::kMillisecond);

void BM_FloodFillMaze(benchmark::State& state)
{
    fill_back_and_forth(state, maze_picture(6000, 4000));
}
BENCHMARK(BM_FloodFillMaze)->Unit(benchmark::kMillisecond);

void BM_StretchView(benchmark::State& state)
{
    static const QImage picture = detailed_picture(6000, 4000);
    const double zoom = static_cast<double>(state.range(0));
    QImage view(1600, 1000, QImage::Format_RGB32);
    const raster::ViewCopy copy = raster::view_copy(zoom, 0, 0, view.size(), view.size());
    for (auto _ : state) {
        raster::stretch(view, copy.target, picture, copy.source);
        benchmark::DoNotOptimize(view.constBits());
    }
}
// An ellipse inscribed in the whole picture, its border 1 or 100 wide.
void BM_EllipseBorder(benchmark::State& state)
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFF);
    const auto width = static_cast<int>(state.range(0));
    for (auto _ : state)
        raster::draw_ellipse(picture, picture.rect(), raster::ShapeStyle::border_and_fill, width, 0xFFFF0000,
                             0xFF0000FF);
}
BENCHMARK(BM_EllipseBorder)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);

// A pen line of width 100 across the whole picture, corner to corner.
void BM_WideLine(benchmark::State& state)
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    picture.fill(0xFFFFFFFF);
    for (auto _ : state)
        raster::draw_line(picture, 0, 0, 5999, 3999, 100, 0xFFFF0000);
}
BENCHMARK(BM_WideLine)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_StretchView)->Arg(200)->Arg(110)->Unit(benchmark::kMillisecond);

// One airbrush drag step on the shown window: a stamp of size 10 or 100
// laid on the picture and the visible 1600 x 1000 of the view redrawn, at
// 100 and 200 %. The pointer goes back and forth between two points in the
// middle of the viewport. Aim: a size-100 step under 16 ms.
void BM_AirbrushStep(benchmark::State& state)
{
    Scene scene(static_cast<double>(state.range(1)));
    if (scene.window.Back->size() != QSize(1600, 1000)) {
        state.SkipWithError("the viewport is not 1600 x 1000");
        return;
    }
    current_tool = tool_id::airbrush;
    reset_tool_setting_values();
    tool_settings[setting_id::airbrush_size].value = static_cast<double>(state.range(0));
    const QPointF middle(scene.window.HScroll1->value() + 800, scene.window.VScroll1->value() + 500);
    const double z = scene.window.GetZoomFactor();
    const QPoint centre = ((middle - QPointF(z / 200, z / 200)) * 100 / z).toPoint();
    const QRgb before = scene.window.doc.picture.pixel(centre);
    scene.window.PaintArea_MouseDown(view_input::Button::left, middle);
    if (scene.window.doc.picture.pixel(centre) == before) {
        state.SkipWithError("the press laid no stamp");
        return;
    }
    int step = 0;
    for (auto _ : state) {
        scene.window.PaintArea_MouseMove(middle + QPointF((step++ & 1) ? 0 : 40, 0));
        scene.window.Back->repaint();
    }
    scene.window.PaintArea_MouseUp(view_input::Button::left, middle);
    current_tool = tool_id::move;
}
BENCHMARK(BM_AirbrushStep)
    ->Args({10, 100})
    ->Args({100, 100})
    ->Args({10, 200})
    ->Args({100, 200})
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its placement in a registry of its own here.
    QTemporaryDir registry;
    qputenv("JACKETEER_REGISTRY", registry.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
