// The file association dialog over the integration model and a registry in
// a temporary folder: what OK and Cancel leave in the classes root and in
// the settings, what an opening shows (the lists the installation holds
// without a second filling), and the script's row action.

#include "app/app_state.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/settings.h"
#include "platform/registry_store.h"
#include "preferences/classes_root.h"
#include "preferences/file_types.h"
#include "preferences/mod_shell.h"
#include "preferences/preferences_provider.h"
#include "preferences/ui/frm_integration.h"
#include "preferences/ui/preferences_ui_services.h"
#include "preferences/ui/window_run.h"
#include "preferences_ui_fixture.h"
#include "support/program_state.h"
#include "support/window_answer.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QMap>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

namespace {

using Tree = QMap<QString, QMap<QString, QString>>;  // key path -> value name -> text

// These 22 extensions stand against 18 rows in the image list, so some rows cover more than one
// extension.
const QStringList k_image_extensions = {".bmp", ".dib", ".rle", ".emf",  ".gif",  ".ico", ".jpg", ".jpeg",
                                        ".pbm", ".pcd", ".pcx", ".pgm",  ".png",  ".ppm", ".psd", ".psp",
                                        ".sgi", ".tga", ".tif", ".tiff", ".wbmp", ".wmf"};

// Takes a snapshot of everything below the classes root. Two snapshots compare equal only if keys,
// value names and value texts all agree, which is how the tests show that a Cancel wrote nothing.
Tree classes_root_tree()
{
    QList<registry::TreeKey> keys;
    registry::Store::global().tree({{registry::classes_root, QString()}}, &keys);
    Tree out;
    for (const registry::TreeKey& key : keys) {
        // The lookup creates the entry even for a key without values, so an empty key that appears
        // or vanishes also changes the snapshot.
        QMap<QString, QString>& values = out[key.path];
        for (const registry::TreeValue& v : key.values)
            values[v.name] = v.data.toString();
    }
    return out;
}

void set(const QString& key, const QString& name, const QString& value)
{
    // The key is created first so that the value has a place to go, even when no earlier step of
    // the case made it.
    reg_create_key(HKEY_CLASSES_ROOT, key);
    reg_set_value(HKEY_CLASSES_ROOT, key, name, value);
}

// Matches the whole text of the first column and gives null when no row has it, which the callers
// check.
QTreeWidgetItem* row_of(QTreeWidget* list, const QString& text)
{
    const QList<QTreeWidgetItem*> found = list->findItems(text, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}

// A missing row counts as unticked instead of being dereferenced.
bool ticked(QTreeWidget* list, const QString& text)
{
    const QTreeWidgetItem* item = row_of(list, text);
    return item && item->checkState(0) == Qt::Checked;
}

// A user's click on a row's box.
void click_row(QTreeWidget* list, const QString& text, bool on)
{
    QTreeWidgetItem* item = row_of(list, text);
    // ASSERT leaves only this helper; the calling test goes on and reports whatever follows from
    // the missing click.
    ASSERT_NE(item, nullptr) << text.toStdString();
    item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

int checked_rows(QTreeWidget* list)
{
    int n = 0;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        n += list->topLevelItem(i)->checkState(0) == Qt::Checked ? 1 : 0;
    return n;
}

class IntegrationDialogTest : public PreferencesUiTest {
protected:
    void SetUp() override
    {
        PreferencesUiTest::SetUp();
        // The settings and the start flag are globals that outlive a single test, so each test
        // begins from default settings and a completed start.
        settings = SettingsRecord{};
        startup_done = true;
    }

    // What an earlier OK left: the own types and .jpg with all three verbs.
    static void register_own_types_and_jpg()
    {
        fill_integration_lists();
        tick_all_other_types(true);
        // The row is picked by position, so a change in the order of the image types has to be
        // followed here and in the other test that uses index 4.
        integration_model().images[4].ticked = true;  // "JPEG"
        set_make_default(true);
        set_context_tick(context_view_row, true);
        set_context_tick(context_print_row, true);
        confirm_integration();
    }
};

TEST_F(IntegrationDialogTest, OkAndCancelLeaveTheRegistryTheSettingsAndTheNextOpeningAsTheUserExpects)
{
    // The registry snapshot is taken between before and act. It therefore includes what the case
    // set up, and check can compare against it to see what the window alone changed.
    struct Case {
        const char* name;
        std::function<void()> before;               // registry and settings before the opening
        std::function<void(frm_integration&)> act;  // on the open window, ending with OK or Cancel
        std::function<void(const Tree& before)> check;
    };
    const Case cases[] =
        {
            {"Select All on the image tab, OK: all 22 image extensions registered", [] {},
             [](frm_integration& w) {
        // In both pairs of select buttons, index 1 ticks all and index 0 clears all; in cmd_task,
        // index 1 is OK and index 0 is Cancel.
        w.cmd_img_select[1]->click();
        EXPECT_EQ(checked_rows(w.lv_images), 18);
        w.cmd_task[1]->click();
             },
             [](const Tree&) {
        // An extension's default value names its class: ".bmp" must read "Jacketeer.bmp".
        for (const QString& ext : k_image_extensions)
            EXPECT_EQ(default_text(ext), "Jacketeer" + ext) << ext.toStdString();
            }},
               {"Remove All on the own-types tab, OK: .zcn and .zpl no longer registered, their content type kept",
                [] {
        register_own_types_and_jpg();
        set(".zcn", "Content Type", "application/x-zcn");
                },
                [](frm_integration& w) {
        // Two ticked rows on opening show that the window read the earlier registration; otherwise
        // Remove All would have nothing to remove.
        EXPECT_EQ(checked_rows(w.lv_other), 2);
        w.cmd_other_select[0]->click();
        EXPECT_EQ(checked_rows(w.lv_other), 0);
        w.cmd_task[1]->click();
               },
               [](const Tree&) {
        for (const char* ext : {".zcn", ".zpl"}) {
            EXPECT_EQ(default_text(ext), "") << ext;
            EXPECT_FALSE(key_exists(QString("Jacketeer") + ext)) << ext;
        }
        // The extension's key must survive with its other value, while its default text and its
        // class key are gone. The .jpg check after it shows that clearing one tab leaves the other
        // tab's types registered.
        EXPECT_EQ(reg_get_text(HKEY_CLASSES_ROOT, ".zcn", "Content Type"), "application/x-zcn");
        EXPECT_EQ(default_text(".jpg"), "Jacketeer.jpg");
    }},
        {"View unticked, Cancel: registry and EXT_Open unchanged, shown ticked next time",
         [] {
        register_own_types_and_jpg();
        settings.EXT_Open = true;
        settings.EXT_Print = true;
         },
         [](frm_integration& w) {
        ASSERT_TRUE(ticked(w.lv_context, "View with Jacketeer"));
        click_row(w.lv_context, "View with Jacketeer", false);
        w.cmd_task[0]->click();
        },
        [](const Tree& before) {
        EXPECT_EQ(classes_root_tree(), before);
        EXPECT_TRUE(settings.EXT_Open);
        EXPECT_TRUE(settings.EXT_Print);
        // With the model unloaded by the Cancel, this second window fills afresh, so its ticks
        // come from what was stored and not from the abandoned click.
        frm_integration again;
        EXPECT_TRUE(ticked(again.lv_context, "View with Jacketeer"));
        EXPECT_TRUE(ticked(again.lv_context, "Print with Jacketeer"));
        again.cmd_task[0]->click();
        }},
        {"Default box ticked, Cancel: Default_APP stays off, registry unchanged", [] {},
         [](frm_integration& w) {
        w.chk_makedefault->click();
        w.cmd_task[0]->click();
         },
         [](const Tree& before) {
        EXPECT_FALSE(settings.Default_APP);
        EXPECT_EQ(classes_root_tree(), before);
        }},
        {"opened before the start is complete: empty lists, OK writes and removes nothing",
         [] {
        register_own_types_and_jpg();
        set(".png", "", "OtherApp.png");
        // The flag is turned off only after the registration above, which needs filled lists
        // itself.
        startup_done = false;
         },
         [](frm_integration& w) {
        EXPECT_EQ(w.lv_images->topLevelItemCount(), 0);
        EXPECT_EQ(w.lv_other->topLevelItemCount(), 0);
        EXPECT_EQ(w.lv_context->topLevelItemCount(), 0);
        // Empty lists must not be taken for "everything unticked": that would remove the .jpg and
        // own-type registrations made before the opening.
        w.cmd_task[1]->click();
        },
        [](const Tree& before) { EXPECT_EQ(classes_root_tree(), before); }},
        {"the tab of the last OK is shown again, also after a Cancel on another tab", [] {},
         [](frm_integration& w) {
        w.SSTab1->setCurrentIndex(2);
        w.cmd_task[1]->click();
         },
         [](const Tree&) {
        EXPECT_EQ(settings.Shell_Tab, 2);
        {
            frm_integration second;
            EXPECT_EQ(second.SSTab1->currentIndex(), 2);
            // Leaving on tab 1 with Cancel must not store that tab, so Shell_Tab and the third
            // window still say 2.
            second.SSTab1->setCurrentIndex(1);
            second.cmd_task[0]->click();
        }
        EXPECT_EQ(settings.Shell_Tab, 2);
        frm_integration third;
        EXPECT_EQ(third.SSTab1->currentIndex(), 2);
        third.cmd_task[0]->click();
        }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The state is reset and a new root made before the settings and before() run, so nothing
        // a previous case registered or stored reaches this one.
        reset_program_state();
        TempRoot fresh;  // a registry of the case's own
        settings = SettingsRecord{};
        startup_done = true;
        c.before();
        const Tree before = classes_root_tree();
        {
            frm_integration window;
            // The window has to be shown, or the check that it is no longer visible would hold
            // without the button closing anything.
            window.show();
            c.act(window);
            EXPECT_FALSE(window.isVisible());
        }
        // OK and Cancel both unload: the next opening fills afresh.
        EXPECT_FALSE(integration_model().loaded);
        // The window of the case is already destroyed here, so a check can open windows of its own
        // without a second one alive beside them.
        c.check(before);
    }
}

// The three choices that are settings (the two context rows and the default
// box), each turned both ways with the window's own boxes: OK stores the
// new choice, Cancel leaves the setting as it was.
TEST_F(IntegrationDialogTest, ContextRowsAndTheDefaultBoxReachTheSettingsOnOkOnly)
{
    struct Control {
        const char* name;
        // A pointer to member lets the same loop read the setting under test and, through the
        // other table entries, the two that must not move.
        bool SettingsRecord::*setting;
        std::function<void(frm_integration&, bool)> turn;  // the user's click to the given state
    };
    const Control controls[] =
        {
            {"View with Jacketeer", &SettingsRecord::EXT_Open,
             [](frm_integration& w, bool on) { click_row(w.lv_context, "View with Jacketeer", on); }},
            {"Print with Jacketeer", &SettingsRecord::EXT_Print,
             [](frm_integration& w, bool on) { click_row(w.lv_context, "Print with Jacketeer", on); }},
            {"default box", &SettingsRecord::Default_APP,
             [](frm_integration& w, bool on) {
        // A click toggles the box, so it reaches the wanted state only from the opposite one.
        ASSERT_NE(w.chk_makedefault->isChecked(), on);
        w.chk_makedefault->click();
             }},
    };
    // Three controls, two starting states and two ways out make 12 runs, each with a new root and
    // default settings.
    for (const Control& control : controls) {
        for (const bool was : {false, true}) {
            for (const bool ok : {false, true}) {
                SCOPED_TRACE(std::string(control.name) + (was ? ", was on" : ", was off") + (ok ? ", OK" : ", Cancel"));
                reset_program_state();
                TempRoot fresh;
                settings = SettingsRecord{};
                startup_done = true;
                // All three settings start alike, so a change that lands in the wrong one shows as
                // a difference from was.
                settings.EXT_Open = settings.EXT_Print = settings.Default_APP = was;
                {
                    frm_integration window;
                    window.show();
                    control.turn(window, !was);
                    // Still as it was while the window is open.
                    EXPECT_EQ(settings.*control.setting, was);
                    window.cmd_task[ok ? 1 : 0]->click();
                }
                // Starting from on, OK must leave off and Cancel must leave on; starting from off
                // it is the reverse.
                EXPECT_EQ(settings.*control.setting, ok ? !was : was);
                // The other two stay as they were either way.
                for (const Control& other : controls)
                    if (&other != &control)
                        EXPECT_EQ(settings.*other.setting, was) << other.name;
            }
        }
    }
}

TEST_F(IntegrationDialogTest, CaptionsComeFromTheLanguageTextsAMissingTextKeepsTheDesignCaption)
{
    // The user's language has every text but the default box's.
    QFile file(root.program_dir() + "/language.dat");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The numbers run from 22401 to 22411 without 22405, the one gap. 22410 serves both file type
    // labels, and 00000 is put before 22401 in the window title.
    file.write("[Language_Count]\r\nCount=1\r\n[1]\r\nCover=Deutsch\r\n[Deutsch]\r\n"
               "00000=Jacketeer\r\n22401=Dateizuordnung\r\n22402=Bilder\r\n22403=Andere\r\n"
               "22404=Kontextmenue\r\n22406=Keine\r\n22407=Alle\r\n22408=Abbrechen\r\n22409=Gut\r\n"
               "22410=Dateitypen ankreuzen:\r\n22411=Befehle ankreuzen:\r\n");
    // Closing writes the buffered text out, so the window built below finds the complete file.
    file.close();
    user_language = "Deutsch";
    language_names = {"Deutsch"};

    frm_integration w;
    // The shown texts are read while the table is built, from a window that was never shown:
    // construction alone must have set the captions.
    const struct {
        const char* control;
        QString shown;
        QString expected;
    } cases[] = {
        {"window", w.windowTitle(), "Jacketeer Dateizuordnung"},
        {"tab 0", w.SSTab1->tabText(0), "Bilder"},
        {"tab 1", w.SSTab1->tabText(1), "Andere"},
        {"tab 2", w.SSTab1->tabText(2), "Kontextmenue"},
        {"lbl_image", w.lbl_image->text(), "Dateitypen ankreuzen:"},
        {"lbl_other", w.lbl_other->text(), "Dateitypen ankreuzen:"},
        {"lbl_context", w.lbl_context->text(), "Befehle ankreuzen:"},
        {"cmd_img_select 1", w.cmd_img_select[1]->text(), "Alle"},
        {"cmd_img_select 0", w.cmd_img_select[0]->text(), "Keine"},
        {"cmd_other_select 1", w.cmd_other_select[1]->text(), "Alle"},
        {"cmd_other_select 0", w.cmd_other_select[0]->text(), "Keine"},
        {"cmd_task 1", w.cmd_task[1]->text(), "Gut"},
        {"cmd_task 0", w.cmd_task[0]->text(), "Abbrechen"},
        // No text of its own: the design caption (broken to fit the tab).
        {"chk_makedefault", w.chk_makedefault->text().replace('\n', ' '),
         "Make Jacketeer the default application of the ticked image types"},
        // The frames keep their texts in every language.
        {"frm_image", w.frm_image->title(), " Image File Types "},
        {"frm_other", w.frm_other->title(), " Other File Types "},
        {"frm_context", w.frm_context->title(), " Explorer Context Menu "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, c.expected) << c.control;
    w.cmd_task[0]->click();
}

TEST_F(IntegrationDialogTest, TheCloseBoxUnloadsAsCancelDoesAndRegistersNothing)
{
    const Tree before = classes_root_tree();
    frm_integration window;
    window.show();
    // Ticking every image type gives the window something to lose, so an unchanged registry means
    // the close box dropped it.
    window.cmd_img_select[1]->click();
    window.close();
    EXPECT_FALSE(integration_model().loaded);
    EXPECT_EQ(classes_root_tree(), before);
}

TEST_F(IntegrationDialogTest, TheFileAssociationItemShowsTheListsTheInstallationHoldsWithoutASecondFilling)
{
    install_preferences_services();
    // As the installation leaves them: filled, then changed in the model
    // (a JPEG tick the registry does not have, a tab that is not Shell_Tab).
    fill_integration_lists();
    integration_model().images[4].ticked = true;
    // Shell_Tab is 0 in the default settings, so tab 1 can only come from the model.
    integration_model().tab = 1;

    // The values are copied out while the dialog is open, because the Cancel that ends it unloads
    // the model. The defaults differ from every value expected of the first opening.
    struct Seen {
        bool jpeg = false;
        int tab = -1;
        int images = 0;
    };
    QList<Seen> seen;
    // The answer must be in place before show_integration is called, as it is what presses the
    // button that ends the dialog.
    const WindowAnswer<QDialog> answer(QStringLiteral("integration"), [&seen](QDialog& d) {
        auto& w = dynamic_cast<frm_integration&>(d);
        seen << Seen{ticked(w.lv_images, "JPEG"), w.SSTab1->currentIndex(), w.lv_images->topLevelItemCount()};
        w.cmd_task[0]->click();
    });
    preferences_provider().show_integration(nullptr);
    // Nothing is refilled by hand between the two calls, so the second shows what an opening does
    // once the held lists are gone.
    preferences_provider().show_integration(nullptr);

    ASSERT_EQ(seen.size(), 2);
    // First: the held lists as they are; after that Cancel, a fresh filling
    // from the registry and Shell_Tab.
    EXPECT_TRUE(seen[0].jpeg);
    EXPECT_EQ(seen[0].tab, 1);
    EXPECT_EQ(seen[0].images, 18);
    // The tick existed only in the model, so the fresh filling no longer has it; the 18 rows show
    // that the list was filled all the same.
    EXPECT_FALSE(seen[1].jpeg);
    EXPECT_EQ(seen[1].tab, 0);
    EXPECT_EQ(seen[1].images, 18);
    EXPECT_FALSE(key_exists(".jpg"));
}

}  // namespace

namespace {

// Each tab's list lies between its explanation and what follows it, across
// the page: a list left out of its page's layout sits at the page's corner
// over the explanation.
TEST_F(IntegrationDialogTest, EachTabsListLiesBetweenItsExplanationAndItsButtons)
{
    install_preferences_services();
    // Names the widgets directly above and below a list, so one set of geometry checks serves all
    // three tabs.
    struct Row {
        const char* tab;
        QWidget* above;
        QTreeWidget* list;
        QWidget* below;
    };
    // The checks live inside the answer, so without this flag the test would pass if the dialog
    // never opened.
    bool driven = false;
    const WindowAnswer<QDialog> answer(QStringLiteral("integration"), [&driven](QDialog& d) {
        driven = true;
        auto& w = dynamic_cast<frm_integration&>(d);
        const Row rows[] = {
            {"Image File Types", w.lbl_image, w.lv_images, w.cmd_img_select[0]},
            {"Other File Types", w.lbl_other, w.lv_other, w.cmd_other_select[0]},
            {"Explorer Context Menu", w.Line1, w.lv_context, w.chk_makedefault},
        };
        // The index serves as both table row and tab number, so the rows must stay in tab order.
        for (int i = 0; i < 3; ++i) {
            const Row& r = rows[i];
            SCOPED_TRACE(r.tab);
            w.SSTab1->setCurrentIndex(i);
            // The frame the list belongs to, on the tab now shown.
            QWidget* page = r.list->parentWidget();
            // Makes sure the frame measured below really belongs to the tab just selected.
            ASSERT_TRUE(w.SSTab1->currentWidget()->isAncestorOf(page));
            ASSERT_NE(page->layout(), nullptr);
            // Lays the page out at once instead of waiting for the event loop, so the geometry
            // read next is final.
            page->layout()->activate();
            // geometry() is relative to the parent, so the comparisons hold only while the list
            // and its neighbours share one frame.
            const QRect list = r.list->geometry();
            // QRect's bottom is top + height - 1: a label at 10 with height 20 ends at 29, and the
            // list may start at 29 or lower down.
            EXPECT_GE(list.top(), r.above->geometry().bottom()) << "list at " << list.y();
            EXPECT_LE(list.bottom(), r.below->geometry().top()) << "list ends at " << list.bottom();
            // The order checks alone would accept a list squeezed to almost nothing, hence the
            // minimum height here and the minimum width below.
            EXPECT_GT(list.height(), 60);
            EXPECT_GT(list.width(), page->width() / 2);
        }
        w.cmd_task[0]->click();
    });
    preferences_provider().show_integration(nullptr);
    EXPECT_TRUE(driven);
}

}  // namespace
