// The editor's picture writer: the name's ending chooses the format (none:
// a bitmap), JPEG takes its quality, an ending no writer knows is refused,
// and a write that fails part-way leaves the old file byte for byte.

#include "platform/gui/picture_writer.h"

#include "support/file_size_limit.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <cerrno>

namespace {

class PictureWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        fail_picture_writes_after(-1);
        folder = QDir(root.root()).filePath(QStringLiteral("pictures"));
        QDir().mkpath(folder);
        picture = QImage(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(200, 30, 40));
    }
    void TearDown() override { fail_picture_writes_after(-1); }

    QString path(const QString& name) const { return QDir(folder).filePath(name); }

    static QByteArray read_all(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QByteArray content_format(const QString& p)
    {
        QImageReader reader(p);
        reader.setDecideFormatFromContent(true);
        return reader.format();
    }

    TempRoot root;
    QString folder;
    QImage picture;
};

TEST_F(PictureWriter, EndingChoosesTheFormat)
{
    const struct {
        const char* name;
        const char* format;  // as the content reads back
    } rows[] = {
        {"a.bmp", "bmp"}, {"b.jpg", "jpeg"}, {"c.JPEG", "jpeg"}, {"d.png", "png"},
        {"e", "bmp"},     {"f.tif", "tiff"}, {"g.dib", "bmp"},
    };
    for (const auto& r : rows) {
        const QString p = path(QString::fromLatin1(r.name));
        if (QByteArray(r.format) == "tiff" && !QImageReader::supportedImageFormats().contains("tiff"))
            continue;
        QString error;
        ASSERT_TRUE(write_picture(p, picture, 80, &error)) << r.name << ": " << error.toStdString();
        EXPECT_EQ(content_format(p), QByteArray(r.format)) << r.name;
        QImageReader reader(p);
        reader.setDecideFormatFromContent(true);
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << r.name;
        EXPECT_EQ(back.size(), picture.size());
        const QColor c = back.pixelColor(10, 10);
        EXPECT_NEAR(c.red(), 200, 6) << r.name;
        EXPECT_NEAR(c.green(), 30, 6) << r.name;
    }
}

TEST_F(PictureWriter, UnknownEndingIsRefusedAndWritesNothing)
{
    for (const char* name : {"x.qqq", "y.pcd"}) {
        const QString p = path(QString::fromLatin1(name));
        EXPECT_FALSE(can_write_picture(p)) << name;
        QString error;
        EXPECT_FALSE(write_picture(p, picture, 80, &error)) << name;
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(p));
    }
    EXPECT_TRUE(can_write_picture(path("z.jpeg")));
    EXPECT_FALSE(write_picture(path("n.png"), QImage(), 80));
}

TEST_F(PictureWriter, JpegQualityChangesTheBytes)
{
    QImage noisy(200, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            noisy.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    ASSERT_TRUE(write_picture(path("low.jpg"), noisy, 10));
    ASSERT_TRUE(write_picture(path("high.jpg"), noisy, 95));
    ASSERT_TRUE(write_picture(path("default.jpg"), noisy, 400));
    const qint64 low = QFileInfo(path("low.jpg")).size();
    const qint64 high = QFileInfo(path("high.jpg")).size();
    EXPECT_LT(low, high);
    // A quality out of range takes the default, between the two.
    const qint64 def = QFileInfo(path("default.jpg")).size();
    EXPECT_GT(def, low);
    EXPECT_LT(def, high);
}

TEST_F(PictureWriter, FailurePartWayLeavesTheOldFileByteForByte)
{
    const QString p = path("kept.bmp");
    QImage old(300, 300, QImage::Format_RGB32);
    old.fill(Qt::blue);
    ASSERT_TRUE(write_picture(p, old));
    const QByteArray before = read_all(p);
    ASSERT_GT(before.size(), 1000);

    for (qint64 after : {qint64(0), qint64(100), qint64(70000)}) {
        fail_picture_writes_after(after);
        QImage big(400, 400, QImage::Format_RGB32);
        big.fill(Qt::yellow);
        EXPECT_FALSE(write_picture(p, big)) << after;
        EXPECT_EQ(read_all(p), before) << after;
        // No temporary file is left beside it.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("kept.bmp")}) << after;
    }
    fail_picture_writes_after(-1);
    EXPECT_TRUE(write_picture(p, picture));
    EXPECT_NE(read_all(p), before);
}

// A save the disk cuts short tells the editor why, in the system's words.
// The file size limit stands in for a full disk on the test's own file (its
// reason is EFBIG's, passed through as ENOSPC's would be); the simulated
// failure says what a full disk says.
TEST_F(PictureWriter, AWriteCutShortNamesTheReason)
{
    const QString p = path("kept.bmp");
    QImage old(300, 300, QImage::Format_RGB32);
    old.fill(Qt::blue);
    ASSERT_TRUE(write_picture(p, old));
    const QByteArray before = read_all(p);
    QImage big(400, 400, QImage::Format_RGB32);
    big.fill(Qt::yellow);
    const struct {
        const char* name;
        rlim_t limit;      // 0: none
        qint64 simulated;  // -1: none
        int error;
    } cases[] = {
        {"the file may not grow past 100000 bytes", 100000, -1, EFBIG},
        {"the file may not grow past 1000 bytes", 1000, -1, EFBIG},
        {"simulated full disk", 0, 70000, ENOSPC},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fail_picture_writes_after(c.simulated);
        QString error;
        bool ok = true;
        if (c.limit != 0) {
            const FileSizeLimit limit(c.limit);
            ok = write_picture(p, big, k_default_jpeg_quality, &error);
        } else {
            ok = write_picture(p, big, k_default_jpeg_quality, &error);
        }
        fail_picture_writes_after(-1);
        EXPECT_FALSE(ok);
        EXPECT_EQ(error, qt_error_string(c.error));
        EXPECT_EQ(read_all(p), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kept.bmp")});
    }
}

}  // namespace
