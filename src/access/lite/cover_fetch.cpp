#include "access/lite/cover_fetch.h"

#include "lite/atomic_writer.h"
#include "net/transfer_stop.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

namespace varevu_lite {
namespace {

constexpr size_t k_picture_head_bytes = 18;
constexpr int k_max_redirects = 5;
constexpr long k_receive_buffer_bytes = 100L * 1024;
constexpr long long k_answer_mib = 1024LL * 1024;

struct Body {
    CURL* curl = nullptr;
    lite::AtomicWriter* file = nullptr;
    long long cap = 0;
    long long written = 0;
    std::string head;
    bool over_cap = false;
};

size_t write_body(char* data, size_t size, size_t count, void* user)
{
    auto* body = static_cast<Body*>(user);
    const size_t bytes = size * count;
    const auto n = static_cast<long long>(bytes);
    long status = 0;
    curl_easy_getinfo(body->curl, CURLINFO_RESPONSE_CODE, &status);
    if (status != 200)
        return bytes;
    // Returning short makes libcurl stop with a write error: a body past its
    // cap is cut off as soon as it passes, announced length or not.
    if (n > body->cap - body->written) {
        body->over_cap = true;
        return 0;
    }
    if (body->head.size() < k_picture_head_bytes)
        body->head.append(data, std::min<size_t>(bytes, k_picture_head_bytes - body->head.size()));
    if (!body->file->write(data, bytes))
        return 0;
    body->written += n;
    return bytes;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool starts_with_no_case(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (lower(text[i]) != lower(prefix[i]))
            return false;
    return true;
}

bool is_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_hex(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// An address's scheme in lower case, as QUrl reads it; empty when it has
// none.
std::string scheme_of(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !((url[0] >= 'a' && url[0] <= 'z') || (url[0] >= 'A' && url[0] <= 'Z')))
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!is_alnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += lower(c);
    }
    return scheme;
}

bool redirect_allowed(std::string_view from, std::string_view to)
{
    const std::string target = scheme_of(to);
    if (target == "https")
        return true;
    return target == "http" && scheme_of(from) != "https";
}

// "host" or "host:port" of an address, as QUrl gives its host (in lower
// case, an IPv6 address without its brackets) and port.
std::string host_of_url(std::string_view url)
{
    const size_t mark = url.find("://");
    if (mark == std::string_view::npos || scheme_of(url).empty())
        return {};
    std::string_view authority = url.substr(mark + 3);
    authority = authority.substr(0, std::min(authority.find_first_of("/?#"), authority.size()));
    if (const size_t at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    std::string_view host = authority;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos)
            return {};
        host = authority.substr(1, close - 1);
        if (close + 1 < authority.size() && authority[close + 1] == ':')
            port = authority.substr(close + 2);
    } else if (const size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
    }
    std::string out;
    for (const char c : host)
        out += lower(c);
    if (out.empty() || port.empty())
        return out;
    // QUrl gives the port as a number.
    size_t first = 0;
    while (first + 1 < port.size() && port[first] == '0')
        ++first;
    return out + ':' + std::string(port.substr(first));
}

std::string server_account(CURLcode code, long status, const Body& body, const std::string& host)
{
    if (body.over_cap || code == CURLE_FILESIZE_EXCEEDED)
        return "the server's answer is larger than the " +
               (body.cap >= k_answer_mib ? std::to_string(body.cap / k_answer_mib) + " MB"
                                         : std::to_string(body.cap / 1024) + " KB") +
               " a cover may be";
    if (code == CURLE_PARTIAL_FILE)
        return "the server's answer was cut short";
    if (code == CURLE_OPERATION_TIMEDOUT)
        return host.empty() ? "the server did not answer in time" : "the server " + host + " did not answer in time";
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY)
        return "the server could not be reached";
    if (code != CURLE_OK)
        return "the server's answer could not be read";
    if (status != 200)
        return "the server answered HTTP " + std::to_string(status);
    if (body.written == 0)
        return "the server's answer was empty";
    return "the server's answer is not a picture";
}

int debug_trace(CURL*, curl_infotype type, char* data, size_t size, void*)
{
    const char* prefix = nullptr;
    switch (type) {
    case CURLINFO_TEXT:
        prefix = "* ";
        break;
    case CURLINFO_HEADER_IN:
        prefix = "< ";
        break;
    case CURLINFO_HEADER_OUT:
        prefix = "> ";
        break;
    default:
        return 0;
    }
    std::string text(data, size);
    if (type == CURLINFO_HEADER_OUT && starts_with_no_case(text, "PASS "))
        text = "PASS ****\r\n";
    // As a C string: the trace stops at a NUL, as the Qt programs' does.
    std::fprintf(stderr, "%s%s", prefix, text.c_str());
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
    return 0;
}

int stop_check(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return net::stop_requested() ? 1 : 0;
}

bool init_curl()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

void apply_common_options(CURL* curl, const TransferSettings& s)
{
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, s.connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, s.low_speed_limit);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, s.low_speed_time);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, s.time_limit_s);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, stop_check);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (s.debug) {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, debug_trace);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L);
    }
}

struct CurlDeleter {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

bool is_host_and_port(std::string_view text)
{
    size_t i = 0;
    const size_t n = text.size();
    if (n > 0 && text[0] == '[') {
        i = 1;
        while (i < n && (is_hex(text[i]) || text[i] == ':' || text[i] == '.'))
            ++i;
        if (i == 1 || i == n || text[i] != ']')
            return false;
        ++i;
    } else {
        while (i < n && (is_alnum(text[i]) || text[i] == '.' || text[i] == '-'))
            ++i;
        if (i == 0 || !is_alnum(text[0]) || !is_alnum(text[i - 1]))
            return false;
    }
    if (i == n)
        return true;
    if (text[i] != ':')
        return false;
    const size_t digits = n - i - 1;
    if (digits < 1 || digits > 5)
        return false;
    for (++i; i < n; ++i)
        if (!is_digit(text[i]))
            return false;
    return true;
}

std::optional<std::string> web_url(std::string_view host, const std::string& url_path)
{
    const auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::string_view rest = host;
    while (!rest.empty() && space(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && space(rest.back()))
        rest.remove_suffix(1);
    std::string scheme = "http://";
    for (const char* s : {"http://", "https://"}) {
        if (starts_with_no_case(rest, s)) {
            scheme = s;
            rest.remove_prefix(std::strlen(s));
        }
    }
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    if (!is_host_and_port(rest) || url_path.empty() || url_path.front() != '/')
        return std::nullopt;
    return scheme + std::string(rest) + url_path;
}

std::string percent_encoded(std::string_view text)
{
    static const char k_hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        if (is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += k_hex[u >> 4];
            out += k_hex[u & 15];
        }
    }
    return out;
}

namespace {

bool starts_with(std::string_view head, const char* magic, size_t size)
{
    return head.size() >= size && std::memcmp(head.data(), magic, size) == 0;
}

unsigned little_endian_16(std::string_view b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

bool looks_like_tga(std::string_view head)
{
    if (head.size() < k_picture_head_bytes)
        return false;
    const int map_type = static_cast<unsigned char>(head[1]);
    const int image_type = static_cast<unsigned char>(head[2]);
    const int depth = static_cast<unsigned char>(head[16]);
    const bool mapped = image_type == 1 || image_type == 9;
    const bool unmapped = image_type == 2 || image_type == 3 || image_type == 10 || image_type == 11;
    if (!((map_type == 1 && mapped) || (map_type == 0 && unmapped)))
        return false;
    if (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)
        return false;
    return little_endian_16(head, 12) > 0 && little_endian_16(head, 14) > 0;
}

}  // namespace

bool looks_like_picture(std::string_view head)
{
    return starts_with(head, "\xFF\xD8\xFF", 3) || starts_with(head, "\x89PNG\r\n\x1A\n", 8) ||
           starts_with(head, "GIF87a", 6) || starts_with(head, "GIF89a", 6) || starts_with(head, "BM", 2) ||
           starts_with(head, "II*\0", 4) || starts_with(head, "MM\0*", 4) || looks_like_tga(head);
}

bool download_cover(const std::string& url, const std::string& local_path, const TransferSettings& settings,
                    std::string* file_failure, std::string* server_failure)
{
    file_failure->clear();
    server_failure->clear();
    // Before the file: a stop removes the temporary file first and then
    // ends the program.
    const net::TransferScope scope;
    if (net::stop_requested())
        return false;
    lite::AtomicWriter file;
    const auto file_failed = [&file, file_failure] {
        *file_failure = file.reason();
        return false;
    };
    if (!file.open(local_path))
        return file_failed();
    if (!init_curl())
        return false;
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    CURL* c = curl.get();
    Body body;
    body.curl = c;
    body.file = &file;
    body.cap = settings.cover_max_bytes;

    apply_common_options(c, settings);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one at a time, so that each hop's scheme
    // can be checked before anything is asked of it.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.cap));
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, k_receive_buffer_bytes);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    if (!settings.ca_file.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, settings.ca_file.c_str());

    // The time limit holds for the host as a whole, redirects included.
    const long long limit_ms = static_cast<long long>(settings.time_limit_s) * 1000;
    const auto start = std::chrono::steady_clock::now();
    std::string current = url;
    long status = 0;
    CURLcode code = CURLE_OK;
    for (int hop = 0;; ++hop) {
        const long long elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        const long long left_ms = limit_ms - elapsed;
        if (left_ms <= 0) {
            code = CURLE_OPERATION_TIMEDOUT;
            break;
        }
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left_ms));
        curl_easy_setopt(c, CURLOPT_URL, current.c_str());
        code = curl_easy_perform(c);
        if (code != CURLE_OK) {
            status = 0;
            break;
        }
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        const char* location = nullptr;
        if (status < 300 || status > 399 || hop == k_max_redirects ||
            curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || !location)
            break;
        const std::string next(location);
        if (!redirect_allowed(current, next))
            break;
        current = next;
    }

    const bool delivered = status == 200 && body.written > 0 && looks_like_picture(body.head);
    if (!delivered) {
        file.cancel();
        file_failed();
        if (file.reason().empty())
            *server_failure = server_account(code, status, body, host_of_url(current));
        return false;
    }
    return file.commit() || file_failed();
}

}  // namespace varevu_lite
