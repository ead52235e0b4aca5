#pragma once
// Windows metafiles of a picture: a Windows Metafile (.wmf, with the
// placeable header that gives its size) and an Enhanced Metafile (.emf),
// each holding one drawing record that places the picture as a 24-bit
// device-independent bitmap (rows bottom-up, blue-green-red, each row
// padded to four bytes) at its own size, copied as it is. Every number in
// both formats is little-endian.
//
// One picture pixel is one logical unit, at k_metafile_dpi pixels to the
// inch, so a reader shows the picture at the size a screen shows it.
// Transparent parts go on white, as in the other formats without alpha.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Picture pixels to the inch in both metafiles.
inline constexpr int k_metafile_dpi = 96;

// The largest side of a picture in a WMF file: its bitmap record and its
// header keep sizes and positions in signed 16-bit fields.
inline constexpr int k_wmf_max_side = 32767;

// The largest EMF file: its header keeps the file's size in 32 bits.
inline constexpr qint64 k_emf_max_bytes = 0xFFFFFFFFLL;

// Why a picture of this size cannot be written in the format (the limit it
// passes); empty when it can.
QString wmf_size_refusal(QSize size);
QString emf_size_refusal(QSize size);

// The file bytes of the picture; empty, the reason in error, for a null
// picture or one too large for the format.
QByteArray encode_wmf(const QImage& picture, QString* error = nullptr);
QByteArray encode_emf(const QImage& picture, QString* error = nullptr);
