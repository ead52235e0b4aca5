#pragma once
// Made-up file contents for transfers and ciphers.

#include <QByteArray>

// Random bytes of the given size, the same for the same size and seed.
QByteArray test_bytes(qsizetype size, unsigned seed = 1);
