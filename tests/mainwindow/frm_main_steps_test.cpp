// The window's placement and pane sizes as the registry keeps them, read back.

#include "mainwindow/frm_main_steps.h"

#include "app/mod_reg.h"
#include "support/temp_root.h"

#include <gtest/gtest.h>

#include <optional>

TEST(RegistryNumber, ReadsNumbersAndRefusesWhatNoWindowCanHave)
{
    const TempRoot root;
    const QString key = QStringLiteral("Software\\Tessaly\\Jacketeer\\Placement");
    reg_create_key(HKEY_CURRENT_USER, key);
    struct Case {
        const char* stored;
        std::optional<double> read;
    };
    const Case cases[] = {
        {"1200", 1200.0},
        {" 7.5 ", 7.5},
        {"-300", -300.0},
        {"abc", std::nullopt},
        // Beyond a 32-bit number: its pixels would overflow the conversion
        // (a fuzzer's find: "434434434434" took the placement past int).
        {"434434434434", std::nullopt},
        {"-4344344343", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        reg_set_value(HKEY_CURRENT_USER, key, "left", QString::fromLatin1(c.stored));
        EXPECT_EQ(read_registry_number(key, "left"), c.read) << c.stored;
    }
    EXPECT_EQ(read_registry_number(key, "missing"), 0.0);
}
