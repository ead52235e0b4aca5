#pragma once
// One HTTP download into a local file, without Qt: the rules of
// net/http_fetch.h (which sits on this, as does Varevu's Qt-free cover
// download). The body streams into a whole-file writer's temporary file
// and replaces the local file only when the whole 200 answer arrived and
// looks like what was asked for; redirects are followed one hop at a time,
// at most five, only to http or https and never from https back to http;
// the time limit holds for a host as a whole.

#include "net/curl_setup.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace net {

// How many leading bytes looks_like_picture needs at most.
inline constexpr int k_picture_head_bytes = 18;

// True when the bytes begin like a picture the cover window can show: JPEG,
// PNG, GIF, BMP, TIFF, or a TGA header (TGA has no signature, so its 18-byte
// header must hold a known image type, a non-zero size and a usual depth).
bool looks_like_picture(const char* head, size_t size);

// "host" or "host:port" of an address, as the site settings name a host and
// as an account of a silent server names it: the host in lower case (an
// IPv6 address without its brackets), the port as a number.
std::string host_of_url(std::string_view url);

// What the body must be, told by the caller of download_file. The body is
// shown to it piece by piece as it arrives (only a 200 answer's body, and
// only what fits under the cap); whole, it is judged by is_wanted, and one
// that is may still be refused by accept.
class BodyJudge {
public:
    virtual ~BodyJudge() = default;
    virtual void piece(const char* /*data*/, size_t /*size*/) {}
    // head: the first k_picture_head_bytes bytes (fewer in a shorter body).
    virtual bool is_wanted(std::string_view head) { return looks_like_picture(head.data(), head.size()); }
    virtual bool accept() { return true; }
};

// What is fetched, for the size cap and the accounts of a failure: a cover
// ("a cover", "a picture") or the catalogue ("a cover list").
enum class BodyKind { cover, catalogue };

// Fetches url (already encoded) into local_path: true when the file is
// complete there. Nothing is asked of the server when the temporary file
// cannot be made (a missing folder). file_failure gets the writer's account
// when the failure was the local file's ("No space left on device", "is a
// link"), and is emptied otherwise; server_failure the account of any other
// failure ("the server answered HTTP 404") and is emptied otherwise. ca_file
// (empty: the system's set) checks an https host.
bool download_file(const std::string& url, const std::string& local_path, const TransferLimits& limits,
                   const std::string& ca_file, BodyKind kind, BodyJudge& judge, std::string* file_failure,
                   std::string* server_failure);

}  // namespace net
