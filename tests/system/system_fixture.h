// What the tests of this folder share: macros that must run without an error, and a folder for
// them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>

#include "support/real_windows.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

// Lets windows work meanwhile. False if the condition has not come true in a generous time.
template <typename Condition>
bool Eventually(Condition holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (PumpMessages(); !holds(); PumpMessages()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Sleep(1);
    }
    return true;
}

// The line of a macro that gives a variable a handle or an id.
inline std::string Let(const std::string& name, uintptr_t number) {
    return name + " = " + std::to_string(number) + "\n";
}
inline std::string Let(const std::string& name, const void* handle) {
    return Let(name, reinterpret_cast<uintptr_t>(handle));
}

class SystemTest : public testing::Test {
protected:
    explicit SystemTest(TestHost::Kind kind = TestHost::Kind::Runtime) : host(kind) {}

    // The macro finds the test's folder in the variable `folder`.
    void Run(const std::string& source) {
        host.Run("folder = \"" + folder.Path() + "\"\n" + source + "\n");
    }

    void ExpectClean(const std::string& source) {
        Run(source);
        for (const auto& box : std::exchange(host.boxes, {})) ADD_FAILURE() << box.text;
    }

    const TempFolder folder;
    TestHost host;
};
