// The FTP listing's name match: results, and the work on hostile patterns.

#include "access/cftp.h"
#include "support/program_state.h"

#include <gtest/gtest.h>

#include <QString>

#include <random>

using varevu::cFTP;

namespace {

class FtpNameMatch : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// The matcher as it was first written, recursive, kept as the reference the
// linear one must agree with.
bool reference_wildcard(const QString& name, qsizetype ni, const QString& pattern, qsizetype pi)
{
    while (pi < pattern.size()) {
        const QChar p = pattern[pi];
        if (p == '*') {
            while (pi < pattern.size() && pattern[pi] == '*')
                ++pi;
            if (pi == pattern.size())
                return true;
            for (qsizetype k = ni; k <= name.size(); ++k)
                if (reference_wildcard(name, k, pattern, pi))
                    return true;
            return false;
        }
        if (ni >= name.size())
            return false;
        if (p != '?' && p.toCaseFolded() != name[ni].toCaseFolded())
            return false;
        ++ni;
        ++pi;
    }
    return ni == name.size();
}

bool reference_match(const QString& name, const QString& pattern)
{
    if (reference_wildcard(name, 0, pattern, 0))
        return true;
    return pattern.endsWith(QStringLiteral(".*")) && !name.contains('.') &&
           reference_wildcard(name, 0, pattern.chopped(2), 0);
}

TEST_F(FtpNameMatch, MatchesNamesAsTheListingRulesSay)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"README", "*.*", true},
        {"a.b", "*.*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "?", false},
        {"", "*.*", true},
        {"abc", "a*.*", true},
        {"x.zcn", "*.ZCN", true},
        {"X.ZCN", "*.zcn", true},
        {"x.zcnx", "*.zcn", false},
        {"ab", "a?", true},
        {"a", "a?", false},
        {"abc", "*.txt", false},
        {"a.txt", "?.txt", true},
        {"ab.txt", "?.txt", false},
        {"a.b.c", "*.c", true},
        {"abc", "a*c", true},
        {"abd", "a*c", false},
        {"a.", "*.", true},
        {"abc", "***", true},
        {"abc", "a**c", true},
        {"abc", "*b*", true},
        {"abc", "*d*", false},
        {"abcabc", "*abc", true},
        {"abcab", "*abc", false},
        {"aab", "*ab", true},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*is*ip*i", true},
        {"mississippi", "m*iss*ppix", false},
        {"abc", "?*?*?", true},
        {"ab", "?*?*?", false},
        {"roaming.zcn", "*roaming.zcn", true},
        {"my_roaming.zcn", "my_*.zcn", true},
        {"a*b", "a*b", true},
        {"a?b", "a\\?b", false},
        {"list", "list.*", true},
        {"list.txt", "list.*", true},
        {"lists", "list.*", false},
        {"a.b", "a.*", true},
        {"ab", "a.*", false},
        {"x", "*?", true},
        {"x", "?*", true},
        {"xy", "*x", false},
        {"xyx", "*x", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cFTP::matches_pattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(FtpNameMatch, AgreesWithTheRecursiveMatcherOnRandomInputs)
{
    // Few letters, so that matches and near-misses both come up often;
    // upper and lower case to cover the case rule.
    const QString name_letters = QStringLiteral("aAb.c");
    const QString pattern_letters = QStringLiteral("aAb.c*?");
    std::mt19937 rng(20240611);
    auto random_text = [&](const QString& letters, int max_len) {
        const int len = static_cast<int>(rng() % static_cast<unsigned>(max_len + 1));
        QString out;
        for (int i = 0; i < len; ++i)
            out += letters[static_cast<qsizetype>(rng() % static_cast<unsigned>(letters.size()))];
        return out;
    };
    int matches = 0;
    for (int i = 0; i < 50000; ++i) {
        const QString name = random_text(name_letters, 8);
        const QString pattern = random_text(pattern_letters, 7);
        const bool expected = reference_match(name, pattern);
        matches += expected ? 1 : 0;
        ASSERT_EQ(cFTP::matches_pattern(name, pattern), expected) << name.toStdString() << " " << pattern.toStdString();
    }
    // The inputs exercised both answers, not only the easy one.
    EXPECT_GT(matches, 1000);
}

TEST_F(FtpNameMatch, ManyStarsOnALongNameAnswerAtOnce)
{
    struct Case {
        QString name;
        QString pattern;
        bool match;
    } cases[] = {
        // Nine stars on a 41-character name that almost matches: the
        // recursive matcher tried every way to split the name.
        {QString(41, 'a'), QStringLiteral("*a*a*a*a*a*a*a*a*a*b"), false},
        {QString(40, 'a') + "b", QStringLiteral("*a*a*a*a*a*a*a*a*a*b"), true},
        {QString(200, 'a'), QString("*a").repeated(30) + "*b", false},
        {QString(200, 'a'), QString("*?").repeated(60) + "b", false},
    };
    for (const Case& c : cases) {
        // The work, not the clock: at most one turn per pair of a name
        // position and a pattern position, for each of the two tries a
        // pattern ending in ".*" gets, however many stars there are (the
        // recursive matcher took some hundred million turns on the first
        // case).
        qint64 steps = 0;
        EXPECT_EQ(cFTP::matches_pattern(c.name, c.pattern, &steps), c.match) << c.pattern.toStdString();
        EXPECT_LE(steps, 2 * (c.name.size() + 1) * (c.pattern.size() + 1)) << c.pattern.toStdString();
    }
}

}  // namespace
