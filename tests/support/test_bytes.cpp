#include "support/test_bytes.h"

#include <random>

QByteArray test_bytes(qsizetype size, unsigned seed)
{
    std::mt19937 rng(seed);
    QByteArray out(size, '\0');
    for (char& c : out)
        c = static_cast<char>(rng());
    return out;
}
