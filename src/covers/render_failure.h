#pragma once
// How a cover renderer gives up: the failing step throws RenderFailure, the
// renderer's own catch writes the one log line and answers False.

#include <cstdint>
#include <stdexcept>

struct RenderFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failure the renderer has already told the user about (the paper too
// small for the template): it ends the renderer without a second report.
struct ToldRenderFailure : RenderFailure {
    using RenderFailure::RenderFailure;
};

// to_units for a renderer: a length out of range ends the renderer with
// RenderFailure("length out of range").
std::int32_t render_units(double value);
