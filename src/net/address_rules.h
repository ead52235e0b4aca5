#pragma once
// The rules of addresses that both kinds of program apply, without Qt:
// net/url_path.h gives them to the Qt programs on Qt's strings, Varevu's
// Qt-free road calls them as they are. Texts are UTF-8 bytes.

#include <string>
#include <string_view>

namespace net {

// True when text is a host and an optional port and nothing else: a host
// name of ASCII letters, digits, "." and "-" that begins and ends with a
// letter or digit, or an address in brackets ("[::1]", hex digits, ":" and
// "."), then optionally ":" and one to five digits. Anything more (a user,
// a path, a blank, a line break, a letter beyond ASCII) is not.
bool host_and_port_only(std::string_view text);

// Text percent-encoded as one value of a query or a path part: letters,
// digits and "-._~" stay as they are, every other byte is "%XX".
std::string percent_encode_utf8(std::string_view text);

}  // namespace net
