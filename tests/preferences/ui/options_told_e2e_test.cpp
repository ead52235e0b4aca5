// The real jacketeer on a virtual display: Tools > Options says what its
// Save & Exit cannot do as asked rather than saving without a word: a
// covers folder that is not there is made when the user says so, else the
// dialog stays on the folder's tab; another web host typed on the Servers
// tab is not kept, and the user hears so.

#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

namespace {

using OptionsToldOnScreen = ProgramEndToEnd;

QString stored_settings_text()
{
    QProcess show;
    show.start(built_program("jsettings"), {"show"});
    if (!show.waitForFinished(10000) || show.exitCode() != 0)
        return {};
    return QString::fromLatin1(show.readAllStandardOutput());
}

TEST_F(OptionsToldOnScreen, ACoversFolderThatIsNotThereIsMadeOnlyWhenTheUserSaysSo)
{
    const struct Case {
        const char* name;
        const char* answer;
        bool made;
    } cases[] = {
        {"made", "Yes", true},
        {"not made", "No", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = inst->root() + "/covers " + c.name + "/deeper";
        const QString shot = fresh_artifact("preferences", QString("options_folder_%1.png").arg(c.made));
        QStringList script = {"do: menu mnu_tool_options",
                              "do: on-modal tab 5",
                              "do: on-modal check chk_cover_path on",
                              "do: on-modal text txt_coverpath " + folder,
                              "do: on-modal press cmd_save 1",
                              QString("message: ") + c.answer};
        // Not made: the dialog is still open on the folder's tab.
        if (!c.made)
            script << "do: on-modal grab " + shot << "do: on-modal press cmd_save 0";
        script << "do: close";
        const QStringList log = run(script);
        const std::string all = log.join('\n').toStdString();

        EXPECT_EQ(lines(log, "do: ").size(), 0) << all;
        const QStringList asked = lines(log, "prompt: ");
        ASSERT_EQ(asked.size(), 1) << all;
        EXPECT_TRUE(asked[0].startsWith("prompt: The covers folder\\n" + folder + "/\\ndoes not exist. Create it?"))
            << asked[0].toStdString();
        EXPECT_EQ(QFileInfo(folder).isDir(), c.made);
        EXPECT_EQ(stored_settings_text().contains("Covers_Path=" + folder + "/\r\n"), c.made)
            << stored_settings_text().toStdString();
        if (!c.made)
            EXPECT_FALSE(QImage(shot).isNull());
    }
}

TEST_F(OptionsToldOnScreen, AnotherWebHostTypedIsSaidNotToBeKept)
{
    const QStringList log = run({
        "do: menu mnu_tool_options",
        "do: on-modal tab 7",
        "do: on-modal check chk_site_local on",
        "do: on-modal text txt_custom covers.example.org:8080",
        "do: on-modal press cmd_save 1",
        "message: OK",
        "do: close",
    });
    const std::string all = log.join('\n').toStdString();

    EXPECT_EQ(lines(log, "do: ").size(), 0) << all;
    const QStringList asked = lines(log, "prompt: ");
    ASSERT_EQ(asked.size(), 1) << all;
    EXPECT_TRUE(asked[0].startsWith("prompt: The other web host \"covers.example.org:8080\" is not stored"))
        << asked[0].toStdString();
}

}  // namespace
