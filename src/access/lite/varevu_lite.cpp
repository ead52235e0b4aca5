/*
 * Serves one start of Varevu: run reads the store, then either returns qt_road or does the work
 * here. All those returns lie ahead of the first write_record, so a new check that can hand over
 * has to go there too. A cover request is gathered into a Request and passed to a Run, whose
 * download picks the cover type, builds paths, tries up to two hosts for each image and ends in
 * answer. The host index and the failure reason live in Run, so one image's outcome carries into
 * the next step and the answer.
 */
#include "access/lite/varevu_lite.h"

#include "access/lite/cover_fetch.h"
#include "lite/companion_record.h"
#include "lite/places.h"
#include "lite/site_ini.h"
#include "lite/store.h"
#include "net/address_rules.h"
#include "lite/test_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace varevu_lite {
namespace {

// reg_keys::varevu: the record under the machine root, the request and its
// answer under the user's.
constexpr char k_varevu_key[] = "Software\\Tessaly\\Jacketeer\\Varevu";
// reg_keys::jacketeer, whose version says how old the main program is.
constexpr char k_jacketeer_key[] = "Software\\Tessaly\\Jacketeer";
// A main program of exactly this version still passes: "3.6.3" goes to the Qt road, "3.6.4" and
// "3.10" stay here.
constexpr char k_oldest_main_version[] = "3.6.4";
constexpr char k_exit_store_failed = 3;

// Empty text passes. The cast matters where char is signed: bytes from 0x80 up would be negative
// there and never reach the limit.
bool is_ascii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// A value read as the Qt road's request_value reads it, where both read the
// same: a text of type 1 in ASCII, or nothing there.
enum class Read { text, absent, other };

// Writes *out only for Read::text, so after the other two results the caller's string still holds
// what it had. A failed query counts as other, not as absent, which makes run hand over instead of
// taking the value for missing.
Read read_text(lite::Store& store, lite::Root root, const char* key, const char* name, std::string* out)
{
    lite::Value v;
    const int status = store.query_value(root, key, name, &v);
    if (status == lite::not_found)
        return Read::absent;
    if (status != lite::ok || v.type != lite::type_text || !is_ascii(v.bytes))
        return Read::other;
    *out = v.bytes;
    return Read::text;
}

// is_newer_version of app/version_compare.h for ASCII texts.
std::optional<bool> is_newer_version(const std::string& first, const std::string& second)
{
    // Equal texts are settled before any parsing, so two identical texts that are not numbers give
    // false and not nullopt.
    if (first == second)
        return false;
    // Empty parts are kept: "3..4" gives "3", "" and "4", and an empty text gives one empty part.
    const auto split = [](const std::string& text) {
        std::vector<std::string> parts;
        size_t start = 0;
        for (;;) {
            const size_t dot = text.find('.', start);
            parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
            if (dot == std::string::npos)
                return parts;
            start = dot + 1;
        }
    };
    const auto is_number = [](const std::string& part) {
        for (const char c : part)
            if (c < '0' || c > '9')
                return false;
        return true;
    };
    const std::vector<std::string> a = split(first);
    const std::vector<std::string> b = split(second);
    const size_t pairs = std::max(a.size(), b.size());
    for (size_t i = 0; i < pairs; ++i) {
        // A missing or empty part counts as "0", so "3.6" and "3.6.0" come out equal.
        const std::string pa = i < a.size() && !a[i].empty() ? a[i] : "0";
        const std::string pb = i < b.size() && !b[i].empty() ? b[i] : "0";
        // The longer second part wins on length alone, before the digits are checked: "3.9"
        // against "3.10" compares "9" with "10" and gives true.
        if (pb.size() > pa.size())
            return true;
        // No order can be given for a part with other characters. The caller in run turns nullopt
        // into false, so such a version does not count as old.
        if (!is_number(pa) || !is_number(pb))
            return std::nullopt;
        std::string na = pa;
        std::string nb = pb;
        while (na.size() > 1 && na.front() == '0')
            na.erase(0, 1);
        while (nb.size() > 1 && nb.front() == '0')
            nb.erase(0, 1);
        // Without leading zeros the longer number is the larger, and equal lengths compare as
        // text, so no part can overflow an integer. Positive means second is newer: "10" against
        // "9" gives -1.
        const int c = na.size() != nb.size() ? (nb.size() > na.size() ? 1 : -1) : nb.compare(na);
        if (c > 0)
            return true;
        if (c < 0)
            return false;
    }
    return false;
}

// The site settings of net/transfer_settings.h.
long positive_number(const lite::IniSection& site, const char* key, long def)
{
    const auto it = site.find(key);
    if (it == site.end())
        return def;
    const std::string text(lite::trimmed(it->second));
    if (text.empty())
        return def;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success; a value left by an earlier
    // call would reject a good number.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be a number: "30s" stops at the "s" and falls back to def, as do "0" and
    // "-5". The LONG_MAX test counts where long is narrower than long long.
    if (errno != 0 || end != text.c_str() + text.size() || v <= 0 || v > LONG_MAX)
        return def;
    return long(v);
}

// Each key that is missing or unusable leaves the default that TransferSettings starts with.
TransferSettings settings_of(const lite::IniSection& site)
{
    TransferSettings s;
    s.connect_timeout_ms = positive_number(site, "connect_timeout_ms", s.connect_timeout_ms);
    s.low_speed_limit = positive_number(site, "low_speed_limit", s.low_speed_limit);
    s.low_speed_time = positive_number(site, "low_speed_time", s.low_speed_time);
    s.time_limit_s = positive_number(site, "transfer_time_limit", s.time_limit_s);
    s.cover_max_bytes = positive_number(site, "cover_max_bytes", static_cast<long>(s.cover_max_bytes));
    if (const auto it = site.find("transfer_debug"); it != site.end()) {
        const std::string_view v = lite::trimmed(it->second);
        // Setting bit 0x20 folds ASCII capitals ('T' 0x54 becomes 't' 0x74), so "TRUE" and "True"
        // match; another text, such as "1", turns debug off.
        s.debug = v.size() == 4 && (v[0] | 0x20) == 't' && (v[1] | 0x20) == 'r' && (v[2] | 0x20) == 'u' &&
                  (v[3] | 0x20) == 'e';
    }
    if (const auto it = site.find("tls_ca_file"); it != site.end())
        s.ca_file = std::string(lite::trimmed(it->second));
    return s;
}

std::string site_value(const lite::IniSection& site, const char* key)
{
    const auto it = site.find(key);
    return it == site.end() ? std::string() : it->second;
}

// The media types of library/media_types.cpp that are covers: the request
// kind, the folder name and the images in the order they are fetched.
struct CoverType {
    const char* kind;
    const char* name;
    // Endings joined to the server file name: "abc" and "-back.jpg" give "abc-back.jpg".
    // Run::download expects one or two of them and reads images[1] whenever there is not exactly
    // one.
    std::vector<const char*> images;
};

// The match is exact and case-sensitive: "cd" is found, "CD" is not. The pointer leads into a
// static table, so it stays valid and the caller does not free it.
const CoverType* find_cover_type(const std::string& kind)
{
    static const CoverType k_types[] = {
        {"cd", "CD", {"-cd.jpg"}},
        {"dvd", "DVD", {"_full.jpg"}},
        {"psx", "PSX", {"-back.jpg", "-front.jpg"}},
        {"psx2", "PSX2", {"_full.jpg"}},
        {"vcd", "VCD", {"-back.jpg", "-front.jpg"}},
        {"xbox", "XBOX", {"_full.jpg"}},
    };
    for (const CoverType& t : k_types)
        if (kind == t.kind)
            return &t;
    return nullptr;
}

// platform/safe_names.h for ASCII names.
bool is_safe_cover_name(std::string_view name)
{
    // Refusing a leading dot also rules out "." and "..".
    if (name.empty() || name.front() == '.')
        return false;
    // The endings added later hold none of these characters, so checking the bare name covers the
    // joined one. Without the cast, bytes from 0x80 up would be refused as negative where char is
    // signed.
    for (const char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || static_cast<unsigned char>(c) < 0x20 ||
            c == 0x7f)
            return false;
    return true;
}

// What the run knows once it has read everything it needs.
struct Request {
    // Empty when the request has no mark; answer then writes without comparing.
    std::string mark;
    std::string server_file;
    std::optional<std::string> file_type;
    // Unset differs from empty: only an unset server makes download write "0" back to the store.
    std::optional<std::string> server;
    // Filled only when file_type names a cover type. Other requests are answered "False" before
    // anything reads it.
    lite::IniSection site;
};

// Serves a single request. It keeps a reference to the store, which must outlive it.
class Run {
public:
    Run(lite::Store& store, Request request) : m_store(store), m_request(std::move(request)) {}

    void download();

private:
    bool write_value(std::string_view name, const std::string& text);
    void answer(bool ok);
    bool http_download(const std::string& url_path, const std::string& local_path);
    bool fetch_from(int index, const std::string& url_path, const std::string& local_path,
                    const TransferSettings& settings, std::string* file_failure, std::string* server_failure);
    bool download_cover_file(const CoverType& type, const std::string& file_name);

    lite::Store& m_store;
    Request m_request;
    // 0 stands for main_web_host, 1 for second_web_host.
    int m_host_index = 0;
    std::string m_failure_reason;
};

// Creates the key and tries once more when it is missing; if that does not help, the failure is
// logged. Callers here do not test the result, so a failed write does not stop the run.
bool Run::write_value(std::string_view name, const std::string& text)
{
    int status = m_store.set_text(lite::current_user, k_varevu_key, name, text);
    // A store that holds only what an installation wrote has no request key
    // yet: the first request makes it.
    if (status == lite::not_found && lite::create_key_or_log(m_store, lite::current_user, k_varevu_key))
        status = m_store.set_text(lite::current_user, k_varevu_key, name, text);
    if (status == lite::ok)
        return true;
    lite::log_write_failure(lite::current_user, k_varevu_key, name, status);
    return false;
}

// The run ends as the Qt road's failed-read handler ends it.
[[noreturn]] void end_for_failed_read(const char* name)
{
    const std::string text = std::string("Varevu could not read the value ") + name + " of its registry store\n" +
                             lite::registry_path() + "\n\nVarevu ends this transfer without acting on it.";
    lite::test_log("prompt", text);
    std::fprintf(stderr, "%s\n", text.c_str());
    lite::test_log("exit", std::to_string(int(k_exit_store_failed)));
    // _exit does not flush the stdio buffers, so this has to come first or buffered output could
    // be lost.
    std::fflush(nullptr);
    ::_exit(k_exit_store_failed);
}

// Reads the mark again, because a newer request may have replaced this one during the transfer;
// the old run then writes no answer at all. http_success is written last, after the mark and the
// reason that belong to it.
void Run::answer(bool ok)
{
    if (!m_request.mark.empty()) {
        lite::Value v;
        const int status = m_store.query_value(lite::current_user, k_varevu_key, "request_mark", &v);
        // Stays empty when the mark has been removed, which differs from the run's own mark and so
        // ends without an answer. A number is compared as text, 7 as "7".
        std::string now;
        if (status == lite::ok) {
            if (v.type == lite::type_text || v.type == lite::type_expand_text)
                now = v.bytes;
            else if (v.type == lite::type_number)
                now = std::to_string(v.number);
        } else if (status != lite::not_found) {
            end_for_failed_read("request_mark");
        }
        if (now != m_request.mark)
            return;
        write_value("answer_mark", m_request.mark);
    }
    if (!ok && !m_failure_reason.empty())
        write_value("failure_reason", m_failure_reason);
    write_value("http_success", ok ? "True" : "False");
}

bool Run::fetch_from(int index, const std::string& url_path, const std::string& local_path,
                     const TransferSettings& settings, std::string* file_failure, std::string* server_failure)
{
    const std::optional<std::string> url =
        web_url(site_value(m_request.site, index == 0 ? "main_web_host" : "second_web_host"), url_path);
    std::string reason;
    std::string server;
    // Without a usable address nothing is downloaded, and both accounts stay as they were.
    const bool ok = url && download_cover(*url, local_path, settings, &reason, &server);
    // The latest file failure replaces an earlier one, while below the first server failure is
    // kept.
    if (!reason.empty())
        *file_failure = reason;
    if (!server.empty() && server_failure->empty())
        *server_failure = server;
    return ok;
}

// Asks the current host, then the other one. The value results tells which delivered, "0" or "1",
// or "-1" for neither.
bool Run::http_download(const std::string& url_path, const std::string& local_path)
{
    const TransferSettings settings = settings_of(m_request.site);
    std::string file_failure;
    std::string server_failure;
    if (fetch_from(m_host_index, url_path, local_path, settings, &file_failure, &server_failure)) {
        write_value("results", std::to_string(m_host_index));
        return true;
    }
    const int other = m_host_index == 0 ? 1 : 0;
    if (fetch_from(other, url_path, local_path, settings, &file_failure, &server_failure)) {
        // Kept for the second image of a pair, which then starts with the host that just
        // delivered.
        m_host_index = other;
        write_value("results", std::to_string(m_host_index));
        return true;
    }
    // A local file failure takes precedence over what a server said, and only it is printed.
    if (!file_failure.empty()) {
        struct stat st {};
        const char* kept = ::stat(local_path.c_str(), &st) == 0 ? "The file that was there is kept as it was."
                                                                : "Nothing was written.";
        std::fprintf(stderr, "varevu: %s was not downloaded: %s. %s\n", local_path.c_str(), file_failure.c_str(), kept);
        m_failure_reason = file_failure;
    } else if (!server_failure.empty()) {
        m_failure_reason = server_failure;
    }
    write_value("results", "-1");
    return false;
}

// For kind "psx" and "abc-back.jpg" the server path is /content/jacketeersoft/psx/abc-back.jpg and
// the local file is PSX/abc-back.jpg under the covers path. Only the server path is
// percent-encoded.
bool Run::download_cover_file(const CoverType& type, const std::string& file_name)
{
    // file_in_folder of platform/safe_names.h: the name is safe, so the file
    // lies in the folder.
    const std::string folder = lite::clean_path(lite::covers_path() + type.name + "/");
    // Adds the slash only if the cleaned folder does not end in one.
    const std::string local = folder + (folder.back() == '/' ? "" : "/") + file_name;
    return http_download("/content/jacketeersoft/" + std::string(type.kind) + "/" + net::percent_encode_utf8(file_name),
                         local);
}

void Run::download()
{
    if (!m_request.file_type) {
        answer(false);
        return;
    }
    if (m_request.server) {
        // " 1 " also selects the second host; every other text, empty included, selects the first.
        m_host_index = lite::trimmed(*m_request.server) == "1" ? 1 : 0;
    } else {
        write_value("server", "0");
        m_host_index = 0;
    }
    const std::string& server_file = m_request.server_file;
    // Checked before a path or an address is built from the name.
    if (!is_safe_cover_name(server_file)) {
        answer(false);
        return;
    }
    const CoverType* type = find_cover_type(*m_request.file_type);
    if (!type) {
        answer(false);
        return;
    }
    if (type->images.size() == 1) {
        answer(download_cover_file(*type, server_file + type->images[0]));
        return;
    }
    write_value("vcd_image", "Downloading 1 of 2");
    // A pair counts only as a whole: if the first image fails, the second is not asked for.
    if (!download_cover_file(*type, server_file + type->images[0])) {
        answer(false);
        return;
    }
    write_value("vcd_image", "Downloading 2 of 2");
    answer(download_cover_file(*type, server_file + type->images[1]));
}

void write_record(lite::Store& store)
{
    lite::write_companion_record(store, k_varevu_key, major, minor, revision);
}

// A variable that is set but empty counts as not set.
bool set(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

// Returns 0 even when a cover could not be fetched; that outcome is told through http_success in
// the store.
int run(int argc, char** argv)
{
    // The scripted faults of the test mode live on the Qt road.
    if (set("JACKETEER_TEST_SCRIPT") && (set("JACKETEER_TEST_KILL_AT_COMMIT") || set("JACKETEER_FATAL_GUARDS")))
        return qt_road;
    // Any other command line only writes the record and leaves a waiting request untouched.
    const bool request = argc == 2 && std::strcmp(argv[1], "jacketeer") == 0;

    lite::Store store(lite::registry_path());
    if (!store.ready_for_writes())
        return qt_road;
    // An old main program is told so by a message: the Qt road's.
    std::string main_version;
    // A version that is missing or not plain ASCII text also goes to the Qt road.
    if (read_text(store, lite::local_machine, k_jacketeer_key, "version", &main_version) != Read::text ||
        is_newer_version(main_version, k_oldest_main_version).value_or(false))
        return qt_road;
    if (!request) {
        write_record(store);
        return 0;
    }

    Request r;
    std::string value;
    switch (read_text(store, lite::current_user, k_varevu_key, "request_mark", &value)) {
    case Read::text:
        r.mark = value;
        break;
    case Read::absent:
        break;
    case Read::other:
        return qt_road;
    }
    switch (read_text(store, lite::current_user, k_varevu_key, "server_file", &r.server_file)) {
    case Read::text:
        break;
    case Read::other:
        return qt_road;
    case Read::absent: {
        // An upload or the wanted list; with none of them, no request.
        for (const char* name : {"upload_file", "covers_needed"}) {
            lite::Value v;
            // Anything but a clear not_found hands over, a failed query included, so a request
            // that could not be read is not passed off as none.
            if (store.query_value(lite::current_user, k_varevu_key, name, &v) != lite::not_found)
                return qt_road;
        }
        write_record(store);
        return 0;
    }
    }
    switch (read_text(store, lite::current_user, k_varevu_key, "file_type", &value)) {
    case Read::text:
        // A catalogue: its check reads the whole list on the Qt side.
        if (value == "list")
            return qt_road;
        r.file_type = value;
        break;
    case Read::absent:
        break;
    case Read::other:
        return qt_road;
    }
    switch (read_text(store, lite::current_user, k_varevu_key, "server", &value)) {
    case Read::text:
        r.server = value;
        break;
    case Read::absent:
        break;
    case Read::other:
        return qt_road;
    }
    // Read before write_record, since an unreadable site.ini can still send the run to the Qt
    // road. An unknown or missing file_type needs no settings.
    if (r.file_type && find_cover_type(*r.file_type)) {
        std::optional<lite::IniSection> site = lite::read_ini_section(lite::app_path() + "/site.ini", "Site");
        if (!site)
            return qt_road;
        r.site = std::move(*site);
    }

    write_record(store);
    Run(store, std::move(r)).download();
    return 0;
}

}  // namespace varevu_lite
