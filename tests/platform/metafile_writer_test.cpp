// The picture writer's Windows metafiles: the bytes of a WMF and an EMF of a
// few small pictures field by field (headers, record sizes that add up to the
// file, the placeable header's checksum, the bitmap's rows and padding),
// transparent parts on white, pictures too large refused with their limit,
// the ".wmf" and ".emf" endings, and the files as outside readers draw
// them: ImageMagick (through libwmf) for WMF, Inkscape for WMF and EMF.

#include "platform/gui/metafile_writer.h"
#include "platform/gui/picture_writer.h"

#include "support/metafile_probe.h"
#include "support/pdf_tools.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr quint32 k_srccopy = 0x00CC0020;

// Every pixel its own colour, red and blue apart.
QImage distinct_pixels(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(1 + 50 * x, 2 + 60 * y, 250 - 20 * x - 7 * y));
    return image;
}

// Blocks of 10 x 10 pixels, each of its own colour, none the same with red
// and blue swapped, none the same upside down or mirrored.
QImage blocks_picture()
{
    static const QRgb colours[3][4] = {
        {qRgb(230, 20, 40), qRgb(20, 200, 60), qRgb(30, 40, 220), qRgb(250, 250, 250)},
        {qRgb(10, 10, 10), qRgb(240, 200, 20), qRgb(128, 0, 160), qRgb(0, 170, 180)},
        {qRgb(255, 128, 0), qRgb(90, 60, 30), qRgb(200, 100, 150), qRgb(60, 120, 240)},
    };
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, colours[y / 10][x / 10]);
    return image;
}

struct Difference {
    int largest = 0;  // over the three channels
    QPoint where;     // of the first pixel with the largest difference
};

Difference difference(const QImage& a, const QImage& b)
{
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int most =
                std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (most > d.largest)
                d = {most, QPoint(x, y)};
        }
    return d;
}

QByteArray read_all(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MetafileWriter : public ::testing::Test {
protected:
    QString path(const QString& name) const { return QDir(root.root()).filePath(name); }
    TempRoot root;
};

TEST_F(MetafileWriter, WmfFieldsRecordsChecksumAndBitmapOfSmallPictures)
{
    const struct {
        QSize size;
        qsizetype row_bytes;   // three a pixel, padded to four
        qsizetype file_bytes;  // 22 + 18 header bytes, 8 + 10 + 10 + 6 in the small records
    } rows[] = {
        {{1, 1}, 4, 146},
        {{3, 2}, 12, 166},
        {{5, 4}, 16, 206},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.size.width() << "x" << r.size.height());
        const int w = r.size.width();
        const int h = r.size.height();
        const QImage picture = distinct_pixels(r.size);
        QString error;
        const QByteArray file = encode_wmf(picture, &error);
        ASSERT_EQ(file.size(), r.file_bytes) << error.toStdString();

        // The placeable header: its mark, the frame in pixels, 96 of them
        // an inch, and the exclusive or of its first ten words.
        EXPECT_EQ(le32_at(file, 0), 0x9AC6CDD7u);
        EXPECT_EQ(le16_at(file, 4), 0u);
        EXPECT_EQ(le16s_at(file, 6), 0);
        EXPECT_EQ(le16s_at(file, 8), 0);
        EXPECT_EQ(le16s_at(file, 10), w);
        EXPECT_EQ(le16s_at(file, 12), h);
        EXPECT_EQ(le16_at(file, 14), 96u);
        EXPECT_EQ(le32_at(file, 16), 0u);
        quint32 checksum = 0;
        for (qsizetype at = 0; at < 20; at += 2)
            checksum ^= le16_at(file, at);
        EXPECT_EQ(le16_at(file, 20), checksum);

        // The standard header: in memory, nine words, version 3, the
        // file's size after the placeable header in words, no objects.
        EXPECT_EQ(le16_at(file, 22), 1u);
        EXPECT_EQ(le16_at(file, 24), 9u);
        EXPECT_EQ(le16_at(file, 26), 0x0300u);
        EXPECT_EQ(qsizetype(le32_at(file, 28)) * 2, file.size() - 22);
        EXPECT_EQ(le16_at(file, 32), 0u);
        EXPECT_EQ(le16_at(file, 38), 0u);

        const MetafileProbe probe = probe_wmf(file);
        ASSERT_TRUE(probe.error.isEmpty()) << probe.error.toStdString();
        std::vector<quint32> kinds;
        qsizetype sum = 22 + 18;
        qsizetype largest = 0;
        for (const MetafileRecord& record : probe.records) {
            kinds.push_back(record.kind);
            sum += record.size;
            largest = std::max(largest, record.size);
        }
        // Map mode, window origin and extent, the bitmap, the end.
        EXPECT_EQ(kinds, (std::vector<quint32>{0x0103, 0x020B, 0x020C, 0x0F43, 0x0000}));
        EXPECT_EQ(sum, file.size());
        EXPECT_EQ(qsizetype(le32_at(file, 34)) * 2, largest);
        ASSERT_EQ(probe.records.size(), 5);

        const qsizetype map_mode = probe.records[0].at;
        EXPECT_EQ(le16_at(file, map_mode + 6), 8u);  // anisotropic
        const qsizetype origin = probe.records[1].at;
        EXPECT_EQ(le16s_at(file, origin + 6), 0);
        EXPECT_EQ(le16s_at(file, origin + 8), 0);
        const qsizetype extent = probe.records[2].at;
        EXPECT_EQ(le16s_at(file, extent + 6), h);
        EXPECT_EQ(le16s_at(file, extent + 8), w);

        // The bitmap record: copy, RGB colours, source and destination
        // heights and widths at the origin.
        const qsizetype bitmap = probe.records[3].at;
        EXPECT_EQ(probe.records[3].size, 28 + 40 + r.row_bytes * h);
        EXPECT_EQ(le32_at(file, bitmap + 6), k_srccopy);
        EXPECT_EQ(le16_at(file, bitmap + 10), 0u);
        const int fields[8] = {h, w, 0, 0, h, w, 0, 0};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(le16s_at(file, bitmap + 12 + 2 * qsizetype(i)), fields[i]) << "field " << i;
        EXPECT_EQ(probe.records[4].size, 6);

        // The bitmap's header, its padding bytes zero, and its pixels.
        const qsizetype dib = probe.dib;
        EXPECT_EQ(le32s_at(file, dib + 4), w);
        EXPECT_EQ(le32s_at(file, dib + 8), h);  // bottom-up
        EXPECT_EQ(le16_at(file, dib + 12), 1u);
        EXPECT_EQ(le16_at(file, dib + 14), 24u);
        EXPECT_EQ(le32_at(file, dib + 20), quint32(r.row_bytes * h));
        for (int y = 0; y < h; ++y)
            for (qsizetype at = qsizetype(w) * 3; at < r.row_bytes; ++at)
                EXPECT_EQ(file.at(dib + 40 + y * r.row_bytes + at), '\0') << "row " << y << " byte " << at;
        EXPECT_EQ(probe.picture, picture);
    }
}

TEST_F(MetafileWriter, EmfFieldsRecordsAndBitmapOfSmallPictures)
{
    const struct {
        QSize size;
        qsizetype row_bytes;
        QSize frame;           // hundredths of a millimetre at 96 pixels an inch
        qsizetype file_bytes;  // 108 header bytes, 80 + 40 before the rows, 20 at the end
    } rows[] = {
        {{1, 1}, 4, {26, 26}, 252},
        {{3, 2}, 12, {79, 53}, 272},
        {{5, 4}, 16, {132, 106}, 312},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.size.width() << "x" << r.size.height());
        const int w = r.size.width();
        const int h = r.size.height();
        const QImage picture = distinct_pixels(r.size);
        QString error;
        const QByteArray file = encode_emf(picture, &error);
        ASSERT_EQ(file.size(), r.file_bytes) << error.toStdString();

        const MetafileProbe probe = probe_emf(file);
        ASSERT_TRUE(probe.error.isEmpty()) << probe.error.toStdString();
        std::vector<quint32> kinds;
        qsizetype sum = 0;
        for (const MetafileRecord& record : probe.records) {
            kinds.push_back(record.kind);
            sum += record.size;
        }
        EXPECT_EQ(kinds, (std::vector<quint32>{1, 81, 14}));
        EXPECT_EQ(sum, file.size());
        ASSERT_EQ(probe.records.size(), 3);

        // The header: bounds in pixels and frame in hundredths of a
        // millimetre (both with their right and bottom edges inside), the
        // signature, version, the file's size and records, one handle, no
        // description or palette, and the reference device.
        EXPECT_EQ(probe.records[0].size, 108);
        const qint32 header[] = {0, 0, w - 1, h - 1, 0, 0, r.frame.width() - 1, r.frame.height() - 1};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(le32s_at(file, 8 + 4 * i), header[i]) << "rectangle field " << i;
        EXPECT_EQ(file.mid(40, 4), QByteArray(" EMF"));
        EXPECT_EQ(le32_at(file, 44), 0x00010000u);
        EXPECT_EQ(qsizetype(le32_at(file, 48)), file.size());
        EXPECT_EQ(qsizetype(le32_at(file, 52)), probe.records.size());
        EXPECT_EQ(le16_at(file, 56), 1u);
        for (qsizetype at : {58, 60, 64, 68})
            EXPECT_EQ(le32_at(file, at) & (at == 58 ? 0xFFFFu : 0xFFFFFFFFu), 0u) << "offset " << at;
        // 1920 x 1440 pixels at 96 an inch: 508 x 381 millimetres exactly.
        EXPECT_EQ(le32s_at(file, 72), 1920);
        EXPECT_EQ(le32s_at(file, 76), 1440);
        EXPECT_EQ(le32s_at(file, 80), 508);
        EXPECT_EQ(le32s_at(file, 84), 381);
        EXPECT_EQ(le32s_at(file, 100), 508000);
        EXPECT_EQ(le32s_at(file, 104), 381000);

        // The bitmap record: its bounds, where it goes, which part of the
        // bitmap, where the bitmap's parts lie in the record, RGB colours,
        // copy, the size it is drawn at.
        const qsizetype bitmap = probe.records[1].at;
        EXPECT_EQ(probe.records[1].size, 80 + 40 + r.row_bytes * h);
        const qint32 fields[] = {
            0, 0, w - 1, h - 1, 0, 0, 0, 0, w, h, 80, 40, 120, qint32(r.row_bytes * h), 0, qint32(k_srccopy), w, h};
        for (int i = 0; i < 18; ++i)
            EXPECT_EQ(le32s_at(file, bitmap + 8 + 4 * qsizetype(i)), fields[i]) << "field " << i;

        // The end record: no palette, its size again as its last field.
        const qsizetype end = probe.records[2].at;
        EXPECT_EQ(probe.records[2].size, 20);
        EXPECT_EQ(le32_at(file, end + 8), 0u);
        EXPECT_EQ(le32_at(file, end + 12), 16u);
        EXPECT_EQ(le32_at(file, end + 16), 20u);

        const qsizetype dib = probe.dib;
        EXPECT_EQ(le32s_at(file, dib + 4), w);
        EXPECT_EQ(le32s_at(file, dib + 8), h);
        EXPECT_EQ(le16_at(file, dib + 14), 24u);
        EXPECT_EQ(le32_at(file, dib + 20), quint32(r.row_bytes * h));
        for (int y = 0; y < h; ++y)
            for (qsizetype at = qsizetype(w) * 3; at < r.row_bytes; ++at)
                EXPECT_EQ(file.at(dib + 40 + y * r.row_bytes + at), '\0') << "row " << y << " byte " << at;
        EXPECT_EQ(probe.picture, picture);
    }
}

TEST_F(MetafileWriter, TransparentPartsAreOnWhite)
{
    QImage picture(3, 1, QImage::Format_ARGB32);
    picture.setPixel(0, 0, qRgba(0, 0, 0, 0));
    picture.setPixel(1, 0, qRgba(200, 10, 30, 255));
    picture.setPixel(2, 0, qRgba(0, 0, 0, 128));  // black over white, half
    const struct {
        const char* format;
        MetafileProbe (*probe)(const QByteArray&);
    } rows[] = {{"wmf", probe_wmf}, {"emf", probe_emf}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.format);
        QString error;
        const QByteArray file = encode_picture(picture, r.format, k_default_jpeg_quality, &error);
        const MetafileProbe probe = r.probe(file);
        ASSERT_TRUE(probe.error.isEmpty()) << probe.error.toStdString() << error.toStdString();
        EXPECT_EQ(probe.picture.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(probe.picture.pixel(1, 0), qRgb(200, 10, 30));
        EXPECT_NEAR(qRed(probe.picture.pixel(2, 0)), 127, 1);
        EXPECT_NEAR(qBlue(probe.picture.pixel(2, 0)), 127, 1);
    }
}

TEST_F(MetafileWriter, SizesBeyondTheFormatsFieldsAreRefusedWithTheLimit)
{
    // A WMF keeps sides in signed 16 bits; an EMF keeps its size in 32 bits
    // (248 bytes besides the rows; a row of one pixel takes 4 bytes).
    const struct {
        const char* format;
        QSize size;
        const char* limit;  // in the reason; empty: written
    } rows[] = {
        {"wmf", {32767, 32767}, ""},           {"wmf", {32768, 1}, "32767"}, {"wmf", {1, 32768}, "32767"},
        {"emf", {32768, 32768}, ""},           {"emf", {1, 1073741761}, ""}, {"emf", {1, 1073741762}, "4294967295"},
        {"emf", {40000, 40000}, "4294967295"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.format << " " << r.size.width() << "x" << r.size.height());
        const QString why = QByteArray(r.format) == "wmf" ? wmf_size_refusal(r.size) : emf_size_refusal(r.size);
        if (*r.limit == '\0') {
            EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        } else {
            EXPECT_TRUE(why.contains(QLatin1String(r.limit))) << why.toStdString();
            EXPECT_TRUE(why.contains(QStringLiteral("%1 x %2").arg(r.size.width()).arg(r.size.height())))
                << why.toStdString();
        }
    }

    // A real picture too wide for a WMF: nothing written, the reason given,
    // an old file left as it was.
    const QString target = path("wide.wmf");
    ASSERT_TRUE(write_picture(target, distinct_pixels({4, 4})));
    const QByteArray before = read_all(target);
    QImage wide(32768, 1, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QString error;
    EXPECT_TRUE(encode_wmf(wide, &error).isEmpty());
    EXPECT_TRUE(error.contains(QLatin1String("32767"))) << error.toStdString();
    error.clear();
    EXPECT_FALSE(write_picture(target, wide, k_default_jpeg_quality, &error));
    EXPECT_TRUE(error.contains(QLatin1String("32767"))) << error.toStdString();
    EXPECT_EQ(read_all(target), before);
    EXPECT_TRUE(encode_emf(QImage(), &error).isEmpty());
    EXPECT_EQ(error, QStringLiteral("no picture"));
}

TEST_F(MetafileWriter, EndingsChooseTheMetafileFormats)
{
    const struct {
        const char* name;
        const char* format;
        MetafileProbe (*probe)(const QByteArray&);
    } rows[] = {
        {"a.wmf", "wmf", probe_wmf},
        {"b.WMF", "wmf", probe_wmf},
        {"c.emf", "emf", probe_emf},
        {"d.Emf", "emf", probe_emf},
    };
    const QImage picture = distinct_pixels({5, 3});
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const QString target = path(QString::fromLatin1(r.name));
        EXPECT_EQ(picture_format_for(target), QByteArray(r.format));
        QString error;
        ASSERT_TRUE(write_picture(target, picture, k_default_jpeg_quality, &error)) << error.toStdString();
        const QByteArray file = read_all(target);
        EXPECT_EQ(file, encode_picture(picture, r.format));
        const MetafileProbe probe = r.probe(file);
        EXPECT_TRUE(probe.error.isEmpty()) << probe.error.toStdString();
        EXPECT_EQ(probe.picture, picture);
    }
}

// ---------------------------------------------------------------- readers

// Runs an outside reader; the PNG it wrote, or a null picture with the
// reason in failure.
QImage run_reader(const QString& program, const QStringList& arguments, const QString& png, const QString& home,
                  QString& failure)
{
    QProcess p;
    // Its settings and caches below the test's root, not in a real home.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(300000)) {
        failure = program + QStringLiteral(" did not finish: ") + p.errorString();
        p.kill();
        p.waitForFinished();
        return {};
    }
    const QString said = QString::fromLocal8Bit(p.readAllStandardError() + p.readAllStandardOutput());
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        failure = QStringLiteral("%1 ended with %2: %3").arg(program).arg(p.exitCode()).arg(said);
        return {};
    }
    QImage image(png);
    if (image.isNull())
        failure = program + QStringLiteral(" wrote no picture: ") + said;
    return image.convertToFormat(QImage::Format_RGB32);
}

TEST_F(MetafileWriter, OutsideReadersDrawThePicturePixelForPixel)
{
    const QImage picture = blocks_picture();
    // The picture shows a swap of red and blue, and either flip.
    ASSERT_GT(difference(picture, picture.rgbSwapped()).largest, 2);
    ASSERT_GT(difference(picture, picture.mirrored(false, true)).largest, 2);
    ASSERT_GT(difference(picture, picture.mirrored(true, false)).largest, 2);

    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    const QString inkscape = QStandardPaths::findExecutable(QStringLiteral("inkscape"));
    ASSERT_FALSE(convert.isEmpty()) << "convert is missing: install the Debian packages imagemagick and "
                                       "libmagickcore-6.q16-6-extra (its WMF reader, through libwmf)";
    ASSERT_FALSE(inkscape.isEmpty()) << "inkscape is missing: install the Debian package inkscape";
    const QString home = path("reader-home");
    QDir().mkpath(home);
    const QString w = QString::number(picture.width());
    const QString h = QString::number(picture.height());

    const struct {
        const char* format;
        const char* reader;
    } rows[] = {{"wmf", "convert"}, {"wmf", "inkscape"}, {"emf", "inkscape"}};
    for (const auto& r : rows) {
        const QString name = QStringLiteral("%1-%2").arg(QLatin1String(r.format), QLatin1String(r.reader));
        SCOPED_TRACE(name.toStdString());
        const QString file = path(name + QLatin1Char('.') + QLatin1String(r.format));
        QString error;
        ASSERT_TRUE(write_picture(file, picture, k_default_jpeg_quality, &error)) << error.toStdString();
        const QString png = path(name + QStringLiteral(".png"));
        QString failure;
        QImage drawn;
        if (QByteArray(r.reader) == "convert") {
            // 96 pixels an inch, as the file gives its frame, so one of the
            // file's pixels is one of the PNG's.
            drawn =
                run_reader(convert, {QStringLiteral("-density"), QStringLiteral("96"), file, png}, png, home, failure);
        } else {
            // The drawing's area, the bitmap itself, rather than the page:
            // Inkscape counts the WMF frame's right and bottom edges as
            // inside it, a page one pixel wider and higher than libwmf's.
            drawn = run_reader(inkscape,
                               {QStringLiteral("--export-type=png"), QStringLiteral("--export-area-drawing"),
                                QStringLiteral("--export-filename=") + png, QStringLiteral("--export-width=") + w,
                                QStringLiteral("--export-height=") + h, file},
                               png, home, failure);
        }
        ASSERT_FALSE(drawn.isNull()) << failure.toStdString();
        const bool same_size = drawn.size() == picture.size();
        const Difference d = same_size ? difference(drawn, picture) : Difference{};
        if (!same_size || d.largest > 2)
            drawn.save(fresh_artifact(QStringLiteral("metafiles"), name + QStringLiteral(".png")));
        ASSERT_EQ(drawn.size(), picture.size());
        EXPECT_LE(d.largest, 2) << "at " << d.where.x() << "," << d.where.y() << ": drawn #" << std::hex
                                << drawn.pixel(d.where) << ", picture #" << picture.pixel(d.where);
    }
}

}  // namespace
