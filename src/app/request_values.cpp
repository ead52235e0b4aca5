#include "app/request_values.h"

#include "app/mod_reg.h"
#include "app/registry_keys.h"

namespace varevu {

std::optional<QString> request_value(const QString& name)
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, reg_keys::varevu, name);
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void write_request_value(const QString& name, const QString& text)
{
    reg_set_value(HKEY_CURRENT_USER, reg_keys::varevu, name, text, REG_SZ);
}

void delete_request_value(const QString& name)
{
    reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, name);
}

QString request_text(const char* name)
{
    return request_value(QString::fromLatin1(name)).value_or(QString());
}

void delete_request_values(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        delete_request_value(QString::fromLatin1(name));
}

}  // namespace varevu
