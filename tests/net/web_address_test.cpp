// Addresses built from host settings and names from outside.

#include "net/download_core.h"
#include "net/http_fetch.h"
#include "net/url_path.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(UrlPath, PartsArePercentEncodedAndSlashesKept)
{
    struct Case {
        QString path;
        QString encoded;
    } cases[] = {
        {"/content/dvd/A b#?%&+.jpg", "/content/dvd/A%20b%23%3F%25%26%2B.jpg"},
        {"caf\u00e9-_.~", "caf%C3%A9-_.~"},
        {"x..y/../z", "x..y/../z"},
        {"a;b=c@d", "a%3Bb%3Dc%40d"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::encode_url_path(c.path), c.encoded) << c.path.toStdString();
}

TEST(WebHosts, HostSettingGivesTheAddress)
{
    struct Case {
        QString host;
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
        {"example.com\n/", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::web_url(c.host, "/p"), c.url) << c.host.toStdString();
}

TEST(WebHosts, OnlyAHostAndAPortAreAHost)
{
    struct Case {
        QString text;
        bool host;
    } cases[] = {
        {"a", true},
        {"example.com", true},
        {"a-b.c-d", true},
        {"a..b", true},
        {"127.0.0.1", true},
        {"example.com:8", true},
        {"example.com:65535", true},
        {"example.com:99999", true},
        {"[::1]", true},
        {"[fe80::1]:8080", true},
        {"[::ffff:127.0.0.1]", true},
        {"", false},
        {"-a", false},
        {"a-", false},
        {".a", false},
        {"a.", false},
        {"a_b", false},
        {"exämple.com", false},
        {"ａ", false},
        {"example.com:", false},
        {"example.com:123456", false},
        {"example.com:8a", false},
        {"example.com:-1", false},
        {"example.com::8", false},
        {":8080", false},
        {"[]", false},
        {"[::1", false},
        {"[::g]", false},
        {"[::1]x", false},
        {"[::1]:", false},
        {"[[::1]]", false},
        {"user@example.com", false},
        {"example.com/p", false},
        {"example.com\n", false},
        {"example.com\r\n", false},
        {"example .com", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(net::is_host_and_port(c.text), c.host) << c.text.toStdString();
}

TEST(WebHosts, PathMustBeginWithASlash)
{
    EXPECT_EQ(net::web_url("example.com", "p"), std::nullopt);
}

}  // namespace

namespace {

// The account of a silent server names its host as QUrl reads the address
// (the Qt programs named it so before the download went without Qt).
TEST(WebHosts, SilentServerIsNamedAsQUrlReadsItsAddress)
{
    const char* urls[] = {
        "http://127.0.0.1:8080/content/a.jpg",
        "http://Example.COM/p",
        "HTTPS://example.com:0443/p?q=1#f",
        "http://user:secret@host.example:81/p",
        "https://[::1]:8443/a",
        "http://[::1]/a",
        "http://host.example:/p",
        "http://host.example?x:5",
        "http://host.example#frag:5",
    };
    for (const char* url : urls) {
        const QUrl parsed = QUrl::fromEncoded(url);
        QString expected = parsed.host();
        if (!expected.isEmpty() && parsed.port() >= 0)
            expected += ':' + QString::number(parsed.port());
        EXPECT_EQ(QString::fromStdString(net::host_of_url(url)), expected) << url;
    }
}

}  // namespace
