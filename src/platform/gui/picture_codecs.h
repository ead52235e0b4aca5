#pragma once
// Our own encoders and decoders of the picture formats the platform's image
// plugins do not write or read: Targa (written: 24 bits, uncompressed),
// ZSoft PaintBrush (written: 24 bits in three planes, run-length encoded;
// read: that and the 8-bit palette kind) and flat Photoshop files (written:
// RGB, 8 bits per channel, uncompressed, no layers; read: RGB or greyscale,
// 8 bits, raw or run-length encoded composite).
//
// They work on bytes in memory, with no file and no window: the picture
// reader and writer join them to the files, the fuzz targets call them on
// arbitrary bytes. Every size and offset a decoder reads is checked against
// the bytes it has and against the picture allocation limit before anything
// is allocated.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

// Whether the bytes start like a file of the format (enough of the header
// to tell it from other formats; the decoder checks the rest).
bool looks_like_pcx(const QByteArray& head);
bool looks_like_psd(const QByteArray& head);

// The picture of the bytes; a null image, the reason in error, when they
// are not a file of the format this decoder reads or claim a picture larger
// than max_bytes (4 bytes per pixel) would hold.
QImage decode_pcx(const QByteArray& bytes, qint64 max_bytes, QString* error = nullptr);
QImage decode_psd(const QByteArray& bytes, qint64 max_bytes, QString* error = nullptr);

// Why the pixel data of a file of a format the platform's readers decode
// ("tga", "bmp", "pbm", "pgm", "ppm", "gif", "png", "tiff", "jpeg", "ico",
// "icns", "mng", "xpm", "xbm") cannot fill the picture its header claims:
// uncompressed data shorter than width x height x depth, run-length
// packets or runs that paint fewer pixels, compressed data too short for
// its method's largest output (LZW, deflate, PackBits, a JPEG block's
// least bit) to reach that many. Empty when it can, and for kinds this
// check does not know or cannot bound (WebP, arithmetic-coded JPEG, TIFF
// compressions other than stored, PackBits, LZW, deflate, JPEG and fax):
// the allocation limits alone hold those (for JPEG, jpeg_decode_need).
// Asked before the reader makes its pixel buffer: those readers make it
// first and then decode into it, however little data there is.
QString claimed_pixels_shortfall(const QByteArray& format, const QByteArray& bytes);

// What decoding a file takes, in bytes, where the platform's decoder holds
// much beside the picture. bytes is 0 and size empty when the bytes hold
// no frame header the function knows.
struct DecodeNeed {
    QSize size;               // the picture's, in pixels
    qint64 bytes = 0;         // the picture at 4 bytes a pixel and what the decoder holds with it
    bool arithmetic = false;  // a JPEG frame whose data is arithmetic-coded
};

// A JPEG file's frame: the picture, and every block's coefficients (128
// bytes for each 8 x 8 block of each component, with its sampling) when
// the frame is progressive or its first scan leaves a component out, and
// the rows the decoder works on. A progressive 8000 x 8000 frame of three
// full components needs 366 MB of coefficients on top of its 244 MB of
// pixels. An arithmetic-coded frame's decoder reads zeros once the data
// ends, and an adaptive coder spends a small fraction of a bit on a block
// of one colour: no length of data is too short for any size, and its
// need alone can bound it.
DecodeNeed jpeg_decode_need(const QByteArray& bytes);

// A WebP file's picture: a lossless frame is decoded into a whole picture
// of libwebp's own (4 bytes a pixel) before it is copied into the
// reader's, and an animation is drawn onto a canvas of the reader's own.
DecodeNeed webp_decode_need(const QByteArray& bytes);

// A true-colour Targa file with its pixels right after the header: its
// identification and colour map taken out (neither is drawn). The
// platform's reader places the pixels wrongly after an identification
// (it steps over it twice) and after a map of 15-bit entries, and steps
// over a map a byte at a time (seconds for 65,535 entries). Null when the
// bytes are no such file, have neither, or end before their pixels start
// (the reader refuses those itself).
QByteArray targa_pixels_first(const QByteArray& bytes);

// The largest picture a GIF file's first frame can make: its logical
// screen, or further where the frame's place and size reach past it (the
// platform's reader then makes the picture that large, though the size it
// tells is the screen's). Invalid when the bytes are no GIF file.
QSize gif_picture_extent(const QByteArray& bytes);

// Tells every picture buffer a reader here is about to make, by its size in
// pixels: our own decoders' and, just before they decode, the platform
// readers'. For tests, which see that a hostile file made none; an empty
// function ends the watch.
void set_picture_buffer_watch(std::function<void(QSize)> watch);
void report_picture_buffer(QSize size);

// The file bytes of the picture (transparent parts on white); empty, the
// reason in error, for a null picture or one too large for the format.
// The picture as 32-bit RGB, transparent parts on white as on paper: what
// the writers of formats without transparency store.
QImage on_white(const QImage& picture);

QByteArray encode_tga(const QImage& picture, QString* error = nullptr);
QByteArray encode_pcx(const QImage& picture, QString* error = nullptr);
QByteArray encode_psd(const QImage& picture, QString* error = nullptr);
