#pragma once
// What the preferences offer the main window: the options and integration
// dialogs and the About and contents windows, each modal over its owner.
// Without the preferences' windows each does nothing; the preferences
// install their provider at start.

#include "app/provider.h"

class QWidget;

class PreferencesProvider {
public:
    virtual ~PreferencesProvider() = default;

    virtual void show_options(QWidget* owner) {}
    virtual void show_integration(QWidget* owner) {}
    virtual void show_contents(QWidget* owner) {}
    virtual void show_about(QWidget* owner) {}
};

inline PreferencesProvider& preferences_provider()
{
    return Provider<PreferencesProvider>::get();
}
