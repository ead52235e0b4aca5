/*
 * Turns a web host setting into a full address and passes cover downloads on to the shared
 * download code, using only the standard library for its text work. The host is narrowed as a view
 * into the caller's text and copied only when the address is put together.
 */
#include "access/lite/cover_fetch.h"

#include "net/address_rules.h"
#include "net/download_core.h"

#include <cstring>

namespace varevu_lite {
namespace {

char lower(char c)
{
    // Only A to Z change, so the comparison does not depend on the locale.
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

}  // namespace

std::optional<std::string> web_url(std::string_view host, const std::string& url_path)
{
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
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
    // The empty test must come before front(), which is undefined on an empty string.
    if (!net::host_and_port_only(rest) || url_path.empty() || url_path.front() != '/')
        return std::nullopt;
    return scheme + std::string(rest) + url_path;
}

bool download_cover(const std::string& url, const std::string& local_path, const TransferSettings& settings,
                    std::string* file_failure, std::string* server_failure)
{
    net::BodyJudge picture;
    return net::download_file(url, local_path, settings, settings.ca_file, net::BodyKind::cover, picture, file_failure,
                              server_failure);
}

}  // namespace varevu_lite
