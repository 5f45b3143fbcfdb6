// What the tests of Plot and of the drawing built-ins share.
#pragma once

#include <gtest/gtest.h>

#include "dialogs/plot/viewer_library.h"
#include "support/test_host.h"

class PlotTest : public testing::Test {
protected:
    explicit PlotTest(TestHost::Kind kind = TestHost::Kind::Runtime) : host_(kind) {}
    // The body runs before `host_` is destroyed, so the viewer is released while the host still
    // exists.
    ~PlotTest() override { FreePixola(); }

    void Run(const std::string& macro) {
        host_.Run(macro);
        // Any message box fails the test. Taking the list out empties it, so a later Run does not
        // report the same box again.
        for (const TestHost::Box& box : std::exchange(host_.boxes, {})) ADD_FAILURE() << box.text;
    }

    static std::string Number(const void* handle) {
        return std::to_string(reinterpret_cast<uintptr_t>(handle));
    }

    TestHost host_;
};
