#include "lite/safe_file.h"

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace lite {
namespace {

std::string parent_of(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos || slash == 0)
        return "/";
    return path.substr(0, slash);
}

// A folder that belongs to another user, or that its group or everyone may
// write without the sticky bit, lets someone else swap the file.
std::optional<std::string> unsafe_folder_reason(const std::string& folder)
{
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return "its folder " + folder + " cannot be checked";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "its folder " + folder + " belongs to another user";
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) && !(st.st_mode & S_ISVTX))
        return "other users may change its folder " + folder + " (it is writable by its group or by everyone)";
    return std::nullopt;
}

std::optional<std::string> unsafe_folders_reason(const std::string& file)
{
    std::string folder = parent_of(file);
    for (;;) {
        if (std::optional<std::string> reason = unsafe_folder_reason(folder))
            return reason;
        if (folder == "/")
            return std::nullopt;
        folder = parent_of(folder);
    }
}

}  // namespace

std::optional<std::string> unsafe_file_reason(const std::string& path)
{
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return "it does not exist";
    if (!S_ISREG(st.st_mode))
        return "it is not a regular file";
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "it belongs to another user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "other users may change it (it is writable by its group or by everyone)";
    // The folders of the name as given (a link there may be replaced) and
    // those of the file it leads to.
    char real[PATH_MAX];
    if (!::realpath(path.c_str(), real))
        return "it does not exist";
    if (path.front() == '/') {
        if (std::optional<std::string> reason = unsafe_folders_reason(path))
            return reason;
    }
    if (path != real)
        return unsafe_folders_reason(real);
    return std::nullopt;
}

}  // namespace lite
