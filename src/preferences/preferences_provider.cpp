#include "preferences/preferences_provider.h"

#include "platform/test_mode.h"

namespace {

void note(const char* what)
{
    test_mode::log(QStringLiteral("service"), QString::fromLatin1(what));
}

}  // namespace

void PreferencesProvider::show_options(QWidget*)
{
    note("show_options");
}

void PreferencesProvider::show_integration(QWidget*)
{
    note("show_integration");
}

void PreferencesProvider::show_contents(QWidget*)
{
    note("show_contents");
}

void PreferencesProvider::show_about(QWidget*)
{
    note("show_about");
}
