/*
 * Checks web addresses and hands accepted ones to the process-wide opener, which merely records
 * them until another opener is installed. open_url_or_say drives the path: an address refused by
 * is_openable_url is logged and reported at once, and a failure to open comes back through the
 * callback.
 */
#include "platform/url_opener.h"

#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QStringList>
#include <QUrl>

namespace {
UrlOpener* g_opener = nullptr;
}

bool is_openable_url(const QString& url)
{
    // StrictMode rejects malformed text that the default mode would repair.
    const QUrl u(url, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    return u.isValid() && (scheme == "http" || scheme == "https") && !u.host().isEmpty();
}

void UrlOpener::open_or_report(const QString& url, const std::function<void()>& failed)
{
    if (!open(url) && failed)
        failed();
}

bool RecordingUrlOpener::open(const QString& url)
{
    if (!is_openable_url(url))
        return false;
    opened.append(url);
    test_mode::log("open-url", url);
    return true;
}

UrlOpener& url_opener()
{
    static RecordingUrlOpener fallback;
    return g_opener ? *g_opener : fallback;
}

void open_url_or_say(const QString& url)
{
    if (!is_openable_url(url)) {
        test_mode::log("open-url-refused", url);
        prompter().message(QStringLiteral("This is no web page address and cannot be opened:\r\n\r\n") + url,
                           PromptButtons::ok, PromptIcon::information);
        return;
    }
    // url is captured by value because the callback may run from the event loop, after this
    // function has returned.
    url_opener().open_or_report(url, [url] {
        prompter().message(QStringLiteral("No web browser could be started to show this page:\r\n\r\n") + url +
                               QStringLiteral("\r\n\r\nOpen the address in a web browser to visit it."),
                           PromptButtons::ok, PromptIcon::information);
    });
}

void set_url_opener(UrlOpener* o)
{
    g_opener = o;
}
