// Opening a large picture beside ImageMagick: an 8000 x 8000 PNG of flat
// bands (a few hundred kilobytes that decode to 244 MB of pixels), read by
// the programs' own reader, and converted by ImageMagick's `convert` to a
// PPM that goes nowhere, in alternated pairs so that both meet the same
// machine. The aim: our open takes at most 1.5 times ImageMagick's.
//
// ImageMagick is Debian's (apt-get install imagemagick, scripts/deps.sh):
// looked for in /usr/bin only, as the first `convert` on the PATH may be
// another program of that name. Without it our side runs alone and the
// line says the peer is missing; the benchmark never fails for that.

#include "peer_report.h"
#include "platform/gui/picture_reader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

const int k_side = 8000;  // pixels, both ways
const int k_pairs = 3;

// Debian's ImageMagick 7 and 6 commands, newest first.
QString imagemagick_convert()
{
    for (const char* path : {"/usr/bin/magick", "/usr/bin/convert-im6.q16", "/usr/bin/convert"}) {
        const QFileInfo info(QString::fromLatin1(path));
        if (!info.isExecutable())
            continue;
        QProcess version;
        version.start(info.filePath(), {QStringLiteral("-version")});
        if (version.waitForFinished(10000) && version.exitCode() == 0 &&
            version.readAllStandardOutput().contains("ImageMagick"))
            return info.filePath();
    }
    return {};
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
    QTemporaryDir dir;
    const QString png = dir.path() + QStringLiteral("/large.png");
    if (!dir.isValid() || !write_large_png(png)) {
        std::fprintf(stderr, "picture_open_bench: the %d x %d PNG could not be made\n", k_side, k_side);
        return 1;
    }
    std::printf("picture: %s, %lld bytes\n", qPrintable(png), static_cast<long long>(QFileInfo(png).size()));

    const QString convert = imagemagick_convert();
    const QStringList peer_args = {png, QStringLiteral("ppm:/dev/null")};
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
            if (convert.isEmpty())
                return;
            peer.push_back(seconds([&] {
                if (QProcess::execute(convert, peer_args) != 0) {
                    std::fprintf(stderr, "picture_open_bench: %s failed\n", qPrintable(convert));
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
    if (convert.isEmpty()) {
        std::printf("peer: %s %.3f ms | ImageMagick missing (no convert in /usr/bin; apt-get install imagemagick)\n",
                    figure, median_ms(ours));
        return 0;
    }
    report_peer(figure, median_ms(ours), "ImageMagick convert to PPM", median_ms(peer), 1.5);
    return figures_status();
}
