// The real freshen in a test installation, against a local update server:
// the scan, the three wizard pages driven by the script, the packages
// downloaded and put in place.

#include "support/pdf_tools.h"
#include "wizard_fixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

namespace {

using namespace freshen_e2e;

// One package belongs to each of two products, so a single run has to sort files into two folders
// by product. The first run installs both, and the second gets the same list and must find nothing
// left to do.
TEST_F(FreshenWizard, AChildAndASharedItemArriveAndAreRecordedAndARerunOffersNothing)
{
    const Package child{"Jacketeer", "Language", "Child", "1.0.1", "language.dat", QByteArray(3000, 'L')};
    const Package shared{"SHARED", "Filters", "SHARED", "1.0.1", "Filtercovers.dat", QByteArray(300, 'F')};
    set("Software\\Tessaly\\SHARED", "install_dir", inst->shared_dir());
    set("Software\\Tessaly\\SHARED", "installed", "1");
    // The list has to be on the server before run(), which signs the list file it finds there.
    serve({child, shared});

    const QString dir = artifacts_dir("freshen");
    const QStringList shots = {dir + "/wizard_page1.png", dir + "/wizard_page2.png", dir + "/wizard_page3.png"};
    // Old grabs go first, so an image that loads at the end was made by this run.
    for (const QString& s : shots)
        QFile::remove(s);
    // Each grab follows a wait for its page or status, because a press returns before the
    // downloads are done.
    const QStringList log = run({"do: grab " + shots[0], "do: press cmd_next", "do: wait-log 10 freshen-page: 2",
                                 "do: grab " + shots[1], "do: press cmd_next", "do: wait-log 20 status: Successfully",
                                 "do: report progress", "do: grab " + shots[2], "do: press cmd_next"});
    const QString text = log.join('\n');
    EXPECT_EQ(last_exit, 0);
    EXPECT_TRUE(log.contains("freshen-offer: [Jacketeer Component] - Language")) << text.toStdString();
    EXPECT_TRUE(log.contains("freshen-offer: [SHARED Component] - Filters")) << text.toStdString();
    EXPECT_TRUE(log.contains("status: Successfully Update Products")) << text.toStdString();
    EXPECT_EQ(read_bytes(inst->program_dir() + "/language.dat"), child.bytes);
    EXPECT_EQ(read_bytes(inst->shared_dir() + "/Filtercovers.dat"), shared.bytes);
    // The key is built from the package's product and item name, here Jacketeer and Language.
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\Jacketeer\\Language", "version"), "1.0.1");
    EXPECT_EQ(reg_get_text(HKEY_LOCAL_MACHINE, "Software\\Tessaly\\SHARED\\Filters", "version"), "1.0.1");
    for (const QString& s : shots)
        EXPECT_FALSE(QImage(s).isNull()) << s.toStdString();

    // Everything listed is installed now.
    const QStringList again = run({"do: press cmd_next", "do: wait-log 10 freshen-page: 2", "do: press cmd_next"});
    // Each run starts a fresh log, so this status can't be left over from the first run.
    EXPECT_TRUE(again.contains("status: Your Computer System is up to date")) << again.join('\n').toStdString();
}

}  // namespace
