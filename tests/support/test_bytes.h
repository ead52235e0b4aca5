#pragma once
// Made-up file contents for transfers and ciphers.

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

// Random bytes of the given size, the same for the same size and seed.
QByteArray test_bytes(qsizetype size, unsigned seed = 1);

// An uncompressed true-colour Targa picture of one colour, top row first;
// with the TrueVision 2.0 footer when footer is set (Qt reads a Targa file
// only by its content, and the older files have no footer).
QByteArray targa(QSize size, QColor colour, bool footer);

// A JPEG picture of one colour.
QByteArray jpeg_bytes(QSize size, QColor colour);

// A JPEG cover: the title in white, centred, on a gradient from top to
// bottom (one colour when both are the same), as the server's covers look.
QByteArray titled_jpeg(QSize size, const QString& title, QColor top, QColor bottom);

// Integers as the bytes of a file format: little-endian (Targa, BMP, PCX)
// and big-endian (Photoshop), of 16 and 32 bits.
QByteArray le16(int v);
QByteArray le32(qint64 v);
QByteArray be16(int v);
QByteArray be32(quint32 v);
