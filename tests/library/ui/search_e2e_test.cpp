// The real jacketeer program on a virtual X display (Xvfb; the offscreen
// platform when Xvfb is missing) searching from Tools > Search: a local match
// listed under "Search Results" and the sections back after a click on that
// box; no match in the mode with the cover request, which then asks the
// maker's server and opens the ZiZaruri page. The window's picture is kept in
// the build folder's artifacts/library for a person to look at.

#include "app/settings.h"
#include "app/settings_file.h"
#include "support/file_contents.h"
#include "support/local_servers.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"
#include "support/site_files.h"

#include <QFile>
#include <QImage>

#include <memory>

namespace {

class SearchEndToEnd : public ProgramEndToEnd {
protected:
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        write_bytes(inst->program_dir() + "/cover_list.dat",
                    "[CD]\r\n[/CD]\r\n[NEWCD]\r\n[/NEWCD]\r\n[DVD]\r\nAlien_full.jpg\r\nAliens_full.jpg\r\n"
                    "Batman_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n[/NEWDVD]\r\n");
        server = std::make_unique<LocalHttpServer>(inst->root() + "/server");
        ASSERT_TRUE(server->running()) << server->error().toStdString();
        write_site(*inst, {{"web_site", "http://" + server->host() + "/"}, {"zizaruri_url", "http://zizaruri.test"}});
    }

    void TearDown() override
    {
        server.reset();
        ProgramEndToEnd::TearDown();
    }

    void use_mode(const QString& mode)
    {
        load_settings();
        settings.Downloads = true;
        settings.File_Browser = false;
        settings.Download_Mode = "DVD";
        settings.Cover_Segment = "B";
        settings.Search_Mode = mode;
        settings.Search_Type = "DVD Covers";
        save_settings();
    }

    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(SearchEndToEnd, LocalMatchesListedThenSectionsBack)
{
    use_mode("JK");
    const QString shot = artifacts_dir("library") + "/search_window.png";
    const QString listed = artifacts_dir("library") + "/search_results.png";
    QFile::remove(shot);
    QFile::remove(listed);
    const QStringList log = run({
        "search: text alien",
        "search: grab " + shot,
        "search: search",
        "do: key F2",
        "do: wait-log 20 log: ",
        "do: report titles",
        "do: grab " + listed,
        "do: click txt_search",
        "do: report titles",
        "do: menu mnu_file_exit",
    });
    const std::string all = log_text();
    EXPECT_EQ(lines(log, "key: "), QStringList{"key: F2 mnu_tool_search"}) << all;
    EXPECT_EQ(lines(log, "log: ").filter("Found 2 matches for search query \"alien\"").size(), 1) << all;
    const QStringList titles = lines(log, "titles: ");
    ASSERT_EQ(titles.size(), 2) << all;
    EXPECT_EQ(titles[0], "titles: Alien | Aliens");
    // Back to the section the box shows: the complete list.
    EXPECT_EQ(titles[1], "titles: Alien | Aliens | Batman");
    const QImage picture(shot);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(280, 136));
    EXPECT_FALSE(QImage(listed).isNull());
}

// Tools > Options > Save & Exit lists the complete section again: the box
// over the list names that section, not the search that came before.
TEST_F(SearchEndToEnd, OptionsSavedAfterASearchNameTheSectionShown)
{
    use_mode("JK");
    const QStringList log = run({
        "search: text alien",
        "search: search",
        "do: key F2",
        "do: wait-log 20 log: ",
        "do: report section",
        "do: menu mnu_tool_options",
        "do: on-modal press cmd_save 1",
        "do: report titles",
        "do: report section",
        "do: menu mnu_file_exit",
    });
    const std::string all = log_text();
    EXPECT_EQ(lines(log, "section: "), (QStringList{"section: Search Results", "section: section Complete List"}))
        << all;
    EXPECT_EQ(lines(log, "titles: "), QStringList{"titles: Alien | Aliens | Batman"}) << all;
}

TEST_F(SearchEndToEnd, NoMatchSendsTheCoverRequestAndOpensZiZaruri)
{
    use_mode("JK w/ request, then ZiZaruri");
    // The program ends only once the maker's server has the request: its
    // end would stop a request still on its way.
    start({
        "search: text No Such Film",
        "search: search",
        "do: menu mnu_tool_search",
        "do: wait-log 20 open-url: ",
        "do: wait-log 30 test: the server has the request",
        "do: menu mnu_file_exit",
    });
    const auto asked = [](const QStringList& requests) { return !requests.filter("GET /modules.php").isEmpty(); };
    ASSERT_TRUE(wait_for_lines(inst->root() + "/server/requests.log", asked, 30000))
        << log_text() << server->requests().join('\n').toStdString();
    // Told after the page opened, so that the script's wait for the page
    // does not take this line's place.
    ASSERT_TRUE(inst->wait_for_log("open-url: ", 30000)) << log_text();
    tell_program("test: the server has the request");
    ASSERT_TRUE(program->waitForFinished(60000)) << log_text();
    EXPECT_EQ(program->exitCode(), 0) << log_text();
    const QStringList log = inst->log_lines();
    const std::string all = log.join('\n').toStdString();
    EXPECT_EQ(index_of_prefix(log, "wait-timeout:"), -1) << all;
    EXPECT_EQ(server->requests().filter("GET /modules.php"),
              QStringList{"GET /modules.php?name=Covers_Needed&op=submit&dvdtitle=No%20Such%20Film"})
        << all;
    EXPECT_EQ(lines(log, "open-url: "),
              QStringList{"open-url: http://zizaruri.test/search.php?group=dvd&terms=No%20Such%20Film"})
        << all;
}

}  // namespace
