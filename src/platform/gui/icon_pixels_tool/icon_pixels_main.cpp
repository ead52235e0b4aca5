// Turns one rendered icon PNG into the pixels the program compiles in for its
// window icons (platform/gui/icon_pixels.h), at build time:
//
//   icon_pixels IN.png OUT
//
// Ends with 1, and leaves no OUT, when IN is not a picture or OUT cannot be
// written.

#include "platform/gui/icon_pixels.h"

#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon_pixels IN.png OUT\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Read as the program read these PNGs before, so the pixels are the ones
    // it showed.
    QImageReader reader(in, QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "icon_pixels: cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly) || file.write(icon_pixels_bytes(picture)) < 0 || !file.commit()) {
        std::fprintf(stderr, "icon_pixels: cannot write %s: %s\n", argv[2], qPrintable(file.errorString()));
        return 1;
    }
    return 0;
}
