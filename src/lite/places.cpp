/*
 * Turns environment settings into the paths a companion works with. Each setting passes through
 * env_path, which cleans it or gives an empty text; the lookups then fall back to a default built
 * from the XDG folders or the running program's folder. Nothing is cached, so a changed variable
 * shows at the next call.
 */
#include "lite/places.h"

#include <climits>
#include <cstdlib>
#include <vector>

namespace lite {
namespace {

// The home folder as the Qt programs take it: $HOME cleaned, the root when
// it is unset or empty.
std::string home_path()
{
    const std::string home = env_path("HOME");
    return home.empty() ? "/" : home;
}

// An absolute setting of var, otherwise the folder below home.
std::string xdg_dir(const char* var, const char* below_home)
{
    const std::string v = env_path(var);
    if (!v.empty() && v.front() == '/')
        return v;
    return home_path() + "/" + below_home;
}

}  // namespace

std::string clean_path(std::string_view path)
{
    if (path.empty())
        return {};
    const bool absolute = path.front() == '/';
    std::vector<std::string_view> levels;
    size_t start = 0;
    // i runs one past the end so that a last level with no separator after it is taken too.
    // "/a//b/../c/" leaves the levels a and c and comes out as "/a/c".
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/')
            continue;
        const std::string_view level = path.substr(start, i - start);
        start = i + 1;
        if (level.empty() || level == ".")
            continue;
        if (level == "..") {
            // Above the first level it stays, as the Qt programs keep it.
            if (!levels.empty() && levels.back() != "..")
                levels.pop_back();
            else
                levels.push_back(level);
            continue;
        }
        levels.push_back(level);
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < levels.size(); ++i) {
        if (i > 0)
            out += '/';
        out += levels[i];
    }
    // Levels that cancel out, as in "a/..", leave a relative path empty; it then names the current
    // folder.
    return out.empty() ? "." : out;
}

std::string env_path(const char* name)
{
    const char* v = std::getenv(name);
    if (!v || !*v)
        return {};
    // Cleaning a non-empty text gives at least ".", so callers can take an empty result to mean
    // that no setting was made.
    return clean_path(v);
}

std::string registry_path()
{
    const std::string v = env_path("JACKETEER_REGISTRY");
    return v.empty() ? xdg_dir("XDG_CONFIG_HOME", ".config") + "/Tessaly/registry.db" : v;
}

std::string common_files_path()
{
    const std::string v = env_path("JACKETEER_COMMON_FILES");
    return v.empty() ? xdg_dir("XDG_DATA_HOME", ".local/share") + "/Tessaly/Common Files" : v;
}

std::string shared_path()
{
    return common_files_path() + "/Jacketeer Shared";
}

std::string program_folder()
{
    char buf[PATH_MAX];
    if (!::realpath("/proc/self/exe", buf))
        return {};
    std::string exe(buf);
    const size_t slash = exe.rfind('/');
    // "/opt/x/prog" gives "/opt/x"; a program directly under the root keeps the slash and gives
    // "/", not an empty text.
    return slash == std::string::npos ? std::string() : exe.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace lite

namespace lite {

std::string app_path()
{
    const std::string v = env_path("JACKETEER_PROGRAM_DIR");
    return v.empty() ? program_folder() : v;
}

std::string covers_path()
{
    const std::string v = env_path("JACKETEER_COVERS_DIR");
    return (v.empty() ? app_path() + "/Covers" : v) + "/";
}

}  // namespace lite
