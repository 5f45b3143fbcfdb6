#include "base/scoped.h"
#include "platform/handle.h"
#include "platform/memory/address_probe.h"
#include "platform/memory/global_block.h"

#include <gtest/gtest.h>

namespace {

bool IsOpen(HANDLE handle) {
    DWORD flags;
    return GetHandleInformation(handle, &flags);
}

TEST(Handle, IsClosedByItsLastOwner) {
    const HANDLE first = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    const HANDLE second = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    {
        KernelHandle owner(first);
        {
            KernelHandle other(second);
            owner = std::move(other);
        }
        EXPECT_FALSE(IsOpen(first));
        EXPECT_TRUE(IsOpen(second));
    }
    EXPECT_FALSE(IsOpen(second));
    EXPECT_FALSE(FileHandle(INVALID_HANDLE_VALUE));
}

TEST(GlobalBlock, HasZeroedSlackAndRefusesImpossibleSizes) {
    const GlobalBlock block = GlobalBlock::CopyOf(AsBytes("text"));
    EXPECT_EQ(block.Text(), "text");
    ASSERT_GE(GlobalSize(GlobalHandle(block.Data())), 20u);
    EXPECT_EQ(AsText({block.Data() + 4, 16}), std::string(16, '\0'));

    EXPECT_TRUE(GlobalBlock(0));
    const GlobalBlock huge(SIZE_MAX - 3);
    EXPECT_FALSE(huge);
    EXPECT_EQ(huge.Size(), 0u);
}

TEST(AddressProbe, StopsExactlyAtAPageThatForbidsTheAccess) {
    constexpr size_t kPage = 4096;
    auto* writable =
        static_cast<char*>(VirtualAlloc(nullptr, 3 * kPage, MEM_COMMIT, PAGE_READWRITE));
    const ScopeExit release([&] { VirtualFree(writable, 0, MEM_RELEASE); });
    char* readOnly = writable + kPage;
    char* forbidden = readOnly + kPage;
    std::memcpy(forbidden - 7, "abc\0def", 7);
    DWORD before;
    VirtualProtect(readOnly, kPage, PAGE_READONLY, &before);
    VirtualProtect(forbidden, kPage, PAGE_NOACCESS, &before);

    EXPECT_TRUE(IsWritable(writable + 1, kPage - 1));
    EXPECT_FALSE(IsWritable(writable + 1, kPage));
    EXPECT_TRUE(IsReadable(writable + 1, 2 * kPage - 1));
    EXPECT_FALSE(IsReadable(writable + 1, 2 * kPage));
    EXPECT_FALSE(IsReadable(writable, SIZE_MAX));
    EXPECT_FALSE(IsWritable(writable, SIZE_MAX));
    EXPECT_FALSE(IsReadable(nullptr, 1));
    EXPECT_TRUE(IsWritable(nullptr, 0));

    EXPECT_EQ(ReadableText(forbidden - 7, 100), "abc");
    EXPECT_EQ(ReadableText(forbidden - 3, 3), "def");
    EXPECT_FALSE(ReadableText(forbidden - 3, 4));
    EXPECT_FALSE(ReadableText(nullptr, 100));

    EXPECT_EQ(ReadableExtent(writable + 1), 2 * kPage - 1);
    EXPECT_EQ(ReadableExtent(forbidden), 0u);
    EXPECT_EQ(ReadableExtent(nullptr), 0u);
}

}  // namespace
