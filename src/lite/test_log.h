#pragma once
// The scripted test mode's log (platform/test_mode.h), for a companion
// without Qt: "kind: text" appended as one line to the file that
// JACKETEER_TEST_LOG names, line breaks in text written as "\n".

#include <string_view>

namespace lite {

void test_log(std::string_view kind, std::string_view text);

}  // namespace lite
