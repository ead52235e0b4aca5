/*
 * Puts failed store calls into log lines and writes the installation record in two stages, a
 * single transaction first and separate, logged steps after a failure.
 */
#include "lite/companion_record.h"

#include "lite/test_log.h"

namespace lite {
namespace {

std::string where(Root root, std::string_view key)
{
    return std::string(root == local_machine ? "HKLM\\" : "HKCU\\") + std::string(key);
}

}  // namespace

std::string status_reason(int status)
{
    switch (status) {
    case not_found:
        return "the key does not exist";
    case invalid_root:
        return "no such root";
    case invalid_data:
        return "the value does not fit its type";
    case invalid_name:
        return "the name is not valid";
    case store_failed:
        return "the store could not be written";
    default:
        return "status " + std::to_string(status);
    }
}

bool create_key_or_log(Store& store, Root root, std::string_view key)
{
    // A key that already stands counts as success, since the store reuses each level it finds.
    const int status = store.create_key(root, key);
    if (status == ok)
        return true;
    test_log("registry", "Could not make the registry key " + where(root, key) + ": " + status_reason(status));
    return false;
}

void log_write_failure(Root root, std::string_view key, std::string_view name, int status)
{
    test_log("registry", "Could not write the registry value \"" + std::string(name) + "\" under " + where(root, key) +
                             ": " + status_reason(status));
}

void write_companion_record(Store& store, std::string_view key, int major, int minor, int revision)
{
    const std::string version = std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
    // A failed write_texts rolls its transaction back, so the steps below do not start from a
    // half-written record.
    if (store.write_texts(local_machine, key, {{"installed", "1"}, {"version", version}}) == ok)
        return;
    // set_text makes no key and answers not_found for a missing one, so the key goes first. The
    // result is ignored and both values are still tried, which can give up to three log lines.
    create_key_or_log(store, local_machine, key);
    const std::pair<const char*, std::string> values[] = {{"installed", "1"}, {"version", version}};
    for (const auto& [name, text] : values)
        if (const int status = store.set_text(local_machine, key, name, text); status != ok)
            log_write_failure(local_machine, key, name, status);
}

}  // namespace lite
