#pragma once
// One working object per interface through which a part of the program
// offers its operations to the others (the main window, the cover windows,
// the cover library, the editor, the preferences, the updater).
//
// The interface class is its own default: every operation has a body that
// does the least its callers rely on. A part installs its own provider at
// start; installing nothing puts a fresh default back, so the slot is never
// empty and no call can land on a missing operation.

#include <memory>
#include <utility>

template <typename Interface>
class Provider {
public:
    // The provider in use.
    static Interface& get() { return *slot(); }

    // Installs p (nullptr: a fresh default) and answers the provider it
    // replaces.
    static std::unique_ptr<Interface> install(std::unique_ptr<Interface> p)
    {
        if (!p)
            p = std::make_unique<Interface>();
        std::swap(slot(), p);
        return p;
    }

    // Back to the default.
    static void reset() { install(nullptr); }

private:
    static std::unique_ptr<Interface>& slot()
    {
        static std::unique_ptr<Interface> current = std::make_unique<Interface>();
        return current;
    }
};

// Installs a provider for the life of a scope and puts the previous one back
// at its end (tests, and a window that lends its operations for a while).
template <typename Interface>
class ScopedProvider {
public:
    explicit ScopedProvider(std::unique_ptr<Interface> p) : m_previous(Provider<Interface>::install(std::move(p))) {}
    ~ScopedProvider() { Provider<Interface>::install(std::move(m_previous)); }
    ScopedProvider(const ScopedProvider&) = delete;
    ScopedProvider& operator=(const ScopedProvider&) = delete;

private:
    std::unique_ptr<Interface> m_previous;
};
