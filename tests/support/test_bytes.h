#pragma once
// Made-up file contents for transfers and ciphers.

#include <QByteArray>
#include <QColor>
#include <QSize>

// Random bytes of the given size, the same for the same size and seed.
QByteArray test_bytes(qsizetype size, unsigned seed = 1);

// An uncompressed true-colour Targa picture of one colour, top row first;
// with the TrueVision 2.0 footer when footer is set (Qt reads a Targa file
// only by its content, and the older files have no footer).
QByteArray targa(QSize size, QColor colour, bool footer);
