// Opening a large picture beside ImageMagick: an 8000 x 8000 PNG of flat
// bands (a few hundred kilobytes that decode to 244 MB of pixels), read by
// the programs' own reader into its picture, and read by ImageMagick's
// library (Magick++) into its image, both in this process, in alternated
// pairs so that both meet the same machine. The aim: our open takes at most
// 1.5 times ImageMagick's.
//
// Magick++ is Debian's (libmagick++-dev, scripts/deps.sh); without it at
// build time our side runs alone and the line says the peer is missing; the
// benchmark never fails for that.

#include "peer_report.h"
#include "platform/gui/picture_reader.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#ifdef JK_HAVE_MAGICKPP
#include <Magick++.h>
#endif

#include <cstdio>
#include <vector>

namespace {

const int k_side = 8000;  // pixels, both ways
const int k_pairs = 15;

// ImageMagick's read of the picture at path into an image of its own; false
// when it failed or the library is missing.
bool magick_read(const QString& path)
{
#ifdef JK_HAVE_MAGICKPP
    try {
        Magick::Image image;
        image.read(QFile::encodeName(path).toStdString());
        return image.columns() == k_side && image.rows() == k_side;
    } catch (const Magick::Exception& e) {
        std::fprintf(stderr, "picture_open_bench: ImageMagick: %s\n", e.what());
        return false;
    }
#else
    (void)path;
    return false;
#endif
}

bool write_large_png(const QString& path)
{
    QImage picture(k_side, k_side, QImage::Format_RGB32);
    QPainter painter(&picture);
    const int bands = 16;
    for (int i = 0; i < bands; ++i)
        painter.fillRect(0, i * k_side / bands, k_side, k_side / bands + 1, QColor::fromHsv(i * 360 / bands, 160, 220));
    painter.end();
    return picture.save(path, "PNG");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
#ifdef JK_HAVE_MAGICKPP
    Magick::InitializeMagick(argv[0]);
    const bool have_peer = true;
    // At Q16 its pixels take 8 bytes each: beyond its memory limit they go
    // to a mapped cache, which the figure then includes.
    std::printf("ImageMagick limits: memory %llu bytes, map %llu bytes; its pixels here %llu bytes\n",
                static_cast<unsigned long long>(Magick::ResourceLimits::memory()),
                static_cast<unsigned long long>(Magick::ResourceLimits::map()),
                static_cast<unsigned long long>(k_side) * k_side * 8);
#else
    const bool have_peer = false;
#endif
    QTemporaryDir dir;
    const QString png = dir.path() + QStringLiteral("/large.png");
    if (!dir.isValid() || !write_large_png(png)) {
        std::fprintf(stderr, "picture_open_bench: the %d x %d PNG could not be made\n", k_side, k_side);
        return 1;
    }
    std::printf("picture: %s, %lld bytes\n", qPrintable(png), static_cast<long long>(QFileInfo(png).size()));

    std::vector<double> ours;
    std::vector<double> peer;
    bool failed = false;
    for (int i = 0; i < k_pairs; ++i) {
        const auto open_ours = [&] {
            ours.push_back(seconds([&] {
                QString reason;
                if (read_picture(png, &reason).size() != QSize(k_side, k_side)) {
                    std::fprintf(stderr, "picture_open_bench: our reader failed: %s\n", qPrintable(reason));
                    failed = true;
                }
            }));
        };
        const auto open_peer = [&] {
            if (!have_peer)
                return;
            peer.push_back(seconds([&] {
                if (!magick_read(png)) {
                    std::fprintf(stderr, "picture_open_bench: ImageMagick's read failed\n");
                    failed = true;
                }
            }));
        };
        if (i % 2 == 0) {
            open_ours();
            open_peer();
        } else {
            open_peer();
            open_ours();
        }
    }
    if (failed)
        return 1;

    const char* figure = "open 8000 x 8000 PNG";
    if (!have_peer) {
        std::printf("peer: %s %.3f ms | ImageMagick missing (no Magick++ at build time; apt-get install "
                    "libmagick++-dev)\n",
                    figure, median_ms(ours));
        return 0;
    }
    report_peer(figure, median_ms(ours), "Magick++ read", median_ms(peer), 1.5);
    return figures_status();
}
