/*
 * Each call writes its own method name to the test-mode service log and opens nothing, so the
 * owner widget stays unnamed and unused.
 */
#include "preferences/preferences_provider.h"

#include "platform/test_mode.h"

void PreferencesProvider::show_options(QWidget*)
{
    test_mode::log_service("show_options");
}

void PreferencesProvider::show_integration(QWidget*)
{
    test_mode::log_service("show_integration");
}

void PreferencesProvider::show_contents(QWidget*)
{
    test_mode::log_service("show_contents");
}

void PreferencesProvider::show_about(QWidget*)
{
    test_mode::log_service("show_about");
}
