/*
 * Checks a host setting and encodes text byte by byte, with ASCII tests of its own, so the locale
 * has no say. The host check walks one index through the text: first the host name or bracketed
 * address, then either the end or a colon and digits.
 */
#include "net/address_rules.h"

namespace net {
namespace {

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

bool host_and_port_only(std::string_view text)
{
    // Checked by hand: a pattern match would cost its compilation in every
    // run of the transfer program, for one host setting.
    size_t i = 0;
    const size_t n = text.size();
    if (n > 0 && text[0] == '[') {
        i = 1;
        while (i < n && (is_hex(text[i]) || text[i] == ':' || text[i] == '.'))
            ++i;
        // An index still at 1 means nothing valid followed the bracket. The test for the end comes
        // before text[i] is read, since the text may stop without a closing bracket.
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

std::string percent_encode_utf8(std::string_view text)
{
    static const char k_hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (is_alnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += c;
        } else {
            // char may be signed; without the cast a byte such as 0xE9 could index the table below
            // zero. It becomes %E9.
            const auto u = static_cast<unsigned char>(c);
            out += '%';
            out += k_hex[u >> 4];
            out += k_hex[u & 15];
        }
    }
    return out;
}

}  // namespace net
