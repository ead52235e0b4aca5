#pragma once
// Opens a web address in the user's browser. Only http and https addresses
// are opened; anything else is refused.

#include <QString>
#include <QStringList>

#include <functional>

// True for an address the opener will pass on (http or https with a host).
bool is_openable_url(const QString& url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the address is refused or nothing could be started to
    // open it.
    virtual bool open(const QString& url) = 0;
    // Opens the address; when it cannot be opened, now or later (a
    // browser starter that runs and then reports that it found no
    // browser), failed is called once, later ones from the event loop.
    // The default knows only the answer of open().
    virtual void open_or_report(const QString& url, const std::function<void()>& failed);
};

// Opens nothing; records and logs ("open-url: ...") the addresses it is given.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const QString& url) override;
    QStringList opened;
};

UrlOpener& url_opener();

// Opens the address in the user's browser; when it cannot be opened (no
// browser to start, or no web address) a message names the address, so a
// command never ends without a word.
void open_url_or_say(const QString& url);
void set_url_opener(UrlOpener* o);
