// The real jacketeer program with a catalogue in the server's format: the
// side pane lists a media type's section as the user picks it, folds back
// and front into one title, leaves out a title that could lead a path
// astray, and lists a media type's titles when its new-covers section is
// missing.

#include "support/installation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

// The number of listed titles in a "preview: ... titles=N" line.
int listed(const QString& line)
{
    return line.section("titles=", 1).section(' ', 0, 0).toInt();
}

}  // namespace

TEST(JacketeerCatalogue, ChosenMediaTypeAndSectionListTheirTitles)
{
    Installation inst;
    inst.write("Jacketeer/cover_list.dat",
               "[DVD]\r\nThe_Long_Road_full.jpg\r\n[/DVD]\r\n[NEWDVD]\r\n[/NEWDVD]\r\n"
               "[PSX]\r\n"
               "Alpha_Centauri-back.jpg\r\nAlpha_Centauri-front.jpg\r\n"
               "alien_Harbour-back.jpg\r\nalien_Harbour-front.jpg\r\n"
               "A/B_Side-back.jpg\r\nA/B_Side-front.jpg\r\n"
               "Armoured_Core-back.jpg\r\nArmoured_Core-front.jpg\r\n"
               "Bravo_Team-back.jpg\r\nBravo_Team-front.jpg\r\n"
               "3_Kingdoms-back.jpg\r\n3_Kingdoms-front.jpg\r\n"
               "[/PSX]\r\n"
               "[NEWPSX]\r\nBravo_Team_2-back.jpg\r\nBravo_Team_2-front.jpg\r\n[/NEWPSX]\r\n"
               "[XBOX]\r\nHalo_full.jpg\r\n[/XBOX]\r\n");
    // The first start sets the installation up.
    inst.set_script({"do: menu mnu_file_exit"});
    ASSERT_EQ(inst.run("jacketeer"), 0);
    QFile::remove(inst.log_path());

    const QString folder = QString(JK_BINARY_DIR) + "/artifacts/library";
    QDir().mkpath(folder);
    const QString png = folder + "/catalogue_psx_a.png";
    QFile::remove(png);
    inst.set_script({
        "do: menu mnu_view_download",
        "do: choose cmb_type PSX",
        "do: choose cmb_letter A",
        "do: report preview",
        "do: grab " + png,
        "do: choose cmb_letter Complete List",
        "do: report preview",
        "do: choose cmb_letter New Covers",
        "do: report preview",
        "do: choose cmb_letter 0-9",
        "do: report preview",
        "do: choose cmb_letter Complete List",
        "do: choose cmb_type XBOX",
        "do: report preview",
        "do: menu mnu_file_exit",
    });
    ASSERT_EQ(inst.run("jacketeer"), 0) << inst.log_lines().join('\n').toStdString();
    const QStringList log = inst.log_lines();

    const QStringList previews = lines_with_prefix(log, "preview: ");
    ASSERT_EQ(previews.size(), 5) << log.join('\n').toStdString();
    // "A": Alpha Centauri, alien Harbour, Armoured Core; "A/B Side" is
    // refused. Then all five, the one new cover, the one digit title.
    EXPECT_EQ(listed(previews[0]), 3);
    EXPECT_EQ(listed(previews[1]), 5);
    EXPECT_EQ(listed(previews[2]), 1);
    EXPECT_EQ(listed(previews[3]), 1);
    // XBOX has no new-covers section: its one title is listed all the same,
    // and the log says what is missing.
    EXPECT_EQ(listed(previews[4]), 1);

    // Log lines read "log: <number> <text>".
    const auto logged = [&log](const QString& text) {
        int n = 0;
        for (const QString& l : lines_with_prefix(log, "log: "))
            n += l.section(' ', 2) == text;
        return n;
    };
    EXPECT_EQ(logged("Catalogue title refused: A/B Side"), 1) << log.join('\n').toStdString();
    EXPECT_EQ(logged("The catalogue has no new covers of XBOX"), 1) << log.join('\n').toStdString();
    EXPECT_EQ(log.filter(QRegularExpression("^log: \\d+ The cover list could not be read")).size(), 0)
        << log.join('\n').toStdString();

    // The picture for a person to look at: the side pane with the three
    // titles under "A" and the count line.
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(shot.width(), 600);
}
