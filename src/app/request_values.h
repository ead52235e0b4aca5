#pragma once
// The request and result values that the main program and Varevu exchange
// under the current user's key Software\Tessaly\Jacketeer\Varevu
// (reg_keys::varevu). All are texts; Booleans are "True" and "False". A
// write makes the key when it is missing, so the first request of a new
// user is not lost.

#include "app/mod_reg.h"

#include <QString>

#include <functional>
#include <initializer_list>
#include <optional>

namespace varevu {

// What a read found: found (text holds the value; a number reads as its
// digits), absent (the key or the value is not there, or the value is of a
// type the helpers do not read) or failed (the store could not answer, which
// says nothing about the value).
RegRead read_request_value(const QString& name, QString* text);

// Called with the value's name when a read of request_value or request_text
// fails. Varevu's ends the run there, so that a value the store could not
// read is never acted on as missing; without one (the main program, which
// polls again) the read gives what an absent value gives. An empty function
// removes it.
void set_failed_read_handler(std::function<void(const QString& name)> handler);

// The value's text, or std::nullopt when it is absent (a failed read goes to
// the failed-read handler first).
std::optional<QString> request_value(const QString& name);

// False, with a line in the logs, when the value could not be stored.
bool write_request_value(const QString& name, const QString& text);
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
