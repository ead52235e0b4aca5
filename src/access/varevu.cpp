#include "access/varevu.h"

#include "access/mod_web.h"
#include "app/app_version.h"
#include "app/installation_record.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "app/version_compare.h"
#include "platform/prompter.h"

namespace varevu {
namespace {

void record_installation()
{
    write_installation_record(reg_keys::varevu, version_text());
}

// True when the main program is older than the oldest version Varevu works
// with; no version recorded counts as older. A recorded version that does not
// compare (not made of numbers) lets Varevu go on: it says nothing about the
// main program being too old.
bool main_program_too_old()
{
    const QString recorded = reg_get_text(HKEY_LOCAL_MACHINE, reg_keys::jacketeer, QStringLiteral("version"));
    return is_newer_version(recorded, k_oldest_main_version).value_or(false);
}

}  // namespace

QByteArray window_platforms(const QProcessEnvironment& env)
{
    QStringList platforms;
    const QString chosen = env.value(QStringLiteral("QT_QPA_PLATFORM")).trimmed();
    if (!chosen.isEmpty()) {
        // A modal box on a platform nobody sees would wait for ever.
        if (draws_off_screen(chosen.section(QLatin1Char(':'), 0, 0).section(QLatin1Char(';'), 0, 0)))
            return {};
        platforms << chosen;
    } else {
        if (!env.value(QStringLiteral("DISPLAY")).isEmpty())
            platforms << QStringLiteral("xcb");
        if (!env.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
            platforms << QStringLiteral("wayland");
        if (platforms.isEmpty())
            return {};
    }
    platforms << QStringLiteral("offscreen");
    return platforms.join(QLatin1Char(';')).toLocal8Bit();
}

QString version_text()
{
    return app_version::dotted(major, minor, revision);
}

int access_main(const QStringList& args)
{
    // Only this exact command line (the main program's request) runs a
    // transfer; any other, an empty one included, is the registration alone.
    const bool request = args == QStringList{QStringLiteral("jacketeer")};
    // libcurl (and OpenSSL with it) is loaded by the first transfer, on this
    // thread: a run that transfers nothing (a refused request, a key without
    // a request) loads none of it. Loaded on a thread of its own beside the
    // registry work, it made the download slower, not faster: its loading
    // is mostly copy-on-write faults on the pages it relocates, and with two
    // threads of the process on two processors each of them also has to
    // clear the other processor's address cache.
    record_installation();
    if (main_program_too_old()) {
        // The main program polls for the answer of its request: it gets
        // False at once, not only when the user has closed the message.
        if (request)
            refuse_request();
        prompter().message(QStringLiteral("Upgrade Needed"), PromptButtons::ok);
        return 0;
    }
    if (request)
        run_request();
    return 0;
}

}  // namespace varevu
