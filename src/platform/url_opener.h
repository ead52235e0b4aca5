#pragma once
// Opens a web address in the user's browser. Only http and https addresses
// are opened; anything else is refused.

#include <QString>
#include <QStringList>

// True for an address the opener will pass on (http or https with a host).
bool is_openable_url(const QString& url);

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QString& url) = 0;
};

// Opens nothing; records and logs ("open-url: ...") the addresses it is given.
class RecordingUrlOpener : public UrlOpener {
public:
    bool open(const QString& url) override;
    QStringList opened;
};

UrlOpener& url_opener();
void set_url_opener(UrlOpener* o);
