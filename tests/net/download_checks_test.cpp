// The checks a downloaded body must pass before it replaces a local file.

#include "net/download_checks.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

using net::CatalogueMarkerScan;
using net::looks_like_catalogue;
using net::looks_like_picture;

namespace {

// The program state is reset on both sides of each test, so nothing carries over from an earlier
// test or into a later one.
class DownloadChecks : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// Builds an 18-byte TGA header with the given fields and 20 bytes of filler behind it. Width and
// height are stored low byte first: 640 is 0x0280, so byte 12 gets 0x80 and byte 13 gets 0x02.
// Fields not set here stay zero.
QByteArray tga_header(int map_type, int image_type, int width, int height, int depth)
{
    QByteArray h(18, '\0');
    h[1] = static_cast<char>(map_type);
    h[2] = static_cast<char>(image_type);
    h[12] = static_cast<char>(width & 0xff);
    h[13] = static_cast<char>(width >> 8);
    h[14] = static_cast<char>(height & 0xff);
    h[15] = static_cast<char>(height >> 8);
    h[16] = static_cast<char>(depth);
    return h + QByteArray(20, 'x');
}

// TGA has no signature at its start, so its header fields must agree with one another; the false
// TGA cases each spoil one thing in an otherwise plausible header.
TEST_F(DownloadChecks, PictureFormatsAreKnownByTheirFirstBytes)
{
    struct Case {
        const char* name;
        // Heads with a zero byte inside are built with an explicit length, as a plain C string
        // would end at that byte.
        QByteArray head;
        bool picture;
    } cases[] = {
        {"JPEG", QByteArray("\xFF\xD8\xFF\xE0\0\x10JFIF", 10), true},
        {"PNG", QByteArray("\x89PNG\r\n\x1A\n\0\0", 10), true},
        {"GIF87a", "GIF87a....", true},
        {"GIF89a", "GIF89a....", true},
        {"BMP", "BM........", true},
        {"TIFF little-endian", QByteArray("II*\0....", 8), true},
        {"TIFF big-endian", QByteArray("MM\0*....", 8), true},
        {"TGA true colour", tga_header(0, 2, 640, 480, 24), true},
        {"TGA run-length grey", tga_header(0, 11, 1, 1, 8), true},
        {"TGA colour-mapped", tga_header(1, 1, 10, 10, 8), true},
        {"TGA with a map but an unmapped type", tga_header(1, 2, 10, 10, 24), false},
        {"TGA of no width", tga_header(0, 2, 0, 10, 24), false},
        {"TGA of an odd depth", tga_header(0, 2, 10, 10, 7), false},
        {"TGA of an unknown type", tga_header(0, 4, 10, 10, 24), false},
        {"TGA header cut short", tga_header(0, 2, 10, 10, 24).left(17), false},
        {"HTML", "<!DOCTYPE html><html><body>x</body></html>", false},
        {"plain text", "Not Found, sorry about that", false},
        {"JPEG cut after two bytes", QByteArray("\xFF\xD8", 2), false},
        {"GIF of another version", "GIF90a....", false},
        {"empty", QByteArray(), false},
        {"zeros", QByteArray(40, '\0'), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looks_like_picture(c.head), c.picture) << c.name;
}

// The marker must stand alone on its line, apart from a few blanks. Case does not matter, a slash
// or NEW may precede the type, and a lone carriage return or the end of the body ends the line
// too. NEW without a type is no marker, nor is one behind 100 blanks.
TEST_F(DownloadChecks, CatalogueNeedsAMarkerLineOfAMediaType)
{
    struct Case {
        QByteArray body;
        bool catalogue;
    } cases[] = {
        {"[DVD]\r\nA_full.jpg\r\n[/DVD]\r\n", true},
        {"[/psx]", true},
        {"x\n[NEWXBOX]\n", true},
        {"x\r[/NEWCD]", true},
        {"  [VCD]\t\r\n", true},
        {"[PSX2]", true},
        {"[PSX3]", false},
        {"[NEW]", false},
        {"[]", false},
        {"[DVD", false},
        {"text [DVD]", false},
        {"[DVD] text", false},
        {"A_full.jpg\r\nB-cd.jpg\r\n", false},
        {"", false},
        {QByteArray(100, ' ') + "[DVD]", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looks_like_catalogue(c.body), c.catalogue) << c.body.toStdString();
}

// Every piece size from one byte to the whole body is tried, so the marker gets split at many
// places: pieces of 28 bytes end the first one after "[NEW" and start the second with "DVD]". The
// scan has to carry an unfinished line from one feed to the next.
TEST_F(DownloadChecks, CatalogueMarkerIsFoundWhateverThePiecesTheBodyArrivesIn)
{
    const QByteArray body = "A_full.jpg\r\nB_full.jpg\r\n[NEWDVD]\r\nC_full.jpg\r\n";
    for (qsizetype piece = 1; piece <= body.size(); ++piece) {
        // A new scan for each size, as a marker found in an earlier round would hide a miss in
        // this one.
        CatalogueMarkerScan scan;
        // The last piece is cut to what is left, so no feed reads past the body: with pieces of
        // 28, the second has 46 - 28 = 18 bytes.
        for (qsizetype at = 0; at < body.size(); at += piece)
            scan.feed(body.constData() + at, std::min(piece, body.size() - at));
        EXPECT_TRUE(scan.found()) << piece;
    }
}

}  // namespace
