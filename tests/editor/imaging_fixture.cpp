/*
 * Generates a repeatable picture, runs it through an external convert process and measures how far
 * two pictures lie apart. test_picture supplies the source, have_convert tells a caller whether
 * run_convert has a program to start, and run_convert passes pictures to and from that program as
 * PNG files in a temporary directory. Its result then goes to difference, and a pair that fails
 * can be handed to keep_pictures. Pictures are brought to RGB32 before they are written or
 * compared, so scan lines can be read as QRgb.
 */
#include "imaging_fixture.h"

#include "support/pdf_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace imaging_fixture {

QImage test_picture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // Rows left over by the division fall to the noise band: a height of 100 gives 33, 33 and 34
    // rows.
    const int third = height / 3;
    std::uint32_t seed = 12345;  // a small linear congruential generator: fixed on every platform
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The top eight bits give a channel value from 0 to 255.
        return static_cast<int>(seed >> 24);
    };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb c;
            if (y < third) {
                // The divisors are the largest coordinates, so each ramp spans 0 to 255; max keeps
                // a side of one pixel from dividing by zero.
                c = qRgb(x * 255 / std::max(1, width - 1), y * 255 / std::max(1, third - 1),
                         255 - (x + y) * 255 / std::max(1, width + third - 2));
            } else if (y < 2 * third) {
                if (x < width / 2) {
                    const bool on = ((x / 16) + (y / 16)) % 2 == 0;
                    c = on ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                } else {
                    const int block = (x - width / 2) * 4 / std::max(1, width - width / 2);
                    static const QRgb blocks[] = {qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(20, 20, 230),
                                                  qRgb(250, 240, 10)};
                    // The lower half shifts the colours by two places, so red stands above blue
                    // and each block also has a horizontal edge.
                    c = (y - third) < third / 2 ? blocks[block % 4] : blocks[(block + 2) % 4];
                }
            } else {
                c = qRgb(next(), next(), next());
            }
            line[x] = c;
        }
    }
    return image;
}

QString convert_path()
{
    return QStringLiteral("/usr/bin/convert-im6.q16");
}

bool have_convert()
{
    return QFile::exists(convert_path());
}

QImage run_convert(const QImage& input, const QStringList& args, QString* error)
{
    // Removes both files when the function returns, so the result has to be loaded before then.
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("in.png"));
    const QString out = dir.filePath(QStringLiteral("out.png"));
    if (!input.convertToFormat(QImage::Format_RGB32).save(in, "PNG")) {
        if (error)
            *error = QStringLiteral("cannot write the input");
        return {};
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // PNG24: keeps the result RGB, never a palette or grey picture.
    p.start(convert_path(), QStringList{in} + args + QStringList{QStringLiteral("PNG24:") + out});
    p.waitForFinished(120000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromLocal8Bit(p.readAll());
        return {};
    }
    QImage result(out);
    // A zero exit code does not prove that a readable PNG exists, so a failed load also reports
    // the output; the null picture stays null through the conversion below.
    if (result.isNull() && error)
        *error = QString::fromLocal8Bit(p.readAll());
    return result.convertToFormat(QImage::Format_RGB32);
}

Difference difference(const QImage& a0, const QImage& b0, int border)
{
    Difference d;
    const QImage a = a0.convertToFormat(QImage::Format_RGB32);
    const QImage b = b0.convertToFormat(QImage::Format_RGB32);
    d.same_size = a.size() == b.size();
    // Mean and max are still 0 here, so a caller must check same_size before trusting them.
    if (!d.same_size)
        return d;
    double sum = 0;
    std::int64_t count = 0;
    for (int y = border; y < a.height() - border; ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = border; x < a.width() - border; ++x) {
            const int ds[] = {std::abs(qRed(la[x]) - qRed(lb[x])), std::abs(qGreen(la[x]) - qGreen(lb[x])),
                              std::abs(qBlue(la[x]) - qBlue(lb[x]))};
            for (int v : ds) {
                sum += v;
                d.max = std::max(d.max, v);
                // Counts channel values, three per pixel: a single pixel that is off by 3 in red
                // alone gives mean 1 and max 3.
                ++count;
            }
        }
    }
    // A border that leaves no pixels gives a mean of 0 instead of dividing by zero.
    d.mean = count ? sum / static_cast<double>(count) : 0;
    return d;
}

void keep_pictures(const QString& name, const QImage& ours, const QImage& theirs)
{
    const QDir dir(artifacts_dir(QStringLiteral("editor")));
    ours.save(dir.filePath(name + QStringLiteral("-ours.png")));
    theirs.save(dir.filePath(name + QStringLiteral("-imagemagick.png")));
}

}  // namespace imaging_fixture
