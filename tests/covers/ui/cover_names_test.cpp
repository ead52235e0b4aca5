// What names a cover window's cover, in the test process: the caption
// "Cover N - TITLE" and the window's row in the assets list, whose Type
// column shows the window's layout. A type or case-size change that empties
// the window takes both away; one that keeps the pictures keeps the name
// and lists the new layout.

#include "app/app_state.h"
#include "app/settings.h"
#include "covers/cover_types.h"
#include "covers/ui/cover_windows.h"
#include "covers/ui/layout_cover.h"
#include "covers/ui/print_command.h"
#include "covers/ui/print_ui_fixture.h"
#include "library/ui/open_files.h"
#include "mainwindow/frm_main.h"

#include <QAction>
#include <QTreeWidget>

namespace {

class CoverNames : public PrintUiFixture {
protected:
    QStringList asset_rows() const
    {
        QStringList rows;
        for (int i = 0; i < main->lst_assets()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = main->lst_assets()->topLevelItem(i);
            rows << row->text(0) + "/" + row->text(1);
        }
        return rows;
    }

    // "Cover N" laid out as mode, holding the pictures of that layout, the
    // first one named "Alien".
    frm_cover* named_window_as(const QString& mode)
    {
        settings.Mode = mode;
        settings.Case_Type = mode == cover_mode::dvd_full_cover ? case_size::one_or_two : QString();
        open_cover_window();
        frm_cover* w = active_cover;
        load_cover_image(write_picture("Alien", {40, 30}, Qt::red));
        if (image_arrangement(mode) == arrangement_two)
            load_cover_image(write_picture("Aliens", {50, 30}, Qt::blue));
        set_cover_title("Alien");
        return w;
    }
};

TEST_F(CoverNames, LoadedCoverIsListedUnderTheWindowsLayout)
{
    const QString modes[] = {cover_mode::dvd_full_cover, cover_mode::jewel_case, cover_mode::vhs_full_cover,
                             cover_mode::dvd_split_front};
    for (const QString& mode : modes) {
        SCOPED_TRACE(mode.toStdString());
        frm_cover* w = named_window_as(mode);
        EXPECT_EQ(w->caption(), w->cover_prefix + " - Alien");
        // The media type stays the window's own; the row shows the layout.
        EXPECT_EQ(w->cover_type, "DVD");
        EXPECT_EQ(asset_rows(), QStringList{"Alien/" + mode});
        close(w);
        EXPECT_TRUE(asset_rows().isEmpty());
    }
}

TEST_F(CoverNames, SwitchThatEmptiesTheWindowTakesItsNameAwayAndOneThatKeepsItListsTheNewLayout)
{
    struct Case {
        const char* name;
        QString from;
        QString item;  // the Cover Templates command
        bool multi_download;
        bool kept;
        QString listed_as;  // the row's Type when kept
    } cases[] = {
        {"DVD full cover to VHS", cover_mode::dvd_full_cover, "mnu_mode_vhs_full", false, false, {}},
        {"case size 1 or 2 to 3", cover_mode::dvd_full_cover, "mnu_mode_case_3", false, false, {}},
        {"case size in Multi-Download", cover_mode::dvd_full_cover, "mnu_mode_case_5", true, true,
         cover_mode::dvd_full_cover},
        {"no fold to single fold", cover_mode::dvd_no_fold_inlay, "mnu_mode_dvd_single_fold", false, true,
         cover_mode::dvd_single_fold_inlay},
        {"jewel case to split cover", cover_mode::jewel_case, "mnu_mode_dvd_front", false, true,
         cover_mode::dvd_split_front},
        {"split cover to ZIP case", cover_mode::dvd_split_back, "mnu_mode_zip_case", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frm_cover* w = named_window_as(c.from);
        ASSERT_EQ(w->cover_title, "Alien");
        multi_download = c.multi_download;
        main->item(c.item)->trigger();
        multi_download = false;
        ASSERT_EQ(active_cover.data(), w);
        const bool holds =
            w->has_picture(CoverImage::full) || w->has_picture(CoverImage::left) || w->has_picture(CoverImage::right);
        ASSERT_EQ(holds, c.kept);
        if (c.kept) {
            EXPECT_EQ(w->cover_title, "Alien");
            EXPECT_EQ(w->caption(), w->cover_prefix + " - Alien");
            EXPECT_EQ(asset_rows(), QStringList{"Alien/" + c.listed_as});
        } else {
            EXPECT_TRUE(w->cover_title.isEmpty());
            EXPECT_EQ(w->caption(), w->cover_prefix);
            EXPECT_TRUE(asset_rows().isEmpty());
        }
        close(w);
    }
}

TEST_F(CoverNames, EmptiedWindowIsNotPrintedAndTakesTheNextPicturesName)
{
    frm_cover* w = named_window_as(cover_mode::dvd_full_cover);
    main->item("mnu_mode_vhs_full")->trigger();
    // Print finds no listed cover, so it asks nothing and prints nothing.
    print_open_covers();
    EXPECT_TRUE(recording.drawing_log().isEmpty());
    EXPECT_TRUE(prompts.texts().isEmpty()) << prompts.texts().join('|').toStdString();

    load_cover_image(write_picture("Predator", {40, 30}, Qt::green));
    set_cover_title("Predator");
    EXPECT_EQ(w->caption(), w->cover_prefix + " - Predator");
    EXPECT_EQ(asset_rows(), QStringList{"Predator/" + cover_mode::vhs_full_cover});
}

TEST_F(CoverNames, OnlyTheEmptiedWindowLosesItsName)
{
    frm_cover* first = named_window_as(cover_mode::dvd_full_cover);
    open_cover_window();
    frm_cover* second = active_cover;
    load_cover_image(write_picture("Brazil", {40, 30}, Qt::yellow));
    set_cover_title("Brazil");
    main->item("mnu_mode_vhs_full")->trigger();
    EXPECT_TRUE(second->cover_title.isEmpty());
    EXPECT_EQ(first->caption(), first->cover_prefix + " - Alien");
    EXPECT_EQ(asset_rows(), QStringList{"Alien/" + cover_mode::dvd_full_cover});
}

}  // namespace
