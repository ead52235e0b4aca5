#pragma once
// The request and result values that the main program and Varevu exchange
// under the current user's key Software\Tessaly\Jacketeer\Varevu
// (reg_keys::varevu). All are texts; Booleans are "True" and "False". Varevu
// never creates the key: a write into a missing key is lost, as the main
// program makes the key.

#include <QString>

#include <optional>

namespace varevu {

// The value's text, or std::nullopt when it is absent. A number value
// reads as its digits.
std::optional<QString> request_value(const QString& name);

void write_request_value(const QString& name, const QString& text);
void delete_request_value(const QString& name);

inline QString bool_text(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }

}  // namespace varevu
