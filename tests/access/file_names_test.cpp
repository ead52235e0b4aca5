// Names from the request values and host settings, before they choose a
// file or an address.

#include "access/file_names.h"
#include "access/http_fetch.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// A dot inside a name is fine, but a leading dot or two in a row are refused, so "x..y" fails
// although it has no slash. Control characters fail too, up to 0x85, while a space, #, % and
// accented letters pass.
TEST(RequestNames, OnlyPlainFileNamesAreTaken)
{
    struct Case {
        // QString, not a C string, so that the case with QChar(0) keeps that character instead of
        // ending at it.
        QString name;
        bool plain;
    } cases[] = {
        {"Some_Title", true},
        {"Am\u00e9lie #1 100%", true},
        {"a.b", true},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"../x", false},
        {"..", false},
        {".", false},
        {".hidden", false},
        {"x..y", false},
        {"/abs", false},
        {QString("nul") + QChar(0), false},
        {"tab\t", false},
        {"cr\r", false},
        {QString("c1") + QChar(0x85), false},
        {QString("del") + QChar(0x7f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(varevu::is_plain_file_name(c.name), c.plain) << c.name.toStdString();
}

TEST(RequestNames, PathStaysInItsFolder)
{
    EXPECT_EQ(varevu::file_in_folder("/tmp/covers/DVD", "a_full.jpg"), "/tmp/covers/DVD/a_full.jpg");
    EXPECT_EQ(varevu::file_in_folder("/tmp/covers/DVD/", "a_full.jpg"), "/tmp/covers/DVD/a_full.jpg");
    // A refused name gives an empty string, so a caller must test for that before using the result
    // as a path.
    EXPECT_EQ(varevu::file_in_folder("/tmp/covers/DVD", "../a"), "");
    EXPECT_EQ(varevu::file_in_folder("/tmp/covers/DVD", "a/b"), "");
    // Joined with a slash, an empty folder would turn "a" into "/a", at the root of the file
    // system.
    EXPECT_EQ(varevu::file_in_folder("", "a"), "");
}

TEST(RequestNames, UrlPathPartsArePercentEncoded)
{
    // Slashes stay as separators; a raw ? or # would end the path and start a query or fragment.
    EXPECT_EQ(varevu::encode_url_path("/content/dvd/A b#?%&+.jpg"), "/content/dvd/A%20b%23%3F%25%26%2B.jpg");
    // The accented letter is one QChar but two UTF-8 bytes, C3 and A9, each escaped by itself.
    EXPECT_EQ(varevu::encode_url_path("caf\u00e9-_.~"), "caf%C3%A9-_.~");
}

TEST(WebHosts, HostSettingGivesTheAddress)
{
    struct Case {
        QString host;
        // nullopt marks a refused host; an empty string in its place would not compare equal.
        std::optional<QString> url;
    } cases[] = {
        {"example.com", "http://example.com/p"},
        {"127.0.0.1:8080", "http://127.0.0.1:8080/p"},
        {"https://example.com", "https://example.com/p"},
        {"HTTPS://example.com:8443/", "https://example.com:8443/p"},
        {"http://example.com", "http://example.com/p"},
        {"[::1]:8080", "http://[::1]:8080/p"},
        {"  example.com  ", "http://example.com/p"},
        {"", std::nullopt},
        {"ftp://example.com", std::nullopt},
        {"example.com/sub", std::nullopt},
        {"user@example.com", std::nullopt},
        {"example.com:99999x", std::nullopt},
        {"exa mple.com", std::nullopt},
        {"-bad.example", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(varevu::web_url(c.host, "/p"), c.url) << c.host.toStdString();
}

}  // namespace
