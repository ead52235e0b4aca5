// The options dialog over the settings record: what it shows at load, what
// Save & Exit stores (and in which order it applies and saves), what Close
// keeps, the cover-language boxes and the web host value Varevu reads.

#include "app/cover_filters.h"
#include "app/language.h"
#include "app/menu_texts.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "preferences/ui/frm_options.h"
#include "preferences/ui/frm_path.h"
#include "preferences_ui_fixture.h"
#include "support/local_servers.h"
#include "support/program_run.h"
#include "support/provider_hooks.h"
#include "support/site_files.h"
#include "support/window_answer.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Exercises the options dialog in-process against the global settings record, the cover filter
// rows and the registry. Each test puts its values in place before it builds a frm_options,
// because the dialog reads them, and corrects some of them, while it is being built. The test then
// changes widgets directly and calls cmd_save_Click, with 1 to save or 0 to close, and compares
// the globals with what it expects. The globals outlive a dialog, so rows of a table that share a
// field set it again for each round. The last test goes further and runs the built varevu program
// against two local servers to show that the saved choice reaches it.
class OptionsDialogTest : public PreferencesUiTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, so the values assigned below are the ones a test starts
        // with.
        PreferencesUiTest::SetUp();
        settings = SettingsRecord{};
        settings.Search_Mode = "JK";
        // Seven is an interval the dialog knows, so building a dialog leaves it alone; an unknown
        // one would be rewritten to 30.
        settings.List_Frequency = 7;
        settings.Jpeg_Quality = 80;
        cover_filters = {{"English", "True"}, {"French", "False"}, {"German", "True"}};
    }

    QString server_value() const { return reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, "server").toString(); }
    static void set_server_value(const QString& value)
    {
        // The key is made before the value is written, so the helper doesn't depend on an earlier
        // save having created it.
        reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu);
        reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, "server", value);
    }
};

TEST_F(OptionsDialogTest, LoadCorrectsAnUnknownListIntervalAndShowsTheKnownOnes)
{
    // Only 30, 7, 1 and 0 survive loading here. Other numbers fall back to monthly, so both 14 and
    // -3 are shown as "Monthly" and become 30 in the record.
    const struct {
        int stored;
        const char* shown;
        int after_load;
    } cases[] = {{30, "Monthly", 30}, {7, "Weekly", 7},    {1, "Daily", 1},
                 {0, "Never", 0},     {14, "Monthly", 30}, {-3, "Monthly", 30}};
    for (const auto& c : cases) {
        settings.List_Frequency = static_cast<std::int16_t>(c.stored);
        // A new dialog for each row, since the interval is read and corrected during construction.
        frm_options dialog;
        EXPECT_EQ(dialog.cmb_updates->currentText(), c.shown) << c.stored;
        // Nothing was saved in between: the correction is made in the record by loading alone.
        EXPECT_EQ(settings.List_Frequency, c.after_load) << c.stored;
    }
}

TEST_F(OptionsDialogTest, SearchModeTheSearchDoesNotKnowIsShownAndStoredAsTheFirstEntry)
{
    // The last row differs from the other odd texts. Loading keeps "JK w/ request" in the record
    // but selects nothing, and saving then stores the empty selection. By the second row, an empty
    // text becomes the first entry the next time a dialog is built.
    struct Case {
        const char* stored;
        const char* shown;  // the selected entry; empty: none
        const char* after_load;
        const char* after_save;
    } cases[] = {
        {"ZiZaruri", "ZiZaruri", "ZiZaruri", "ZiZaruri"},
        {"", "JK, then ZiZaruri", "JK, then ZiZaruri", "JK, then ZiZaruri"},
        // A new user's stored default, and any other unknown text: the
        // search runs them as the first entry.
        {"QV, then ZiZaruri", "JK, then ZiZaruri", "JK, then ZiZaruri", "JK, then ZiZaruri"},
        {"Somewhere else", "JK, then ZiZaruri", "JK, then ZiZaruri", "JK, then ZiZaruri"},
        // A mode of the search that the list does not offer.
        {"JK w/ request", "", "JK w/ request", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        settings.Search_Mode = c.stored;
        frm_options dialog;
        // An index of -1 is compared as an empty text, so "nothing selected" doesn't depend on
        // what the box reports as its text in that state.
        EXPECT_EQ(dialog.cmb_search->currentIndex() >= 0 ? dialog.cmb_search->currentText() : QString(), c.shown);
        EXPECT_EQ(settings.Search_Mode, c.after_load);
        dialog.cmd_save_Click(1);
        EXPECT_EQ(settings.Search_Mode, c.after_save);
    }
}

TEST_F(OptionsDialogTest, LoggingLevelsMapBothWays)
{
    // Levels -1 to 3 come back unchanged from a save. A level outside the list, such as 9, is
    // shown as "Minimal" and is therefore stored as 0.
    const struct {
        int level;
        const char* shown;
        int saved;
    } cases[] = {{-1, "Nothing", -1}, {0, "Minimal", 0},    {1, "Extended", 1},
                 {2, "Extensive", 2}, {3, "Everything", 3}, {9, "Minimal", 0}};
    for (const auto& c : cases) {
        settings.Logging_Level = static_cast<std::int16_t>(c.level);
        frm_options dialog;
        EXPECT_EQ(dialog.cmb_logging->currentText(), c.shown) << c.level;
        dialog.cmd_save_Click(1);
        EXPECT_EQ(settings.Logging_Level, c.saved) << c.level;
    }
}

TEST_F(OptionsDialogTest, FtpAccountIsStoredOnlyWithHostUserAndPassword)
{
    // Each of the last three rows leaves out one of the three required fields, so a check that
    // forgot one of them would fail on its own row.
    const struct {
        const char* host;
        const char* user;
        const char* password;
        bool stored;
    } cases[] = {{"ftp.new", "me", "pw", true},
                 {"ftp.new", "me", "", false},
                 {"ftp.new", "", "pw", false},
                 {"", "me", "pw", false}};
    for (const auto& c : cases) {
        // The old account is put back for each row, because the first row's save replaces it.
        settings.FTP_Host = "old.host";
        settings.FTP_Username = "old";
        settings.FTP_Password = "oldpw";
        settings.FTP_Path = "/old";
        settings.FTP_Prefix = "o_";
        frm_options dialog;
        EXPECT_EQ(dialog.txt_password->echoMode(), QLineEdit::Password);
        dialog.txt_host->setText(c.host);
        dialog.txt_username->setText(c.user);
        dialog.txt_password->setText(c.password);
        dialog.txt_path->setText("/new");
        dialog.txt_prefix->setText("n_");
        dialog.cmd_save_Click(1);
        // The five fields are compared as one list: path and prefix follow the same decision as
        // the account, so "/new" and "n_" must not slip in when the password is missing.
        const QStringList got = {settings.FTP_Host, settings.FTP_Username, settings.FTP_Password, settings.FTP_Path,
                                 settings.FTP_Prefix};
        const QStringList want = c.stored ? QStringList{c.host, c.user, c.password, "/new", "n_"}
                                          : QStringList{"old.host", "old", "oldpw", "/old", "o_"};
        EXPECT_EQ(got, want) << c.host << "|" << c.user << "|" << c.password;
    }
}

TEST_F(OptionsDialogTest, CoversFolderGetsOneSlashAndTheDefaultWhenEmptyOrUnticked)
{
    const struct {
        bool ticked;
        QString typed;
        QString saved;
        // Despite its name, this setting is true when the box for the user's own folder is ticked,
        // and false when the program's folder is used.
        bool use_default_path;
    } cases[] = {{true, root.root() + "/mine", root.root() + "/mine/", true},
                 {true, root.root() + "/mine/", root.root() + "/mine/", true},
                 {true, "", QString(), true},
                 {false, root.root() + "/mine", QString(), false}};
    for (const auto& c : cases) {
        // True makes the dialog open with the box ticked, so the single click below unticks it.
        settings.Use_Default_Path = true;
        settings.Covers_Path = "/before/";
        frm_options dialog;
        if (!c.ticked)
            dialog.chk_cover_path->click();
        // Browse and the path box follow the tick at once, without a save.
        EXPECT_EQ(dialog.cmd_broswe->isEnabled(), c.ticked);
        EXPECT_EQ(dialog.txt_coverpath->isReadOnly(), !c.ticked);
        // Text is set only when the box is ticked. QLineEdit::setText works on a read-only box
        // too, so setting it regardless would test something a user can't do.
        if (c.ticked)
            dialog.txt_coverpath->setText(c.typed);
        dialog.cmd_save_Click(1);
        // An empty expected text stands for the default folder, both for a ticked box left empty
        // and for an unticked one.
        const QString want = c.saved.isEmpty() ? frm_options::default_covers_folder() : c.saved;
        EXPECT_EQ(settings.Covers_Path, want) << c.typed.toStdString();
        EXPECT_EQ(settings.Use_Default_Path, c.use_default_path) << c.typed.toStdString();
        // The slash is also added in the box itself: "/mine" reads "/mine/" after the save, and a
        // path that already ends with a slash gets no second one.
        if (c.ticked && !c.typed.isEmpty()) {
            EXPECT_EQ(dialog.txt_coverpath->text(), want);
        }
    }
    EXPECT_TRUE(frm_options::default_covers_folder().endsWith("/Covers/"));
}

TEST_F(OptionsDialogTest, UntickedCoversBoxShowsTheProgramsFolderLocked)
{
    settings.Use_Default_Path = false;
    // A stored folder that must not be shown: while the setting is off, the box shows the
    // program's folder instead.
    settings.Covers_Path = "/somewhere/";
    frm_options dialog;
    EXPECT_FALSE(dialog.chk_cover_path->isChecked());
    EXPECT_EQ(dialog.txt_coverpath->text(), frm_options::default_covers_folder());
    EXPECT_TRUE(dialog.txt_coverpath->isReadOnly());
    dialog.chk_cover_path->click();
    EXPECT_FALSE(dialog.txt_coverpath->isReadOnly());
    EXPECT_TRUE(dialog.cmd_broswe->isEnabled());
}

TEST_F(OptionsDialogTest, LanguageFlagsTickedAndGreyedNoneUnticksAllButEnglish)
{
    // Box i belongs to row i, in the order of the rows and not sorted, which is why English is box
    // 1 here.
    cover_filters = {{"French", "True"}, {"English", "False"}, {"German", "False"}};
    frm_options dialog;
    ASSERT_EQ(dialog.language[0]->text(), "French");
    // French is on at load, so it is ticked and can't be changed by hand; only the buttons alter
    // it.
    EXPECT_TRUE(dialog.language[0]->isChecked());
    EXPECT_FALSE(dialog.language[0]->isEnabled());
    // English is ticked even when its flag is off, and may be changed.
    EXPECT_TRUE(dialog.language[1]->isChecked());
    EXPECT_TRUE(dialog.language[1]->isEnabled());
    EXPECT_FALSE(dialog.language[2]->isChecked());

    // Button 0 is None. It unticks French although that box is greyed, and leaves English ticked.
    dialog.cmd_language_select[0]->click();
    EXPECT_FALSE(dialog.language[0]->isChecked());
    EXPECT_TRUE(dialog.language[1]->isChecked());
    dialog.cmd_save_Click(1);
    EXPECT_EQ(cover_filters[0].flag, "False");
    // The row said "False" before. Since English is ticked at load and stays so, saving turns its
    // flag on without the user touching it.
    EXPECT_EQ(cover_filters[1].flag, "True");
    EXPECT_EQ(cover_filters[2].flag, "False");
    EXPECT_TRUE(settings.English);
    // Filtering is on as long as some language is off; once button 1 has ticked them all, the
    // second save below turns it off.
    EXPECT_TRUE(settings.Filter_Languages);

    // Built after the first save, so it loads the flags just stored: only English on.
    frm_options again;
    again.cmd_language_select[1]->click();
    again.cmd_save_Click(1);
    for (const CoverFilterRow& row : cover_filters)
        EXPECT_EQ(row.flag, "True") << row.name.toStdString();
    EXPECT_FALSE(settings.Filter_Languages);
}

TEST_F(OptionsDialogTest, NineteenFilterLanguagesShowNineteenBoxesInColumnsOfFive)
{
    cover_filters.clear();
    // The numbers are padded to two digits, giving Lang00 to Lang18.
    for (int i = 0; i < 19; ++i)
        cover_filters.append({QString("Lang%1").arg(i, 2, 10, QChar('0')), "False"});
    frm_options dialog;
    // A child widget counts as visible only when its tab is current and the dialog is shown, so
    // both steps are needed before the boxes can be counted.
    dialog.sstab1->setCurrentIndex(6);
    dialog.show();
    int shown = 0;
    // This goes through all the boxes the dialog has; any beyond the filter rows must be hidden
    // for the sum to be 19.
    for (QCheckBox* box : dialog.language)
        shown += box->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 19);
    EXPECT_EQ(dialog.language[18]->text(), "Lang18");
    // Box 5 heads the second column, beside box 0; box 4 ends the first.
    EXPECT_EQ(dialog.language[5]->y(), dialog.language[0]->y());
    // The positions checked fit column i / 5 and row i % 5: box 5 is column 1, row 0, and box 4 is
    // column 0, row 4.
    EXPECT_GT(dialog.language[5]->x(), dialog.language[0]->x());
    EXPECT_EQ(dialog.language[4]->x(), dialog.language[0]->x());
    EXPECT_GT(dialog.language[4]->y(), dialog.language[3]->y());

    // Every third box is ticked (0, 3, up to 18), so flags written one row off would show.
    for (int i = 0; i < 19; ++i)
        dialog.language[i]->setChecked(i % 3 == 0);
    dialog.cmd_save_Click(1);
    // The size is asserted first, because the loop below indexes the rows.
    ASSERT_EQ(cover_filters.size(), 19);
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ(cover_filters[i].flag, i % 3 == 0 ? "True" : "False") << i;
}

TEST_F(OptionsDialogTest, WebHostValueForVarevu)
{
    // A missing value selects the first host and is saved as "0". A value that is neither "0" nor
    // "1" selects nothing and survives the save, as "7" does.
    const struct {
        const char* stored;  // nullptr: no value
        int selected;        // -1: neither
        bool site_local;
        const char* after_save;
    } cases[] = {{nullptr, 0, false, "0"},
                 {"1", 1, false, "1"},
                 {"0", 0, false, "0"},
                 {"1", 1, true, "1"},
                 {"7", -1, false, "7"}};
    for (const auto& c : cases) {
        // The previous row's save leaves a value behind, so it is removed to make the nullptr row
        // start without one.
        reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, "server");
        if (c.stored)
            set_server_value(c.stored);
        frm_options dialog;
        EXPECT_EQ(dialog.opt_server[0]->isChecked(), c.selected == 0) << c.stored;
        EXPECT_EQ(dialog.opt_server[1]->isChecked(), c.selected == 1) << c.stored;
        if (c.site_local) {
            // The first host is chosen before the local box is clicked. The click must clear that
            // choice, and since the stored "1" is still there after the save, neither the cleared
            // choice nor a "0" was written.
            dialog.opt_server[0]->setChecked(true);
            dialog.chk_site_local->click();
            EXPECT_FALSE(dialog.opt_server[0]->isChecked());
            EXPECT_FALSE(dialog.opt_server[1]->isChecked());
        }
        dialog.cmd_save_Click(1);
        EXPECT_EQ(server_value(), c.after_save) << c.stored;
    }
}

TEST_F(OptionsDialogTest, ChangedLanguageIsWrittenForTheNextStartTheSameOneIsNot)
{
    // The names are given unsorted so that the order in the box shows the dialog's own sorting.
    use_language({"English", "Deutsch", "Afrikaans"}, "English");
    // A menu item's caption setter, as the main window registers them.
    QStringList captions;
    register_menu_text("10060", [&captions](const QString& caption) { captions << caption; });
    QFile file(root.program_dir() + "/language.dat");
    ASSERT_TRUE(file.open(QIODevice::Append));
    // The first 10060 line continues whichever section the file ends with; the second stands under
    // [Deutsch] and is the one the setter should receive. The number matches the registration
    // above.
    file.write("10060=Exit\r\n[Deutsch]\r\n10060=Beenden\r\n");
    // Closing flushes the lines to disk before a dialog reads the language file.
    file.close();
    {
        frm_options dialog;
        // Sorted, the user's language selected.
        QStringList shown;
        for (int i = 0; i < dialog.cmb_language->count(); ++i)
            shown << dialog.cmb_language->itemText(i);
        EXPECT_EQ(shown, QStringList({"Afrikaans", "Deutsch", "English"}));
        EXPECT_EQ(dialog.cmb_language->currentText(), "English");
        dialog.cmd_save_Click(1);
    }
    // Saving with the language unchanged writes no registry value and calls no caption setter.
    EXPECT_FALSE(reg_get_value(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language").isValid());
    EXPECT_TRUE(captions.isEmpty());

    frm_options dialog;
    dialog.cmb_language->setCurrentText("Deutsch");
    dialog.cmd_save_Click(1);
    // The choice takes effect in the running program and is stored as well.
    EXPECT_EQ(user_language, "Deutsch");
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::jacketeer, "user_language").toString(), "Deutsch");
    // The menus took the new language's captions at once.
    EXPECT_EQ(captions, QStringList({"Beenden"}));
}

TEST_F(OptionsDialogTest, SaveStoresTheBoxesAppliesWorkModeThenLayoutThenSavesTheFile)
{
    // With the file gone, its existence tells the hooks below whether the settings have been saved
    // yet.
    QFile::remove(settings_path());
    WorkModeHost host;
    ScopedHooks<CoverHooks> covers;
    QStringList calls;
    // Records the state at the moment of the call. The expected "file=0 multiprint=1" means that
    // the box was already stored in the record, but the file not yet written.
    host.on_apply_work_mode = [&] {
        calls << QString("apply_work_mode file=%1 multiprint=%2")
                     .arg(QFile::exists(settings_path()))
                     .arg(settings.MultiPrint);
    };
    covers->on_layout_cover = [&] { calls << QString("layout_cover file=%1").arg(QFile::exists(settings_path())); };

    frm_options dialog;
    dialog.cmd_modules[1]->click();
    // This must follow the All button, which ticks the logging box too.
    dialog.chk_logging->setChecked(false);
    dialog.lst_templates->item(3)->setSelected(true);
    dialog.sld_jpeg->setValue(95);
    dialog.cmd_save_Click(1);
    EXPECT_EQ(calls, QStringList({"apply_work_mode file=0 multiprint=1", "layout_cover file=0"}));
    EXPECT_TRUE(QFile::exists(settings_path()));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);

    // The record is cleared before loading, so the values checked below can only have come from
    // the file or from the defaults.
    settings = SettingsRecord{};
    load_settings();
    EXPECT_TRUE(settings.MultiPrint);
    EXPECT_TRUE(settings.ImgTool);
    EXPECT_TRUE(settings.CMD_Close_Print_Success);
    EXPECT_FALSE(settings.Show_Logging);
    EXPECT_TRUE(settings.Show_A4);
    EXPECT_FALSE(settings.Show_A3);
    EXPECT_EQ(settings.Jpeg_Quality, 95);
}

TEST_F(OptionsDialogTest, CloseKeepsOnlyTheLoadCorrectionsAndTheTab)
{
    // Removed so that the last check can tell that closing wrote no file.
    QFile::remove(settings_path());
    WorkModeHost host;
    int applied = 0;
    host.on_apply_work_mode = [&] { ++applied; };
    // This empty text and the 14 below are values that loading corrects, to the first search entry
    // and to 30. Those corrections stay in the record even though the dialog is closed without
    // saving.
    settings.Search_Mode = "";
    settings.List_Frequency = 14;
    settings.Options_Tab = 2;
    settings.Show_Logging = true;
    settings.FTP_Host = "kept";

    frm_options dialog;
    EXPECT_EQ(dialog.sstab1->currentIndex(), 2);
    dialog.sstab1->setCurrentIndex(4);
    dialog.chk_logging->setChecked(false);
    // Host, user and password are all filled in, because a save ignores an incomplete account;
    // otherwise "kept" would prove nothing.
    dialog.txt_host->setText("changed");
    dialog.txt_username->setText("u");
    dialog.txt_password->setText("p");
    dialog.cmb_search->setCurrentIndex(3);
    dialog.cmd_save_Click(0);

    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The tab is remembered on Close too, but only in the record, as no settings file is written.
    EXPECT_EQ(settings.Options_Tab, 4);
    EXPECT_EQ(settings.Search_Mode, "JK, then ZiZaruri");
    EXPECT_EQ(settings.List_Frequency, 30);
    EXPECT_TRUE(settings.Show_Logging);
    EXPECT_EQ(settings.FTP_Host, "kept");
    EXPECT_EQ(applied, 0);
    EXPECT_FALSE(QFile::exists(settings_path()));
}

TEST_F(OptionsDialogTest, AllAndNoneButtons)
{
    frm_options dialog;
    // In both pairs of buttons, index 1 is All and index 0 is None. The module pair leaves
    // chk_update alone, which has its own pair.
    dialog.cmd_modules[1]->click();
    for (QCheckBox* box : {dialog.chk_imgtool, dialog.chk_multiprint, dialog.chk_download, dialog.chk_logging,
                           dialog.chk_preview, dialog.chk_assets, dialog.chk_delete, dialog.chk_sd_batch})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_FALSE(dialog.chk_update->isChecked());
    dialog.cmd_modules[0]->click();
    for (QCheckBox* box : {dialog.chk_imgtool, dialog.chk_multiprint, dialog.chk_download, dialog.chk_logging,
                           dialog.chk_preview, dialog.chk_assets, dialog.chk_delete, dialog.chk_sd_batch})
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
    dialog.cmd_updates_select[1]->click();
    EXPECT_TRUE(dialog.chk_update->isChecked());
    dialog.cmd_updates_select[0]->click();
    EXPECT_FALSE(dialog.chk_update->isChecked());
}

TEST_F(OptionsDialogTest, BrowseHandsTheChosenFolderToTheBox)
{
    // Browse is enabled only while the box for the user's own folder is ticked.
    settings.Use_Default_Path = true;
    const QString chosen = root.root() + "/picked";
    QDir().mkpath(chosen);
    settings.Covers_Path = chosen;
    frm_options dialog;
    QStringList seen;
    // The answer has to be set up before the click, since the chooser is opened and answered
    // during it. A failed ASSERT inside the lambda leaves only the lambda; the test then fails on
    // the list of what was seen.
    const WindowAnswer<QDialog> answer(QStringLiteral("folder_chooser"), [&](QDialog& window) {
        auto* chooser = dynamic_cast<frm_path*>(&window);
        ASSERT_NE(chooser, nullptr);
        seen << chooser->windowTitle() << chooser->dir_path();
        chooser->cmd_set->click();
    });
    dialog.cmd_broswe->click();
    // The chooser opened on the folder already in the box. cleanPath removes a closing slash,
    // which is why the next check adds one.
    EXPECT_EQ(seen, QStringList({"Set Path", QDir::cleanPath(chosen)}));
    EXPECT_EQ(dialog.txt_coverpath->text(), QDir::cleanPath(chosen) + "/");
    // Saved as the chooser gave it: it already ends with "/".
    dialog.cmd_save_Click(1);
    EXPECT_EQ(settings.Covers_Path, QDir::cleanPath(chosen) + "/");
}

}  // namespace

namespace {

// Covers that begin like a JPEG file, as a cover download must.
QByteArray jpeg_like(int size)
{
    // The size must be at least three. Three bytes are replaced by three, so the length stays as
    // asked.
    QByteArray bytes(size, 'x');
    bytes.replace(0, 3, QByteArray("\xFF\xD8\xFF", 3));
    return bytes;
}

TEST_F(OptionsDialogTest, AfterSavingTheSecondHostVarevuAsksTheSecondServerFirst)
{
    LocalHttpServer a(root.root() + "/server-a");
    LocalHttpServer b(root.root() + "/server-b");
    ASSERT_TRUE(a.running()) << a.error().toStdString();
    ASSERT_TRUE(b.running()) << b.error().toStdString();
    const QString served = "/content/jacketeersoft/dvd/Some_Title_full.jpg";
    // Both servers hold the same cover, so either could answer, and only the order of asking
    // decides which one is used.
    a.put(served, jpeg_like(4000));
    b.put(served, jpeg_like(4000));
    // The site file has to name the two servers before varevu runs, as that is how their local
    // addresses reach it.
    write_site(root, {{"main_web_host", a.host()}, {"second_web_host", b.host()}});
    // What Varevu needs to run a request: the main program's version and
    // the covers folders.
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, "version", "4.0.0");
    QDir().mkpath(root.covers_dir() + "/DVD");

    {
        frm_options dialog;
        // No host has been stored yet, so the first one is selected and the click is a real
        // change.
        EXPECT_TRUE(dialog.opt_server[0]->isChecked());
        dialog.opt_server[1]->click();
        dialog.cmd_save_Click(1);
    }
    // The request is handed over through the registry: type "dvd" and name "Some_Title" lead to
    // the path served above, ending in dvd/Some_Title_full.jpg.
    reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, "file_type", "dvd");
    reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, "server_file", "Some_Title");
    const ProgramRun run = run_program(built_program("varevu"), {"jacketeer"});
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text.toStdString();
    EXPECT_EQ(reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, "http_success").toString(), "True");
    // One request to the second server and none to the first: the cover was found at the first
    // attempt.
    EXPECT_EQ(b.requests().size(), 1);
    EXPECT_TRUE(a.requests().isEmpty()) << a.requests().join('\n').toStdString();
}

}  // namespace
