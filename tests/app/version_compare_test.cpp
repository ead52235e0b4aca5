#include "app/version_compare.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(IsNewerVersion, ComparesPartsFromTheLeft)
{
    struct Case {
        const char* first;
        const char* second;
        std::optional<bool> newer;
    } cases[] = {
        {"1.0.0", "1.0.0", false},
        {"0.9.9", "1.0.0", true},
        {"1.0.0", "0.9.9", false},
        {"3.6.3", "3.6.4", true},
        {"3.6.4", "3.6.4", false},
        {"3.7.0", "3.6.4", false},
        {"3.10.0", "3.6.4", false},   // a longer part is a larger number
        {"3.6.4", "3.10.0", true},
        {"4.0.0", "3.99.99", false},
        {"", "1.0.0", true},          // an empty first text is older than any version
        {"", "0", true},
        {"1.0", "1.0.0", true},       // a missing part is empty, and shorter
        {"1.0.0", "1.0", std::nullopt},  // an empty part is not a number
        {"", "", std::nullopt},
        {"1.x.0", "1.2.0", std::nullopt},
        {"1.2.0", "1.x.0", std::nullopt},
        {"4.0.0", "4.0.1", true},
        {"4.0.1", "4.0.0", false},
        {"9", "10", true},
        {"10", "9", false},
        {"01", "2", true},            // not longer: the larger number wins
        {"02", "1", false},
        {"5", "03", true},            // more characters win before the numbers count
        {"99999999999999999999.0", "99999999999999999999.1", true},  // no overflow
        {"-1", "1", std::nullopt},
        {"1.0.0", "1.0.0.1", true},
    };
    for (const auto& c : cases) {
        const std::optional<bool> got = is_newer_version(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        EXPECT_EQ(got, c.newer) << '"' << c.first << "\" vs \"" << c.second << '"';
    }
}

}  // namespace
