/*
 * Each change first saves the variable's old state, with nullopt standing for unset.
 */
#include "support/env_guard.h"

#include <QtGlobal>

void EnvGuard::set(const char* name, const QString& value)
{
    remember(name);
    qputenv(name, value.toLocal8Bit());
}

void EnvGuard::unset(const char* name)
{
    remember(name);
    qunsetenv(name);
}

void EnvGuard::restore()
{
    for (const auto& [name, value] : m_saved) {
        if (value)
            qputenv(name.c_str(), *value);
        else
            qunsetenv(name.c_str());
    }
    m_saved.clear();
}

void EnvGuard::remember(const char* name)
{
    // Only the first touch counts: after setting A twice, restore() still brings back the value
    // before both.
    if (m_saved.count(name) == 0)
        m_saved[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt;
}
