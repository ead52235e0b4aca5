// The DVD full cover drawn from a 3000 x 2000 picture: to a PDF page at 600
// dots per inch through the printer (the whole document: drawing, cut lines,
// writing the file), and to the print preview's paper with a redraw of the
// paper at screen scale (no peer here and no verdict: their rows show what
// each costs). And a cover window holding a 24-megapixel picture, resized
// step by step, against a plain widget that scales the picture to each
// size: aim, at most the plain widget's time per step.

#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_renderers.h"
#include "covers/cover_state.h"
#include "covers/cut_fold_lines.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "covers/ui/frm_cover.h"
#include "covers/ui/picture_holder.h"
#include "peer_report.h"
#include "platform/gui/picture_reader.h"
#include "platform/print/printer_device.h"
#include "platform/print/qt_printer_device.h"
#include "platform/twips.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <map>
#include <vector>

namespace {

// A picture with the detail of a scanned cover or a photograph: gradients
// and noise, so neither the PDF writer nor a scaler can take a short cut.
QImage detailed_picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27);
            line[x] = qRgb((x * 255 / width + noise) & 255, (y * 255 / height + noise) & 255, ((x ^ y) + noise) & 255);
        }
    }
    return image;
}

// A picture with the detail of a photograph: gradients, edges and grain; at
// 24 megapixels its JPEG takes about 5 MB, as a camera's would.
QImage photograph(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::uint32_t seed = 6789;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int grain = int(seed >> 28);
            line[x] = qRgb(std::min(255, x * 248 / width + grain), std::min(255, y * 248 / height + grain),
                           std::min(255, ((x / 40) ^ (y / 40)) % 248 + grain));
        }
    }
    return image;
}

QImage cover_picture()
{
    return detailed_picture(3000, 2000);
}

CoverState& cover()
{
    static CoverState state;
    return state;
}

void set_up_cover()
{
    dvd_templates.clear();
    const int row = dvd_templates.add_row();
    const char* cells[] = {"Alpha Single DVD Case [Legal]",
                           "5.375",
                           "3.625",
                           "7.25",
                           "10.75",
                           "0",
                           "0",
                           "0",
                           "0",
                           "0",
                           "0",
                           "8 1/2 x 14",
                           "True"};
    for (int i = 0; i <= col_certified; ++i)
        dvd_templates.set_cell(row, i, QString::fromLatin1(cells[i]));
    settings.DVD_Template = QString::fromLatin1(cells[0]);
    settings.CutLines = true;
    printer_line_width = 5;
    cover().last_mode = QStringLiteral("DVD Full Cover");
    cover().set_picture(CoverImage::full, cover_picture());
}

void BM_DvdFullCoverToPdfAt600Dpi(benchmark::State& state)
{
    set_up_cover();
    previewing = false;
    PrinterDevice& p = printer();
    p.set_orientation(2);
    p.set_print_quality(600);
    p.set_draw_width(5);
    auto* qt = dynamic_cast<QtPrinterDevice*>(&p);
    for (auto _ : state) {
        if (!render_dvd_full_cover(&cover(), render_target::print) ||
            (draw_cut_lines(cover().last_mode), !p.end_doc())) {
            state.SkipWithError("the page was not printed");
            break;
        }
        state.PauseTiming();
        if (qt)
            QFile::remove(qt->last_output_file());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DvdFullCoverToPdfAt600Dpi)->Unit(benchmark::kMillisecond);


// Legal paper, landscape, on the preview: 14 x 8.5 inches at 480 units to the
// inch, 15 units to the screen pixel.
void BM_DvdFullCoverPreviewRedraw(benchmark::State& state)
{
    set_up_cover();
    previewing = true;
    preview_paper().set_size(14 * 480, 8.5 * 480);
    QImage screen(448, 272, QImage::Format_RGB32);
    for (auto _ : state) {
        render_dvd_full_cover(&cover(), render_target::large_preview);
        QPainter painter(&screen);
        preview_paper().paint(painter, 1.0 / 15);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    previewing = false;
}
BENCHMARK(BM_DvdFullCoverPreviewRedraw)->Unit(benchmark::kMillisecond);

// The first redraw after a new picture, which scales it down once.
void BM_DvdFullCoverPreviewNewPicture(benchmark::State& state)
{
    set_up_cover();
    previewing = true;
    preview_paper().set_size(14 * 480, 8.5 * 480);
    QImage screen(448, 272, QImage::Format_RGB32);
    const QImage picture = cover().picture(CoverImage::full);
    for (auto _ : state) {
        state.PauseTiming();
        QImage fresh = picture.copy();
        cover().set_picture(CoverImage::full, fresh);
        state.ResumeTiming();
        render_dvd_full_cover(&cover(), render_target::large_preview);
        QPainter painter(&screen);
        preview_paper().paint(painter, 1.0 / 15);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    previewing = false;
}
BENCHMARK(BM_DvdFullCoverPreviewNewPicture)->Unit(benchmark::kMillisecond);

// ---- A cover window with a 24-megapixel picture, resized step by step ----
//
// The window's one-picture box goes from 60 % to 140 % of the full cover's
// box (573 x 387 pixels) and back, 8 pixels wider or narrower per step, and
// the window paints at once after each step, as while the user watches. The
// first step, which meets the picture for the first time, is timed apart.
//
// The peer, in the same process and the same loop, the side that goes first
// changing every step: the plainest widget showing the same picture at the
// same size, which scales the whole picture smoothly to its size when that
// changes and draws the result. Aim: our median step at most the peer's.
// The worst step and the process's processor time per step (every thread,
// as Qt scales a large picture on several) are shown as counters.

// Per-step times of the last run, in milliseconds.
std::vector<double>& resize_step_times()
{
    static std::vector<double> times;
    return times;
}

double median_sample(std::vector<double> values)
{
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ptrdiff_t(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

std::vector<QSize> resize_steps()
{
    std::vector<QSize> steps;
    const QSize full(573, 387);
    const int narrowest = full.width() * 6 / 10;
    const int widest = full.width() * 14 / 10;
    for (int w = narrowest; w <= widest; w += 8)
        steps.emplace_back(w, w * full.height() / full.width());
    for (int i = int(steps.size()) - 2; i > 0; --i)
        steps.push_back(steps[std::size_t(i)]);
    return steps;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

// The window around a picture box of the given size, and the box.
void resize_cover_window(frm_cover& window, QSize box)
{
    window.set_box({0, 0, twips::to_twips(box.width() + 16), twips::to_twips(box.height() + 72)});
    window.place_control(window.img_full,
                         {120, 360, int(twips::to_twips(box.width())), int(twips::to_twips(box.height()))});
    window.repaint();
}

// The peer: a plain widget that shows the whole picture scaled to its size.
class ScaledPictureWidget : public QWidget {
public:
    QImage picture;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_scaled.size() != size())
            m_scaled = QPixmap::fromImage(picture.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        QPainter painter(this);
        painter.drawPixmap(0, 0, m_scaled);
    }

private:
    QPixmap m_scaled;
};

// The peer's step times of the last run, in milliseconds.
std::vector<double>& plain_step_times()
{
    static std::vector<double> times;
    return times;
}

double elapsed_ms(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The processor time of the whole process, every thread (Qt scales large
// pictures on several), in milliseconds.
double process_cpu_ms()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

void BM_CoverWindowResize24MpPicture(benchmark::State& state)
{
    const QImage picture = detailed_picture(6000, 4000);
    const std::vector<QSize> steps = resize_steps();

    frm_cover window;
    PaintCounter counter;
    window.img_full->installEventFilter(&counter);
    resize_cover_window(window, QSize(573, 387));
    window.show();
    QCoreApplication::processEvents();

    ScaledPictureWidget plain;
    plain.picture = picture;
    plain.resize(steps.front());
    plain.show();
    QCoreApplication::processEvents();
    plain.repaint();

    // The first step: the picture arrives in the shown window.
    auto started = std::chrono::steady_clock::now();
    window.set_picture(CoverImage::full, picture);
    window.set_image_visible(CoverImage::full, true);
    resize_cover_window(window, steps.front());
    const double first_ms = elapsed_ms(started);
    if (counter.paints == 0) {
        state.SkipWithError("the picture box did not paint");
        return;
    }

    std::vector<double>& ours = resize_step_times();
    ours.clear();
    std::vector<double>& reference = plain_step_times();
    reference.clear();
    std::vector<double> processor;
    std::size_t next = 1;
    bool plain_first = false;
    for (auto _ : state) {
        const std::size_t i = next;
        next = (next + 1) % steps.size();
        const auto plain_step = [&] {
            const auto began = std::chrono::steady_clock::now();
            plain.resize(steps[i]);
            plain.repaint();
            reference.push_back(elapsed_ms(began));
        };

        if (plain_first)
            plain_step();
        const int paints = counter.paints;
        const double cpu_before = process_cpu_ms();
        started = std::chrono::steady_clock::now();
        resize_cover_window(window, steps[i]);
        const double step_ms = elapsed_ms(started);
        processor.push_back(process_cpu_ms() - cpu_before);
        if (counter.paints == paints) {
            state.SkipWithError("the picture box did not paint");
            break;
        }
        ours.push_back(step_ms);
        state.SetIterationTime(step_ms / 1000);
        if (!plain_first)
            plain_step();
        plain_first = !plain_first;
    }
    state.counters["first_step_ms"] = first_ms;
    state.counters["median_step_ms"] = median_sample(ours);
    state.counters["worst_step_ms"] = ours.empty() ? 0 : *std::max_element(ours.begin(), ours.end());
    state.counters["step_cpu_ms"] = median_sample(processor);
    state.counters["plain_widget_ms"] = median_sample(reference);
}
BENCHMARK(BM_CoverWindowResize24MpPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(61);

// ---- A JPEG printed as a DVD full cover to PDF ----
//
// The 3000 x 2000 picture as a JPEG file of quality 90, read as the cover
// window reads it and printed as a DVD full cover (cut lines included) to a
// PDF; its row shows the print's own time in this process (the whole
// `jacketeer /p` against a whole img2pdf is print_command_bench's figure).
// Beside it the same page drawn from a copy of the picture, which the
// printer must encode again, as every picture was before the file's own
// bytes were passed through (shown beside, with no aim). Aim: the PDF at
// most 1.02 x the JPEG plus 16 KiB (for the page, the cut lines and the
// PDF's own objects).

struct JpegPdfFigures {
    double jpeg_bytes = 0;
    double ours_bytes = 0;
    double encoded_again_bytes = 0;
};

JpegPdfFigures& jpeg_pdf_figures()
{
    static JpegPdfFigures figures;
    return figures;
}

// Prints the cover with picture as its full picture; the PDF's size in
// bytes, -1 when it was not printed.
double print_cover_pdf(const QImage& picture)
{
    cover().set_picture(CoverImage::full, picture);
    PrinterDevice& p = printer();
    if (!render_dvd_full_cover(&cover(), render_target::print) || (draw_cut_lines(cover().last_mode), !p.end_doc()))
        return -1;
    auto* qt = dynamic_cast<QtPrinterDevice*>(&p);
    if (!qt)
        return -1;
    const double size = static_cast<double>(QFileInfo(qt->last_output_file()).size());
    QFile::remove(qt->last_output_file());
    return size;
}

void BM_JpegDvdCoverToPdf(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("cover.jpg"));
    if (!folder.isValid() || !cover_picture().save(path, "JPEG", 90)) {
        state.SkipWithError("no picture file");
        return;
    }
    set_up_cover();
    previewing = false;
    PrinterDevice& p = printer();
    p.set_orientation(2);
    p.set_print_quality(600);
    p.set_draw_width(5);
    const QImage picture = read_picture(path);
    JpegPdfFigures& f = jpeg_pdf_figures();
    f = {};
    f.jpeg_bytes = static_cast<double>(QFileInfo(path).size());
    f.encoded_again_bytes = print_cover_pdf(picture.copy());
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        f.ours_bytes = print_cover_pdf(picture);
        const double ours = elapsed_ms(started);
        if (f.ours_bytes < 0) {
            state.SkipWithError("the page was not printed");
            break;
        }
        state.SetIterationTime(ours / 1000);
    }
    state.counters["jpeg_bytes"] = f.jpeg_bytes;
    state.counters["pdf_bytes"] = f.ours_bytes;
    state.counters["encoded_again_pdf_bytes"] = f.encoded_again_bytes;
}
BENCHMARK(BM_JpegDvdCoverToPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(9);

// ---- The preview pane reading a 24-megapixel JPEG ----
//
// The side pane's preview of a title's picture: read and shown in a box of
// 268 x 134 pixels. Decoded at the box's size (as the pane does) and, in the
// same loop, decoded whole with the label scaling it down (as it did).

// The picture's file, written at its first use; empty when it could not be.
QString preview_jpeg()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("preview.jpg"));
        return folder.isValid() && photograph(6000, 4000).save(file, "JPEG", 90) ? file : QString();
    }();
    return path;
}

void BM_PreviewPaneReads24MpJpeg(benchmark::State& state)
{
    const QString path = preview_jpeg();
    if (path.isEmpty()) {
        state.SkipWithError("no picture file");
        return;
    }
    const QSize box(268, 134);
    QLabel label;
    label.setScaledContents(true);
    label.resize(box);
    label.show();
    QCoreApplication::processEvents();

    std::vector<double> at_size;
    std::vector<double> whole;
    for (auto _ : state) {
        auto started = std::chrono::steady_clock::now();
        const QImage small = read_picture_at(path, [box](QSize) { return box; });
        label.setPixmap(QPixmap::fromImage(small));
        label.repaint();
        const double ours = elapsed_ms(started);
        at_size.push_back(ours);
        state.SetIterationTime(ours / 1000);

        started = std::chrono::steady_clock::now();
        const QImage big = read_picture(path);
        label.setPixmap(QPixmap::fromImage(big));
        label.repaint();
        whole.push_back(elapsed_ms(started));
        if (small.size() != box || big.size() != QSize(6000, 4000)) {
            state.SkipWithError("the picture was not read");
            break;
        }
    }
    state.counters["at_box_size_ms"] = median_sample(at_size);
    state.counters["decoded_whole_ms"] = median_sample(whole);
    state.counters["file_mb"] = double(QFileInfo(path).size()) / (1024 * 1024);
}
BENCHMARK(BM_PreviewPaneReads24MpJpeg)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // One virtual PDF printer writing into a folder of its own.
    QTemporaryDir pdf_dir;
    qputenv("JACKETEER_PRINTERS", "Bench PDF");
    qputenv("JACKETEER_PDF_DIR", pdf_dir.path().toLocal8Bit());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const JpegPdfFigures& jpeg = jpeg_pdf_figures();
    if (jpeg.ours_bytes > 0) {
        // The PDF's aim is 1.02 x the JPEG + 16 KiB: compared without the
        // 16 KiB, the ratio reads against 1.02.
        report_peer("JPEG cover PDF less 16 KiB", (jpeg.ours_bytes - 16384) / 1024, "the JPEG file",
                    jpeg.jpeg_bytes / 1024, 1.02, "KiB");
        report_beside("JPEG cover PDF encoded again less 16 KiB", (jpeg.encoded_again_bytes - 16384) / 1024,
                      "the JPEG file", jpeg.jpeg_bytes / 1024,
                      "a picture the printer must encode again, as every picture was before the file passed through",
                      "KiB");
    }
    if (!resize_step_times().empty())
        report_peer("cover window resize step, 24 MP picture", median_sample(resize_step_times()),
                    "plain widget scaling it", median_sample(plain_step_times()), 1.0);
    benchmark::Shutdown();
    return figures_status();
}
