// The image window's redraw: a 6000 x 4000 picture in a 1600 x 1000 viewport
// at 30, 100 and 110 %, and one scroll step at 110 %; each run lays out,
// composes the view's picture, stretches the part under the viewport (a
// one-to-one copy at 100 %) and paints the viewport.
//
// The raster drawing on the same picture size: a flood fill of the whole
// picture and of a dense maze of one-pixel corridors, an ellipse and a wide
// line over the whole picture, and the nearest stretch of a 1600 x 1000 view
// at 200 and 110 %; an airbrush drag step of size 10 and 100 with the view's
// redraw at 100 and 200 %.
//
// These have no peer here and print no verdict: their rows show what each
// costs, to be read against a change.
//
// The imaging operations beside ImageMagick's (Magick++, Q16) on a generated
// 2400 x 1600 picture (gradients, hard edges, a checkerboard, a noise band):
// resize by Lanczos3 and Catmull-Rom to 50 and 150 %, turns of 90 and 45
// degrees, a Gaussian blur of sigma 2, the 3 x 3 median, gamma 1.5 and
// brightness and contrast (20, 40), each side at its default thread use.
// The free turn's peer is ImageMagick's scale-rotate-translate distortion
// with bilinear sampling about both centres, our turn's own definition; the
// turn of 90 degrees and the median must give the same picture on both
// sides, which is checked before their runs. Each iteration times both sides
// on the same picture, one after the other, the order alternating (Magick++
// works on a fresh copy made outside the timing); after the runs one line per
// case gives
//   ratio CASE OURS/IMAGEMAGICK  ours ms / ImageMagick ms
// and the peer line beside it. Aim: every ratio at most 1.0. Before any run
// ImageMagick's resource limits are read: a case whose pictures (source,
// working copy, result; 8 bytes a pixel at Q16) would not fit in its memory
// or area limits would time the disk, so the program stops with an error.
// Without Magick++ our side runs alone and the peer is reported missing.
//
// The peak memory of the image window class holding a 6000 x 4000 JPEG
// (quality 90), inside this bench program (not the program a user runs:
// the editor opened through File > Open in Editor of the real program is
// editor_peak_bench's figure), against its peer: a bare 1024 x 768 QMainWindow that decodes the
// same file and holds the picture as the window holds it (RGB32). Each side
// is a run of this program of its own (--open-peak FILE window|bare), the
// two alternating. Each run reads its own high-water mark (VmHWM: the
// address space exec gave it, so nothing of this program's past) as it ends
// and writes it with its process id to a pipe. Not the child's ru_maxrss
// from wait4: the kernel folds into it the peak of the address space the
// child was spawned from, this program's, which the benchmarks before had
// raised above both sides. A measurement that names no process of its own
// (one measured twice, or this one) refuses the figure. The medians give
//   peer: image window class in this bench, 6000 x 4000 JPEG peak OURS MiB | bare window + picture, same
//         bench PEER MiB | RATIO x (aim <= 1.20 x)

#include "app/main_window_host.h"
#include "editor/imaging/filters.h"
#include "editor/imaging/resample.h"
#include "editor/raster.h"
#include "editor/tool_state.h"
#include "editor/ui/frm_img_tool.h"

#include "peer_report.h"

#include <benchmark/benchmark.h>

#ifdef JK_HAVE_MAGICKPP
#include <Magick++.h>
#endif

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QMainWindow>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

extern char** environ;

namespace {

// The peak figure once it ran: the medians in MiB, and why it cannot be
// trusted ("" when it can).
struct OpenPeak {
    double ours = 0;
    double peer = 0;
    std::string untrusted;
};

OpenPeak& open_peak()
{
    static OpenPeak figure;
    return figure;
}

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

// ---------------------------------------------------------------------------
// The imaging operations beside ImageMagick.

constexpr int imaging_width = 2400;
constexpr int imaging_height = 1600;

// Three bands: gradients; a checkerboard of 16-pixel squares beside blocks of
// flat colour with hard edges; noise from a fixed generator.
QImage imaging_picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    const int third = height / 3;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>(seed >> 24);
    };
    static const QRgb blocks[] = {qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(20, 20, 230), qRgb(250, 240, 10)};
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (y < third) {
                line[x] = qRgb(x * 255 / (width - 1), y * 255 / (third - 1), 255 - (x + y) * 255 / (width + third - 2));
            } else if (y < 2 * third) {
                if (x < width / 2) {
                    line[x] = ((x / 16) + (y / 16)) % 2 == 0 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                } else {
                    const int block = (x - width / 2) * 4 / (width - width / 2);
                    line[x] = (y - third) < third / 2 ? blocks[block % 4] : blocks[(block + 2) % 4];
                }
            } else {
                line[x] = qRgb(next(), next(), next());
            }
        }
    }
    return image;
}

const QImage& imaging_source()
{
    static const QImage picture = imaging_picture(imaging_width, imaging_height);
    return picture;
}

// The fill of the free turn: opaque black.
constexpr imaging::ColorValue turn_fill{0, 255};

#ifdef JK_HAVE_MAGICKPP
using PeerOperation = std::function<void(Magick::Image&)>;
#else
using PeerOperation = std::function<void()>;
#endif

// One case: our operation, ImageMagick's, the result's size, the pixels of
// the working copy ImageMagick makes between source and result (0: none),
// and whether both results must be equal (the exact operations: a wrong
// peer setting shows there).
struct ImagingCase {
    std::string name;
    std::function<QImage(const QImage&)> ours;
    PeerOperation peer;
    QSize result;
    std::int64_t working_pixels = 0;
    bool equal = false;
};

#ifdef JK_HAVE_MAGICKPP
Magick::Image to_magick(const QImage& image)
{
    // RGB32 rows are contiguous at this width; the fourth byte is padding.
    return Magick::Image(static_cast<size_t>(image.width()), static_cast<size_t>(image.height()), "BGRP",
                         Magick::CharPixel, image.constBits());
}

QImage from_magick(Magick::Image& image)
{
    QImage out(static_cast<int>(image.columns()), static_cast<int>(image.rows()), QImage::Format_RGB32);
    image.write(0, 0, image.columns(), image.rows(), "BGRA", Magick::CharPixel, out.bits());
    return out;
}

PeerOperation magick_resize(Magick::FilterTypes filter, int width, int height)
{
    return [=](Magick::Image& image) {
        image.filterType(filter);
        Magick::Geometry size(static_cast<size_t>(width), static_cast<size_t>(height));
        size.aspect(true);  // "WxH!": exactly that size
        image.resize(size);
    };
}

PeerOperation magick_turn(double degrees, QSize result)
{
    return [=](Magick::Image& image) {
        if (std::fmod(degrees, 90.0) == 0.0) {
            image.rotate(degrees);
            return;
        }
        // Our turn's definition: each result pixel sampled bilinearly about
        // both centres, the fill beyond the picture.
        image.backgroundColor(Magick::ColorRGB(0, 0, 0));
        image.virtualPixelMethod(Magick::BackgroundVirtualPixelMethod);
        image.filterType(Magick::PointFilter);
        image.interpolate(Magick::BilinearInterpolatePixel);
        image.artifact("distort:viewport", std::to_string(result.width()) + "x" + std::to_string(result.height()));
        const double args[] = {imaging_width / 2.0,  imaging_height / 2.0, 1.0, degrees,
                               result.width() / 2.0, result.height() / 2.0};
        image.distort(Magick::ScaleRotateTranslateDistortion, 6, args);
    };
}
#define PEER(...) __VA_ARGS__
#else
#define PEER(...) PeerOperation()
#endif

std::vector<ImagingCase>& imaging_cases()
{
    static std::vector<ImagingCase> cases = [] {
        const QSize source(imaging_width, imaging_height);
        const QSize half = source / 2;
        const QSize larger = source * 3 / 2;
        // A resize works in two passes: the working copy is the larger of
        // the two orders' halfway pictures.
        const auto between = [&source](QSize to) {
            return std::max(std::int64_t{to.width()} * source.height(), std::int64_t{source.width()} * to.height());
        };
        const auto resize = [](QSize to, int method) {
            return
                [to, method](const QImage& image) { return imaging::resize(image, to.width(), to.height(), method); };
        };
        const QSize turned45 = imaging::rotated_size(source, 45);
        std::vector<ImagingCase> c;
        c.push_back({"resize-lanczos3-50", resize(half, 15),
                     PEER(magick_resize(Magick::LanczosFilter, half.width(), half.height())), half, between(half)});
        c.push_back({"resize-lanczos3-150", resize(larger, 15),
                     PEER(magick_resize(Magick::LanczosFilter, larger.width(), larger.height())), larger,
                     between(larger)});
        c.push_back({"resize-catrom-50", resize(half, 1),
                     PEER(magick_resize(Magick::CatromFilter, half.width(), half.height())), half, between(half)});
        c.push_back({"resize-catrom-150", resize(larger, 1),
                     PEER(magick_resize(Magick::CatromFilter, larger.width(), larger.height())), larger,
                     between(larger)});
        c.push_back({"rotate-90", [](const QImage& image) { return imaging::rotate(image, 90, turn_fill); },
                     PEER(magick_turn(90, source.transposed())), source.transposed(), 0, true});
        c.push_back({"rotate-45", [](const QImage& image) { return imaging::rotate(image, 45, turn_fill); },
                     PEER(magick_turn(45, turned45)), turned45, 0});
        c.push_back({"gaussian-blur-sigma2", [](const QImage& image) { return imaging::blur_gaussian(image, 100); },
                     PEER([](Magick::Image& image) { image.blur(6, 2); }), source,
                     std::int64_t{source.width()} * source.height()});
        // Magick++'s median filter takes the window's side.
        c.push_back({"median-3x3", [](const QImage& image) { return imaging::despeckle(image); },
                     PEER([](Magick::Image& image) { image.medianFilter(3); }), source, 0, true});
        c.push_back({"gamma-1.5", [](const QImage& image) { return imaging::gamma(image, 1.5); },
                     PEER([](Magick::Image& image) { image.gamma(1.5); }), source, 0});
        c.push_back({"brightness-contrast-20-40",
                     [](const QImage& image) { return imaging::brightness_contrast(image, 20, 40); },
                     PEER([](Magick::Image& image) { image.brightnessContrast(20, 40); }), source, 0});
        return c;
    }();
    return cases;
}
#undef PEER

struct ImagingTimes {
    std::vector<double> ours;
    std::vector<double> peer;
};

std::vector<ImagingTimes>& imaging_times()
{
    static std::vector<ImagingTimes> times(imaging_cases().size());
    return times;
}

#ifdef JK_HAVE_MAGICKPP
bool same_pixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((p[x] ^ q[x]) & 0xFFFFFFu)
                return false;
        }
    }
    return true;
}

// Why a case's pictures would not stay in ImageMagick's memory, or "".
std::string beyond_magick_limits(const ImagingCase& c)
{
    const std::int64_t source = std::int64_t{imaging_width} * imaging_height;
    const std::int64_t result = std::int64_t{c.result.width()} * c.result.height();
    const auto bytes = static_cast<Magick::MagickSizeType>(source + c.working_pixels + result) * 8;
    const Magick::MagickSizeType area = std::max({source, c.working_pixels, result});
    std::string why;
    if (bytes > Magick::ResourceLimits::memory())
        why = std::to_string(bytes) + " bytes of pictures exceed the memory limit of " +
              std::to_string(Magick::ResourceLimits::memory()) + " bytes";
    else if (area > Magick::ResourceLimits::area())
        why = "a picture of " + std::to_string(area) + " pixels exceeds the area limit of " +
              std::to_string(Magick::ResourceLimits::area()) + " pixels";
    else
        return {};
    return why + " (beyond them ImageMagick goes to its disk cache, limit " +
           std::to_string(Magick::ResourceLimits::disk()) + " bytes, and the figure would time the disk)";
}
#endif

// One case per run: each iteration times ours and ImageMagick's on fresh
// pictures, in alternating order; ours is the benchmark's time.
void BM_Imaging(benchmark::State& state)
{
    const auto index = static_cast<std::size_t>(state.range(0));
    const ImagingCase& c = imaging_cases()[index];
    ImagingTimes& times = imaging_times()[index];
    state.SetLabel(c.name);
    const QImage& source = imaging_source();
    const QImage first = c.ours(source);
    if (first.size() != c.result) {
        state.SkipWithError("our result has another size");
        return;
    }
#ifdef JK_HAVE_MAGICKPP
    {
        Magick::Image image = to_magick(source);
        c.peer(image);
        const QImage peer = from_magick(image);
        if (peer.size() != c.result) {
            state.SkipWithError("ImageMagick's result has another size");
            return;
        }
        if (c.equal && !same_pixels(first, peer)) {
            state.SkipWithError("ImageMagick's result differs from ours: the peer does other work");
            return;
        }
    }
#endif
    times = {};
#ifdef JK_HAVE_MAGICKPP
    bool peer_first = false;
#endif
    for (auto _ : state) {
        QImage ours;
        const auto run_ours = [&] {
            ours = c.ours(source);
            benchmark::DoNotOptimize(ours.constBits());
        };
#ifdef JK_HAVE_MAGICKPP
        Magick::Image image = to_magick(source);
        const auto run_peer = [&] {
            c.peer(image);
            benchmark::DoNotOptimize(image.constImage());
        };
        double ours_s = 0;
        double peer_s = 0;
        if (peer_first) {
            peer_s = seconds(run_peer);
            ours_s = seconds(run_ours);
        } else {
            ours_s = seconds(run_ours);
            peer_s = seconds(run_peer);
        }
        peer_first = !peer_first;
        times.peer.push_back(peer_s);
#else
        const double ours_s = seconds(run_ours);
#endif
        state.SetIterationTime(ours_s);
        times.ours.push_back(ours_s);
    }
    state.counters["median_ms"] = median_ms(times.ours);
    if (!times.peer.empty())
        state.counters["imagemagick_median_ms"] = median_ms(times.peer);
}
BENCHMARK(BM_Imaging)->DenseRange(0, 9)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);


// One side of the peak figure, in a process of its own: the picture at path
// opened in an image window ("window") or decoded beside a bare window
// ("bare"); shown, then the program ends.
int open_peak_run(const QString& path, const QString& side)
{
    QImageReader reader(path);
    if (side == QLatin1String("bare")) {
        QMainWindow window;
        window.resize(1024, 768);
        window.show();
        const QImage picture = reader.read().convertToFormat(QImage::Format_RGB32);
        QCoreApplication::processEvents();
        return picture.isNull() ? 1 : 0;
    }
    ZoomHost host;
    MainWindowHost* previous = set_main_host(&host);
    int status = 1;
    {
        frm_img_tool window;
        window.resize(1024, 768);
        window.show_window();
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            window.put_picture(picture, path);
            status = 0;
        }
        QCoreApplication::processEvents();
    }
    set_main_host(previous);
    return status;
}

// This process's own peak resident size in KiB, -1 when unknown.
long own_peak_kib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// One side's measurement: the peak in MiB (negative when the run did not
// end well or told none) and the process that reported it.
struct PeakRun {
    double mib = -1;
    long pid = 0;
};

// A run of this program with args, its standard output to a pipe, and the
// "open-peak: KIB PID" line it wrote there.
PeakRun peak_of_run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    const std::string self = "/proc/self/exe";
    argv.push_back(const_cast<char*>(self.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int out[2] = {-1, -1};
    if (::pipe2(out, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n = 0; spawned == 0 && (n = ::read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            said.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    }
    ::close(out[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    const std::size_t at = said.rfind("open-peak: ");
    long kib = -1;
    PeakRun run;
    if (at == std::string::npos || std::sscanf(said.c_str() + at, "open-peak: %ld %ld", &kib, &run.pid) != 2 ||
        kib <= 0)
        return {};
    run.mib = static_cast<double>(kib) / 1024.0;
    return run;
}

// Why the measurements cannot tell the sides apart: a process measured
// twice, or this one, whose history every side would share; "" when each
// names a process of its own.
std::string shared_process(const std::vector<long>& pids)
{
    std::vector<long> sorted = pids;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
        return "two measurements read the same process";
    if (std::find(sorted.begin(), sorted.end(), static_cast<long>(::getpid())) != sorted.end())
        return "a measurement read the benchmark's own process";
    return {};
}

void BM_OpenPicturePeak(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("picture.jpg"));
    if (!detailed_picture(6000, 4000).save(file, "JPEG", 90)) {
        state.SkipWithError("the JPEG could not be written");
        return;
    }
    const std::string path = file.toStdString();
    std::vector<double> ours, peer;
    std::vector<long> measured;
    int round = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            const bool ours_now = (side == 0) == (round % 2 == 0);
            const PeakRun run = peak_of_run({"--open-peak", path, ours_now ? "window" : "bare"});
            if (run.mib < 0) {
                state.SkipWithError(ours_now ? "the image window run failed" : "the bare window run failed");
                return;
            }
            (ours_now ? ours : peer).push_back(run.mib);
            measured.push_back(run.pid);
        }
        ++round;
    }
    const double o = median_ms(ours) / 1000.0;
    const double p = median_ms(peer) / 1000.0;
    state.counters["ours_MiB"] = o;
    state.counters["peer_MiB"] = p;
    open_peak() = {o, p, shared_process(measured)};
}
BENCHMARK(BM_OpenPicturePeak)->Iterations(15)->Unit(benchmark::kMillisecond);

// After the runs: one ratio line and one peer line per case that ran.
void report_imaging()
{
#ifdef JK_HAVE_MAGICKPP
    for (std::size_t i = 0; i < imaging_cases().size(); ++i) {
        const ImagingTimes& t = imaging_times()[i];
        if (t.ours.empty() || t.peer.empty())
            continue;
        const std::string& name = imaging_cases()[i].name;
        const double ours = median_ms(t.ours);
        const double peer = median_ms(t.peer);
        std::printf("ratio %s %.3f  ours %.3f ms / ImageMagick %.3f ms\n", name.c_str(), peer > 0 ? ours / peer : 0.0,
                    ours, peer);
        report_peer(("imaging " + name).c_str(), ours, ("Magick++ " + name).c_str(), peer, 1.0);
    }
#else
    std::printf("peer: ImageMagick (Magick++) missing at build time: no imaging ratios\n");
    std::fflush(stdout);
#endif
}

// Stops before any run when a case would not stay in ImageMagick's memory.
bool imaging_cases_fit()
{
#ifdef JK_HAVE_MAGICKPP
    std::printf("ImageMagick limits: memory %llu bytes, area %llu pixels, disk %llu bytes, threads %llu\n",
                static_cast<unsigned long long>(Magick::ResourceLimits::memory()),
                static_cast<unsigned long long>(Magick::ResourceLimits::area()),
                static_cast<unsigned long long>(Magick::ResourceLimits::disk()),
                static_cast<unsigned long long>(Magick::ResourceLimits::thread()));
    std::fflush(stdout);
    for (const ImagingCase& c : imaging_cases()) {
        const std::string why = beyond_magick_limits(c);
        if (!why.empty()) {
            std::fprintf(stderr, "editor_bench: imaging case %s on %d x %d: %s\n", c.name.c_str(), imaging_width,
                         imaging_height, why.c_str());
            return false;
        }
    }
#endif
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The window keeps its placement in a registry of its own here.
    QTemporaryDir registry;
    qputenv("JACKETEER_REGISTRY", registry.filePath(QStringLiteral("registry.db")).toLocal8Bit());
    QApplication app(argc, argv);
    if (argc == 4 && std::string(argv[1]) == "--open-peak") {
        const int status = open_peak_run(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
        std::printf("open-peak: %ld %ld\n", own_peak_kib(), static_cast<long>(::getpid()));
        return status;
    }
#ifdef JK_HAVE_MAGICKPP
    Magick::InitializeMagick(argv[0]);
#endif
    benchmark::Initialize(&argc, argv);
    if (!imaging_cases_fit())
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    report_imaging();
    if (const OpenPeak& peak = open_peak(); peak.ours > 0 || peak.peer > 0) {
        const char* figure = "image window class in this bench, 6000 x 4000 JPEG peak";
        if (peak.untrusted.empty())
            report_peer(figure, peak.ours, "bare window + picture, same bench", peak.peer, 1.2, "MiB");
        else
            refuse_figure(figure, peak.untrusted);
    }
    return figures_status();
}
