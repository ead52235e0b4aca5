#pragma once
// The server's version list and the choice of what to offer the updater for.
// Pure text work apart from the registry reads of installed_record and
// check_access_version: the request, the status bar and the message boxes
// belong to the caller.
//
// The list is a text of records, each of four tagged parts in this order:
// "[APP]"..."[/APP]", "[TITLE]"..."[/TITLE]", "[VER]"..."[/VER]",
// "[EXT]"..."[/EXT]"; text between records is ignored, tags match whatever
// their letter case. Only TITLE and VER take part in the comparison.

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The most records kept (rows 0 to 100) and the last character position
// (counted from 1) the reader goes to.
inline constexpr int k_version_rows_max = 101;
inline constexpr int k_version_position_max = 32767;

// Varevu must be at least this version before the list is asked for.
inline constexpr char k_varevu_oldest_version[] = "2.2.0";

// The status bar texts of the check, in the program's own words.
inline constexpr char k_version_server_unavailable[] = "Update Server Not Available";
inline constexpr char k_version_no_list[] = "No Beta Version is currently Available";
inline constexpr char k_version_comparing[] = "Comparing Tessaly Version Information";

// What the status bar shows for the answer to the list's request, before
// the comparison: nothing for 200 (the page is read), k_version_no_list for
// 404, k_version_server_unavailable for any other status and for no answer
// at all (0: a closed port, a dead host, a timeout).
QString version_answer_status(int http_status);

struct VersionRecord {
    QString app;
    QString title;
    QString version;
    friend bool operator==(const VersionRecord&, const VersionRecord&) = default;
};

// What a page said before any record was looked for.
enum class VersionPage {
    list,            // records (perhaps none) were read
    server_missing,  // the page of a server that could not be found
    not_found,       // the page of a list that does not exist
};

struct VersionListRead {
    VersionPage page = VersionPage::list;
    QList<VersionRecord> records;
};

// The same texts for the error pages a browser shows; nothing for a list.
QString version_page_status(VersionPage page);

// Reads the records of a page. A page that starts with the text a browser
// shows for an unknown server or a missing page reads as that and holds no
// records. The wrapping a browser puts around a text file ("<HEAD></HEAD>"
// CR LF "<BODY><PRE>" and "</PRE></BODY>") is removed first. A record whose
// APP, TITLE and VER were found is kept; reading ends, keeping what it has,
// when a tag is missing (so a last record without its EXT is kept and ends
// the reading), when a tag would lie beyond k_version_position_max, or when
// a record would be the 102nd. A record whose TITLE holds "\" or a control
// character is left out and takes no row: a title becomes part of a registry
// key name.
VersionListRead read_version_list(const QString& page);

// The installation record of a listed title: its "version" and "installed"
// values as text, "" when missing.
struct InstalledRecord {
    QString version;
    QString installed;
};
using InstalledLookup = std::function<InstalledRecord(const QString& title)>;

// From the machine's registry: "Jacketeer" reads the product key itself,
// any other title the key of that name below it.
InstalledRecord installed_record(const QString& title);

struct VersionOffer {
    QString title;
    QString installed_version;
    QString latest_version;
    friend bool operator==(const VersionOffer&, const VersionOffer&) = default;
};

// The first record, in list order, that has a title, is installed (a
// non-empty "installed" value) and whose listed version is newer than the
// installed one. A comparison that fails (a part that is not a number)
// offers nothing for that record.
std::optional<VersionOffer> version_to_offer(const QList<VersionRecord>& records, const InstalledLookup& lookup);

// The Yes/No question of an offer.
QString version_offer_text(const VersionOffer& offer);

// Whether a recorded Varevu version passes the gate: not older than
// k_varevu_oldest_version. No version recorded is older; a version that
// does not compare passes.
bool access_version_passes(const QString& varevu_version);

// The message shown when the gate stops the check: "21112" CR LF "21113".
QString access_version_message();

// Reads Varevu's recorded version; when it does not pass, calls show with
// the message and returns false.
bool check_access_version(const std::function<void(const QString& message)>& show);

// What the comparison does to the world, so that it runs the same under
// the main window and under a test.
struct VersionCheckSteps {
    std::function<void(const QString& text)> set_status;
    // Shows the Yes/No question; true for Yes.
    std::function<bool(const QString& question)> ask;
    // Starts the updater (the program then ends).
    std::function<void()> freshen;
    InstalledLookup lookup = installed_record;
};

// The records of the list's answer: a 200 answer is read as a page; any
// other answer (0: none at all) reads no records. Whatever the answer or the
// page says against the list goes to the status bar.
QList<VersionRecord> version_answer_records(int http_status, const QString& body, const VersionCheckSteps& steps);

// Shows k_version_comparing, then offers the first record version_to_offer
// picks: Yes starts the updater and nothing more is shown; No, and no offer
// at all, show "21001".
void offer_newer_version(const QList<VersionRecord>& records, const VersionCheckSteps& steps);
