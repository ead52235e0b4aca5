/*
 * Writes Freshen's installed mark, version and folder to the machine registry, for the main
 * program and the wizard.
 */
#include "freshen/freshen_registration.h"

#include "app/app_version.h"
#include "app/installation_record.h"
#include "app/mod_reg.h"
#include "app/registry_keys.h"
#include "platform/folders.h"

namespace freshen {

QString version_text()
{
    return app_version::dotted(major, minor, revision);
}

void record_installation()
{
    reg_create_key(HKEY_LOCAL_MACHINE, reg_keys::shared);
    write_installation_record(reg_keys::freshen_record, version_text());
    // target_folder in the installation reads this back for rows whose APP is SHARED.
    reg_set_value(HKEY_LOCAL_MACHINE, reg_keys::shared, QStringLiteral("install_dir"), folders::shared_path());
}

}  // namespace freshen
