// The real jacketeer: Tools > Options, the covers folder box filled in, the
// folder chooser opened from its browse button and answered with Set Path,
// the options saved. The chooser opens at the nearest folder that exists and
// Set Path writes that folder, with its closing slash, into the box the
// options save. The chooser and the options after it are kept in the build
// folder's artifacts/editor.

#include "support/editor_e2e.h"
#include "support/pdf_tools.h"
#include "support/temp_root.h"

#include <QDir>
#include <QImage>
#include <QProcess>

#include <string>

namespace {

class FolderChooserEndToEnd : public EditorEndToEnd {
protected:
    // The saved settings as the store's own tool prints them.
    QString settings_text() const
    {
        QProcess show;
        show.setProcessEnvironment(inst->environment());
        show.start(built_program("jsettings"), {"show"});
        if (!show.waitForFinished(10000) || show.exitCode() != 0)
            return {};
        return QString::fromLatin1(show.readAllStandardOutput());
    }
};

TEST_F(FolderChooserEndToEnd, SetPathWritesTheNearestExistingFolderIntoTheBox)
{
    const QString covers = inst->root() + "/my covers";
    ASSERT_TRUE(QDir().mkpath(covers + "/2026"));
    const struct {
        const char* name;
        QString typed;
        QString shown;  // where the chooser opens, and what Set Path takes
    } rows[] = {
        {"an existing folder", covers + "/2026", covers + "/2026"},
        {"a folder not made yet", covers + "/missing/deeper", covers},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        write_editor_settings({.settings = {"Use_Default_Path=False"}, .catalogue_current = true});
        const QString chooser = fresh_artifact("editor", QStringLiteral("set_path_chooser_%1.png").arg(r.shown.size()));
        const QString options = fresh_artifact("editor", QStringLiteral("set_path_options_%1.png").arg(r.shown.size()));
        const QStringList log =
            run({"do: menu mnu_tool_options", "do: on-modal tab 5", "do: on-modal check chk_cover_path on",
                 "do: on-modal text txt_coverpath " + r.typed, "do: on-modal press cmd_broswe",
                 "do: wait-log 10 folder-chooser: shown", "do: on-modal grab " + chooser, "do: on-modal press cmd_set",
                 "do: on-modal grab " + options, "do: on-modal press cmd_save 1", "do: close"});
        const std::string all = log.join('\n').toStdString();
        EXPECT_EQ(lines(log, "do: ").size(), 0) << all;
        EXPECT_EQ(lines(log, "wait-timeout: ").size(), 0) << all;
        EXPECT_EQ(lines(log, "folder-chooser: shown "), QStringList{"folder-chooser: shown " + r.shown}) << all;
        EXPECT_TRUE(log.contains("modal: Set Path press cmd_set")) << all;
        const QString saved = settings_text();
        EXPECT_TRUE(saved.contains("Covers_Path=" + r.shown + "/\r\n")) << saved.toStdString();
        EXPECT_FALSE(QImage(chooser).isNull());
        EXPECT_FALSE(QImage(options).isNull());
    }
}

}  // namespace
