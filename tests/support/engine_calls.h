#pragma once
// The painting engine's calls as the image window hands them over, seen
// through the engine's watcher seam: the program installs no watcher and
// keeps nothing; the tests' reset installs this one afresh for each test.

#include "editor/paint_engine.h"

#include <vector>

namespace engine_calls {

// Starts watching with nothing seen yet.
void watch();
// Stops watching (the program's own state).
void stop();

// The tool calls and zoom releases seen since watch().
const std::vector<paint::ToolCall>& tool_calls();
int zoom_releases();

}  // namespace engine_calls
