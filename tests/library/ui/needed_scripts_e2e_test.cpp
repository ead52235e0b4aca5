// The real jacketeer program on a virtual X display: a wanted list of
// titles that Windows-1252 cannot hold, typed in Tools > Covers Needed,
// saved, and opened again in the next run, reads back exactly; a list the
// code page holds is still written in it byte for byte.

#include "app/language.h"
#include "support/file_contents.h"
#include "support/pdf_tools.h"
#include "support/program_e2e.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

class NeededScriptsEndToEnd : public ProgramEndToEnd {
protected:
    NeededScriptsEndToEnd() : ProgramEndToEnd(Screen::xvfb) {}
    void SetUp() override
    {
        ProgramEndToEnd::SetUp();
        user_language = QStringLiteral("English");
    }

    // The script steps that add one row in the wanted window.
    static QStringList add_row(const QString& id, const QString& title)
    {
        return {"do: needed type txt_id " + id, "do: needed type txt_needed " + title, "do: press cmd_add"};
    }
};

TEST_F(NeededScriptsEndToEnd, TitlesOutsideTheCodePageAreSavedAndReadBackExactly)
{
    const QString scream = QString::fromUtf8("Крик");
    const QString spirited = QString::fromUtf8("千と千尋の神隠し");
    struct Case {
        const char* name;
        QStringList titles;
        QByteArray file;  // what the save writes
    } cases[] = {
        {"Cyrillic and Japanese",
         {scream, "Alien", spirited},
         "\xEF\xBB\xBF" + QString("1," + scream + ",False\r\n2,Alien,False\r\n3," + spirited + ",False\r\n").toUtf8()},
        {"Windows-1252 only", {QString::fromUtf8("Amélie"), "Alien"}, "1,Am\xE9lie,False\r\n2,Alien,False\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zcn = inst->root() + "/wanted " + QString::number(&c - cases) + ".zcn";
        QStringList save = {"do: menu mnu_tool_cneeded"};
        for (qsizetype i = 0; i < c.titles.size(); ++i)
            save << add_row(QString::number(i + 1), c.titles[i]);
        save << "do: needed menu mnu_save"
             << "save: " + zcn << "do: needed report"
             << "do: needed menu mnu_exit"
             << "do: menu mnu_file_exit";
        const QStringList saved_log = run(save);
        EXPECT_EQ(read_bytes(zcn), c.file);

        const QString png =
            fresh_artifact("library", "wanted_scripts_reopened_" + QString::number(&c - cases + 1) + ".png");
        const QStringList log =
            run({"do: menu mnu_tool_cneeded", "do: needed menu mnu_open", "open: " + zcn, "do: needed report",
                 "do: needed grab " + png, "do: needed menu mnu_exit", "do: menu mnu_file_exit"});
        const std::string all = log.join('\n').toStdString();
        QStringList rows;
        for (qsizetype i = 0; i < c.titles.size(); ++i)
            rows << QString::number(i + 1) + "/" + c.titles[i] + "/False";
        const QStringList before = lines(saved_log, "needed: ");
        const QStringList after = lines(log, "needed: ");
        ASSERT_EQ(before.size(), 1) << saved_log.join('\n').toStdString();
        ASSERT_EQ(after.size(), 1) << all;
        EXPECT_TRUE(before[0].startsWith("needed: " + rows.join(" | ") + " ; ")) << before[0].toStdString();
        EXPECT_TRUE(after[0].startsWith("needed: " + rows.join(" | ") + " ; ")) << after[0].toStdString();
        EXPECT_FALSE(QImage(png).isNull());
    }
}

}  // namespace
