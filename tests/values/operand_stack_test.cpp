#include "interp/values/operand_stack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr size_t kLimit = OperandStack::kTextRoom;

// The texts of lines that wait for calls, one inside the other, stay where they were copied while
// the calls below them fill the room, and each statement's texts count only in its own block.
TEST(OperandStack, TextsOfWaitingLinesStayWhileTheRoomGrows) {
    OperandStack stack;
    const std::string text(1000, 'w');
    std::vector<const char*> kept;
    for (int level = 0; level < 20; ++level) {
        ASSERT_TRUE(stack.PushCopy(text, kLimit)) << level;
        kept.push_back(stack.Below(0).text);
        stack.LeaveBlockToWaitingLine();
        EXPECT_EQ(stack.RoomUsed(), 0u);
    }
    for (const char* each : kept) EXPECT_EQ(each, text) << "moved or overwritten";
    EXPECT_TRUE(stack.HoldsInRoom(kept.front()));
    EXPECT_TRUE(stack.KeepTopInRoom(kLimit));
    EXPECT_EQ(stack.Below(0).text, kept.back());

    // The lines taken up again give back the blocks above the outermost one's text.
    stack.DropTo(1);
    EXPECT_EQ(stack.Below(0).text, kept.front());
    ASSERT_TRUE(stack.PushCopy(text, kLimit));
    EXPECT_EQ(std::string(kept.front()), text);
    stack.DropTo(0);
    EXPECT_EQ(stack.RoomUsed(), 0u);
    EXPECT_EQ(stack.FreeRoom(), kept.front());
}

TEST(OperandStack, TextOutsideIsCopiedIntoTheRoomOnlyWhereItFits) {
    OperandStack stack;
    const std::string outside = "outside";
    stack.PushOutside(outside.c_str());
    EXPECT_FALSE(stack.HoldsInRoom(stack.Below(0).text));
    ASSERT_TRUE(stack.KeepTopInRoom(kLimit));
    EXPECT_NE(stack.Below(0).text, outside.c_str());
    EXPECT_EQ(std::string(stack.Below(0).text), outside);
    EXPECT_EQ(stack.Height(), 1);

    const std::string big(kLimit, 'b');
    stack.PushOutside(big.c_str());
    EXPECT_FALSE(stack.KeepTopInRoom(kLimit));
    EXPECT_EQ(stack.Height(), 2);
    EXPECT_EQ(stack.Below(0).text, big.c_str());
}

}  // namespace
