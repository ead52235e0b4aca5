/*
 * Converts lengths for the renderers, so that an out-of-range value reaches their own catch.
 */
#include "covers/render_failure.h"

#include "covers/cover_placement.h"

std::int32_t render_units(double value)
{
    try {
        return to_units(value);
    } catch (const std::out_of_range&) {
        throw RenderFailure("length out of range");
    }
}
