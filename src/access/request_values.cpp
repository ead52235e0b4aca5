/*
 * Carries single named values of one per-user registry key, as text, for the transfer request.
 */
#include "access/request_values.h"

#include "app/mod_reg.h"

namespace varevu {

std::optional<QString> request_value(const QString& name)
{
    const QVariant v = reg_get_value(HKEY_CURRENT_USER, k_request_key, name);
    // Kept apart from an empty text, which toString would also give here.
    if (!v.isValid())
        return std::nullopt;
    return v.toString();
}

void write_request_value(const QString& name, const QString& text)
{
    reg_set_value(HKEY_CURRENT_USER, k_request_key, name, text, REG_SZ);
}

void delete_request_value(const QString& name)
{
    reg_delete_value(HKEY_CURRENT_USER, k_request_key, name);
}

}  // namespace varevu
