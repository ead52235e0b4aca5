/*
 * Turns the server's version list into records, picks one to offer and words the texts shown to
 * the user. An answer enters through version_answer_records, which reports a bad status or an
 * error page through steps.set_status and hands back whatever records were read.
 * offer_newer_version takes those records, checks each title against steps.lookup until one
 * qualifies, and ends in steps.freshen or a last status text. check_access_version stands apart
 * from that path but relies on the same is_newer_version. No state is kept between calls, and the
 * callbacks are called without a test for empty ones.
 */
#include "library/version_list.h"

#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/version_compare.h"

namespace {

const QLatin1String k_server_missing_page("<HEAD><TITLE>Cannot find server</TITLE>");
const QLatin1String k_not_found_page("<HEAD><TITLE>HTTP 404 Not Found</TITLE>");
const QLatin1String k_wrapper_head("<HEAD></HEAD>\r\n<BODY><PRE>");
const QLatin1String k_wrapper_tail("</PRE></BODY>");

// Finds tag from index from (0-based); std::nullopt when it is missing or
// starts beyond the last position the reader goes to.
std::optional<qsizetype> find_tag(const QString& text, QLatin1String tag, qsizetype from)
{
    const qsizetype at = text.indexOf(tag, from, Qt::CaseInsensitive);
    // indexOf counts from 0 and the limit from 1, so a tag at index 32766 is still taken and one
    // at 32767 counts as missing.
    if (at < 0 || at + 1 > k_version_position_max)
        return std::nullopt;
    return at;
}

// The value between an opening and a closing tag found from index from; on
// success from moves to the end of the closing tag.
std::optional<QString> tagged_value(const QString& text, QLatin1String open, QLatin1String close, qsizetype& from)
{
    const std::optional<qsizetype> start = find_tag(text, open, from);
    if (!start)
        return std::nullopt;
    // With "[VER]2.1.0[/VER]" read from 0, value_at is 5 and the closing tag is found at 10, so
    // the value is the 5 characters "2.1.0" and from becomes 16. On failure from stays as it was.
    const qsizetype value_at = *start + open.size();
    const std::optional<qsizetype> end = find_tag(text, close, value_at);
    if (!end)
        return std::nullopt;
    from = *end + close.size();
    return text.mid(value_at, *end - value_at);
}

// A backslash would make the title reach a deeper registry key. The control category includes tab,
// CR and LF, so a title broken over two lines is refused too. An empty title passes here and is
// skipped later by version_to_offer.
bool title_usable(const QString& title)
{
    for (const QChar c : title) {
        if (c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

}  // namespace

VersionListRead read_version_list(const QString& page)
{
    VersionListRead read;
    // Unlike the tags, the error pages are matched with their exact letter case and only at the
    // very start of the page.
    if (page.startsWith(k_server_missing_page)) {
        read.page = VersionPage::server_missing;
        return read;
    }
    if (page.startsWith(k_not_found_page)) {
        read.page = VersionPage::not_found;
        return read;
    }
    // Tag positions, and so the position limit, count in this copy after the wrapper is removed,
    // not in the page as received.
    QString text = page;
    text.remove(k_wrapper_head);
    text.remove(k_wrapper_tail);

    qsizetype from = 0;
    // Only kept records count towards the limit. Each full pass moves from beyond four closing
    // tags, so the loop ends even when every title is left out.
    while (from < text.size() && read.records.size() < k_version_rows_max) {
        VersionRecord record;
        const std::optional<QString> app = tagged_value(text, QLatin1String("[APP]"), QLatin1String("[/APP]"), from);
        if (!app)
            break;
        const std::optional<QString> title =
            tagged_value(text, QLatin1String("[TITLE]"), QLatin1String("[/TITLE]"), from);
        if (!title)
            break;
        const std::optional<QString> version =
            tagged_value(text, QLatin1String("[VER]"), QLatin1String("[/VER]"), from);
        if (!version)
            break;
        if (title_usable(*title))
            read.records.append(VersionRecord{*app, *title, *version});
        // A record without its EXT is still kept, and the reading ends there.
        if (!tagged_value(text, QLatin1String("[EXT]"), QLatin1String("[/EXT]"), from))
            break;
    }
    return read;
}

QString version_answer_status(int http_status)
{
    if (http_status == 200)
        return {};
    return QLatin1String(http_status == 404 ? k_version_no_list : k_version_server_unavailable);
}

QString version_page_status(VersionPage page)
{
    switch (page) {
    case VersionPage::list:
        break;
    case VersionPage::server_missing:
        return QLatin1String(k_version_server_unavailable);
    case VersionPage::not_found:
        return QLatin1String(k_version_no_list);
    }
    return {};
}

InstalledRecord installed_record(const QString& title)
{
    // The comparison is case-sensitive: "jacketeer" would be looked up as a key below the product
    // key.
    const QString key =
        title == QLatin1String("Jacketeer") ? reg_keys::jacketeer : reg_keys::jacketeer + QLatin1Char('\\') + title;
    return InstalledRecord{reg_get_text(HKEY_LOCAL_MACHINE, key, QStringLiteral("version")),
                           reg_get_text(HKEY_LOCAL_MACHINE, key, QStringLiteral("installed"))};
}

std::optional<VersionOffer> version_to_offer(const QList<VersionRecord>& records, const InstalledLookup& lookup)
{
    for (const VersionRecord& record : records) {
        if (record.title.isEmpty())
            continue;
        const InstalledRecord installed = lookup(record.title);
        if (installed.installed.isEmpty())
            continue;
        // The installed version goes first: installed 2.1.0 against listed 2.2.0 yields an offer,
        // equal versions do not.
        if (!is_newer_version(installed.version, record.version).value_or(false))
            continue;
        return VersionOffer{record.title, installed.version, record.version};
    }
    return std::nullopt;
}

QString version_offer_text(const VersionOffer& offer)
{
    const QLatin1String crlf("\r\n");
    return QLatin1String("There is a new version of \"") + offer.title + QLatin1String("\" available!") + crlf + crlf +
           QLatin1String("   Your Version:  ") + offer.installed_version + crlf + QLatin1String("Latest Version:  ") +
           offer.latest_version + crlf + crlf + QLatin1String("Would you like to run Freshen now?");
}

bool access_version_passes(const QString& varevu_version)
{
    // The negation turns the fallback round: here a failed comparison lets the check go on, while
    // in version_to_offer it drops the record. A recorded 2.1.0 is stopped, 2.2.0 itself passes.
    return !is_newer_version(varevu_version, QLatin1String(k_varevu_oldest_version)).value_or(false);
}

QString access_version_message()
{
    return get_text(QStringLiteral("21112")) + QLatin1String("\r\n") + get_text(QStringLiteral("21113"));
}

bool check_access_version(const std::function<void(const QString& message)>& show)
{
    const QString recorded = reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::varevu, QStringLiteral("version"));
    if (access_version_passes(recorded))
        return true;
    show(access_version_message());
    return false;
}

QList<VersionRecord> version_answer_records(int http_status, const QString& body, const VersionCheckSteps& steps)
{
    // An empty status text means the body is worth reading; for any other the body is never looked
    // at.
    if (const QString status = version_answer_status(http_status); !status.isEmpty()) {
        steps.set_status(status);
        return {};
    }
    const VersionListRead read = read_version_list(body);
    if (const QString status = version_page_status(read.page); !status.isEmpty())
        steps.set_status(status);
    // An error page and a list without records both come back empty, so the caller can't tell them
    // apart by the result.
    return read.records;
}

void offer_newer_version(const QList<VersionRecord>& records, const VersionCheckSteps& steps)
{
    // This replaces any status text that version_answer_records has set.
    steps.set_status(QLatin1String(k_version_comparing));
    // At most one question is asked per call: after a No, later records that are newer too are not
    // offered.
    if (const std::optional<VersionOffer> offer = version_to_offer(records, steps.lookup)) {
        if (steps.ask(version_offer_text(*offer))) {
            steps.freshen();
            return;
        }
    }
    steps.set_status(get_text(QStringLiteral("21001")));
}
