/*
 * Stores a record through the registry helpers, the key before its two values; a failure is not
 * reported back.
 */
#include "app/installation_record.h"

#include "app/mod_reg.h"

void write_installation_record(const QString& record_key, const QString& version)
{
    reg_create_key(HKEY_LOCAL_MACHINE, record_key);
    reg_set_value(HKEY_LOCAL_MACHINE, record_key, QStringLiteral("installed"), QStringLiteral("1"));
    reg_set_value(HKEY_LOCAL_MACHINE, record_key, QStringLiteral("version"), version);
}
