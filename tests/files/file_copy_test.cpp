// These tests play the part of a copy of five chunks of 1 GiB, which no test folder could hold.
#include "services/files/folders/file_copy.h"

#include <gtest/gtest.h>

#include "interp/dispatch.h"
#include "interp/run/run_state.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

constexpr int64_t kGiB = int64_t{1} << 30;

// Stands in for CopyFileEx: five chunks of 1 GiB, each reported twice in quick succession.
Error CopyFiveChunks(Invocation& invocation) {
    CopyProgress progress{invocation.context, invocation.Text(2), invocation.Text(3)};
    for (int64_t done = kGiB; done <= 5 * kGiB; done += kGiB) {
        progress.lastReport = GetTickCount() - 1000;
        for (int repeat = 0; repeat < 2; ++repeat) {
            if (CopyProgressCallback({.QuadPart = 5 * kGiB}, {.QuadPart = done}, {.QuadPart = 7},
                                     {.QuadPart = 3}, 1, CALLBACK_CHUNK_FINISHED, nullptr, nullptr,
                                     &progress) == PROGRESS_CANCEL) {
                return Error::None;
            }
        }
    }
    return Error::None;
}

TEST(CopyProgress, RunsTheCommandUntilTheConditionHolds) {
    TestHost host;
    const Handler real = ReplaceHandler(Command::CopyFileEx, CopyFiveChunks);
    host.Run(R"(
        n = 0
        CopyFileEx "", "", "n += 1" : after = n
        Assert after = 5
        Assert !Progress[1] = 5 * 2^30 AND !Progress[2] = 3 AND !Progress[7] = 7
        CopyFileEx "", "", "n += 1", "!Progress > 2^31"
        Assert n = 8
        CopyFileEx "", "", "n += 1", "unknown"
        Assert n = 9
        CopyFileEx "", "", "n = (", "0"
        Assert !Progress = 5 * 2^30
        MsgBox "done")");
    ReplaceHandler(Command::CopyFileEx, real);
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes[0].text, "done");
}

TEST(CopyFileExport, TakesNamesOfEitherWidth) {
    const auto copy = reinterpret_cast<decltype(&CopyFileOfEitherWidth)>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(nullptr), "CopyFileExA")));
    ASSERT_TRUE(copy);
    const TempFolder folder;
    const std::filesystem::path from = folder.Write("from", "content"), wide = folder.Path("wide");
    EXPECT_TRUE(copy(from.c_str(), wide.c_str(), nullptr, nullptr, nullptr, kCopyWideNames));
    EXPECT_EQ(folder.Read("wide"), "content");
    EXPECT_FALSE(copy(from.string().c_str(), wide.string().c_str(), nullptr, nullptr, nullptr,
                      COPY_FILE_FAIL_IF_EXISTS));
    EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_EXISTS});
}

}  // namespace
