// The window icons' pictures as the program compiles them in: pixels read
// straight from the resource's bytes, which must never be read past their
// end, and must show what the rendered PNGs show.

#include "platform/gui/icon_pixels.h"
#include "platform/gui/window_icons.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <utility>

namespace {

// A small picture with every kind of pixel: opaque, half and fully
// transparent, so premultiplying shows.
QImage ipx_sample()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    const QRgb pixels[] = {qRgba(255, 0, 0, 255),   qRgba(0, 200, 100, 128), qRgba(10, 20, 30, 0),
                           qRgba(255, 255, 255, 1), qRgba(90, 60, 30, 254),  qRgba(0, 0, 255, 77)};
    for (int i = 0; i < 6; ++i)
        image.setPixel(i % 3, i / 3, pixels[i]);
    return image;
}

// Bytes that end where their allocation ends, so that the address
// sanitizer catches any read past the end: at the allocation's start, on
// the boundary new gives (where the picture is wrapped), or one byte past
// it (where the picture is copied).
struct IpxBlock {
    std::unique_ptr<uchar[]> allocation;
    const uchar* bytes = nullptr;
    qsizetype size = 0;
};

IpxBlock ipx_block(const QByteArray& bytes, bool on_boundary)
{
    const qsizetype skip = on_boundary ? 0 : 1;
    IpxBlock block{std::make_unique<uchar[]>(size_t(std::max<qsizetype>(bytes.size() + skip, 1))), nullptr,
                   bytes.size()};
    block.bytes = block.allocation.get() + skip;
    std::memcpy(block.allocation.get() + skip, bytes.constData(), size_t(bytes.size()));
    return block;
}

constexpr qsizetype ipx_magic_at = 0;
constexpr qsizetype ipx_width_at = 4;
constexpr qsizetype ipx_height_at = 8;
constexpr qsizetype ipx_format_at = 12;
constexpr qsizetype ipx_line_at = 16;

// bytes with the header's fields at the given offsets set to the given
// values.
QByteArray ipx_with(QByteArray bytes, std::initializer_list<std::pair<qsizetype, quint32>> fields)
{
    for (const auto& [offset, value] : fields)
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    return bytes;
}

TEST(IconPixels, OnlyAWholeResourceOfOurLayoutGivesAPicture)
{
    const QByteArray good = icon_pixels_bytes(ipx_sample());
    // 3 x 2 pixels of 4 bytes.
    ASSERT_EQ(good.size(), icon_pixels_header_size + 24);
    const QByteArray header = good.left(icon_pixels_header_size);
    // Each line padded by one unused pixel.
    QByteArray padded = ipx_with(header, {{ipx_line_at, 16}});
    for (qsizetype y = 0; y < 2; ++y)
        padded += good.mid(icon_pixels_header_size + y * 12, 12) + QByteArray(4, '\x7f');
    QByteArray other_magic = good;
    other_magic[0] = 'P';
    struct Case {
        const char* what;
        QByteArray bytes;
        bool gives_picture;
    };
    const Case cases[] = {
        {"as written", good, true},
        {"lines longer than the pixels, as the header says", padded, true},
        {"nothing", QByteArray(), false},
        {"a header cut short", good.left(icon_pixels_header_size - 1), false},
        {"the header alone", header, false},
        {"one byte of pixels missing", good.chopped(1), false},
        {"one byte too many", good + '\0', false},
        {"another magic", other_magic, false},
        {"the magic in the other byte order", ipx_with(good, {{ipx_magic_at, qbswap(icon_pixels_magic)}}), false},
        {"another pixel format", ipx_with(good, {{ipx_format_at, quint32(QImage::Format_ARGB32)}}), false},
        {"no width", ipx_with(good, {{ipx_width_at, 0}}), false},
        {"no height", ipx_with(header, {{ipx_height_at, 0}}), false},
        {"more lines than bytes", ipx_with(good, {{ipx_height_at, 3}}), false},
        {"wider than its lines", ipx_with(good, {{ipx_width_at, 4}}), false},
        {"lines not on 4-byte boundaries", ipx_with(header, {{ipx_line_at, 13}}) + QByteArray(26, '\0'), false},
        // 4 bytes a line times 0x40000001 lines is 4 once it wraps around
        // 32 bits: the 4 bytes that follow would seem to be the picture.
        {"sizes whose product wraps around to the byte count",
         ipx_with(header, {{ipx_width_at, 1}, {ipx_height_at, 0x40000001}, {ipx_line_at, 4}}) + QByteArray(4, '\0'),
         false},
        {"a width past any int",
         ipx_with(header, {{ipx_width_at, 0x80000001}, {ipx_height_at, 1}, {ipx_line_at, 4}}) + QByteArray(4, '\0'),
         false},
    };
    const QImage expected = ipx_sample().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const Case& c : cases)
        for (const bool on_boundary : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (on_boundary ? ", wrapped" : ", copied"));
            const IpxBlock block = ipx_block(c.bytes, on_boundary);
            const QImage image = icon_pixels_image(block.bytes, block.size);
            EXPECT_EQ(!image.isNull(), c.gives_picture);
            if (c.gives_picture)
                EXPECT_EQ(image, expected);
        }
    EXPECT_TRUE(icon_pixels_image(nullptr, good.size()).isNull());
}

// A resource's bytes need not lie on a 4-byte boundary, where QImage wants
// its pixels: they are then copied to one.
TEST(IconPixels, PixelsOffTheirBoundaryAreCopiedToOne)
{
    const IpxBlock block = ipx_block(icon_pixels_bytes(ipx_sample()), false);
    const QImage image = icon_pixels_image(block.bytes, block.size);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(reinterpret_cast<quintptr>(image.constBits()) % 4, 0u);
    EXPECT_EQ(image, ipx_sample().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

const char* const ipx_icon_names[] = {"jacketeer", "cover", "text_cover", "image_window"};
const int ipx_icon_sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage ipx_compiled_in(const QString& name, int size)
{
    const QResource resource(QStringLiteral(":/icons/%1/%2.pixels").arg(size).arg(name));
    if (!resource.isValid())
        return {};
    return icon_pixels_image(resource.data(), resource.size());
}

QImage ipx_rendered(const QString& name, int size)
{
    return QImage(QStringLiteral(JK_BINARY_DIR "/icons/%1/%2.png").arg(size).arg(name), "png");
}

// What a window got when the program decoded the build's PNGs itself: the
// pixmap made of the PNG's decoded picture.
TEST(IconPixels, EachCompiledInSizeHoldsItsRenderedPngPixelForPixel)
{
    for (const char* name : ipx_icon_names)
        for (int size : ipx_icon_sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const QImage png = ipx_rendered(name, size);
            ASSERT_EQ(png.size(), QSize(size, size));
            const QImage compiled = ipx_compiled_in(name, size);
            ASSERT_EQ(compiled.size(), QSize(size, size));
            EXPECT_EQ(compiled, png.convertToFormat(QImage::Format_ARGB32_Premultiplied));
            EXPECT_EQ(QPixmap::fromImage(compiled).toImage(), QPixmap::fromImage(png).toImage());
        }
}

// The window icons of the program and its covers, as the windows get them
// (the image window's is left to the test that checks it is read late).
TEST(IconPixels, AWindowIconShowsTheRenderedPngsWithoutACopy)
{
    const std::pair<int, const char*> icons[] = {{icon_resource::program, "jacketeer"},
                                                 {icon_resource::cover, "cover"},
                                                 {icon_resource::text_cover, "text_cover"}};
    for (const auto& [id, name] : icons)
        for (int size : ipx_icon_sizes) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(size));
            const QImage shown = resource_icon(id).pixmap(QSize(size, size)).toImage();
            EXPECT_EQ(shown, QPixmap::fromImage(ipx_rendered(name, size)).toImage());
            // The pixmap holds the compiled-in bytes themselves: nothing was
            // decoded or converted to show them.
            const QResource resource(QStringLiteral(":/icons/%1/%2.pixels").arg(size).arg(name));
            ASSERT_TRUE(resource.isValid());
            EXPECT_EQ(shown.constBits(), resource.data() + icon_pixels_header_size);
        }
}

}  // namespace
