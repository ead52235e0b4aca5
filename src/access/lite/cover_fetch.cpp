#include "access/lite/cover_fetch.h"

#include "net/download_core.h"

#include <cstring>

namespace varevu_lite {
namespace {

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

bool download_cover(const std::string& url, const std::string& local_path, const TransferSettings& settings,
                    std::string* file_failure, std::string* server_failure)
{
    net::BodyJudge picture;
    return net::download_file(url, local_path, settings, settings.ca_file, net::BodyKind::cover, picture, file_failure,
                              server_failure);
}

}  // namespace varevu_lite
