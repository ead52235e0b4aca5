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

QString version_text()
{
    return app_version::dotted(major, minor, revision);
}

int access_main(const QStringList& args)
{
    record_installation();
    if (main_program_too_old()) {
        prompter().message(QStringLiteral("Upgrade Needed"), PromptButtons::ok);
        return 0;
    }
    // Only this exact command line (the main program's request) runs a
    // transfer; any other, an empty one included, is the registration alone.
    if (args == QStringList{QStringLiteral("jacketeer")})
        run_request();
    return 0;
}

}  // namespace varevu
