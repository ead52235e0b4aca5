#include "app/registry_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The key texts are what existing registries hold: a changed text loses the
// user's stored values. Each is pinned here once, and no two keys share a
// text.
TEST(RegistryKeysTest, EveryKeyKeepsItsTextAndNoTwoAreTheSame)
{
    const struct {
        const QString& key;
        const char* text;
    } cases[] = {
        {reg_keys::jacketeer, "Software\\Tessaly\\Jacketeer"},
        {reg_keys::main_window, "Software\\Tessaly\\Jacketeer\\Main"},
        {reg_keys::main_window_bottom, "Software\\Tessaly\\Jacketeer\\Main\\bottom"},
        {reg_keys::main_window_dlbar, "Software\\Tessaly\\Jacketeer\\Main\\DLBar"},
        {reg_keys::varevu, "Software\\Tessaly\\Jacketeer\\Varevu"},
        {reg_keys::cover_window, "Software\\Tessaly\\Jacketeer\\Cover"},
        {reg_keys::cover_needed, "Software\\Tessaly\\Jacketeer\\CoverNeeded"},
        {reg_keys::language_record, "Software\\Tessaly\\Jacketeer\\Language"},
        {reg_keys::shared, "Software\\Tessaly\\SHARED"},
        {reg_keys::updater_record, "Software\\Tessaly\\SHARED\\Updater"},
        {reg_keys::freshen_record, "Software\\Tessaly\\SHARED\\Freshen"},
        {reg_keys::templates_record, "Software\\Tessaly\\SHARED\\Templates"},
        {reg_keys::filtercovers_record, "Software\\Tessaly\\SHARED\\Filtercovers"},
        {reg_keys::old_jacketeer, "Software\\Jacketeer"},
    };
    std::set<QString> seen;
    for (const auto& c : cases) {
        EXPECT_EQ(c.key, QString::fromLatin1(c.text));
        EXPECT_TRUE(seen.insert(c.key).second) << c.text;
    }
}

}  // namespace
