#pragma once
// Reading the classes root of the registry store, where the file types are
// registered.

#include "app/mod_reg.h"
#include "platform/registry_store.h"

#include <QString>

// The default value of a key below the classes root as text; empty when it
// has none.
inline QString default_text(const QString& key)
{
    return reg_get_text(HKEY_CLASSES_ROOT, key, QString());
}

inline bool key_exists(const QString& key)
{
    return registry::Store::global().key_exists(registry::classes_root, key);
}
