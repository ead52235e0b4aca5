#pragma once
// Reading the classes root of the registry store, where the file types are
// registered.

#include "app/mod_reg.h"
#include "platform/registry_store.h"

#include <QMap>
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

// Every key of the classes root with its values (key path -> value name ->
// text), to show what a step left alone.
using ClassesRootTree = QMap<QString, QMap<QString, QString>>;

inline ClassesRootTree classes_root_snapshot()
{
    QList<registry::TreeKey> keys;
    registry::Store::global().tree({{registry::classes_root, QString()}}, &keys);
    ClassesRootTree out;
    for (const registry::TreeKey& key : keys) {
        QMap<QString, QString>& values = out[key.path];
        for (const registry::TreeValue& v : key.values)
            values[v.name] = v.data.toString();
    }
    return out;
}
