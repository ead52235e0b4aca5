/*
 * Reads a small ini file whole, refuses what it cannot vouch for, and picks one section out of the
 * text in a single pass. read_ini_section does the file checks and passes the bytes to
 * ini_section_of, which works on memory alone. Callers must tell an empty map (no file, no such
 * section or no keys) from std::nullopt (not read).
 */
#include "lite/site_ini.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lite {
namespace {

// platform/bounded_read.h's cap for site.ini.
constexpr off_t k_max_bytes = off_t{1024} * 1024;
constexpr size_t k_max_value_length = 254;

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trim_blanks(std::string_view s)
{
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    return out;
}

std::string value_text(std::string_view raw)
{
    std::string_view v = trim_blanks(raw);
    // Two characters are needed, or a lone quote would count as both ends. Blanks inside the
    // quotes stay, and the length limit applies only after the quotes are gone.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v.substr(0, k_max_value_length));
}

}  // namespace

std::string_view trimmed(std::string_view text)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

IniSection ini_section_of(std::string_view text, std::string_view section)
{
    const std::string wanted = lower(section);
    IniSection values;
    // Only the first section of the name counts: past its end, nothing more.
    bool inside = false;
    bool seen = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        // The carriage return goes first: trim_blanks does not take it, and it would shield blanks
        // before it.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        line = trim_blanks(line);
        if (line.empty())
            continue;
        if (line.front() == '[') {
            const size_t close = line.find(']');
            const std::string name =
                lower(trim_blanks(close == std::string_view::npos ? line.substr(1) : line.substr(1, close - 1)));
            // Any header ends the wanted section, even one that repeats its name, so two sections
            // are never merged.
            if (inside)
                break;
            inside = !seen && name == wanted;
            seen = seen || inside;
            continue;
        }
        if (!inside)
            continue;
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            continue;
        const std::string_view name = trim_blanks(line.substr(0, eq));
        if (name.empty())
            continue;
        // emplace leaves an earlier entry alone, which makes the first of two equal keys win. The
        // split is at the first "=", so "Url=a=b" stores "a=b" under "url".
        values.emplace(lower(name), value_text(line.substr(eq + 1)));
    }
    return values;
}

std::optional<IniSection> read_ini_section(const std::string& path, std::string_view section)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the
    // S_ISREG test then turns down.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return IniSection{};
        return std::nullopt;
    }
    std::string bytes;
    bool whole = false;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= k_max_bytes) {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // The cap is tested again because the file may grow after fstat. whole is set only at
            // the end of the file, so an error or an overrun never passes a partial text on.
            if (n < 0 || bytes.size() + size_t(n) > size_t(k_max_bytes))
                break;
            if (n == 0) {
                whole = true;
                break;
            }
            bytes.append(buffer, size_t(n));
        }
    }
    ::close(fd);
    if (!whole)
        return std::nullopt;
    // One such byte anywhere refuses the file, even outside the wanted section.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
    return ini_section_of(bytes, section);
}

}  // namespace lite
