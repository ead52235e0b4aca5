#include "freshen/freshen_registration.h"

#include "app/app_version.h"
#include "app/installation_record.h"
#include "app/mod_reg.h"

namespace freshen {

QString version_text()
{
    return app_version::dotted(major, minor, revision);
}

void record_installation()
{
    const QString shared = QStringLiteral("Software\\Tessaly\\SHARED");
    const QString own = shared + QStringLiteral("\\Freshen");
    reg_create_key(HKEY_LOCAL_MACHINE, shared);
    write_installation_record(own, version_text());
}

}  // namespace freshen
