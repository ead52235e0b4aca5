/*
 * Runs the start-up installation check against a scratch folder tree and registry, and compares
 * the flags, registry values, program starts and prompts it leaves behind. A test seeds files and
 * registry values with the helpers, calls check_installation() or set_user_defaults(), and reads
 * the outcome through get(), start_lines() and events(). Paths that end the program come out as a
 * ProcessEnded exception, so those tests expect a throw and then look at what was recorded before
 * it. Table tests call TearDown() and SetUp() themselves for each row, so that no row sees the
 * registry or files of the one before.
 */
#include "app/app_fixture.h"
#include "app/installation_check.h"
#include "app/language.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/registry_store.h"
#include "support/no_file_override.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <optional>
#include <sys/stat.h>

namespace {

// k_machine and k_user name the same key path; only the root passed with them, HKEY_LOCAL_MACHINE
// or HKEY_CURRENT_USER, tells the two places apart.
const QString& k_machine = reg_keys::jacketeer;
const QString& k_user = reg_keys::jacketeer;
const QString& k_old = reg_keys::old_jacketeer;
const QString& k_templates = reg_keys::templates_record;
// The folders the check has to create below the covers folder; covers_tree_exists() fails when one
// of them is absent.
const QString k_media[] = {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"};

class InstallationCheckTest : public AppFixture {
protected:
    // Runs once per table row as well as once per test, so whatever a row can change has to be put
    // back here.
    void SetUp() override
    {
        AppFixture::SetUp();
        // A member initializer works only when the object is built, and table rows reuse one
        // object, so the counter needs this reset.
        shell_integration_runs = 0;
        // The step is replaced by a counter, which lets the tests check that it ran once in a
        // set-up and not at all otherwise.
        set_shell_integration_step([this] { ++shell_integration_runs; });
        // The site's web address names the maker's site in the closing message.
        write_text("Jacketeer/site.ini", "[Site]\nweb_site=http://jacketeer.test/\n");
    }

    // A complete installation's files.
    void install_components(bool varevu = true, bool updater = true, bool templates = true, bool freshen = true)
    {
        // A false argument leaves just that file out, which is how the tests make a component
        // missing.
        if (varevu)
            root->write("Jacketeer/varevu", "#!/bin/sh\n");
        if (updater)
            root->write("Common Files/Jacketeer Shared/updater", "#!/bin/sh\n");
        // The 1.0.9 in the file differs from the 1.0.6 a set-up is expected to record, so a record
        // filled from this file would fail the tests.
        if (templates)
            root->write("Common Files/Jacketeer Shared/Templates.dat", "[TEMPLATE_INFO]\r\nVersion=1.0.9\r\n");
        if (freshen)
            root->write("Common Files/Jacketeer Shared/freshen", "#!/bin/sh\n");
    }

    static void set(std::uint32_t root_key, const QString& key, const QString& name, const QString& value)
    {
        // The key has to exist before a value can be written under it; a write without it is
        // reported as "the key does not exist", as the last test shows.
        reg_create_key(root_key, key);
        reg_set_value(root_key, key, name, value);
    }
    // A value that is not there gives nullopt, which keeps it apart from a value stored as empty
    // text.
    static std::optional<QString> get(std::uint32_t root_key, const QString& key, const QString& name)
    {
        const QVariant v = reg_get_value(root_key, key, name);
        return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
    }

    QStringList start_lines() const
    {
        // Seven characters are cut, the length of "start: ", so "start: varevu [hidden]" becomes
        // "varevu [hidden]". Order and repeats are kept, since the tests compare the whole
        // sequence.
        QStringList lines;
        for (const QString& e : events())
            if (e.startsWith("start: "))
                lines << e.mid(7);
        return lines;
    }

    bool covers_tree_exists() const
    {
        // Passes only when the covers folder and each media folder are there; further folders
        // beside them go unnoticed.
        if (!QFileInfo(root->covers_dir()).isDir())
            return false;
        for (const QString& media : k_media)
            if (!QFileInfo(root->covers_dir() + "/" + media).isDir())
                return false;
        return true;
    }

    int shell_integration_runs = 0;
};

TEST_F(InstallationCheckTest, StartingRegistryStateDecidesTheSetUp)
{
    // Order matters in both lists: the comparison below is exact.
    const QStringList normal_starts = {"varevu [hidden]", "updater [hidden]"};
    // A set-up first starts the companions for its own work, with "setupreg" for freshen and
    // updater, and then the normal starts follow. That is why varevu and updater each appear
    // twice.
    const QStringList setup_starts = {"freshen setupreg [hidden]", "varevu [hidden]", "updater setupreg [hidden]",
                                      "varevu [hidden]", "updater [hidden]"};
    // A nullopt leaves the value unwritten. The flags stand in the order first install, upgrade,
    // new user. With 4.0.0 as the running version, 0.9.9 leads to a first installation and 3.6.4
    // to an upgrade, while 5.0.0 is left alone. Where the failing part stands matters too: "x.0.0"
    // fails at once and gives a first installation, "4.x.0" has an equal first part and gives an
    // upgrade.
    struct Case {
        const char* name;
        std::optional<QString> installed;
        std::optional<QString> version;
        std::optional<QString> existing_user;
        InstallationFlags flags;
        bool old_trees_removed;
        bool user_defaults_written;
    } cases[] = {
        {"nothing recorded", std::nullopt, std::nullopt, std::nullopt, {true, false, false}, true, false},
        {"recorded 0.9.9", "1", "0.9.9", "1", {true, false, false}, true, false},
        {"recorded 3.6.4", "1", "3.6.4", "1", {false, true, false}, false, false},
        {"same version, existing user", "1", "4.0.0", "1", {false, false, false}, false, false},
        {"same version, new user", "1", "4.0.0", std::nullopt, {false, false, true}, false, true},
        {"newer version recorded", "1", "5.0.0", "1", {false, false, false}, false, false},
        {"installed but no version", "1", std::nullopt, "1", {true, false, false}, true, false},
        // A comparison that fails counts as "older": the set-up runs.
        {"first part not a number", "1", "x.0.0", "1", {true, false, false}, true, false},
        {"later part not a number", "1", "4.x.0", "1", {false, true, false}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest calls these two only once around the whole test, so each row has to renew the
        // fixture by hand.
        TearDown();
        SetUp();
        // With a component missing, the check would prompt and end the program before the results
        // below could be compared.
        install_components();
        set(HKEY_CURRENT_USER, k_old, "old", "1");
        set(HKEY_LOCAL_MACHINE, k_old, "old", "1");
        set(HKEY_CURRENT_USER, k_user, "user_language", "French");
        set(HKEY_CURRENT_USER, k_user, "extension", "9");
        set(HKEY_LOCAL_MACHINE, k_machine, "install_dir", "/somewhere/else");
        if (c.installed)
            set(HKEY_LOCAL_MACHINE, k_machine, "installed", *c.installed);
        if (c.version)
            set(HKEY_LOCAL_MACHINE, k_machine, "version", *c.version);
        if (c.existing_user)
            set(HKEY_CURRENT_USER, k_user, "existing_user", *c.existing_user);

        check_installation();

        const InstallationFlags& f = installation_flags();
        EXPECT_EQ(f.first_install, c.flags.first_install);
        EXPECT_EQ(f.upgrade_install, c.flags.upgrade_install);
        EXPECT_EQ(f.new_user, c.flags.new_user);
        // A new user alone is no set-up: only the user's defaults are written then.
        const bool setup = c.flags.first_install || c.flags.upgrade_install;

        // Recorded at every start.
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, k_machine, "version"), "4.0.0");
        // Each row starts with "/somewhere/else" stored, so this shows that the value is replaced
        // and not just filled in when absent.
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, k_machine, "install_dir"), root->program_dir());
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, k_machine, "installed"),
                  c.installed || setup ? std::optional<QString>("1") : std::nullopt);

        // The old trees and the user's values go only at a first installation.
        const bool kept = !c.old_trees_removed;
        // These values were written for each row above, so one that is absent now was deleted by
        // the check.
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_old, "old").has_value(), kept);
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, k_old, "old").has_value(), kept);
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_user, "extension").has_value(), kept);
        // The language chosen in this start's first stage survives.
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_user, "user_language"), "French");
        // Three outcomes: a new user gets "1", a kept key still holds what the row stored, and a
        // first installation leaves no mark. The row "recorded 0.9.9" goes in with "1" and comes
        // out with nothing, so its next start will find a new user.
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_user, "existing_user"),
                  c.user_defaults_written ? std::optional<QString>("1") : (kept ? c.existing_user : std::nullopt));
        // One pane value stands for all the defaults here; the next test checks them one by one.
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_user + "\\Main\\DLBar", "width").has_value(), c.user_defaults_written);
        if (setup) {
            // Creating these keys and the templates record belongs to the set-up, be it a first
            // installation or an upgrade.
            EXPECT_TRUE(registry::Store::global().key_exists(registry::current_user, k_user + "\\CoverNeeded"));
            EXPECT_TRUE(registry::Store::global().key_exists(registry::local_machine, reg_keys::shared));
            EXPECT_EQ(get(HKEY_LOCAL_MACHINE, k_templates, "version"), "1.0.6");
        } else {
            // The templates file is present in these rows too, so a normal start must not record a
            // component merely because it finds it.
            EXPECT_FALSE(get(HKEY_LOCAL_MACHINE, k_templates, "version").has_value());
        }

        EXPECT_EQ(start_lines(), setup ? setup_starts : normal_starts);
        // The count would show a second run as well as a missing one.
        EXPECT_EQ(shell_integration_runs, setup ? 1 : 0);
        EXPECT_TRUE(prompts.texts().isEmpty());
        // The covers folders are made at normal starts too, not only in a set-up.
        EXPECT_TRUE(covers_tree_exists());
    }
}

TEST_F(InstallationCheckTest, NewUserGetsExactlyTheDefaultPaneValues)
{
    // An installed, equal version without an existing_user mark is what makes the check see a new
    // user.
    install_components();
    set(HKEY_LOCAL_MACHINE, k_machine, "installed", "1");
    set(HKEY_LOCAL_MACHINE, k_machine, "version", "4.0.0");
    check_installation();
    ASSERT_TRUE(installation_flags().new_user);

    registry::Store& store = registry::Store::global();
    QStringList bottom = store.value_names(registry::current_user, k_user + "\\Main\\bottom");
    // The order in which the store lists its values is not under test, so the names are sorted
    // before they are compared.
    bottom.sort();
    // Comparing the full list also catches a value too many, which the lookups below would miss.
    EXPECT_EQ(bottom, (QStringList{"assets_left", "bottom_height", "logs_left", "preview_left"}));
    // The key is a suffix to the user's key; an empty one means that key itself.
    struct Value {
        const char* key;
        const char* name;
        const char* text;
    } values[] = {
        {"", "existing_user", "1"},
        {"\\Main\\bottom", "logs_left", "0"},
        {"\\Main\\bottom", "preview_left", "4000"},
        {"\\Main\\bottom", "assets_left", "7000"},
        {"\\Main\\bottom", "bottom_height", "2000"},
        {"\\Main\\DLBar", "width", "3000"},
    };
    for (const auto& v : values)
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_user + v.key, v.name), QString::fromLatin1(v.text)) << v.name;
    // For these three only the existence of the key is checked.
    for (const char* key : {"\\Varevu", "\\Cover", "\\CoverNeeded"})
        EXPECT_TRUE(store.key_exists(registry::current_user, k_user + key)) << key;

    // The next start sets nothing up.
    check_installation();
    // The first check stored existing_user as "1", so the same user is no longer new.
    EXPECT_FALSE(installation_flags().new_user);
}

// The first start after an installation writes no existing_user mark but
// records the pane sizes at exit; the second start, which then finds a new
// user, keeps them and fills in only what is missing.
TEST_F(InstallationCheckTest, NewUserDefaultsLeaveStoredValuesAlone)
{
    // The three stored sizes differ from the defaults 4000, 2000 and 3000, so an overwrite would
    // show. logs_left and assets_left are not stored and have to come out as 0 and 7000.
    install_components();
    set(HKEY_LOCAL_MACHINE, k_machine, "installed", "1");
    set(HKEY_LOCAL_MACHINE, k_machine, "version", "4.0.0");
    set(HKEY_CURRENT_USER, k_user + "\\Main\\bottom", "preview_left", "6210");
    set(HKEY_CURRENT_USER, k_user + "\\Main\\bottom", "bottom_height", "3105");
    set(HKEY_CURRENT_USER, k_user + "\\Main\\DLBar", "width", "4500");

    check_installation();
    ASSERT_TRUE(installation_flags().new_user);

    struct Value {
        const char* key;
        const char* name;
        const char* text;
    } values[] = {
        {"", "existing_user", "1"},
        {"\\Main\\bottom", "logs_left", "0"},
        {"\\Main\\bottom", "preview_left", "6210"},
        {"\\Main\\bottom", "assets_left", "7000"},
        {"\\Main\\bottom", "bottom_height", "3105"},
        {"\\Main\\DLBar", "width", "4500"},
    };
    for (const auto& v : values)
        EXPECT_EQ(get(HKEY_CURRENT_USER, k_user + v.key, v.name), QString::fromLatin1(v.text)) << v.name;
    EXPECT_TRUE(prompts.texts().isEmpty());
}

// The expected events show the order of the check: varevu, updater, templates. What comes before
// the missing component has already been started; with varevu missing nothing has.
TEST_F(InstallationCheckTest, MissingComponentIsRecordedAndHandedOverToFreshen)
{
    const QString hand_over = "prompt: Jacketeer Needs Additional Component to Function, Launch Freshen Now?";
    // The address comes from the site.ini that SetUp() writes.
    const QString closing = "prompt: Closing Now, Must Get Update From http://jacketeer.test/";
    struct Case {
        const char* name;
        bool varevu, updater, templates, freshen;
        PromptAnswer answer;
        QString record_key;
        QStringList events;
    } cases[] = {
        {"varevu missing, OK",
         false,
         true,
         true,
         true,
         PromptAnswer::ok,
         reg_keys::varevu,
         {hand_over, "answer: OK", "start: freshen", "exit: 0"}},
        {"varevu missing, Cancel",
         false,
         true,
         true,
         true,
         PromptAnswer::cancel,
         reg_keys::varevu,
         {hand_over, "answer: Cancel", closing, "answer: OK", "exit: 0"}},
        {"updater missing, OK",
         true,
         false,
         true,
         true,
         PromptAnswer::ok,
         reg_keys::updater_record,
         {"start: varevu [hidden]", hand_over, "answer: OK", "start: freshen", "exit: 0"}},
        {"templates missing, OK",
         true,
         true,
         false,
         true,
         PromptAnswer::ok,
         k_templates,
         {"start: varevu [hidden]", "start: updater [hidden]", hand_over, "answer: OK", "start: freshen", "exit: 0"}},
        {"templates missing, Cancel",
         true,
         true,
         false,
         true,
         PromptAnswer::cancel,
         k_templates,
         {"start: varevu [hidden]", "start: updater [hidden]", hand_over, "answer: Cancel", closing, "answer: OK",
          "exit: 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        install_components(c.varevu, c.updater, c.templates, c.freshen);
        set(HKEY_LOCAL_MACHINE, k_machine, "installed", "1");
        set(HKEY_LOCAL_MACHINE, k_machine, "version", "4.0.0");
        set(HKEY_CURRENT_USER, k_user, "existing_user", "1");
        // Only the first prompt takes this answer. The closing message that follows a Cancel finds
        // the queue empty and is answered with OK.
        prompts.queue_answer(c.answer);

        // Both answers end the program: OK after starting Freshen, Cancel after the closing
        // message.
        EXPECT_THROW(check_installation(), ProcessEnded);

        EXPECT_EQ(events(), c.events);
        // The record is expected after Cancel too, so the missing component stays noted whatever
        // the user answers.
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, c.record_key, "installed"), "1");
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, c.record_key, "version"), "0.0.0");
        EXPECT_FALSE(QFileInfo(root->covers_dir()).exists());  // the check went no further
        // Only the rows answered with OK have such a start; for the others the comparison of
        // events has already shown that there is none.
        for (const auto& s : starts.starts)
            if (QFileInfo(s.program).fileName() == "freshen") {
                // This start is for the user to work with: visible and without arguments, unlike
                // the hidden "freshen setupreg" of a set-up.
                EXPECT_TRUE(s.args.isEmpty());
                EXPECT_FALSE(s.hidden);
            }
    }
}

// One visit of Freshen's wizard should offer every missing component: the
// components after the first missing one are recorded too when they are
// missing, though none of them is started.
TEST_F(InstallationCheckTest, EveryMissingComponentIsRecordedBeforeTheHandOver)
{
    const QString hand_over = "prompt: Jacketeer Needs Additional Component to Function, Launch Freshen Now?";
    // zero_records lists the components that must be recorded as missing, untouched_records those
    // that are present and must get no record. In the second row the updater is there but not
    // started, because varevu before it is missing.
    struct Case {
        const char* name;
        bool varevu, updater, templates;
        bool shared_folder;
        QStringList zero_records;
        QStringList untouched_records;
        QStringList events;
    } cases[] = {
        {"shared folder gone",
         true,
         false,
         false,
         false,
         {reg_keys::updater_record, k_templates},
         {reg_keys::varevu},
         {"start: varevu [hidden]", hand_over, "answer: OK", "start: freshen", "exit: 0"}},
        {"varevu and templates missing",
         false,
         true,
         false,
         true,
         {reg_keys::varevu, k_templates},
         {reg_keys::updater_record},
         {hand_over, "answer: OK", "start: freshen", "exit: 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        install_components(c.varevu, c.updater, c.templates, c.shared_folder);
        if (!c.shared_folder) {
            // removeRecursively() also returns true for a folder that does not exist, so only a
            // removal that failed stops the test.
            ASSERT_TRUE(QDir(root->shared_dir()).removeRecursively());
        }
        set(HKEY_LOCAL_MACHINE, k_machine, "installed", "1");
        set(HKEY_LOCAL_MACHINE, k_machine, "version", "4.0.0");
        set(HKEY_CURRENT_USER, k_user, "existing_user", "1");

        // No answer is queued, so the prompt is answered with OK. In the first row freshen itself
        // is gone with its folder, yet the launcher still records the attempt to start it.
        EXPECT_THROW(check_installation(), ProcessEnded);

        EXPECT_EQ(events(), c.events);
        for (const QString& key : c.zero_records) {
            EXPECT_EQ(get(HKEY_LOCAL_MACHINE, key, "installed"), "1") << key.toStdString();
            EXPECT_EQ(get(HKEY_LOCAL_MACHINE, key, "version"), "0.0.0") << key.toStdString();
        }
        for (const QString& key : c.untouched_records)
            EXPECT_EQ(get(HKEY_LOCAL_MACHINE, key, "version"), std::nullopt) << key.toStdString();
        EXPECT_FALSE(QFileInfo(root->covers_dir()).exists());
    }
}

TEST_F(InstallationCheckTest, FreshenThatCannotStartIsReportedAndTheProgramEnds)
{
    // Both varevu and freshen are left out: the first brings up the prompt, and the second is the
    // program it would hand over to.
    install_components(false, true, true, false);
    set(HKEY_LOCAL_MACHINE, k_machine, "installed", "1");
    set(HKEY_LOCAL_MACHINE, k_machine, "version", "4.0.0");
    set(HKEY_CURRENT_USER, k_user, "existing_user", "1");
    starts.fail = true;
    EXPECT_THROW(check_installation(), ProcessEnded);
    // The first prompt is the question whether to launch Freshen, the second the report of the
    // failed start. ASSERT is needed because the next line reads index 1.
    ASSERT_EQ(prompts.texts().size(), 2);
    EXPECT_TRUE(prompts.texts()[1].startsWith("Freshen could not be started")) << prompts.texts()[1].toStdString();
    EXPECT_EQ(events().last(), "exit: 0");
}

TEST_F(InstallationCheckTest, ExistingTemplatesRecordKeepsItsVersion)
{
    // The stored "installed" value decides, not the stored version: "1" and "2" keep 1.0.9, while
    // "0", empty text and a missing value let the set-up write 1.0.6.
    struct Case {
        std::optional<QString> installed;
        QString version_before;
        QString version_after;
    } cases[] = {
        {"1", "1.0.9", "1.0.9"}, {"2", "1.0.9", "1.0.9"},          {"0", "1.0.9", "1.0.6"},
        {"", "1.0.9", "1.0.6"},  {std::nullopt, "1.0.9", "1.0.6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed.value_or("(missing)").toStdString());
        TearDown();
        SetUp();
        install_components();
        set(HKEY_LOCAL_MACHINE, k_templates, "version", c.version_before);
        // Without it the key still exists, holding a version alone.
        if (c.installed)
            set(HKEY_LOCAL_MACHINE, k_templates, "installed", *c.installed);
        check_installation();  // nothing recorded: a first installation runs the set-up
        EXPECT_EQ(get(HKEY_LOCAL_MACHINE, k_templates, "version"), c.version_after);
    }
}

TEST_F(InstallationCheckTest, SetUpStartsOnlyTheCompanionsThatArePresent)
{
    // An absent freshen is no missing component: the check returns normally and only the "freshen
    // setupreg" start drops out of the set-up's list.
    install_components(true, true, true, false);
    check_installation();
    EXPECT_EQ(start_lines(),
              (QStringList{"varevu [hidden]", "updater setupreg [hidden]", "varevu [hidden]", "updater [hidden]"}));
}

// A program folder that may be searched but not listed (mode 0100) hides
// whether Varevu is there: that component is passed over, and the updater
// and templates in the shared folder are still checked after it.
TEST_F(InstallationCheckTest, FolderThatCannotBeListedPassesOnlyItsOwnComponentOver)
{
    install_components(true, true, true, false);
    set(HKEY_LOCAL_MACHINE, k_machine, "installed", "1");
    set(HKEY_LOCAL_MACHINE, k_machine, "version", "4.0.0");
    set(HKEY_CURRENT_USER, k_user, "existing_user", "1");
    const QByteArray program_dir = QFile::encodeName(root->program_dir());
    struct stat before {};
    // The old mode is kept so that the folder can be opened up again after the check. The mask
    // 07777 used there drops the file type that st_mode also carries.
    ASSERT_EQ(::stat(program_dir.constData(), &before), 0);
    // S_IXUSR alone allows paths through the folder but no listing of it.
    ASSERT_EQ(::chmod(program_dir.constData(), S_IXUSR), 0);
    {
        // The guard covers the check alone; its scope ends before the folder's mode is put back.
        const NoFileOverride as_owner;
        check_installation();
    }
    ::chmod(program_dir.constData(), before.st_mode & 07777);
    // Varevu is neither started nor recorded with version 0.0.0: not being able to look does not
    // count as missing, so no hand-over takes place.
    EXPECT_EQ(start_lines(), QStringList{"updater [hidden]"});
    EXPECT_FALSE(get(HKEY_LOCAL_MACHINE, reg_keys::varevu, "version").has_value());
}

// Makes every insert and update of the store fail while reading and
// deleting still work: a store that cannot take the set-up's writes.
void refuse_writes(const QString& store_path)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE a store that does not exist yet fails here instead of being made
    // as an empty file.
    ASSERT_EQ(sqlite3_open_v2(store_path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    QStringList tables;
    sqlite3_stmt* st = nullptr;
    // SQLite allows no triggers on its own sqlite_ tables, so these are left out.
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", -1, &st,
                       nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // sqlite3_close() refuses to close a connection that still has an open statement.
    sqlite3_finalize(st);
    // Without tables no trigger would be made and the writes would go through, so callers have to
    // store something first.
    ASSERT_FALSE(tables.isEmpty());
    for (const QString& t : tables) {
        for (const char* op : {"INSERT", "UPDATE"}) {
            // The trigger is part of the database file and therefore also stops writes through the
            // program's own connection. Both markers are filled by one arg() call, so a percent
            // sign in a table name is not taken for a marker.
            const QString sql = QStringLiteral("CREATE TRIGGER refuse_%1_%2 BEFORE %2 ON \"%1\" BEGIN "
                                               "SELECT RAISE(ABORT, 'read only'); END")
                                    .arg(t, QLatin1String(op));
            ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
    }
    sqlite3_close(db);
}

TEST_F(InstallationCheckTest, StoreThatCannotBeWrittenKeepsTheUsersKeys)
{
    // The seeding has to come before refuse_writes(), which would stop it too.
    install_components();
    set(HKEY_CURRENT_USER, k_user, "user_language", "French");
    set(HKEY_CURRENT_USER, k_old, "old", "1");
    refuse_writes(root->registry());

    check_installation();  // nothing recorded: every start looks like a first installation

    EXPECT_TRUE(installation_flags().first_install);
    // Deletes still work on this store, so the values are here only because the check did not
    // remove them. A first installation that cannot write its new values must leave the old ones
    // in place.
    EXPECT_EQ(get(HKEY_CURRENT_USER, k_user, "user_language"), "French");
    EXPECT_EQ(get(HKEY_CURRENT_USER, k_old, "old"), "1");
}

TEST_F(InstallationCheckTest, UserDefaultsThatCannotBeWrittenShowText21092AndEnd)
{
    // Key 21092 is the text the program has to show, found through the language set on the next
    // line.
    write_text("Jacketeer/language.dat", "[Language_Count]\nCount=1\n[1]\nCover=English\n[English]\n"
                                         "21092=Cannot write your settings.\n");
    user_language = QStringLiteral("English");
    set(HKEY_CURRENT_USER, "Software\\Other", "x", "1");  // the store exists
    refuse_writes(root->registry());
    // Called directly, without the check before it, so the events hold nothing but the failed
    // writes and what follows from them.
    EXPECT_THROW(set_user_defaults(), ProcessEnded);
    // Each write that failed has its line; then the user is told.
    QStringList told = events();
    // How many of these lines there are depends on the number of defaults, so they are taken out
    // and the rest is compared exactly.
    const QStringList store_lines = told.filter(QRegularExpression("^registry: "));
    told.removeIf([](const QString& line) { return line.startsWith("registry: "); });
    EXPECT_EQ(told, (QStringList{"prompt: Cannot write your settings.", "answer: OK", "exit: 0"}));
    // The user's key could not be created either, so the write of the value finds no key to go
    // under.
    EXPECT_TRUE(store_lines.contains("registry: Could not write the registry value \"existing_user\" under "
                                     "HKCU\\Software\\Tessaly\\Jacketeer: the key does not exist"))
        << store_lines.join('\n').toStdString();
}

}  // namespace
