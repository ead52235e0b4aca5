#pragma once
// Sets environment variables for one test and puts the old values back
// (unset again when they were unset) when it goes away or on restore().

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <string>

class EnvGuard {
public:
    EnvGuard() = default;
    ~EnvGuard() { restore(); }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const char* name, const QString& value);
    void unset(const char* name);

    // Puts every variable touched so far back as it was.
    void restore();

private:
    void remember(const char* name);

    std::map<std::string, std::optional<QByteArray>> m_saved;
};
