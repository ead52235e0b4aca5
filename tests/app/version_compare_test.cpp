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
        {"3.10.0", "3.6.4", false},  // a longer part is a larger number
        {"3.6.4", "3.10.0", true},
        {"4.0.0", "3.99.99", false},
        {"", "1.0.0", true},  // an empty first text is version "0"
        {"", "0", false},
        {"1.0", "1.0.0", false},  // a missing part counts as "0": the same version
        {"1.0.0", "1.0", false},
        {"1.0.1", "1.0", false},  // a listed "1.0" is not newer than an installed "1.0.1"
        {"1.0", "1.0.1", true},
        {"1..2", "1.0.2", false},  // an empty part inside counts as "0" too
        {"1.0.2", "1..3", true},
        {"", "", false},
        {"1.x", "1.x", false},  // equal texts before any part is looked at
        {"1.x.0", "1.2.0", std::nullopt},
        {"1.2.0", "1.x.0", std::nullopt},
        {"4.0.0", "4.0.1", true},
        {"4.0.1", "4.0.0", false},
        {"9", "10", true},
        {"10", "9", false},
        {"01", "2", true},  // not longer: the larger number wins
        {"02", "1", false},
        {"5", "03", true},                                           // more characters win before the numbers count
        {"99999999999999999999.0", "99999999999999999999.1", true},  // no overflow
        {"-1", "1", std::nullopt},
        {"1.0.0", "1.0.0.1", true},
        // The table the version check is built on.
        {"1.0.6", "1.0.7", true},
        {"1.0.7", "1.0.6", false},
        {"1.0.6", "1.0.6", false},
        {"1.9.0", "1.10.0", true},
        {"1.10", "1.009", true},  // a longer part counts as newer, whatever its value
        {"1.01", "1.1", false},   // equal values
        {"1.05", "1.10", true},   // only leading zeros go: a listed part ending in 0 keeps its value
        {"1.02", "1.20", true},
        {"1.20", "1.02", false},
        {"1.02", "1.03", true},
        {"", "2.2.0", true},
        {"2.1.9", "2.2.0", true},  // Varevu's gate: older ones stop
        {"2.2.0", "2.2.0", false},
        {"2.3.1", "2.2.0", false},
        // Freshen's offers: installed against listed.
        {"1.0.6", "1.0.10", true},
        {"1.2", "1.10", true},
        {"2.0", "1.9", false},
        {"0.0.0", "0.0.1", true},
        {"1.x", "1.2", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<bool> got = is_newer_version(QString::fromLatin1(c.first), QString::fromLatin1(c.second));
        EXPECT_EQ(got, c.newer) << '"' << c.first << "\" vs \"" << c.second << '"';
    }
}

}  // namespace
