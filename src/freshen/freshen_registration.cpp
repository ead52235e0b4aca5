#include "freshen/freshen_registration.h"

#include "app/mod_reg.h"

namespace freshen {

QString version_text()
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(revision);
}

void record_installation()
{
    const QString shared = QStringLiteral("Software\\Tessaly\\SHARED");
    const QString own = shared + QStringLiteral("\\Freshen");
    reg_create_key(HKEY_LOCAL_MACHINE, shared);
    reg_create_key(HKEY_LOCAL_MACHINE, own);
    reg_set_value(HKEY_LOCAL_MACHINE, own, QStringLiteral("installed"), QStringLiteral("1"));
    reg_set_value(HKEY_LOCAL_MACHINE, own, QStringLiteral("version"), version_text());
}

}  // namespace freshen
