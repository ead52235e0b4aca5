#pragma once
// The request and result values that the main program and Varevu exchange
// under the current user's key Software\Tessaly\Jacketeer\Varevu
// (reg_keys::varevu). All are texts; Booleans are "True" and "False". Varevu
// never creates the key: a write into a missing key is lost, as the main
// program makes the key.

#include <QString>

#include <initializer_list>
#include <optional>

namespace varevu {

// The value's text, or std::nullopt when it is absent. A number value
// reads as its digits.
std::optional<QString> request_value(const QString& name);

void write_request_value(const QString& name, const QString& text);
void delete_request_value(const QString& name);

// The value's text; the empty text when it is absent.
QString request_text(const char* name);
// Deletes each of the named values.
void delete_request_values(std::initializer_list<const char*> names);

inline QString bool_text(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

}  // namespace varevu
