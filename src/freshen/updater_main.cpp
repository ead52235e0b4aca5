// updater: puts a new Freshen in place once Freshen has fetched and
// verified it, and starts it (freshen/updater_run.h). Jacketeer starts it
// at every start; with nothing staged it only records itself.
//
// That record is all most runs do, so this program is built without Qt: it
// writes the record through the store of lite/store.h and looks whether a
// manifest waits. Only then does it load the module beside it that does
// the rest on QtCore (freshen/stage/updater_stage.cpp), with the same
// arguments, in this same process.

#include "freshen/updater_record.h"
#include "lite/places.h"
#include "lite/safe_file.h"
#include "lite/store.h"
#include "lite/test_log.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <dlfcn.h>
#include <sys/stat.h>

namespace {

// The texts mod_reg gives a failed write of the record, to the test log.
std::string status_reason(int status)
{
    switch (status) {
    case lite::not_found:
        return "the key does not exist";
    case lite::invalid_root:
        return "no such root";
    case lite::invalid_data:
        return "the value does not fit its type";
    case lite::invalid_name:
        return "the name is not valid";
    case lite::store_failed:
        return "the store could not be written";
    default:
        return "status " + std::to_string(status);
    }
}

void write_record()
{
    lite::Store store(lite::registry_path());
    const std::string_view key = freshen::k_updater_record_key;
    const std::string version = std::to_string(freshen::updater_major) + "." + std::to_string(freshen::updater_minor) +
                                "." + std::to_string(freshen::updater_revision);
    // The key and both values in one transaction, the store's work of a
    // run; should that fail, each step again on its own, so that the test
    // log tells which could not be written, as the Qt programs tell it.
    if (store.write_texts(lite::local_machine, key, {{"installed", "1"}, {"version", version}}) == lite::ok)
        return;
    const std::string where = "HKLM\\" + std::string(key);
    if (const int status = store.create_key(lite::local_machine, key); status != lite::ok)
        lite::test_log("registry", "Could not make the registry key " + where + ": " + status_reason(status));
    const std::pair<const char*, std::string> values[] = {{"installed", "1"}, {"version", version}};
    for (const auto& [name, text] : values) {
        if (const int status = store.set_text(lite::local_machine, key, name, text); status != lite::ok)
            lite::test_log("registry", std::string("Could not write the registry value \"") + name + "\" under " +
                                           where + ": " + status_reason(status));
    }
}

// Whether anything stands where Freshen leaves its manifest; the module
// reads it and refuses what is no manifest of ours.
bool manifest_waits()
{
    const std::string manifest = lite::shared_path() + "/updates/freshen.manifest";
    struct stat st {};
    return ::lstat(manifest.c_str(), &st) == 0 || errno != ENOENT;
}

// The staged update, by the module beside the program file (a link to the
// program leads to its real folder, never to a folder the environment
// names); 1, with everything left staged, when it cannot be loaded.
int run_staged_update(int argc, char** argv)
{
    const std::string folder = lite::program_folder();
    const std::string module = folder + "/" + freshen::k_updater_stage_file;
    // The module runs inside the updater: loaded only when no one but its
    // owner may change it, as for the programs the family starts.
    if (const std::optional<std::string> reason = lite::unsafe_file_reason(module)) {
        std::fprintf(stderr, "updater: %s not loaded: %s\n", module.c_str(), reason->c_str());
        lite::test_log("updater", "the staged Freshen cannot be put in place: " + *reason);
        return 1;
    }
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run =
        handle ? reinterpret_cast<freshen::UpdaterStageRun>(::dlsym(handle, freshen::k_updater_stage_entry)) : nullptr;
    if (!run) {
        const char* error = ::dlerror();
        std::fprintf(stderr, "updater: %s\n", error ? error : "no entry point");
        lite::test_log("updater", "the staged Freshen cannot be put in place: the module could not be loaded");
        return 1;
    }
    return run(argc, argv);
}

}  // namespace

int main(int argc, char** argv)
{
    write_record();
    if (argc > 1 || !manifest_waits())
        return 0;
    return run_staged_update(argc, argv);
}
