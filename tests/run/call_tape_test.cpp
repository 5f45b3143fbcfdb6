// The tape of a line that waits for a call, which a macro sees only as the line's results.
#include <gtest/gtest.h>

#include <bit>

#include "interp/run/calls/call_record.h"

namespace {

// More values than the tape holds in itself, numbers and texts mixed, a copy of it and a tape
// that it has moved to.
TEST(CallTape, TakesAsManyValuesAsALineFindsAndKeepsItsTexts) {
    constexpr int kCount = 50;
    CallTape tape;
    std::vector<const char*> shown;  // As At gave them while the tape went on growing.
    for (int k = 0; k < kCount; ++k) {
        const std::string text = "text " + std::to_string(k);
        ASSERT_TRUE(k % 3 ? tape.Record(Value::FromReal(k))
                          : tape.Record(Value::FromText(text.c_str())));
        if (k % 3 == 0) shown.push_back(tape.At(k).text);
    }
    const CallTape copy = tape;
    CallTape moved = CallTape(copy);
    CallTape movedAgain;
    movedAgain = std::move(moved);
    for (const CallTape* each : std::initializer_list<const CallTape*>{&tape, &copy, &movedAgain}) {
        ASSERT_EQ(each->Count(), kCount);
        for (int k = 0; k < kCount; ++k) {
            const Value value = each->At(k);
            if (k % 3) {
                EXPECT_TRUE(IsPlainNumber(value) && value.re == k) << k;
            } else {
                EXPECT_STREQ(value.text, ("text " + std::to_string(k)).c_str());
            }
        }
    }
    for (size_t k = 0; k < shown.size(); ++k) {
        EXPECT_EQ(shown[k], tape.At(static_cast<int>(3 * k)).text) << "moved while the tape grew";
    }
}

// What it cannot hold leaves it as it was; a handle is kept bit for bit.
TEST(CallTape, RefusesWhatIsNoNumberAndNoTextButKeepsHandles) {
    CallTape tape;
    EXPECT_FALSE(tape.Record(Value::FromReal(std::bit_cast<double>(~uint64_t{0}))));
    EXPECT_FALSE(tape.Record(Value::FromComplex({1, 2})));
    EXPECT_EQ(tape.Count(), 0);
    const double handle = std::bit_cast<double>(uint64_t{0x7FF8'0000'0000'1234});
    tape.RecordHandle(handle);
    EXPECT_EQ(std::bit_cast<uint64_t>(tape.At(0).re), std::bit_cast<uint64_t>(handle));
}

}  // namespace
