#include "net/curl_setup.h"

#include "net/transfer_stop.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace net {
namespace {

char lower_ascii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
}

// libcurl's trace of a transfer, with the argument of an FTP "PASS" command
// replaced: the password never reaches the stream in clear. Data is not
// shown, only the protocol lines and libcurl's own remarks.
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
    if (type == CURLINFO_HEADER_OUT && text.size() >= 5 && lower_ascii(text[0]) == 'p' && lower_ascii(text[1]) == 'a' &&
        lower_ascii(text[2]) == 's' && lower_ascii(text[3]) == 's' && text[4] == ' ')
        text = "PASS ****\r\n";
    // As a C string: a line holding a NUL is shown up to it.
    std::fprintf(stderr, "%s%s", prefix, text.c_str());
    if (text.empty() || text.back() != '\n')
        std::fputc('\n', stderr);
    return 0;
}

// libcurl asks at every turn of a transfer, and about once a second while a
// host sends nothing: a non-zero answer aborts the transfer.
int stop_check(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return stop_requested() ? 1 : 0;
}

}  // namespace

bool init_curl()
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return ok;
}

void apply_common_options(CURL* curl, const TransferLimits& s)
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

}  // namespace net
