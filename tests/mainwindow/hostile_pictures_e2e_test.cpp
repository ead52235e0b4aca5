// The real jacketeer program opening picture files whose headers claim
// 8000 x 8000 pixels that their few hundred bytes of data cannot reach: each
// is refused with its reason before a buffer of that size is made (the test
// log tells every picture buffer a reader is about to make), and genuine
// pictures that compress as well as their formats allow still open.

#include "support/file_contents.h"
#include "support/hostile_pictures.h"
#include "support/installation.h"
#include "support/log_wait.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

namespace {

QByteArray saved_as(const QImage& image, const char* format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, quality)) << format;
    return bytes;
}

TEST(JacketeerPictureClaims, PicturesWhoseDataCannotReachTheirSizeAreRefusedBeforeTheirBufferIsMade)
{
    Installation inst;
    QStringList script;
    QStringList hostile;
    for (const HostilePicture& p : hostile_pictures()) {
        const QString path = inst.root() + "/" + p.file;
        write_bytes(path, p.bytes);
        hostile << path;
        script << "open: " + path << "do: menu mnu_file_open_cover";
    }
    // Genuine pictures of one colour, 4000 x 3000: a PNG (deflate's longest
    // runs), a GIF and run-length bitmaps written as their encoders do.
    QImage flat(4000, 3000, QImage::Format_RGB32);
    flat.fill(Qt::white);
    const QList<QPair<QString, QByteArray>> genuine = {
        {"flat.png", saved_as(flat, "PNG", 0)},
        {"flat.gif", flat_gif(flat.size())},
        {"flat8.bmp", flat_rle_bmp(flat.size(), 8)},
        {"flat.jpg", saved_as(flat, "JPEG", 0)},
    };
    for (const auto& [name, bytes] : genuine) {
        const QString path = inst.root() + "/" + name;
        write_bytes(path, bytes);
        script << "open: " + path << "do: menu mnu_file_open_cover";
    }
    script << "do: report windows"
           << "do: menu mnu_file_exit";
    inst.set_script(script);
    ASSERT_EQ(inst.run("jacketeer"), 0);
    const QStringList log = inst.log_lines();
    const std::string shown = log.join('\n').toStdString();

    // The buffers are told (the genuine pictures' are there), and none was
    // made for a hostile file's claimed size.
    EXPECT_GE(index_of_prefix(log, "picture buffer: "), 0) << shown;
    EXPECT_EQ(index_of_prefix(log, "picture buffer: 8000 x 8000"), -1) << shown;
    for (const QString& path : hostile) {
        SCOPED_TRACE(path.toStdString());
        bool told = false;
        for (const QString& line : log)
            told = told || (line.startsWith("log: ") && line.contains("\"" + path + "\"") &&
                            line.contains("its data cannot fill 8000 x 8000 pixels"));
        EXPECT_TRUE(told) << shown;
    }
    EXPECT_EQ(log.filter(QRegularExpression("^prompt: The picture could not be read")).size(), hostile.size()) << shown;
    // Each genuine picture is loaded into a cover window before the next
    // file is asked for.
    for (const auto& [name, bytes] : genuine) {
        SCOPED_TRACE(name.toStdString());
        const int opened = index_of_prefix(log, "open-file: " + inst.root() + "/" + name);
        ASSERT_GE(opened, 0) << shown;
        const int next = index_of_prefix(log, "open-dialog: ", opened);
        int loaded = -1;
        for (int i = opened; i < log.size() && loaded < 0; ++i)
            if (log[i].startsWith("log: ") && log[i].contains("Cover loaded"))
                loaded = i;
        EXPECT_GE(loaded, 0) << shown;
        if (next >= 0)
            EXPECT_LT(loaded, next) << shown;
    }
    EXPECT_GE(index_of_prefix(log, "exit: 0"), 0) << shown;
}

}  // namespace
