// A macro in a second process, and the means to talk to it without waiting for fixed times.
#pragma once

#include <gtest/gtest.h>

#include <future>

#include "platform/files/file.h"
#include "support/run_program.h"
#include "support/test_host.h"

// Test programs run side by side and share all channels and names.
inline int32_t UniqueNumber() {
    static int32_t count = 0;
    return static_cast<int32_t>(GetCurrentProcessId() << 8) + ++count;
}

template <typename Condition>
bool Eventually(Condition holds) {
    constexpr ULONGLONG kPatienceMs = 30'000;
    for (const ULONGLONG start = GetTickCount64(); !holds(); Sleep(5)) {
        if (GetTickCount64() - start > kPatienceMs) return false;
    }
    return true;
}

class Peer {
public:
    explicit Peer(const std::string& macro, const char* program = MACRO_HOST_PATH)
        : result_(std::async(std::launch::async, [=, this, path = Save(macro)] {
              return RunProgram(program, '"' + path + '"', folder_.Path());
          })) {}

    // The macro has to come to its end, and without an error.
    ~Peer() {
        const ProgramResult result = result_.get();
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }

    // For a test whose thread has windows: the peer's broadcasts wait until they are served.
    void AwaitPumping() const {
        while (result_.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
            for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) {
                DispatchMessageA(&message);
            }
        }
    }

private:
    // Not with a stream, whose handle another peer that starts just then would inherit and keep.
    std::string Save(std::string_view macro) const {
        const std::string path = folder_.Path("peer.mac");
        File file;
        EXPECT_TRUE(file.Open(path, File::Access::Write, File::Share::Exclusive,
                              File::Creation::CreateOrTruncate) &&
                    file.Write(AsBytes(macro)));
        return path;
    }

    const TempFolder folder_;
    std::future<ProgramResult> result_;
};

// Runs a macro in this process, where it must show no box.
inline void ExpectToPass(TestHost& host, const std::string& macro) {
    host.Run(macro);
    for (const TestHost::Box& box : std::exchange(host.boxes, {})) ADD_FAILURE() << box.text;
}
