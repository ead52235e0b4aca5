/*
 * Reads, writes and deletes the texts under one key of the current user. Reads pass through
 * read_request_value, which keeps a failed store apart from an absent value; request_value hands
 * failures to one handler shared by the whole process, and request_text turns whatever gave no
 * value into an empty text.
 */
#include "app/request_values.h"

#include "app/registry_keys.h"

namespace varevu {

namespace {

std::function<void(const QString&)>& failed_read_handler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

}  // namespace

RegRead read_request_value(const QString& name, QString* text)
{
    QVariant v;
    const RegRead read = reg_read_value(HKEY_CURRENT_USER, reg_keys::varevu, name, v);
    // A value of a type the helpers do not read (raw bytes) is no request.
    if (read == RegRead::found && !v.isValid())
        return RegRead::absent;
    // The caller's text changes only on found.
    if (read == RegRead::found && text)
        *text = v.toString();
    return read;
}

void set_failed_read_handler(std::function<void(const QString& name)> handler)
{
    failed_read_handler() = std::move(handler);
}

std::optional<QString> request_value(const QString& name)
{
    QString text;
    switch (read_request_value(name, &text)) {
    case RegRead::found:
        return text;
    case RegRead::failed:
        // Calling an empty std::function would throw, so it is tested first.
        if (failed_read_handler())
            failed_read_handler()(name);
        return std::nullopt;
    case RegRead::absent:
        break;
    }
    return std::nullopt;
}

bool write_request_value(const QString& name, const QString& text)
{
    // Only not_found earns a second try. If the key cannot be made, status stays not_found and is
    // reported below.
    int status = reg_set_value_status(HKEY_CURRENT_USER, reg_keys::varevu, name, text, REG_SZ);
    // A store that holds only what an installation wrote has no request key
    // yet: the first request makes it.
    if (status == registry::not_found && reg_create_key(HKEY_CURRENT_USER, reg_keys::varevu))
        status = reg_set_value_status(HKEY_CURRENT_USER, reg_keys::varevu, name, text, REG_SZ);
    if (status == registry::ok)
        return true;
    reg_report_write_failure(HKEY_CURRENT_USER, reg_keys::varevu, name, status);
    return false;
}

void delete_request_value(const QString& name)
{
    reg_delete_value(HKEY_CURRENT_USER, reg_keys::varevu, name);
}

QString request_text(const char* name)
{
    // A stored empty text looks the same here as an absent value; request_value tells them apart.
    return request_value(QString::fromLatin1(name)).value_or(QString());
}

void delete_request_values(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        delete_request_value(QString::fromLatin1(name));
}

}  // namespace varevu
