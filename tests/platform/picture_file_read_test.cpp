// A picture file read by the program's picture reader is not held whole
// beside its picture: its bytes serve every check and are let go before the
// pixels are decoded from the file itself, which is given to the decoder
// only where it still holds the bytes checked. A file rewritten between the
// checks and the decode is read again, its new content checked in turn.

#include "platform/gui/picture_codecs.h"
#include "platform/gui/picture_decode.h"
#include "platform/gui/picture_reader.h"
#include "support/hostile_pictures.h"
#include "platform/picture_peak_run.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdint>

namespace {

QByteArray saved_jpeg_of(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "JPEG", quality));
    return bytes;
}

// Pixels of a fixed noise: a JPEG of it is nearly as large as its picture.
QImage noise_picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xFF000000u | (seed >> 8);
        }
    }
    return image;
}

void rewrite_picture_file(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Ends the watch on the picture buffers when the test ends.
struct DecodeMomentWatch {
    explicit DecodeMomentWatch(std::function<void(QSize)> watch) { set_picture_buffer_watch(std::move(watch)); }
    ~DecodeMomentWatch() { set_picture_buffer_watch({}); }
    DecodeMomentWatch(const DecodeMomentWatch&) = delete;
    DecodeMomentWatch& operator=(const DecodeMomentWatch&) = delete;
};

// While the pixels are decoded, the bytes of a file whose content names
// its reader are gone; those of a file that another reader may take by its
// name's ending after the content's reader failed (the Targa family,
// ".dib") are held until then.
TEST(PictureFileRead, TheBytesAreLetGoBeforeThePixelsAreDecoded)
{
    TempRoot root;
    const QImage picture = noise_picture({40, 30});
    struct Case {
        const char* name;
        bool held;
    } cases[] = {{"cover.jpg", false}, {"cover.png", false}, {"cover.tga", true}, {"cover.dib", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = root.write(QString::fromLatin1(c.name), saved_jpeg_of(picture, 90));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QByteArray bytes = file.readAll();
        int decodes = 0;
        bool held_at_decode = false;
        const DecodeMomentWatch watch([&](QSize) {
            ++decodes;
            held_at_decode = !bytes.isEmpty();
        });
        QSize own;
        QString reason;
        const QImage image = decode_picture_file(bytes, file, path, {}, own, reason);
        EXPECT_EQ(image.size(), picture.size()) << reason.toStdString();
        EXPECT_EQ(decodes, 1);
        EXPECT_EQ(held_at_decode, c.held);
    }
}

// The file (larger than the piece the reader looks at first) rewritten as
// its pixels are about to be decoded, with a JPEG of a few hundred bytes
// that claims 8000 x 8000 pixels: the decoder never takes the new bytes that
// were not checked; the file is read again and refused for what it now
// claims.
TEST(PictureFileRead, AFileRewrittenBeforeItsDecodeIsReadAgainAndChecked)
{
    TempRoot root;
    const QSize size(400, 300);
    const QByteArray first = saved_jpeg_of(noise_picture(size), 95);
    ASSERT_GT(first.size(), 128 * 1024);
    const QString path = root.write(QStringLiteral("cover.jpg"), first);
    QByteArray hostile;
    for (const HostilePicture& p : hostile_pictures())
        if (QByteArray(p.file).endsWith(".jpg"))
            hostile = p.bytes;
    ASSERT_FALSE(hostile.isEmpty());
    QList<QSize> buffers;
    const DecodeMomentWatch watch([&](QSize size) {
        buffers << size;
        if (buffers.size() == 1)
            rewrite_picture_file(path, hostile);
    });
    QString reason;
    const QImage image = read_picture(path, &reason);
    EXPECT_TRUE(image.isNull()) << image.width() << " x " << image.height();
    EXPECT_TRUE(reason.contains(QStringLiteral("cannot fill 8000 x 8000"))) << reason.toStdString();
    EXPECT_EQ(buffers, QList<QSize>{size});

    // Rewritten with another genuine picture: the new one is read whole.
    rewrite_picture_file(path, first);
    const QImage other(noise_picture({32, 16}));
    buffers.clear();
    const DecodeMomentWatch again([&](QSize size) {
        buffers << size;
        if (buffers.size() == 1)
            rewrite_picture_file(path, saved_jpeg_of(other, 95));
    });
    const QImage read = read_picture(path, &reason);
    EXPECT_EQ(read.size(), QSize(32, 16)) << reason.toStdString();
    EXPECT_EQ(buffers, (QList<QSize>{size, QSize(32, 16)}));
}

// A large JPEG costs its picture, not its picture and its file: a file of
// noise, nearly as large as its picture, read by a process of its own.
TEST(PictureFileRead, ALargeJpegCostsItsPictureNotItsFileBesideIt)
{
    TempRoot root;
    const QSize size(2400, 1600);
    const QByteArray bytes = saved_jpeg_of(noise_picture(size), 100);
    const qint64 picture = qint64{size.width()} * size.height() * 4;
    ASSERT_GT(bytes.size(), picture / 3);
    QString outcome;
    const qint64 grown = resident_rise_reading(root.write(QStringLiteral("noise.jpg"), bytes), outcome);
    ASSERT_GE(grown, 0) << "the reading process did not report";
    EXPECT_EQ(outcome, QStringLiteral("read: 2400 x 1600"));
    EXPECT_LT(grown, picture + bytes.size() / 2) << "file " << bytes.size() << ", picture " << picture;
}

}  // namespace
