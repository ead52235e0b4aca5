/*
 * Checks the module beside the program file with unsafe_file_reason before dlopen can run any of
 * its code, then hands back the address of the named entry point.
 */
#include "lite/companion_module.h"

#include "lite/places.h"
#include "lite/safe_file.h"

#include <cstdio>
#include <optional>

#include <dlfcn.h>

namespace lite {

ModuleRun module_entry(const char* program, const char* module_file, const char* entry, std::string* unsafe_reason)
{
    if (unsafe_reason)
        unsafe_reason->clear();
    const std::string module = program_folder() + "/" + module_file;
    if (const std::optional<std::string> reason = unsafe_file_reason(module)) {
        std::fprintf(stderr, "%s: %s not loaded: %s\n", program, module.c_str(), reason->c_str());
        if (unsafe_reason)
            *unsafe_reason = *reason;
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here instead of in the middle of a run. The
    // handle stays open on success, since closing it could unmap the code run points into.
    void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
    const auto run = handle ? reinterpret_cast<ModuleRun>(::dlsym(handle, entry)) : nullptr;
    if (!run) {
        const char* error = ::dlerror();
        std::fprintf(stderr, "%s: %s\n", program, error ? error : "no entry point");
    }
    return run;
}

}  // namespace lite
