#pragma once
// The program's registry helpers: the one way the three programs read and
// write registry values. Thin layer over registry::Store. A write or a key
// that could not be made is never silent: the caller gets false, and the
// program log (level 1) and the test log ("registry: ...") get a line that
// names the key, the value and the store's reason.
//
// Unlike the classic helpers, a text comes back exactly as stored, with no
// terminator to drop. A read gives an invalid QVariant when nothing was read
// (missing key or value, or a value of a type other than text or number),
// a QString for a text and an int for a number. A missing value and an empty
// text are different answers.

#include "platform/registry_store.h"

#include <QString>
#include <QVariant>

#include <cstdint>

inline constexpr std::uint32_t HKEY_CLASSES_ROOT = registry::classes_root;
inline constexpr std::uint32_t HKEY_CURRENT_USER = registry::current_user;
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = registry::local_machine;

inline constexpr int REG_SZ = registry::type_text;
inline constexpr int REG_DWORD = registry::type_number;

// The name of a key's default (unnamed) value.
inline const QString reg_default_value;

// Creates the key and any missing levels above it; false when it could not.
bool reg_create_key(std::uint32_t root, const QString& key);

// Writes a value under an existing key (never creates it). Type 1 stores the
// value's text (a Boolean as "True" or "False"), type 4 its 32-bit number
// (a text is read as a number, halves rounded to even; a value that does not
// convert or lies outside 32 bits writes nothing); any other type writes
// nothing. False when nothing was stored: a missing key among the reasons.
bool reg_set_value(std::uint32_t root, const QString& key, const QString& name, const QVariant& value,
                   int type = REG_SZ);

// The same write with the store's status (0 when the value was stored,
// registry::not_found for a missing key, invalid_data for a value that does
// not convert or another type) and no line in the logs: for a caller that
// acts on the status itself and reports what it cannot mend.
int reg_set_value_status(std::uint32_t root, const QString& key, const QString& name, const QVariant& value,
                         int type = REG_SZ);

// The line a failed write leaves in the logs.
void reg_report_write_failure(std::uint32_t root, const QString& key, const QString& name, int status);

// Reads a value: invalid QVariant, QString or int.
QVariant reg_get_value(std::uint32_t root, const QString& key, const QString& name);

// The same read with the status: 0 on success, the store's status when the
// key or value is missing, -1 when the value has another type (out then
// keeps what it held).
int reg_get_value_status(std::uint32_t root, const QString& key, const QString& name, QVariant& out);

// What a read found. A caller that deletes, rebuilds or writes a default
// because a value is missing acts on absent only: failed means the store
// could not answer (held by another writer past its wait, damaged), which
// says nothing about the value.
enum class RegRead {
    found,   // out holds the text or number (a value of another type leaves out as it was)
    absent,  // the key or the value does not exist
    failed,  // the store could not be read
};
RegRead reg_read_value(std::uint32_t root, const QString& key, const QString& name, QVariant& out);

// Convenience: the value as text ("" when missing; a number as its digits).
QString reg_get_text(std::uint32_t root, const QString& key, const QString& name);

void reg_delete_value(std::uint32_t root, const QString& key, const QString& name);
void reg_delete_key_tree(std::uint32_t root, const QString& key);
