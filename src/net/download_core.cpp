#include "net/download_core.h"

#include "lite/atomic_writer.h"
#include "net/transfer_stop.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>

namespace net {
namespace {

constexpr int k_max_redirects = 5;
constexpr long k_receive_buffer_bytes = 100L * 1024;
constexpr long long k_answer_mib = 1024LL * 1024;

// The body of one download as it streams in: only a 200 answer's body goes
// to the file (a redirect's or an error page's is dropped), counted against
// the cap and shown to the judge.
struct Body {
    CURL* curl = nullptr;
    lite::AtomicWriter* file = nullptr;
    BodyJudge* judge = nullptr;
    long long cap = 0;
    long long written = 0;
    std::string head;       // the first bytes, for the judge's look
    bool over_cap = false;  // the body passed the cap and was cut off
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
    if (body->head.size() < size_t(k_picture_head_bytes))
        body->head.append(data, std::min<size_t>(bytes, k_picture_head_bytes - body->head.size()));
    if (!body->file->write(data, bytes))
        return 0;
    body->judge->piece(data, bytes);
    body->written += n;
    return bytes;
}

char url_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

bool is_url_alnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An address's scheme in lower case; empty when it has none.
std::string scheme_of(std::string_view url)
{
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0 ||
        !((url[0] >= 'a' && url[0] <= 'z') || (url[0] >= 'A' && url[0] <= 'Z')))
        return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const char c = url[i];
        if (!is_url_alnum(c) && c != '+' && c != '-' && c != '.')
            return {};
        scheme += url_lower(c);
    }
    return scheme;
}

// Where a redirect may lead: http or https only, and once on https never
// back to plain http, where anyone on the way could change the file.
bool redirect_allowed(std::string_view from, std::string_view to)
{
    const std::string target = scheme_of(to);
    if (target == "https")
        return true;
    return target == "http" && scheme_of(from) != "https";
}

// What the server gave instead of a file, for the account of a failed
// download that the local file did not cause.
std::string server_account(CURLcode code, long status, const Body& body, BodyKind kind, bool refused,
                           const std::string& host)
{
    const bool catalogue = kind == BodyKind::catalogue;
    if (body.over_cap || code == CURLE_FILESIZE_EXCEEDED)
        return "the server's answer is larger than the " +
               (body.cap >= k_answer_mib ? std::to_string(body.cap / k_answer_mib) + " MB"
                                         : std::to_string(body.cap / 1024) + " KB") +
               (catalogue ? " a cover list may be" : " a cover may be");
    if (code == CURLE_PARTIAL_FILE)
        return "the server's answer was cut short";
    // A server that keeps the connection open and says nothing is told by
    // its name: with two hosts asked, the user learns which one kept him
    // waiting.
    if (code == CURLE_OPERATION_TIMEDOUT)
        return host.empty() ? "the server did not answer in time" : "the server " + host + " did not answer in time";
    // Only a connection that never came about is a server not reached: one
    // that answered with what no HTTP client takes (headers without end, a
    // reset mid-answer) was reached, and the user is told so.
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_RESOLVE_PROXY)
        return "the server could not be reached";
    if (code != CURLE_OK)
        return "the server's answer could not be read";
    if (status != 200)
        return "the server answered HTTP " + std::to_string(status);
    if (body.written == 0)
        return "the server's answer was empty";
    if (refused)
        return catalogue ? "the server's answer is not a whole cover list"
                         : "the server's answer is not a whole picture";
    return catalogue ? "the server's answer is not a cover list" : "the server's answer is not a picture";
}

bool starts_with(const char* head, size_t size, const char* magic, size_t magic_size)
{
    return size >= magic_size && std::memcmp(head, magic, magic_size) == 0;
}

unsigned little_endian_16(const char* b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned>(static_cast<unsigned char>(b[at + 1])) << 8);
}

// TGA (Truevision) header: byte 1 colour map type, byte 2 image type,
// bytes 12-15 width and height (little-endian), byte 16 bits per pixel.
bool looks_like_tga(const char* head, size_t size)
{
    if (size < size_t(k_picture_head_bytes))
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
        out += url_lower(c);
    if (out.empty() || port.empty())
        return out;
    size_t first = 0;
    while (first + 1 < port.size() && port[first] == '0')
        ++first;
    return out + ':' + std::string(port.substr(first));
}

bool looks_like_picture(const char* head, size_t size)
{
    return starts_with(head, size, "\xFF\xD8\xFF", 3)                                       // JPEG
           || starts_with(head, size, "\x89PNG\r\n\x1A\n", 8)                               // PNG
           || starts_with(head, size, "GIF87a", 6) || starts_with(head, size, "GIF89a", 6)  // GIF
           || starts_with(head, size, "BM", 2)                                              // BMP
           || starts_with(head, size, "II*\0", 4) || starts_with(head, size, "MM\0*", 4)    // TIFF
           || looks_like_tga(head, size);
}

bool download_file(const std::string& url, const std::string& local_path, const TransferLimits& limits,
                   const std::string& ca_file, BodyKind kind, BodyJudge& judge, std::string* file_failure,
                   std::string* server_failure)
{
    file_failure->clear();
    server_failure->clear();
    // Before the file: a stop removes the temporary file first and then
    // ends the program.
    const TransferScope scope;
    if (stop_requested())
        return false;
    // Never through a link in the target's place, nor over a FIFO or a
    // folder: the download fails and leaves it. The writer keeps the reason
    // of its first failure (the open, a write of the body, the commit)
    // after it gave up.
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
    body.judge = &judge;
    body.cap = kind == BodyKind::catalogue ? limits.catalogue_max_bytes : limits.cover_max_bytes;

    apply_common_options(c, limits);
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, one at a time, so that each hop's scheme
    // can be checked before anything is asked of it.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(body.cap));
    // Read from the socket in pieces as large as the curl program's own
    // rather than libcurl's 16 KB: a 3 MB cover then takes some thirty reads
    // and polls instead of two hundred of each. libcurl still hands the body
    // on in pieces of at most 16 KB, each checked against the cap.
    curl_easy_setopt(c, CURLOPT_BUFFERSIZE, k_receive_buffer_bytes);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &body);
    if (!ca_file.empty())
        curl_easy_setopt(c, CURLOPT_CAINFO, ca_file.c_str());

    // The time limit holds for the host as a whole, redirects included.
    const long long limit_ms = static_cast<long long>(limits.time_limit_s) * 1000;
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

    // Only a whole 200 answer counts; a 204 or 304 has no file to give, and
    // an empty body is no file either.
    const bool delivered = status == 200 && body.written > 0 && judge.is_wanted(body.head);
    const bool refused = delivered && !judge.accept();
    if (!delivered || refused) {
        file.cancel();
        file_failed();
        if (file.reason().empty())
            *server_failure = server_account(code, status, body, kind, refused, host_of_url(current));
        return false;
    }
    return file.commit() || file_failed();
}

}  // namespace net
