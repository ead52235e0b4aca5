// What `make run` shows a new user: this build installed into a temporary
// data folder, scripts/run-with-stand-in.sh starting the local stand-ins of
// the maker's servers and jacketeer on a virtual X display. The script goes
// as a new user would: the first start asks for the cover list, every media
// type lists its sample titles, a DVD and a PSX cover are downloaded and
// the DVD cover is printed to the PDF printer. A picture per media type and
// the printed page are kept in artifacts/library.

#include "platform/ini_reader.h"
#include "library/ui/user_install.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString text_of(const char* key)
{
    return ini::read_profile_string(QString(JK_SOURCE_DIR) + "/data/language.dat", "English", QString::fromLatin1(key));
}

struct TypeTitles {
    const char* type;
    QStringList titles;
};

// The sample catalogue's current titles of each media type, in file order,
// as a new user sees them: English covers only, so the titles that name
// another cover language stay hidden.
const QList<TypeTitles>& sample_titles()
{
    static const QList<TypeTitles> titles = {
        {"CD",
         {"4 Seasons in Brass", "Amber Fields", "Copper Kettle Sessions", "Evening Tide", "Low Clouds",
          "Northern Lines", "Paper Boats", "Quiet Hours", "Salt, Sand and Stone", "Winter Orchard"}},
        {"DVD",
         {"2 Rivers", "Blue Summit", "Glass Lighthouse", "Harbor Lights", "Iron Meadow", "Midnight Garden",
          "The Long Corridor", "Yellow Kite"}},
        {"PSX",
         {"3D Puzzle Tower", "Brick Racer", "Crystal Caves", "Dune Patrol", "Frog Kingdom", "Hover League",
          "Marble Maze", "Neon Alley", "Robot Garden", "Sky Ferry"}},
        {"PSX2",
         {"Arctic Rally", "Castle Builders", "Deep Reef", "Gravity Circus", "Lantern Quest", "Orbit Station",
          "Pixel Pilots", "Stone Guardians", "Tidal Run"}},
        {"VCD",
         {"1000 Steps", "Bamboo Bridge", "Coastal Walks", "Desert Song", "Garden Tour", "Kite Festival",
          "Mountain Rail", "Paper Kites", "River Market", "Village Bakers"}},
        {"XBOX",
         {"5 Star Kitchen", "Apex Drift", "Bolt Brigade", "Cinder Keep", "Echo Canyon", "Frost Harbor",
          "Granite Legion", "Lunar Outpost", "Night Courier", "Zephyr Cup"}},
    };
    return titles;
}

using StandInDemo = StandInUser;

TEST_F(StandInDemo, NewUserListsEveryMediaTypeDownloadsTwoCoversAndPrintsOne)
{
    const QString art = artifacts_dir("library");
    const QString status_updated = "status: " + text_of("21040");
    const QString status_loaded = "status: " + text_of("21076");
    // A new user opens the Download Module once the list is there.
    QStringList script = {"do: wait-log 60 " + status_updated, "do: menu mnu_view_download"};
    for (const TypeTitles& t : sample_titles()) {
        script << QString("do: choose cmb_type %1").arg(t.type) << "do: choose cmb_letter Complete List"
               << "do: report titles" << QString("do: grab %1/demo_%2.png").arg(art, QString(t.type).toLower());
    }
    // The PSX cover first, then the DVD cover, which stays the active window
    // and is printed.
    script << "do: choose cmb_type PSX"
           << "do: click lst_covers Crystal Caves"
           << "do: press cmd_download"
           << "do: wait-log 60 " + status_loaded << "do: choose cmb_type DVD"
           << "do: click lst_covers Blue Summit"
           << "do: press cmd_download"
           << "do: wait-log 60 " + status_loaded << "do: grab " + art + "/demo_downloaded.png"
           << "print_dialog: Test PDF"
           << "do: menu mnu_file_print"
           << "do: wait-log 60 pdf: "
           << "do: menu mnu_file_exit";
    env.insert("JACKETEER_PRINTERS", "Test PDF");
    env.insert("JACKETEER_PDF_DIR", root + "/pdf");
    ASSERT_TRUE(run_demo(script)) << shown;

    // The search window's two outside sites point at the main stand-in too.
    const QString site_ini = program_dir + "/site.ini";
    const QString main_host = ini::read_profile_string(site_ini, "Site", "main_web_host");
    EXPECT_TRUE(main_host.startsWith("127.0.0.1:")) << main_host.toStdString();
    EXPECT_EQ(ini::read_profile_string(site_ini, "Site", "zizaruri_url"), "http://" + main_host);
    EXPECT_EQ(ini::read_profile_string(site_ini, "Site", "dvdcoverart_url"), "http://" + main_host);

    // Help > Freshen: the shared site.ini names the main stand-in and the
    // public key of the demo pair made on this first run (the secret key
    // private to the user); the signed list is served.
    const QString shared_ini = data + "/Tessaly/Common Files/Jacketeer Shared/site.ini";
    EXPECT_EQ(ini::read_profile_string(shared_ini, "Site", "update_server"), "http://" + main_host);
    EXPECT_EQ(ini::read_profile_string(shared_ini, "Site", "update_public_key").toLatin1(),
              read_bytes(data + "/Tessaly/demo-keys/demo.pub").trimmed());
    EXPECT_EQ(QFileInfo(data + "/Tessaly/demo-keys/demo.key").permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              0);
    EXPECT_TRUE(QFileInfo::exists(root + "/stand-in/content/freshen/UpdateList/updates.txt.sig"));

    // The first start asks for the cover list, which the stand-in gives.
    EXPECT_GE(index_of_prefix(log, "prompt: No record of when cover list was last updated.  Update Necessary"), 0)
        << shown;
    EXPECT_GE(index_of_prefix(log, status_updated), 0) << shown;
    EXPECT_LT(index_of_prefix(log, "wait-timeout:"), 0) << shown;

    // Each media type lists exactly its sample titles.
    QStringList reported;
    for (const QString& line : lines_with_prefix(log, "titles: "))
        reported << line.mid(8);
    ASSERT_EQ(reported.size(), sample_titles().size()) << shown;
    for (int i = 0; i < reported.size(); ++i)
        EXPECT_EQ(reported[i], sample_titles()[i].titles.join(" | ")) << sample_titles()[i].type;

    // Two covers loaded and printed; the drawn DVD cover runs from dark at
    // the top to light at the bottom.
    int loaded = 0;
    for (const QString& line : log)
        if (line == status_loaded)
            ++loaded;
    EXPECT_EQ(loaded, 2) << shown;
    // Print sends every listed cover: the PSX jewel case on a letter page,
    // then the DVD cover on one landscape legal page.
    QStringList pdfs;
    for (const QString& line : lines_with_prefix(log, "pdf: "))
        pdfs << line.mid(5);
    ASSERT_EQ(pdfs.size(), 2) << shown;
    const std::optional<PdfInfo> jewel = pdf_info(pdfs[0]);
    ASSERT_TRUE(jewel);
    EXPECT_NEAR(jewel->page_sizes.value(0).width(), 612, 0.5);
    pdf_page_image(pdfs[0], 1, 72, art + "/demo_printed_psx.png");
    const QString pdf = pdfs[1];
    const std::optional<PdfInfo> info = pdf_info(pdf);
    ASSERT_TRUE(info);
    ASSERT_EQ(info->pages, 1);
    EXPECT_NEAR(info->page_sizes[0].width(), 1008, 0.5);
    EXPECT_NEAR(info->page_sizes[0].height(), 612, 0.5);
    const QImage page = pdf_page_image(pdf, 1, 72, art + "/demo_printed_dvd.png");
    ASSERT_FALSE(page.isNull());
    // Twips to points at 72 dpi: one point is 20 twips.
    const int top = qGray(page.pixel(10080 / 20, 1500 / 20));
    const int bottom = qGray(page.pixel(10080 / 20, 10800 / 20));
    EXPECT_GE(bottom - top, 60) << "top " << top << ", bottom " << bottom;

    // The stand-ins were asked for the version list, the catalogue and the
    // three pictures, nothing else; the list offered nothing.
    EXPECT_GE(index_of_prefix(log, "status: " + text_of("21001")), 0) << shown;
    QStringList requests =
        read_lines(root + "/stand-in/logs/http-main.log") + read_lines(root + "/stand-in/logs/http-second.log");
    requests.sort();
    EXPECT_EQ(requests,
              (QStringList{"GET /content/freshen2/UpdateList/versions.txt", "GET /content/jacketeersoft/clist.txt",
                           "GET /content/jacketeersoft/dvd/Blue_Summit_full.jpg",
                           "GET /content/jacketeersoft/psx/Crystal_Caves-back.jpg",
                           "GET /content/jacketeersoft/psx/Crystal_Caves-front.jpg"}));
}

// Help > Freshen in the demo: jacketeer starts Freshen and closes; the
// script keeps the stand-in up while Freshen runs, and Freshen takes the
// signed demo list and installs the newer filter file.
// With the session's runtime folder, and without one (a login with no
// desktop session), where the programs keep their locks in the user's cache
// folder: the stand-ins stay up for Freshen either way.
class StandInDemoFreshen : public StandInDemo, public ::testing::WithParamInterface<bool> {};

TEST_P(StandInDemoFreshen, HelpFreshenInstallsTheDemoFilterFileAfterJacketeerHasClosed)
{
    if (!GetParam())
        env.remove("XDG_RUNTIME_DIR");
    const QString shared_dir = data + "/Tessaly/Common Files/Jacketeer Shared";

    // jacketeer and the Freshen it starts read the same script: jacketeer
    // ends at Help > Freshen, so the lines after it are Freshen's (its
    // first wait finds the line jacketeer waited for, the menu is no verb
    // of Freshen's).
    const QStringList script = {"do: wait-log 60 status: " + text_of("21040"),
                                "do: menu mnu_help_freshen",
                                "do: wait-log 30 freshen-list: ",
                                "do: press cmd_next",
                                "do: wait-log 10 freshen-page: 2",
                                "do: press cmd_next",
                                "do: wait-log 30 status: Successfully",
                                "do: press cmd_next"};
    ASSERT_TRUE(run_demo(script)) << shown;

    EXPECT_GE(index_of_prefix(log, "start: freshen"), 0) << shown;
    EXPECT_GE(index_of_prefix(log, "freshen-list: loaded"), 0) << shown;
    EXPECT_GE(index_of_prefix(log, "status: Successfully Update Products"), 0) << shown;
    // The script ended only after Freshen: nothing of Freshen's is left.
    EXPECT_EQ(index_of_prefix(log, "wait-timeout: freshen"), -1) << shown;
    EXPECT_EQ(read_bytes(shared_dir + "/Filtercovers.dat"),
              read_bytes(QString(JK_SOURCE_DIR) + "/data/stand-in/content/freshen/SHARED/Filtercovers.dat"));

    const auto recorded_version = [&] {
        QProcess jreg;
        jreg.setProcessEnvironment(env);
        jreg.start(program_dir + "/jreg", {"get", "HKLM", "Software\\Tessaly\\SHARED\\Filtercovers", "version"});
        return jreg.waitForFinished(10000) ? jreg.readAllStandardOutput().trimmed() : QByteArray("(jreg did not end)");
    };
    EXPECT_EQ(recorded_version(), "1.0.1");

    // A second `make run`: its install step keeps the newer filter file the
    // updater installed, and the program started on it records its version.
    const QByteArray updated = read_bytes(shared_dir + "/Filtercovers.dat");
    const QString installed = install_build(root, env);
    ASSERT_TRUE(installed.isEmpty()) << installed.toStdString();
    EXPECT_EQ(read_bytes(shared_dir + "/Filtercovers.dat"), updated);
    ASSERT_TRUE(run_demo({"do: wait-log 60 status: " + text_of("21040"), "do: menu mnu_file_exit"})) << shown;
    EXPECT_EQ(read_bytes(shared_dir + "/Filtercovers.dat"), updated);
    EXPECT_EQ(recorded_version(), "1.0.1");
}

INSTANTIATE_TEST_SUITE_P(RuntimeFolder, StandInDemoFreshen, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Session" : "None"; });

}  // namespace
