#include "app/installation_check.h"

#include "app/app_version.h"
#include "app/freshen_handover.h"
#include "app/guarded.h"
#include "app/installation_record.h"
#include "app/language.h"
#include "app/mod_fileio.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/site_config.h"
#include "app/version_compare.h"
#include "platform/folders.h"
#include "platform/launcher.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "platform/test_mode.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <iterator>

#include <optional>

namespace {

InstallationFlags g_flags;
// The companions started to record themselves at this start.
QList<qint64> g_registrations;
// Since the first of them was started.
QElapsedTimer g_registrations_started;
constexpr qint64 k_registration_wait_ms = 10000;
constexpr int k_registration_look_ms = 100;
std::function<void()> g_shell_integration;
std::function<void()> g_after_settings;

const QString k_installed = QStringLiteral("installed");
const QString k_version = QStringLiteral("version");

// Nothing is ever installed below "1.0.0": an older record is treated as no
// installation at all.
const QString k_first_release = QStringLiteral("1.0.0");
const QString k_templates_first_version = QStringLiteral("1.0.6");

// One folder per media type below the covers folder.
const char* const k_media_folders[] = {"CD", "DVD", "PSX", "PSX2", "VCD", "XBOX"};

// A comparison that fails (a part of the recorded version is not a number)
// counts as "newer", so the set-up runs over a damaged record.
bool newer_or_unknown(const QString& first, const QString& second)
{
    const std::optional<bool> newer = is_newer_version(first, second);
    return !newer.has_value() || *newer;
}

// True when the file exists; a folder that cannot be listed passes the step
// over (std::nullopt), as a failed step of the check does.
std::optional<bool> exists(const QString& path)
{
    try {
        return file_exists(path);
    } catch (const FileListingError&) {
        return std::nullopt;
    }
}

QString shared_file(const QString& name)
{
    return folders::shared_path() + QLatin1Char('/') + name;
}

void start_hidden(const QString& program, const QStringList& args)
{
    // A companion that does not start is passed over: the check goes on.
    if (const qint64 pid = launcher().start(program, args, true); pid > 0) {
        if (g_registrations.isEmpty())
            g_registrations_started.start();
        g_registrations.append(pid);
    }
}

// Ends the program with Freshen's wizard started, or with the closing
// message when the user declines.
[[noreturn]] void hand_over()
{
    const PromptAnswer answer =
        prompter().message(QStringLiteral("Jacketeer Needs Additional Component to Function, Launch Freshen Now?"),
                           PromptButtons::ok_cancel, PromptIcon::question);
    if (answer == PromptAnswer::ok) {
        start_freshen_wizard();
    } else {
        prompter().message(QStringLiteral("Closing Now, Must Get Update From ") + site_config::web_site(),
                           PromptButtons::ok);
    }
    end_process_now(0);
}

enum class Component { program, file };

struct ComponentCheck {
    QString path;
    Component kind;
    QString record_key;
};

// In the order of the check: Varevu in the program folder, then the updater
// and the paper templates in the shared folder.
QList<ComponentCheck> components()
{
    return {
        {folders::program_path(QStringLiteral("varevu")), Component::program, reg_keys::varevu},
        {folders::program_path(QStringLiteral("updater")), Component::program, reg_keys::updater_record},
        {shared_file(QStringLiteral("Templates.dat")), Component::file, reg_keys::templates_record},
    };
}

// A component that is there: a program is started hidden, a file needs
// nothing. The first missing one gets the record "0.0.0" and Freshen takes
// over; the components after it that are missing too (a shared folder that
// is gone takes the updater and the templates with it) are recorded as well,
// so that one visit of Freshen's wizard offers all of them. A folder that
// exists but cannot be listed passes its component over.
void check_components()
{
    const QList<ComponentCheck> all = components();
    for (qsizetype i = 0; i < all.size(); ++i) {
        const std::optional<bool> present = exists(all[i].path);
        if (!present)
            continue;
        if (*present) {
            if (all[i].kind == Component::program)
                start_hidden(all[i].path, {});
            continue;
        }
        write_missing_record(all[i].record_key);
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            const std::optional<bool> later = exists(all[j].path);
            if (later && !*later)
                write_missing_record(all[j].record_key);
        }
        hand_over();
    }
}

void make_covers_tree()
{
    const QString covers = folders::covers_path();  // ends in "/"
    make_path(covers);
    for (const char* media : k_media_folders)
        make_path(covers + QLatin1String(media) + QLatin1Char('/'));
}

// True when the machine key's installed value can be written and reads back.
bool machine_key_writable()
{
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_installed, QStringLiteral("1"));
    return reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_installed) == QLatin1String("1");
}

// "installed" reads as a number other than 0.
bool recorded_as_installed(const QString& key)
{
    bool ok = false;
    const int n = reg_get_text(HKEY_LOCAL_MACHINE, key, k_installed).trimmed().toInt(&ok);
    return ok && n != 0;
}

}  // namespace

const InstallationFlags& installation_flags()
{
    return g_flags;
}

void reset_installation_flags()
{
    g_flags = InstallationFlags{};
    g_registrations.clear();
    g_registrations_started.invalidate();
}

bool registrations_running()
{
    for (const qint64 pid : g_registrations)
        if (launcher().is_running(pid))
            return true;
    return false;
}

void after_registrations(QObject* context, const QString& waiter, std::function<void()> then)
{
    const bool in_time =
        g_registrations_started.isValid() && g_registrations_started.elapsed() < k_registration_wait_ms;
    if (!registrations_running() || !in_time) {
        then();
        return;
    }
    test_mode::log(waiter, QStringLiteral("waiting for the companions to record themselves"));
    // Dropped with context: nothing is sent for a window that has gone.
    QTimer::singleShot(k_registration_look_ms, context, [context, waiter, then = std::move(then)]() mutable {
        after_registrations(context, waiter, std::move(then));
    });
}

void set_shell_integration_step(std::function<void()> step)
{
    g_shell_integration = std::move(step);
}

void set_after_settings_step(std::function<void()> step)
{
    g_after_settings = std::move(step);
}

void run_after_settings_step()
{
    if (g_after_settings)
        g_after_settings();
}

void check_installation()
{
    g_flags = InstallationFlags{};
    const QString own = app_version::text();
    QVariant installed, recorded, mark;
    const RegRead reads[] = {
        reg_read_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_installed, installed),
        reg_read_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_version, recorded),
        reg_read_value(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("existing_user"), mark),
    };

    // A first installation wipes the user's keys: it is decided only on a
    // record that is definitely not there. A store that cannot answer sets
    // nothing up at all, and says so.
    if (std::find(std::begin(reads), std::end(reads), RegRead::failed) != std::end(reads)) {
        report_failed_step("check installation",
                           QStringLiteral("the registry store could not be read; nothing was set up"));
    } else {
        if (reads[0] == RegRead::absent || newer_or_unknown(recorded.toString(), k_first_release))
            g_flags.first_install = true;
        else if (newer_or_unknown(recorded.toString(), own))
            g_flags.upgrade_install = true;
        else if (mark.toString() != QLatin1String("1"))
            g_flags.new_user = true;

        if (g_flags.first_install || g_flags.upgrade_install)
            setup_registry();
        else if (g_flags.new_user)
            set_user_defaults();
    }

    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, QStringLiteral("install_dir"), folders::app_path());
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_version, own);

    check_components();
    make_covers_tree();
}

void set_user_defaults()
{
    const QString& bottom = reg_keys::main_window_bottom;
    const QString& dlbar = reg_keys::main_window_dlbar;
    const QString keys[] = {
        reg_keys::jacketeer,    reg_keys::main_window,  bottom, dlbar, reg_keys::varevu,
        reg_keys::cover_window, reg_keys::cover_needed,
    };
    for (const QString& key : keys)
        reg_create_key(HKEY_CURRENT_USER, key);

    make_path(folders::covers_path());

    struct Value {
        QString key;
        const char* name;
        const char* text;
    };
    const Value values[] = {
        {reg_keys::jacketeer, "existing_user", "1"},
        {bottom, "logs_left", "0"},
        {bottom, "preview_left", "4000"},
        {bottom, "assets_left", "7000"},
        {bottom, "bottom_height", "2000"},
        {dlbar, "width", "3000"},
    };
    bool written = true;
    for (const Value& v : values) {
        const QString name = QLatin1String(v.name);
        // A value already there is the user's own: the first start after an
        // installation writes no mark but records the pane sizes at exit,
        // and the second start must not put them back to the defaults.
        QVariant stored;
        const RegRead read = reg_read_value(HKEY_CURRENT_USER, v.key, name, stored);
        if (read == RegRead::found)
            continue;
        if (read == RegRead::failed) {
            written = false;
            break;
        }
        const QString text = QLatin1String(v.text);
        reg_set_value(HKEY_CURRENT_USER, v.key, name, text);
        // The helpers report nothing, so a failed write shows as a value that
        // does not read back.
        if (reg_get_text(HKEY_CURRENT_USER, v.key, name) != text) {
            written = false;
            break;
        }
    }
    if (!written) {
        prompter().message(get_text(QStringLiteral("21092")), PromptButtons::ok, PromptIcon::critical);
        end_process_now(0);
    }
}

void setup_registry()
{
    // The trees are removed only when the store takes a write: otherwise the
    // next start would again be a "first installation" and wipe them again.
    QVariant language;
    // The language was chosen moments ago in this same start (the language
    // stage runs first): it survives the clean-up, or the chooser would ask
    // again at the next start. When it cannot be read, nothing is removed.
    const RegRead language_read =
        reg_read_value(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("user_language"), language);
    if (g_flags.first_install && language_read != RegRead::failed && machine_key_writable()) {
        reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::old_jacketeer);
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, reg_keys::old_jacketeer);
        reg_delete_key_tree(HKEY_CURRENT_USER, reg_keys::jacketeer);
        reg_delete_key_tree(HKEY_LOCAL_MACHINE, reg_keys::jacketeer);
        if (language.isValid()) {
            reg_create_key(HKEY_CURRENT_USER, reg_keys::jacketeer);
            reg_set_value(HKEY_CURRENT_USER, reg_keys::jacketeer, QStringLiteral("user_language"), language);
        }
    }

    for (const QString& key : {reg_keys::shared, reg_keys::jacketeer, reg_keys::varevu})
        reg_create_key(HKEY_LOCAL_MACHINE, key);
    for (const QString& key :
         {reg_keys::jacketeer, reg_keys::main_window, reg_keys::cover_window, reg_keys::varevu, reg_keys::cover_needed})
        reg_create_key(HKEY_CURRENT_USER, key);

    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_installed, QStringLiteral("1"));
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, k_version, app_version::text());

    const QString setupreg = QStringLiteral("setupreg");
    const QString freshen = folders::program_path(QStringLiteral("freshen"));
    if (exists(freshen).value_or(false))
        start_hidden(freshen, {setupreg});
    const QString varevu = folders::program_path(QStringLiteral("varevu"));
    if (exists(varevu).value_or(false))
        start_hidden(varevu, {});
    const QString updater = folders::program_path(QStringLiteral("updater"));
    if (exists(updater).value_or(false))
        start_hidden(updater, {setupreg});

    if (exists(shared_file(QStringLiteral("Templates.dat"))).value_or(false) &&
        !recorded_as_installed(reg_keys::templates_record)) {
        write_installation_record(reg_keys::templates_record, k_templates_first_version);
    }

    if (g_shell_integration)
        g_shell_integration();
}
