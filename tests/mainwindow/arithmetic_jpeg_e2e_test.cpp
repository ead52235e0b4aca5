// The real jacketeer program opening, with File > Open Cover, arithmetic-
// coded JPEG files of 122 bytes whose frames claim 8000 x 8000 pixels
// (their decoder reads zeros once the data ends, so no length of data is
// too short for them): each is refused with the memory its decode needs
// and the limit, before any buffer of that size is made, and the program's
// peak memory (VmHWM, read once the opens are done) stays near a bare
// start's. An arithmetic-coded picture libjpeg wrote still opens as a
// cover.

#include "support/file_contents.h"
#include "support/program_e2e.h"
#include "support/test_bytes.h"

#include <gtest/gtest.h>


#include <cstdint>
#include <optional>
#include <utility>

namespace {

// Frame and scan headers of three full components over an 8000 x 8000
// picture (marker 0xC9: sequential, 0xCA: progressive, both
// arithmetic-coded), 16 bytes of zeros for data, the end.
QByteArray arithmetic_header_only(int frame_marker)
{
    const auto segment = [](int marker, const QByteArray& body) {
        return QByteArray(1, '\xff') + char(marker) + be16(int(body.size()) + 2) + body;
    };
    const QByteArray frame =
        QByteArray(1, '\x08') + be16(8000) + be16(8000) + QByteArray::fromHex("03011100021100031100");
    const bool progressive = frame_marker == 0xCA;
    const QByteArray scan = QByteArray::fromHex("03010002000300") + '\0' + char(progressive ? 0 : 63) + '\0';
    return QByteArray::fromHex("ffd8") + segment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\x01')) +
           segment(frame_marker, frame) + segment(0xDA, scan) + QByteArray(16, '\0') + QByteArray::fromHex("ffd9");
}

// Written by libjpeg with arithmetic coding: 16 x 8 grey pixels, the left
// half black, the right half white.
const QByteArray k_libjpeg_arithmetic = QByteArray::fromHex(
    "ffd8ffdb004300010101010101010101010101010101010101010101010101010101010101010101010101010101010101010101"
    "01010101010101010101010101010101010101ffc9000b080008001001011100ffcc000600101005ffda0008010100003f00ff00"
    "f85ea0c0ffd9");

using ArithmeticJpegProgram = ProgramEndToEnd;

TEST_F(ArithmeticJpegProgram, HeadersClaimingHugePicturesAreRefusedWithTheirNeedAndCostNoMemory)
{
    QStringList bare_log;
    const std::optional<std::int64_t> bare = peak_kb_after({}, bare_log);
    ASSERT_TRUE(bare.has_value()) << bare_log.join('\n').toStdString();

    const QString sequential = inst->root() + "/sequential.jpg";
    const QString progressive = inst->root() + "/progressive.jpg";
    const QString written = inst->root() + "/written.jpg";
    write_bytes(sequential, arithmetic_header_only(0xC9));
    write_bytes(progressive, arithmetic_header_only(0xCA));
    write_bytes(written, k_libjpeg_arithmetic);
    QStringList opens;
    for (const QString& path : {sequential, progressive, written})
        opens << "open: " + path << "do: menu mnu_file_open_cover";
    QStringList log;
    const std::optional<std::int64_t> peak = peak_kb_after(opens, log);
    const std::string shown = log.join('\n').toStdString();
    ASSERT_TRUE(peak.has_value()) << shown;

    EXPECT_EQ(lines(log, "picture buffer: 8000 x 8000"), QStringList()) << shown;
    const QString limit = QStringLiteral("the limit is 8 MB for a picture whose data cannot bound its size");
    for (const auto& [path, need] :
         {std::pair{sequential, QStringLiteral("245 MB")}, std::pair{progressive, QStringLiteral("611 MB")}}) {
        SCOPED_TRACE(path.toStdString());
        const QString reason =
            "arithmetic-coded JPEG picture too large to decode (8000 x 8000): it needs " + need + ", " + limit;
        // The user is told, with the file and the reason.
        bool told = false;
        for (const QString& line : lines(log, "prompt: The picture could not be read"))
            told = told || (line.contains(path) && line.contains(reason));
        EXPECT_TRUE(told) << shown;
    }
    EXPECT_EQ(lines(log, "prompt: ").size(), 2) << shown;
    bool loaded = false;
    for (const QString& line : lines(log, "log: "))
        loaded = loaded || line.contains("Cover loaded");
    EXPECT_TRUE(loaded) << shown;
    // Near a bare start's: the opens' own cost and the cover of 16 x 8
    // pixels, with room for the few megabytes a run may take beyond
    // another; either 8000 x 8000 picture alone would take 244 MB.
    constexpr std::int64_t k_room_kb = std::int64_t{32} * 1024;
    EXPECT_LT(*peak - *bare, k_room_kb) << "peak " << *peak << " KB against a bare start's " << *bare << " KB";
}

}  // namespace
