/*
 * Checks SortLines, which reorders a list of line numbers and leaves the lines alone. Each case
 * gives flags, lines and optional values, starts from the natural order and compares the resulting
 * permutation.
 */
#include "algorithms/text/line_order.h"

#include <gtest/gtest.h>

#include "algorithms/vectors/sorting.h"
#include "base/ascii.h"

namespace {

using Order = std::vector<int32_t>;

// Lowercases copies of both lines; std::string compares chars as unsigned, so bytes from 0x80 up
// sort behind ASCII.
int CompareLower(std::string_view a, std::string_view b) {
    const auto lower = [](std::string_view text) {
        std::string copy(text);
        for (char& c : copy) c = ToLower(c);
        return copy;
    };
    return lower(a).compare(lower(b));
}

TEST(LineOrder, FollowsTheFlags) {
    const struct {
        const char* what;
        uint32_t flags;
        std::vector<std::string_view> lines;
        // Lists original line numbers in sorted order. Equal lines keep their order even when
        // descending: b, A, B, a gives 0, 2, 1, 3.
        Order expected;
        // The part above bit 24 groups lines before the key is compared: -1 comes first and 1 <<
        // 24 last, even in a descending sort. Within equal keys the smaller value leads, so 4
        // precedes 5.
        std::vector<int32_t> values = {};
    } cases[] = {
        {"no case, stable", 0, {"b", "A", "B", "a"}, {1, 3, 0, 2}},
        {"descending, stable", 0x01, {"b", "A", "B", "a"}, {0, 2, 1, 3}},
        {"case, unsigned", 0x10, {"\xE4", "a", "B", ""}, {3, 2, 1, 0}},
        {"numeric", 0x08, {"10", " 9x", "-3", "x"}, {2, 3, 1, 0}},
        {"two characters", 0x200, {"abz", "aba", "aa"}, {2, 0, 1}},
        {"field 2", 0x20000, {"a\t2\ta", "b\t1", "c", "d\t2"}, {2, 1, 0, 3}},
        {"an empty field is 0", 0x20008, {"a\t\t9", "b\t1"}, {0, 1}},
        {"offset 3, also past the end", 0x130000, {"aaab", "zzza", "z"}, {2, 1, 0}},
        {"up to the tab", 0x800000, {"a\tz", "a\tb"}, {0, 1}},
        {"the second key keeps its direction", 0x2010001, {"a\t2", "a\t1", "b\t3"}, {2, 1, 0}},
        {"second key descending", 0x82010000, {"a\t1", "a\t2", "b\t3"}, {1, 0, 2}},
        {"second key with case", 0x2010020, {"a\ta", "a\tB"}, {1, 0}},
        {"groups, key, ranks",
         0x03,
         {"z", "a", "a", "b", "a"},
         {4, 3, 2, 1, 0},
         {1 << 24, 5, 4, 9, -1}},
        {"values only when asked", 0, {"a", "a"}, {0, 1}, {1 << 24, 0}},
    };
    for (const auto& [what, flags, lines, expected, values] : cases) {
        Order order = NaturalOrder(lines.size());
        SortLines(order, lines, values, Flags<LineOrder>::FromBits(flags),
                  {CompareLower, CompareLower});
        EXPECT_EQ(order, expected) << what;
    }
}

}  // namespace
