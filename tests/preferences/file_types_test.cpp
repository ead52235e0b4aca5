#include "preferences/file_types.h"

#include "app/mod_reg.h"
#include "support/program_state.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

std::optional<QString> default_value(const QString& key)
{
    const QVariant v = reg_get_value(HKEY_CLASSES_ROOT, key, QString());
    return v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt;
}

class FileTypesTest : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    TempRoot root;
};

TEST_F(FileTypesTest, TickedListTypesOpenWithTheProgram)
{
    apply_default_file_types();
    const QString command = "\"" + root.program_dir() + "/jacketeer\" \"%1\"";
    struct Case {
        const char* extension;
        const char* class_name;
    } cases[] = {{".zcn", "Jacketeer.zcn"}, {".zpl", "Jacketeer.zpl"}};
    for (const auto& c : cases) {
        EXPECT_EQ(default_value(c.extension), QString::fromLatin1(c.class_name)) << c.extension;
        EXPECT_EQ(default_value(QString::fromLatin1(c.class_name) + "\\shell\\Open\\command"), command)
            << c.extension;
        EXPECT_TRUE(is_registered_to_program(c.extension));
    }
}

TEST_F(FileTypesTest, UntickedTypeIsRemovedAndTheOtherStays)
{
    apply_default_file_types();
    reset_other_file_types();
    tick_registered_file_types();
    ASSERT_TRUE(other_file_types()[0].ticked);
    ASSERT_TRUE(other_file_types()[1].ticked);

    other_file_types()[0].ticked = false;  // the wanted-covers list
    register_file_types();
    EXPECT_FALSE(default_value(".zcn").has_value());
    EXPECT_FALSE(registry::Store::global().key_exists(registry::classes_root, "Jacketeer.zcn"));
    EXPECT_EQ(default_value(".zpl"), "Jacketeer.zpl");

    reset_other_file_types();
    tick_registered_file_types();
    EXPECT_FALSE(other_file_types()[0].ticked);
    EXPECT_TRUE(other_file_types()[1].ticked);
}

TEST_F(FileTypesTest, ExtensionOwnedByAnotherClassIsNotTicked)
{
    reg_create_key(HKEY_CLASSES_ROOT, ".zcn");
    reg_set_value(HKEY_CLASSES_ROOT, ".zcn", QString(), "OtherApp.zcn");
    tick_registered_file_types();
    EXPECT_FALSE(other_file_types()[0].ticked);
    EXPECT_EQ(extension_of(other_file_types()[0]), ".zcn");
    EXPECT_EQ(extension_of(other_file_types()[1]), ".zpl");
}

}  // namespace
