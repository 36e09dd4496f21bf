/*
 * Checks one-based text search and replacement with tables of literal cases. Each search row runs
 * through both the exact and the case-blind function, so the two expected positions stand side by
 * side, and 0 means not found.
 */
#include "platform/rtl/FastStrings.h"
#include "tests/platform/rtl/RtlTestPrint.h"

#include <gtest/gtest.h>

using namespace FastStrings;

TEST(FastStrings, ForwardSearch)
{
    // From 3 in "abcABCabc" the exact search for "bc" passes over "BC" and lands on 8, while the
    // case-blind one stops at 5. A start of 0 acts like 1.
    struct Case {
        const char *source, *find;
        int start;
        int exact, noCase;
    } cases[] = {
        {"abcABCabc", "bc", 1, 2, 2}, {"abcABCabc", "bc", 3, 8, 5}, {"abcABCabc", "BC", 1, 5, 2},
        {"abcABCabc", "bc", 9, 0, 0}, {"abcABCabc", "bc", 0, 2, 2}, {"abcABCabc", "bc", 50, 0, 0},
        {"abc", "", 1, 0, 0},         {"", "a", 1, 0, 0},           {"abc", "abcd", 1, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FastPos(c.source, c.find, c.start), c.exact) << c.source << " " << c.find << " " << c.start;
        EXPECT_EQ(FastPosNoCase(c.source, c.find, c.start), c.noCase) << c.source << " " << c.find << " " << c.start;
    }
}

TEST(FastStrings, BackwardSearchFindsMatchesStartingAtOrBeforeTheStart)
{
    // The start limits where a match begins, not where it ends: from 8 the match at 8 counts
    // though it runs to 9. From 7 the exact search falls back to 2.
    struct Case {
        const char *source, *find;
        int start;
        int exact, noCase;
    } cases[] = {
        {"abcABCabc", "bc", 9, 8, 8}, {"abcABCabc", "bc", 8, 8, 8}, {"abcABCabc", "bc", 7, 2, 5},
        {"abcABCabc", "BC", 9, 5, 8}, {"abcABCabc", "bc", 1, 0, 0}, {"abcABCabc", "bc", 100, 8, 8},
        {"abcABCabc", "bc", 0, 0, 0}, {"abc", "", 3, 0, 0},         {"ab", "abc", 2, 0, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(FastPosBack(c.source, c.find, c.start), c.exact) << c.source << " " << c.find << " " << c.start;
        EXPECT_EQ(FastPosBackNoCase(c.source, c.find, c.start), c.noCase)
            << c.source << " " << c.find << " " << c.start;
    }
    // Without a start the search begins at the end, so of the matches at 2 and 7 the later one
    // wins.
    EXPECT_EQ(FastPosBack("x AS y AS z", " AS "), 7);
    EXPECT_EQ(FastPosBackNoCase("CAST(a as int)", "cast"), 1);
}

TEST(FastStrings, ReplaceAll)
{
    // Inserted text is not searched again, so "aa" becomes "aaaa" and the replacement ends.
    // Matches are taken from the left without overlap: "aaa" gives "ba".
    struct Case {
        const char *source, *find, *replace;
        bool caseSensitive;
        const char *expected;
    } cases[] = {
        {"aXbxc", "x", "-", false, "a-b-c"},
        {"aXbxc", "x", "-", true, "aXb-c"},
        {"aa", "a", "aa", true, "aaaa"},
        {"aaa", "aa", "b", true, "ba"},
        {"abc", "", "z", true, "abc"},
        {"abc", "abc", "", true, ""},
        {"\"x\" .T.", "\"", "'", true, "'x' .T."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FastReplace(c.source, c.find, c.replace, c.caseSensitive), c.expected) << c.source;
}
