/*
 * Holds the placement record and the two print flags that the renderers share, and turns computed
 * lengths into whole units.
 */
#include "covers/cover_placement.h"

#include "app/value_convert.h"

#include <cmath>
#include <limits>
#include <stdexcept>

CoverPlacement cover_placement;
bool previewing = false;
bool print_cancelled = false;

std::int32_t to_units(double value)
{
    const double rounded = convert::round_half_even(value);
    // A NaN passes both range comparisons, so isfinite has to catch it before the cast, which is
    // undefined for such values.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        throw std::out_of_range("length out of range");
    return static_cast<std::int32_t>(rounded);
}
