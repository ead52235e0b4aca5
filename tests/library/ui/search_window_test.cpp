// The search window over a main window with the library's services: the
// local search into the side pane, the outside searches through a recording
// opener, the cover request as the maker's server receives it, the window's
// texts, type list and place.

#include "library/ui/frm_search.h"

#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "library/cover_list.h"
#include "library/library_provider.h"
#include "library/media_types.h"
#include "library/ui/library_ui_fixture.h"
#include "mainwindow/side_pane_controls.h"
#include "net/async_get.h"
#include "platform/url_opener.h"
#include "support/local_servers.h"
#include "support/site_files.h"
#include "support/window_answer.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

const QString k_zizaruri = QStringLiteral("http://zizaruri.test");
const QString k_dvdcoverart = QStringLiteral("https://dvdcoverart.test");

// "alien" matches two of these and "none" matches nothing, which gives the tests both outcomes.
// The 4 in the expected count captions is the length of this list.
const QStringList k_catalogue = {"Alien", "Aliens", "Batman", "Tom and Jerry"};

// Gives the tests a main window with four known titles, a recorder in place of the browser and a
// local web server in place of the maker's site. A test sets the mode, runs search(), and then
// compares the side pane, the recorded pages, the log rows and the requests the server received.
class SearchWindowTest : public LibraryUiFixture {
protected:
    void SetUp() override
    {
        LibraryUiFixture::SetUp();
        // The maker's site: a real web server, which receives the cover
        // requests.
        server = std::make_unique<LocalHttpServer>(root.root() + "/web");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        // Can be put together only once the server is running, as its host text comes from there.
        // The closing slash is part of the address, as in the request tests below.
        web_site = "http://" + server->host() + "/";
        set_url_opener(&urls);
        write_site(root, {{"zizaruri_url", k_zizaruri}, {"dvdcoverart_url", k_dvdcoverart}, {"web_site", web_site}});
        // The tables are global, so they are emptied first and no title of an earlier test can be
        // matched.
        title_tables = TitleTables{};
        title_tables.cover_titles = k_catalogue;
        settings.Cover_Segment = QStringLiteral("B");
        // The section box as the start-up fills it, on section "B".
        if (main->cmb_letter()->count() == 0)
            main->cmb_letter()->addItems(cover_segments());
        // Looked up by its text, so the tests do not depend on where "B" stands in the box.
        main->cmb_letter()->setCurrentIndex(main->cmb_letter()->findText("B"));
    }

    // The order matters: first the opener is taken out, then requests under way are waited for,
    // then the server goes, and last the window and its services.
    void TearDown() override
    {
        set_url_opener(nullptr);
        // A request still on its way would end against a server that is
        // gone, in the next test.
        EXPECT_TRUE(run_until([] { return !request_on_its_way(); }, 5000));
        server.reset();
        LibraryUiFixture::TearDown();
    }

    // Opens the window as Tools > Search does, types text (a type chosen
    // first when given) and presses Search.
    void search(const QString& text, const std::optional<QString>& type = std::nullopt)
    {
        // Set up before show_search(), which runs the window until it is closed. The function is
        // called with the window while it is open, so all that needs the window must happen inside
        // it.
        const WindowAnswer<frm_search> answer(QStringLiteral("search"), [&](frm_search& w) {
            // Without a type the selection the window made at its opening stays, which is what the
            // tests of the preset type rely on.
            if (type)
                w.cmb_search_type()->setCurrentIndex(w.cmb_search_type()->findText(*type));
            w.txt_search()->setText(text);
            w.cmd_search()->click();
            // Noted right after the click, while the window object can still be reached. False
            // means that Search itself closed the window.
            still_visible = w.isVisible();
        });
        library_provider().show_search(main.get());
    }

    QStringList listed() const
    {
        QStringList out;
        for (int i = 0; i < main->lst_covers()->count(); ++i)
            out << main->lst_covers()->title(i);
        return out;
    }

    // Picks the search's own rows out of the log, in their order. Both spellings are needed: the
    // outside searches log "Submited", the cover request logs "Submitted".
    QStringList search_log_rows() const
    {
        QStringList out;
        for (const QString& row : log_rows())
            if (row.startsWith("Found ") || row.startsWith("Submited ") || row.startsWith("Submitted "))
                out << row;
        return out;
    }

    // Whether a request of the program is still on its way: the program
    // keeps each (a net::AsyncGet of the application's) until its answer is
    // in, and the server logs a request before it answers.
    static bool request_on_its_way()
    {
        // The search goes through all levels below the application object. Finished requests that
        // are still there do not count, because busy() is asked of each.
        const QList<net::AsyncGet*> gets = QCoreApplication::instance()->findChildren<net::AsyncGet*>();
        return std::any_of(gets.begin(), gets.end(), [](const net::AsyncGet* get) { return get->busy(); });
    }

    // The cover requests the server received (path and query), once
    // expected of them are in and no other is on its way: a request sent
    // where none should be is among them too.
    QStringList received_requests(int expected) const
    {
        const auto received = [&] { return server->requests().filter("GET /modules.php").size(); };
        // The result of the wait is not checked: after 5 seconds the list is returned as it
        // stands, and the caller's comparison shows what is lacking. With expected at 0 the wait
        // is just for requests already under way.
        run_until([&] { return received() >= expected && !request_on_its_way(); }, 5000);
        QStringList out;
        // Cuts off "GET " with its four characters, so "GET /modules.php?name=x" becomes
        // "/modules.php?name=x".
        for (const QString& line : server->requests().filter("GET /modules.php"))
            out << line.mid(4);
        return out;
    }

    // Held by pointer so that TearDown can end the server at a chosen moment, before the base
    // class clears up.
    std::unique_ptr<LocalHttpServer> server;
    QString web_site;
    RecordingUrlOpener urls;
    // Starts as true, so a test whose window function was never called fails its check that the
    // window closed.
    bool still_visible = true;
};

// ---- Addresses and tables ----

TEST(SearchAddresses, TypeGivesZiZaruriGroup)
{
    // Both PlayStation types share the group "psx2". A text that is not in the list falls back to
    // "dvd", and so does one in other letter case: "xbox covers" gives "dvd", not "xbox".
    const struct {
        const char* type;
        const char* group;
    } rows[] = {
        {"DVD Covers", "dvd"},
        {"VHS Covers", "vhs"},
        {"PSX Covers", "psx2"},
        {"PSX2 Covers", "psx2"},
        {"VCD Covers", "vcd"},
        {"XBOX Covers", "xbox"},
        {"", "dvd"},
        {"CD Covers", "dvd"},
        {"dvd covers", "dvd"},
        {"xbox covers", "dvd"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(zizaruri_group(row.type), row.group) << row.type;
}

// One text takes three forms. In "Tom & Jerry (Classic)" the first site gets spaces as %20 and the
// sign as %26, the second gets spaces as "+", and the request turns "&" into "and" and drops the
// brackets before it encodes: Tom%20and%20Jerry%20Classic. An empty text still gives a full
// address with an empty value.
TEST(SearchAddresses, TextsAreEncodedPerSite)
{
    const struct {
        const char* text;
        const char* zizaruri;
        const char* dvdcoverart;
        const char* request;
    } rows[] = {
        {"alien", "http://z.test/search.php?group=dvd&terms=alien",
         "http://d.test/dvdcoverart/search.php?dowhat=search&keywords=alien&mod=and&iso=all",
         "http://m.test/modules.php?name=Covers_Needed&op=submit&dvdtitle=alien"},
        {"Tom & Jerry (Classic)", "http://z.test/search.php?group=dvd&terms=Tom%20%26%20Jerry%20%28Classic%29",
         "http://d.test/dvdcoverart/search.php?dowhat=search&keywords=Tom+%26+Jerry+%28Classic%29&mod=and&iso=all",
         "http://m.test/modules.php?name=Covers_Needed&op=submit&dvdtitle=Tom%20and%20Jerry%20Classic"},
        {"a+b=c#d", "http://z.test/search.php?group=dvd&terms=a%2Bb%3Dc%23d",
         "http://d.test/dvdcoverart/search.php?dowhat=search&keywords=a%2Bb%3Dc%23d&mod=and&iso=all",
         "http://m.test/modules.php?name=Covers_Needed&op=submit&dvdtitle=a%2Bb%3Dc%23d"},
        {"", "http://z.test/search.php?group=dvd&terms=",
         "http://d.test/dvdcoverart/search.php?dowhat=search&keywords=&mod=and&iso=all",
         "http://m.test/modules.php?name=Covers_Needed&op=submit&dvdtitle="},
    };
    for (const auto& row : rows) {
        // A trailing "/" on the site address makes no double one.
        EXPECT_EQ(zizaruri_address("http://z.test/", "dvd", row.text), row.zizaruri) << row.text;
        // This address is given without the closing slash, the other two with it.
        EXPECT_EQ(dvdcoverart_address("http://d.test", row.text), row.dvdcoverart) << row.text;
        EXPECT_EQ(cover_request_address("http://m.test/", row.text), row.request) << row.text;
    }
}

TEST(SearchAddresses, CountCaption)
{
    // The first number is the size of the whole list, the second the number of titles shown. The
    // wording and the runs of spaces are compared exactly, so any change to them fails here.
    EXPECT_EQ(search_count_caption(4, 2), "4 Total Covers's     2  Search results found");
    EXPECT_EQ(search_count_caption(0, 0), "0 Total Covers's     0  Search results found");
}

// ---- The modes ----

struct ModeCase {
    // Put into settings.Search_Mode exactly as written. It also names the row in a failure
    // message.
    const char* mode;
    const char* text;
    QStringList results;  // the side pane's list after the search
    bool results_box;     // "Search Results" in the section box's place
    QStringList opened;   // the pages opened, in order
    // True when the server must receive one more request during this row.
    bool cover_request;
    QStringList log;  // the search's log rows
};

// The terms are put in as they are, so a caller has to pass them already encoded. The group is
// fixed to "dvd", which fits searches for DVD covers only.
QString zz(const QString& terms)
{
    return k_zizaruri + "/search.php?group=dvd&terms=" + terms;
}

// As with zz(), the keywords must come encoded, here with "+" for a space.
QString dca(const QString& keywords)
{
    return k_dvdcoverart + "/dvdcoverart/search.php?dowhat=search&keywords=" + keywords + "&mod=and&iso=all";
}

// A local match is logged with its count. There is no such text for a local search without a
// match: mode "JK" then logs nothing at all.
const QString found_alien = QStringLiteral("Found 2 matches for search query \"alien\"");
const QString zz_none = QStringLiteral("Submited search to Cd Covers for \"none\"");
const QString dca_none = QStringLiteral("Submited search to DVDCoverArt for \"none\"");
const QString request_none = QStringLiteral("Submitted Request to Tessaly Covers needed for \"none\"");

TEST_F(SearchWindowTest, EachModeWithAndWithoutLocalMatch)
{
    const QStringList aliens = {"Alien", "Aliens"};
    const QString request = QStringLiteral("/modules.php?name=Covers_Needed&op=submit&dvdtitle=none");
    // The rule behind the rows: in the modes that begin with "JK", a local match ends the search,
    // and pages or requests follow only when nothing was found. Where both follow, the request is
    // logged before the page. Mode "ZiZaruri" skips the local search, opens its page in either
    // case and leaves the section box in place.
    const ModeCase rows[] = {
        {"JK w/ request, then ZiZaruri", "alien", aliens, true, {}, false, {found_alien}},
        {"JK w/ request, then ZiZaruri", "none", {}, true, {zz("none")}, true, {request_none, zz_none}},
        {"JK, then ZiZaruri", "alien", aliens, true, {}, false, {found_alien}},
        {"JK, then ZiZaruri", "none", {}, true, {zz("none")}, false, {zz_none}},
        {"JK, then DVDCoverArt", "alien", aliens, true, {}, false, {found_alien}},
        {"JK, then DVDCoverArt", "none", {}, true, {dca("none")}, false, {dca_none}},
        {"JK w/ request", "alien", aliens, true, {}, false, {found_alien}},
        {"JK w/ request", "none", {}, true, {}, true, {request_none}},
        {"JK", "alien", aliens, true, {}, false, {found_alien}},
        {"JK", "none", {}, true, {}, false, {}},
        // The outside search alone leaves the complete list in the pane.
        {"ZiZaruri", "alien", k_catalogue, false, {zz("alien")}, false, {"Submited search to Cd Covers for \"alien\""}},
        {"ZiZaruri", "none", k_catalogue, false, {zz("none")}, false, {zz_none}},
        // A mode of no known text (a new user's stored default among them)
        // searches as "JK, then ZiZaruri".
        {"QV, then ZiZaruri", "alien", aliens, true, {}, false, {found_alien}},
        {"QV, then ZiZaruri", "none", {}, true, {zz("none")}, false, {zz_none}},
        {"Somewhere else", "alien", aliens, true, {}, false, {found_alien}},
    };
    int asked = 0;  // cover requests the server received before the row
    for (const ModeCase& row : rows) {
        SCOPED_TRACE(std::string(row.mode) + " / " + row.text);
        // Back to the sections, section "B" shown.
        main->txt_search()->hide();
        // Undoes what the row before may have left, since a local search hides this box and shows
        // the search text in its place.
        main->cmb_letter()->show();
        // Starting from "B" makes the later check for "Complete List" mean something: the search
        // must have moved the box there itself.
        main->cmb_letter()->setCurrentIndex(main->cmb_letter()->findText("B"));
        title_tables.cover_titles = k_catalogue;
        // The recorder and the log gather entries over all rows, so both are emptied to compare
        // just this row's. The server's list cannot be treated so, hence the running count in
        // "asked".
        urls.opened.clear();
        main->lst_error()->clear();
        settings.Search_Mode = row.mode;
        // The type is chosen openly because the DVDCoverArt rows need it: that site is searched
        // for the DVD type only.
        search(row.text, QStringLiteral("DVD Covers"));

        EXPECT_FALSE(still_visible);
        EXPECT_EQ(listed(), row.results);
        // isHidden() tells the control's own state. isVisible() would also depend on whether the
        // main window is on the screen.
        EXPECT_EQ(!main->txt_search()->isHidden(), row.results_box);
        EXPECT_EQ(main->cmb_letter()->isHidden(), row.results_box);
        // The box is moved to the complete list even in the rows where it is hidden, so it names
        // the right section when it comes back.
        EXPECT_EQ(main->cmb_letter()->currentText(), "Complete List");
        EXPECT_EQ(urls.opened, row.opened);
        // The server's list grows over the rows, and mid(asked) leaves this row's part. In the
        // second row asked is 0 and one request is awaited; in the eighth asked is 1, two are
        // awaited, and mid(1) gives the second one.
        const QStringList received = received_requests(asked + (row.cover_request ? 1 : 0));
        EXPECT_EQ(received.mid(asked), row.cover_request ? QStringList{request} : QStringList{});
        asked = static_cast<int>(received.size());
        EXPECT_EQ(search_log_rows(), row.log);
        // The total stays 4 whatever was found. For "ZiZaruri" the pane keeps the complete list,
        // so the second number is 4 too.
        EXPECT_EQ(main->lbl_count()->text(), search_count_caption(4, static_cast<int>(row.results.size())));
    }
    // The two modes with a request, without a match, each asked the server
    // once.
    EXPECT_EQ(received_requests(2), QStringList(2, request));
}

// With downloads off the stored mode has no say. The text "alien" would match locally, so a local
// search that still ran would show the results box and open no page.
TEST_F(SearchWindowTest, DownloadModeOffRunsZiZaruriOnly)
{
    settings.Downloads = false;
    for (const char* mode : {"JK", "JK w/ request", "JK, then DVDCoverArt", "JK w/ request, then ZiZaruri"}) {
        SCOPED_TRACE(mode);
        urls.opened.clear();
        settings.Search_Mode = mode;
        search("alien");
        EXPECT_EQ(urls.opened, QStringList{zz("alien")});
        EXPECT_TRUE(received_requests(0).isEmpty());
        EXPECT_TRUE(main->txt_search()->isHidden());
    }
}

TEST_F(SearchWindowTest, DvdCoverArtOnlyForDvdType)
{
    settings.Search_Mode = "JK, then DVDCoverArt";
    // Nothing matches locally, so the site's turn would come, but the type is not DVD: no page is
    // opened and no row is logged.
    search("none", QStringLiteral("VHS Covers"));
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_TRUE(search_log_rows().isEmpty());
}

TEST_F(SearchWindowTest, TitleWithSignsGoesEncodedToEachSite)
{
    settings.Search_Mode = "JK w/ request, then ZiZaruri";
    search("Tom & Jerry (Classic)");
    // Stops the test here when no page was opened, as front() on an empty list is not allowed.
    ASSERT_EQ(urls.opened.size(), 1);
    // The query is split while still encoded, so the %26 inside the title is not taken for a
    // separator between two values. Decoding comes after the split.
    const QUrlQuery terms(QUrl(urls.opened.front()).query(QUrl::FullyEncoded));
    EXPECT_EQ(terms.queryItems(QUrl::FullyDecoded),
              (QList<std::pair<QString, QString>>{{"group", "dvd"}, {"terms", "Tom & Jerry (Classic)"}}));
    // As the server received it.
    const QStringList received = received_requests(1);
    ASSERT_EQ(received.size(), 1);
    const QUrlQuery request(QUrl(received.front()).query(QUrl::FullyEncoded));
    // The server gets the title with "&" written as "and" and without its brackets, while the page
    // opened above kept both.
    EXPECT_EQ(request.queryItemValue("dvdtitle", QUrl::FullyDecoded), "Tom and Jerry Classic");
    EXPECT_EQ(request.queryItemValue("name"), "Covers_Needed");
    EXPECT_EQ(request.queryItemValue("op"), "submit");
}

TEST_F(SearchWindowTest, LocalSearchIgnoresCaseAndEmptyTextListsAll)
{
    settings.Search_Mode = "JK";
    // The text may stand anywhere in a title, in any letter case, and an empty text matches all.
    // It is not trimmed: "aliens " with its closing space finds nothing, though "Aliens" is in the
    // list.
    const struct {
        const char* text;
        QStringList found;
    } rows[] = {
        {"", k_catalogue}, {"ALIEN", {"Alien", "Aliens"}}, {"and j", {"Tom and Jerry"}}, {"tman", {"Batman"}},
        {"aliens ", {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        search(row.text);
        EXPECT_EQ(listed(), row.found);
    }
}

// ---- Opening ----

TEST_F(SearchWindowTest, OpeningSetsTextsTypesModeAndSelection)
{
    // With downloads on, the media type decides and the saved type is passed over: "PSX" selects
    // "PSX Covers" although "VHS Covers" was saved, and "CD", which has no entry, leaves nothing
    // selected. With downloads off the saved type decides: an empty one gives "DVD Covers", an
    // unknown one selects nothing.
    const struct {
        bool downloads;
        const char* media;
        const char* saved_type;
        const char* selected;
    } rows[] = {
        {true, "PSX", "VHS Covers", "PSX Covers"},
        {true, "XBOX", "", "XBOX Covers"},
        {true, "CD", "VHS Covers", ""},
        {false, "PSX", "VHS Covers", "VHS Covers"},
        {false, "PSX", "", "DVD Covers"},
        {false, "PSX", "No Such Covers", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.media) + " / " + row.saved_type);
        settings.Downloads = row.downloads;
        settings.Download_Mode = row.media;
        settings.Search_Type = row.saved_type;
        // Emptied for each row, so that opening the window has to fill in the default mode checked
        // below.
        settings.Search_Mode.clear();
        frm_search w(main.get());
        // Called directly on a window that is never run as a dialog, so its state can be checked
        // without a WindowAnswer.
        w.Form_Load();
        EXPECT_EQ(w.cmb_search_type()->currentText(), row.selected);
        QStringList items;
        for (int i = 0; i < w.cmb_search_type()->count(); ++i)
            items << w.cmb_search_type()->itemText(i);
        // The list is the same in every row: neither the media type nor the saved type adds or
        // removes an entry.
        EXPECT_EQ(items,
                  (QStringList{"DVD Covers", "PSX Covers", "PSX2 Covers", "VCD Covers", "VHS Covers", "XBOX Covers"}));
        EXPECT_EQ(settings.Search_Mode, "JK, then ZiZaruri");
        EXPECT_EQ(w.lbl_mode()->text(), "Search Mode:  JK, then ZiZaruri");
        EXPECT_EQ(w.lbl_type()->text(), text("23203") + ":  ");
        EXPECT_EQ(w.lbl_string()->text(), text("23204") + ":  ");
        EXPECT_EQ(w.cmd_close()->text(), text("23205"));
        EXPECT_EQ(w.cmd_search()->text(), text("23201"));
        EXPECT_EQ(w.windowTitle(), text("23201"));
        // A selection that comes from the media type is stored as the type.
        if (row.downloads && *row.selected) {
            // The condition looks at the first character of the expected text, which leaves out
            // the "CD" row with its empty selection.
            EXPECT_EQ(settings.Search_Type, row.selected);
        }
    }
}

TEST_F(SearchWindowTest, TypeChoiceIsStoredAndPicksTheGroup)
{
    settings.Downloads = true;
    settings.Download_Mode = "PSX";
    settings.Search_Mode = "ZiZaruri";
    // No type is chosen here, so the media type "PSX" gives "PSX Covers", which is stored and
    // searched in the group "psx2".
    search("x");
    EXPECT_EQ(settings.Search_Type, "PSX Covers");
    EXPECT_EQ(urls.opened, QStringList{k_zizaruri + "/search.php?group=psx2&terms=x"});
    urls.opened.clear();
    // Opening selects "PSX Covers" again from the media type. The choice made by hand after that
    // must win, both in the store and in the address.
    search("x", QStringLiteral("VCD Covers"));
    EXPECT_EQ(settings.Search_Type, "VCD Covers");
    EXPECT_EQ(urls.opened, QStringList{k_zizaruri + "/search.php?group=vcd&terms=x"});
}

TEST_F(SearchWindowTest, ModeKeptWhenSet)
{
    settings.Search_Mode = "JK";
    frm_search w(main.get());
    w.Form_Load();
    EXPECT_EQ(settings.Search_Mode, "JK");
    EXPECT_EQ(w.lbl_mode()->text(), "Search Mode:  JK");
}

TEST_F(SearchWindowTest, UnknownModeIsShownAsTheModeTheSearchRunsWith)
{
    // "jk" is among them because modes are compared with their letter case: it does not count as
    // "JK".
    for (const char* stored : {"QV, then ZiZaruri", "jk", "Somewhere else"}) {
        SCOPED_TRACE(stored);
        settings.Search_Mode = stored;
        frm_search w(main.get());
        w.Form_Load();
        EXPECT_EQ(w.lbl_mode()->text(), "Search Mode:  JK, then ZiZaruri");
        // The stored text is the Options dialog's to replace.
        EXPECT_EQ(settings.Search_Mode, stored);
    }
}

TEST_F(SearchWindowTest, DesignPlaces)
{
    frm_search w(main.get());
    w.Form_Load();
    EXPECT_EQ(w.size(), QSize(280, 136));
    // Place and size in pixels, relative to the window. The comparison is exact, so moving a
    // control on purpose means changing its row here.
    const struct {
        QWidget* control;
        QRect px;
    } rows[] = {
        {w.lbl_mode(), {8, 8, 257, 25}},           {w.lbl_type(), {24, 45, 73, 25}},
        {w.cmb_search_type(), {104, 40, 161, 21}}, {w.lbl_string(), {16, 80, 81, 17}},
        {w.txt_search(), {104, 72, 161, 25}},      {w.cmd_close(), {120, 112, 65, 17}},
        {w.cmd_search(), {192, 112, 73, 17}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.control->geometry(), row.px) << row.control->objectName().toStdString();
}

TEST_F(SearchWindowTest, PlaceWrittenOnCloseAndReadAtOpen)
{
    {
        frm_search w(main.get());
        w.Form_Load();
        // The store counts 15 units to a pixel. The window goes to x 20 and y 30, and closing must
        // write 20 * 15 = 300 as left and 30 * 15 = 450 as top.
        w.move(300 / 15, 450 / 15);
        w.cmd_close_Click();
    }
    QVariant top;
    QVariant left;
    // Read after the block has ended and the window is gone, so the values come from the store and
    // not from the window.
    ASSERT_EQ(reg_read_value(HKEY_CURRENT_USER, reg_keys::search, "frm_top", top), RegRead::found);
    ASSERT_EQ(reg_read_value(HKEY_CURRENT_USER, reg_keys::search, "frm_left", left), RegRead::found);
    EXPECT_EQ(top.toString(), "450");
    EXPECT_EQ(left.toString(), "300");

    // Each value on its own; one that is no number keeps that coordinate.
    const struct {
        // The columns run top, left, but a QPoint takes x first: "1500" and "750" give x 750 / 15
        // = 50 and y 1500 / 15 = 100.
        const char* top;
        const char* left;
        QPoint pos;
    } rows[] = {
        {"1500", "750", {50, 100}},
        {"1500", "far", {7, 100}},
        {"", "750", {50, 9}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.top) + " / " + row.left);
        reg_set_value(HKEY_CURRENT_USER, reg_keys::search, "frm_top", row.top);
        reg_set_value(HKEY_CURRENT_USER, reg_keys::search, "frm_left", row.left);
        frm_search w(main.get());
        // Gives the window a known place before the load, so a coordinate whose stored text is no
        // number shows as kept: x 7 for "far", y 9 for the empty text.
        w.move(7, 9);
        w.Form_Load();
        EXPECT_EQ(w.pos(), row.pos);
    }
}

TEST_F(SearchWindowTest, EscapeAndCloseBoxSaveThePlace)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "escape" : "close box");
        // Without this the second round could pass on the value written by the first.
        reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::search);
        const WindowAnswer<frm_search> answer(QStringLiteral("search"), [&](frm_search& w) {
            w.move(2, 3);
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // sendEvent() delivers the key before it returns, so the event may live on the
                // stack and the visibility can be read straight afterwards.
                QApplication::sendEvent(&w, &key);
            } else {
                w.close();
            }
            still_visible = w.isVisible();
        });
        library_provider().show_search(main.get());
        EXPECT_FALSE(still_visible);
        QVariant left;
        ASSERT_EQ(reg_read_value(HKEY_CURRENT_USER, reg_keys::search, "frm_left", left), RegRead::found);
        // The window was moved to x 2, and 2 * 15 = 30.
        EXPECT_EQ(left.toString(), "30");
        EXPECT_TRUE(urls.opened.isEmpty());
    }
}

TEST_F(SearchWindowTest, AddressTheOpenerRefusesStillLogs)
{
    // The file: address stands for one the opener turns down. The other two are the same as in
    // SetUp.
    write_site(root, {{"zizaruri_url", "file:///etc"}, {"dvdcoverart_url", k_dvdcoverart}, {"web_site", web_site}});
    settings.Search_Mode = "ZiZaruri";
    search("alien");
    EXPECT_TRUE(urls.opened.isEmpty());
    // The row is written whether or not the page was opened, and the window closes as after any
    // other search.
    EXPECT_EQ(search_log_rows(), QStringList{"Submited search to Cd Covers for \"alien\""});
    EXPECT_FALSE(still_visible);
}

TEST_F(SearchWindowTest, EnterInTheTextSearches)
{
    settings.Search_Mode = "JK";
    const WindowAnswer<frm_search> answer(QStringLiteral("search"), [this](frm_search& w) {
        w.txt_search()->setText("bat");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to the text box, where the user is typing, and not to the window or the
        // button.
        QApplication::sendEvent(w.txt_search(), &enter);
        still_visible = w.isVisible();
    });
    library_provider().show_search(main.get());
    EXPECT_FALSE(still_visible);
    EXPECT_EQ(listed(), QStringList{"Batman"});
}

TEST_F(SearchWindowTest, CloseEmptiesTextAndSearchesNothing)
{
    // In this mode a search for "none" would send a request and open a page, so the absence of
    // both shows that Close started no search.
    settings.Search_Mode = "JK w/ request, then ZiZaruri";
    const WindowAnswer<frm_search> answer(QStringLiteral("search"), [](frm_search& w) {
        w.txt_search()->setText("none");
        w.cmd_close()->click();
        // Checked inside the function, as the window cannot be reached once show_search() has
        // returned.
        EXPECT_TRUE(w.txt_search()->text().isEmpty());
    });
    library_provider().show_search(main.get());
    EXPECT_TRUE(urls.opened.isEmpty());
    EXPECT_TRUE(received_requests(0).isEmpty());
    EXPECT_TRUE(main->txt_search()->isHidden());
}

}  // namespace
