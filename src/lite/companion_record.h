#pragma once
// What the Qt-free companions (varevu, the updater) do alike with the store
// at every start: the record of their installation under the machine root,
// and the test log's lines for a key or value that could not be written,
// in the words the Qt programs use (mod_reg's).

#include "lite/store.h"

#include <string>
#include <string_view>

namespace lite {

// Why a store call failed, as the test log tells it.
std::string status_reason(int status);

// Creates key under root; false, with the test log's line, when it could
// not be made.
bool create_key_or_log(Store& store, Root root, std::string_view key);

// The test log's line for a value that could not be written.
void log_write_failure(Root root, std::string_view key, std::string_view name, int status);

// Writes "installed" = "1" and "version" = "major.minor.revision" under key
// below the machine root: the key and both values in one transaction, the
// store's work of a run. Should that fail, each step again on its own, so
// that the test log tells which could not be written.
void write_companion_record(Store& store, std::string_view key, int major, int minor, int revision);

}  // namespace lite
