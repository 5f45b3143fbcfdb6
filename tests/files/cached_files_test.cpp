#include "services/files/cached_files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace {

TEST(CachedFiles, AFileIsNotGivenUpForContentThatTheDiskCannotHold) {
    constexpr uint64_t kMoreThanAnyDisk = uint64_t{1} << 60;
    TempFolder folder;
    folder.Write("data.txt", "precious");
    const std::string path = folder.Path("data.txt");

    const File* file =
        OpenWriteHandle(path, {.start = WriteStart::Truncate, .length = kMoreThanAnyDisk});
    EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(folder.Read("data.txt"), "precious");

    EXPECT_NE(OpenWriteHandle(path, {.start = WriteStart::Truncate, .length = 100}), nullptr);
    CloseCachedFiles();
    EXPECT_EQ(folder.Read("data.txt"), "");
}

}  // namespace
