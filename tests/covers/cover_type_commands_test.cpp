// The Cover Templates commands as data and the routines that set the
// menu's check marks.

#include "app/log.h"
#include "app/settings.h"
#include "covers/cover_templates_menu.h"
#include "covers/cover_type_commands.h"
#include "covers/covers_fixture.h"
#include "platform/codec1252.h"

#include <QDir>

namespace {

// Extends the shared fixture with a language file of one entry and a captured log, so that the
// tests can compare the logged reset message as plain text.
class CoverTypeCommands : public CoversFixture {
protected:
    void SetUp() override
    {
        // Has to come first, as the next statement already uses root and its program directory.
        CoversFixture::SetUp();
        // The path is made relative to root, and the text is stored in code page 1252. Its one
        // entry is the message that the log checks below expect.
        root->write(QDir(root->root()).relativeFilePath(root->program_dir() + "/language.dat"),
                    codec1252::encode(QStringLiteral("[English]\r\n21004=Menu reset\r\n")));
        settings.Logging_Level = 3;
        // Drops the level and keeps only the text of each line.
        set_log_sink([this](int, const QString& line) { log << line; });
    }

    // Returns names rather than enum values, in the order of the item table, so a failed
    // comparison is readable.
    static QStringList checked()
    {
        QStringList names;
        for (const CoverMenuItemInfo& i : cover_menu_items())
            if (cover_templates_menu().checked(i.item))
                names << i.name;
        return names;
    }

    QStringList log;
};

TEST_F(CoverTypeCommands, FourteenCommandsOneForEachItemButTheSubmenus)
{
    QStringList with_command;
    for (const CoverMenuItemInfo& i : cover_menu_items()) {
        const CoverTypeCommand* c = find_cover_type_command(i.item);
        // A null result is right for the submenu items, so this is an EXPECT and the loop then
        // skips them before the pointer is used.
        EXPECT_EQ(c != nullptr, i.has_command) << i.name.toStdString();
        if (!c)
            continue;
        with_command << i.name;
        // Each command stands for its item's cover type and case size.
        EXPECT_EQ(c->mode, i.mode);
        EXPECT_EQ(c->case_type, i.case_type);
        // The paper class is held by the command and also worked out from type and case size; both
        // must agree, and an empty result fails too.
        EXPECT_EQ(paper_class_of(c->mode, c->case_type), c->paper_class) << i.name.toStdString();
    }
    EXPECT_EQ(with_command.size(), 14);
    // Together with the count above, this shows that the table has no extra command beyond those
    // found through the items.
    EXPECT_EQ(cover_type_commands().size(), 14);
}

TEST_F(CoverTypeCommands, ClearModeMenusUnticksEverythingAndEmptiesTheCaseSize)
{
    cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_case_3, true);
    cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_disc, true);
    settings.Mode = cover_mode::dvd_full_cover;
    settings.Case_Type = case_size::three;
    clear_mode_menus();
    EXPECT_TRUE(checked().isEmpty());
    EXPECT_TRUE(settings.Case_Type.isEmpty());
    // Only the case size is emptied; the cover type stays.
    EXPECT_EQ(settings.Mode, cover_mode::dvd_full_cover);
    EXPECT_EQ(log, QStringList{"Menu reset"});
}

TEST_F(CoverTypeCommands, CheckModeMenuMarksTheLoadedTypeAndItsClass)
{
    struct Case {
        QString mode;
        QString case_type;
        QString item;  // empty: none
        int paper_class;
    } cases[] = {
        {cover_mode::dvd_full_cover, case_size::one_or_two, "mnu_mode_case_1", 1},
        {cover_mode::dvd_full_cover, case_size::three, "mnu_mode_case_3", 2},
        {cover_mode::dvd_full_cover, case_size::four_or_five, "mnu_mode_case_5", 3},
        {cover_mode::dvd_full_cover, case_size::six_or_seven, "mnu_mode_case_7", 3},
        {cover_mode::dvd_full_cover, "8 Disc Case", "mnu_mode_case_1", 1},
        {cover_mode::dvd_full_cover, "", "mnu_mode_case_1", 1},
        {cover_mode::disc_label, "", "mnu_mode_disc", 0},
        {cover_mode::jewel_case, "", "mnu_mode_jewel", 1},
        {cover_mode::dvd_no_fold_inlay, "", "mnu_mode_dvd_no_fold", 0},
        {cover_mode::dvd_single_fold_inlay, "", "mnu_mode_dvd_single_fold", 1},
        {cover_mode::dvd_split_back, "", "mnu_mode_dvd_back", 1},
        {cover_mode::dvd_split_front, "", "mnu_mode_dvd_front", 1},
        {cover_mode::minidisc_case, "", "mnu_mode_mini_case", 0},
        {cover_mode::dvd_text_cover, "", "mnu_mode_dvd_txt", 1},
        {cover_mode::vhs_full_cover, "", "mnu_mode_vhs_full", 1},
        {cover_mode::zip_disc_case, "", "mnu_mode_zip_case", 0},
        // Not a cover type: nothing marked, the class as it was.
        {"dvd full cover", case_size::three, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.mode + " / " + c.case_type).toStdString());
        // A mark left over from before, which must be gone afterwards in each row but the one for
        // the ZIP case itself.
        cover_templates_menu().set_checked(CoverMenuItem::mnu_mode_zip_case, true);
        settings.Mode = c.mode;
        settings.Case_Type = c.case_type;
        // 2 differs from the expected class in all rows but two: the 3 disc case, which has class
        // 2, and the unknown type, which must leave the class alone.
        paper_class = 2;
        log.clear();
        check_mode_menu();
        EXPECT_EQ(checked(), c.item.isEmpty() ? QStringList() : QStringList{c.item});
        EXPECT_EQ(paper_class, c.paper_class);
        // clear_mode_menus() empties the case size, but here it must survive along with the same
        // log line. Even "8 Disc Case" stays as text, although the item and class of 1 or 2 discs
        // are used for it.
        EXPECT_EQ(settings.Case_Type, c.case_type);
        EXPECT_EQ(log, QStringList{"Menu reset"});
    }
}

}  // namespace
