// The DVD full cover drawn from a 3000 x 2000 picture: to a PDF page at 600
// dots per inch through the printer (the whole document: drawing, cut lines,
// writing the file), and to the print preview's paper with a redraw of the
// paper at screen scale. Aims: under 250 ms for the PDF page, under 16 ms
// for a preview redraw.

#include "app/settings.h"
#include "covers/cover_placement.h"
#include "covers/cover_renderers.h"
#include "covers/cover_state.h"
#include "covers/cut_fold_lines.h"
#include "covers/mod_templates.h"
#include "covers/preview_paper.h"
#include "platform/print/printer_device.h"
#include "platform/print/qt_printer_device.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdint>

namespace {

// A picture with the detail of a scanned cover: gradients and noise, so the
// PDF writer cannot compress it away.
QImage cover_picture()
{
    QImage image(3000, 2000, QImage::Format_RGB32);
    std::uint32_t seed = 12345;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            const int noise = int(seed >> 27);
            line[x] = qRgb((x * 255 / 3000 + noise) & 255, (y * 255 / 2000 + noise) & 255, ((x ^ y) + noise) & 255);
        }
    }
    return image;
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
    const char* cells[] = {"Alpha Single DVD Case [Legal]", "5.375", "3.625", "7.25", "10.75", "0", "0", "0", "0",
                           "0", "0", "8 1/2 x 14", "True"};
    for (int i = 0; i <= col_certified; ++i)
        dvd_templates.set_cell(row, i, QString::fromLatin1(cells[i]));
    settings.DVD_Template = QString::fromLatin1(cells[0]);
    settings.CutLines = true;
    printer_line_width = 5;
    cover().last_mode = QStringLiteral("DVD Full Cover");
    cover().set_picture(CoverImage::full, cover_picture());
    set_active_cover_source([]() -> CoverState* { return &cover(); });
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
        if (!render_dvd_full_cover(render_target::print) || (draw_cut_lines(cover().last_mode), !p.end_doc())) {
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
        render_dvd_full_cover(render_target::large_preview);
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
        render_dvd_full_cover(render_target::large_preview);
        QPainter painter(&screen);
        preview_paper().paint(painter, 1.0 / 15);
        painter.end();
        benchmark::DoNotOptimize(screen.constBits());
    }
    previewing = false;
}
BENCHMARK(BM_DvdFullCoverPreviewNewPicture)->Unit(benchmark::kMillisecond);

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
    benchmark::Shutdown();
    set_active_cover_source({});
    return 0;
}
