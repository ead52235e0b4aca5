#pragma once
// Picture files of a few hundred bytes whose headers claim 8000 x 8000
// pixels their data cannot reach, one for each kind of data the platform's
// readers decode into a picture made first: an LZW frame of four bytes,
// run-length bitmaps, a deflated PNG stream (alone and inside icons), TIFF
// strips packed by LZW and PackBits and one stored short, a JPEG of 16 x 16
// pixels, an animation without layers, X pixmaps and bitmaps of a pixel's
// text. And genuine pictures of the same
// kinds that compress about as well as their format allows: a large one of
// one colour.

#include <QByteArray>
#include <QSize>

#include <vector>

struct HostilePicture {
    const char* name;  // for traces
    const char* file;  // a name the Open Cover dialog lists: the format's
                       // ending, or ".png" for formats it lists under no
                       // name of their own (the content picks the reader)
    QByteArray bytes;
    QSize claimed;
};

std::vector<HostilePicture> hostile_pictures();

// A GIF of one frame covering its screen, every pixel colour 1 of two,
// LZW-encoded as an encoder does (the table grows to 4096 entries, then a
// clear code starts it again).
QByteArray flat_gif(QSize size);

// An 8-bit run-length (RLE8) bitmap, or a 4-bit (RLE4) one, of one colour:
// rows of runs of 255 pixels, each row ended, the bitmap ended.
QByteArray flat_rle_bmp(QSize size, int bits);

// A little-endian TIFF of one strip holding strip: 8 bits for each of red,
// green and blue (photometric 2; 6: luma and two chroma, the chroma of
// each 2 x 2 pixels once), compressed by the given method (1 stored, 5
// LZW, 32773 PackBits).
QByteArray rgb_tiff(QSize size, int compression, const QByteArray& strip, int photometric = 2);

// The rows of an RGB picture of one grey value, each packed by PackBits in
// runs of 128 bytes.
QByteArray packbits_rows(QSize size, char value);

// A PNG chunk: length, type, data and its CRC.
QByteArray png_chunk(const char* type, const QByteArray& data);
