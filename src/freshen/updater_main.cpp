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
#include "lite/companion_module.h"
#include "lite/companion_record.h"
#include "lite/places.h"
#include "lite/store.h"
#include "lite/test_log.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace {

void write_record()
{
    lite::Store store(lite::registry_path());
    lite::write_companion_record(store, freshen::k_updater_record_key, freshen::updater_major, freshen::updater_minor,
                                 freshen::updater_revision);
}

// Whether anything stands where Freshen leaves its manifest; the module
// reads it and refuses what is no manifest of ours.
bool manifest_waits()
{
    const std::string manifest = lite::shared_path() + "/updates/freshen.manifest";
    struct stat st {};
    return ::lstat(manifest.c_str(), &st) == 0 || errno != ENOENT;
}

// The staged update, by the module beside the program file; 1, with
// everything left staged, when it cannot be loaded.
int run_staged_update(int argc, char** argv)
{
    std::string unsafe;
    const lite::ModuleRun run =
        lite::module_entry("updater", freshen::k_updater_stage_file, freshen::k_updater_stage_entry, &unsafe);
    if (!run) {
        lite::test_log("updater", "the staged Freshen cannot be put in place: " +
                                      (unsafe.empty() ? std::string("the module could not be loaded") : unsafe));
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
