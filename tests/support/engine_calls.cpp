/*
 * One recorder serves the whole process: watch() empties it before installing it, and stop() only
 * detaches it, so the results stay readable until the next watch().
 */
#include "support/engine_calls.h"

namespace engine_calls {

namespace {

struct Recorder final : paint::CallWatcher {
    std::vector<paint::ToolCall> calls;
    int releases = 0;

    void tool_called(const paint::ToolCall& call) override { calls.push_back(call); }
    void zoom_released() override { ++releases; }
};

Recorder& recorder()
{
    static Recorder r;
    return r;
}

}  // namespace

void watch()
{
    recorder().calls.clear();
    recorder().releases = 0;
    paint::set_call_watcher(&recorder());
}

void stop()
{
    paint::set_call_watcher(nullptr);
}

const std::vector<paint::ToolCall>& tool_calls()
{
    // Refers to the live list, which later calls extend.
    return recorder().calls;
}

int zoom_releases()
{
    return recorder().releases;
}

}  // namespace engine_calls
