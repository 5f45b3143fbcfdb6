#include "interp/values/name_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>

namespace {

constexpr uint32_t kPrefix = 2;

std::unique_ptr<NameTable> Table(std::initializer_list<std::string_view> names,
                                 Flags<TableFlag> flags = TableFlag::TwoLetterHash) {
    auto table = NameTable::Create(TableSize::ForBuckets(2003, flags), flags);
    for (const auto name : names) EXPECT_NE(table->Append(name, kPrefix), kNoEntry);
    return table;
}

TEST(NameTable, NamesLieBehindTheirPrefixAndAreFoundInAnyCase) {
    const auto table = Table({"Abc", "a[1]", "\xC4x", "1"}, {});
    EXPECT_EQ(table->NameOffset(1), 1 + kPrefix);
    EXPECT_EQ(table->NameOffset(2), 1 + kPrefix + 4 + kPrefix);
    EXPECT_EQ(table->Find("aBC"), 1u);
    EXPECT_EQ(table->Find("A{1}"), 2u);
    EXPECT_EQ(table->Find("\xE4X"), 3u);
    for (const char* absent : {"ab", "abcd", "\x11", ""}) EXPECT_EQ(table->Find(absent), kNoEntry);
    EXPECT_STREQ(table->NameAddress(5), "");
}

TEST(NameTable, OfEqualNamesTheOldestOrTheNewestIsFoundAlsoAfterGrowth) {
    for (const bool newestFirst : {false, true}) {
        const auto table = Table({"x", "X"}, newestFirst ? TableFlag::NewestFirst : TableFlag{});
        ASSERT_EQ(table->Grow(0, 5000), Error::None);
        const EntryNumber first = newestFirst ? 2 : 1;
        EXPECT_EQ(table->Find("x"), first);
        table->Remove(first);
        EXPECT_EQ(table->Find("x"), 3 - first);
    }
}

TEST(NameTable, GrowsAtThreeQuartersAndNeverShrinks) {
    const auto table = Table({});
    for (int i = 0; i < 149; ++i) ASSERT_TRUE(table->Append("x", 0));
    EXPECT_FALSE(table->IsCrowded());
    ASSERT_TRUE(table->Append("x", 0));
    ASSERT_EQ(table->SetPoolUsed(1536), Error::None);
    ASSERT_EQ(table->Grow(), Error::None);
    EXPECT_EQ(table->Capacity(), 1224u);
    EXPECT_EQ(table->PoolSize(), 10240u);
    EXPECT_TRUE(table->GetFlags().Has(TableFlag::PoolMoved));

    ASSERT_EQ(table->Grow(100, 500), Error::None);
    ASSERT_EQ(table->Resize(10, 10, {}), Error::None);
    EXPECT_EQ(table->Resize(3'000'000, 10, {}), Error::OutOfMemory);
    EXPECT_EQ(table->Capacity(), 1724u);
    EXPECT_EQ(table->PoolSize(), 10340u);
    EXPECT_EQ(table->Buckets(), 2003u);
}

TEST(NameTable, RelocationKeepsNumberAndPrefixAndClearGivesThePoolBack) {
    const auto table = Table({"first", "second"}, {});
    table->NameAddress(1)[-1] = 42;
    ASSERT_EQ(table->Relocate(1, kPrefix, 30000), Error::None);
    EXPECT_GT(table->NameOffset(1), table->NameOffset(2));
    EXPECT_EQ(table->PoolUsed(), table->NameOffset(1) + 6 + 30000);
    EXPECT_EQ(table->NameAddress(table->Find("first"))[-1], 42);
    table->Clear();
    EXPECT_EQ(table->PoolUsed(), 1u);
    EXPECT_EQ(table->Find("second"), kNoEntry);
}

TEST(NameTable, AFullLockedPoolIsWipedAndTheTableStaysUsable) {
    const auto table = Table({"secret"}, TableFlag::LockedPool);
    EXPECT_EQ(table->Append(std::string(20000, 'x'), kPrefix), kNoEntry);
    EXPECT_EQ(std::string_view(table->Pool(), table->PoolSize()).find("secret"), std::string::npos);
    EXPECT_EQ(table->Append("next", kPrefix), 1u);
}

// A locked pool cannot make room, so its gaps are closed when a name would not fit behind them,
// also while the name to be copied is one of its own, over whose old place another one moves.
TEST(NameTable, ALockedPoolClosesItsGapsForANameOfItsOwn) {
    const auto table = Table({}, TableFlag::LockedPool);
    const std::string hundred(100, 'h');
    for (int i = 0; i < 50; ++i) ASSERT_EQ(table->Append(hundred, kPrefix), EntryNumber(i + 1));
    for (EntryNumber entry = 1; entry <= 50; ++entry) {
        if (entry == 25) continue;
        ASSERT_EQ(table->Replace(entry, std::string(100, 'a' + entry % 26), kPrefix), Error::None);
    }
    ASSERT_EQ(table->Append(table->Name(25), kPrefix), 51u);
    EXPECT_EQ(table->Name(51), hundred);
    EXPECT_EQ(table->Name(26), std::string(100, 'a'));
    EXPECT_EQ(table->Name(50), std::string(100, 'y'));
    EXPECT_EQ(table->PoolUsed(), 1 + 51 * 103u);
    EXPECT_EQ(table->PoolSize(), 10240u);
}

// Kept call frames rely on it: an unchanged count means every entry stands where it stood.
TEST(NameTable, ChangesCountWhatMovesOrRemovesAnEntryButNotANewOne) {
    const auto table = Table({"a", "b", "c"}, {});
    uint64_t changes = table->Changes();
    const auto changed = [&] { return std::exchange(changes, table->Changes()) != changes; };
    ASSERT_TRUE(table->Append("d", kPrefix));
    ASSERT_EQ(table->SetPoolUsed(table->PoolUsed() + 10), Error::None);
    EXPECT_FALSE(changed());
    table->Swap(1, 2);
    EXPECT_TRUE(changed());
    table->Move(1, 3);
    EXPECT_TRUE(changed());
    ASSERT_EQ(table->Replace(2, "e", kPrefix), Error::None);
    EXPECT_TRUE(changed());
    table->Remove(4);
    EXPECT_TRUE(changed());
    table->Clear();
    EXPECT_TRUE(changed());
}

// A kept frame's Locals rest behind its parameters: they count for nothing until the next one
// wakes in its turn, where and as Append would have put it.
TEST(NameTable, RestingEntriesAreFoundOnlyOnceTheyWakeInTurnUnderTheirOwnName) {
    const auto table = Table({"a", "t", "u"}, {});
    const uint32_t end = table->NameOffset(2) - kPrefix, used = table->PoolUsed();
    const uint64_t changes = table->Changes();
    table->NameAddress(2)[-1] = 42;
    ASSERT_TRUE(table->Rest(1, end, kPrefix));
    EXPECT_EQ(table->Highest(), 1u);
    EXPECT_EQ(table->PoolUsed(), end);
    EXPECT_EQ(table->Find("t"), kNoEntry);
    EXPECT_FALSE(table->HasName(2, "t"));

    for (const std::string_view other : {"u", "T", "tt"}) {
        EXPECT_EQ(table->Wake(other, kPrefix, NameTable::Hash(other)), kNoEntry);
    }
    ASSERT_EQ(table->Wake("t", kPrefix, NameTable::Hash("t")), 2u);
    EXPECT_EQ(table->NameAddress(2)[-1], 0);
    EXPECT_EQ(table->Find("T"), 2u);
    ASSERT_EQ(table->Wake("u", kPrefix, NameTable::Hash("u")), 3u);
    EXPECT_FALSE(table->HasResting());
    EXPECT_EQ(table->PoolUsed(), used);
    EXPECT_EQ(table->Changes(), changes);

    // Anything else lets them go for good, and a new name takes the place.
    ASSERT_TRUE(table->Rest(1, end, kPrefix));
    ASSERT_EQ(table->Append("v", kPrefix), 2u);
    EXPECT_NE(table->Changes(), changes);
    EXPECT_EQ(table->Find("u"), kNoEntry);
    EXPECT_EQ(table->Wake("u", kPrefix, NameTable::Hash("u")), kNoEntry);
    EXPECT_EQ(table->NameOffset(2), end + kPrefix);
    ASSERT_TRUE(table->Rest(1, end, kPrefix));
    ASSERT_EQ(table->SetPoolUsed(end + 1), Error::None);
    EXPECT_EQ(table->Wake("v", kPrefix, NameTable::Hash("v")), kNoEntry);

    // Only entries that lie back to back up to the pool's end can rest.
    ASSERT_TRUE(table->Append("w", kPrefix));
    ASSERT_EQ(table->SetPoolUsed(table->PoolUsed() + 3), Error::None);
    EXPECT_FALSE(table->Rest(1, end + 1, kPrefix));
    EXPECT_EQ(table->Highest(), 2u);
}

TEST(NameTable, MatchTakesTheFirstPlaceAndThereTheLongestName) {
    const auto table = Table({"ab", "abc", "", "AB", "z"});
    table->AddFlags(TableFlag::OneLetterNames);
    const struct {
        std::string_view text;
        NameSearch search;
        size_t positions;
        EntryNumber entry;
        size_t offset, length;
    } cases[] = {
        {"xabcd", {}, 0, 2, 1, 3},
        {"xAB", {}, 0, 1, 1, 2},
        {"xAB", {.caseSensitive = true}, 0, 4, 1, 2},
        {"xab", {.skip = 1}, 0, 4, 1, 2},
        {"xyzab", {}, 0, 5, 2, 1},
        {"xxabc", {}, 3, 2, 2, 3},
        {"xxabc", {}, 2, kNoEntry, 0, 0},
        {std::string_view("x\0ab\0c", 6), {}, 0, 1, 2, 2},
        {"", {}, 0, kNoEntry, 0, 0},
    };
    for (const auto& c : cases) {
        const auto match = table->Match(c.text, c.search, c.positions).value_or(NameMatch{});
        EXPECT_EQ(std::tuple(match.entry, match.offset, match.length),
                  std::tuple(c.entry, c.offset, c.length))
            << c.text;
    }
    EXPECT_FALSE(Table({"ab"}, {})->Match("abc", {}));
    EXPECT_TRUE(Table({"ab"}, {})->Match("ab", {}));
}

TEST(NameTable, EqualItemsAreSkippedInTheOrderOfAdding) {
    const auto table = Table({"a", "b", "a"});
    table->Swap(1, 3);
    EXPECT_EQ(table->FindEqual("A", {}), 3u);
    EXPECT_EQ(table->FindEqual("A", {.skip = 1}), 1u);
    EXPECT_EQ(table->FindEqual("A", {.skip = 2}), kNoEntry);
    EXPECT_EQ(table->FindEqual("A", {.caseSensitive = true}), kNoEntry);
}

// Once as a variable table, whose indexes are always built, and once as a list, which builds
// them for the searches in between.
TEST(NameTable, RandomEditsAgreeWithAPlainList) {
    for (const bool onDemand : {false, true}) {
        const auto table = Table({});
        table->AddFlags(TableFlag::OneLetterNames);
        if (onDemand) table->BuildIndexesOnDemand();
        std::vector<std::string> model;
        std::mt19937 random(1);
        for (int step = 0; step < 4000; ++step) {
            const uint32_t action = model.empty() ? 0 : random() % 7;
            const uint32_t a = action ? random() % model.size() : 0;
            const uint32_t b = action ? random() % model.size() : 0;
            if (action < 3) {
                model.push_back(step % 7 ? "item" + std::to_string(random() % 300) : "");
                ASSERT_EQ(table->Append(model.back(), kPrefix), model.size());
            } else if (action == 3) {
                std::swap(model[a], model[b]);
                table->Swap(a + 1, b + 1);
            } else if (action == 6) {
                model[a] = std::string(random() % 40, 'r');
                ASSERT_EQ(table->Replace(a + 1, model[a], kPrefix), Error::None);
            } else {
                const std::string item = model[a];
                model.erase(model.begin() + a);
                if (action == 4) model.insert(model.begin() + b, item);
                action == 4 ? table->Move(a + 1, b + 1) : table->Erase(a + 1, kPrefix);
            }
            if (step % 300 == 0) {
                const std::string& item = model[random() % model.size()];
                EXPECT_EQ(
                    table->Name(table->Match("-" + item + "-", {}).value_or(NameMatch{}).entry),
                    item);
            }
        }
        ASSERT_EQ(table->Highest(), model.size());
        size_t poolUsed = 1;
        for (size_t i = 0; i < model.size(); ++i) {
            const std::string& item = model[i];
            ASSERT_EQ(table->Name(i + 1), item);
            poolUsed += kPrefix + item.size() + 1;
            if (item.empty()) continue;
            const auto copies = static_cast<uint32_t>(std::ranges::count(model, item));
            EXPECT_EQ(table->Name(table->FindEqual(item, {.skip = copies - 1})), item);
            EXPECT_EQ(table->FindEqual(item, {.skip = copies}), kNoEntry);
            EXPECT_EQ(table->Name(table->Match("-" + item + "-", {}).value().entry), item);
        }
        EXPECT_EQ(table->PoolUsed(), poolUsed);
    }
}

}  // namespace
