#include "platform/native/late_function.h"

#include <gtest/gtest.h>

namespace {

constinit LateFunction<decltype(::lstrlenA)> g_PresentFunction{"kernel32.dll", "lstrlenA"};
constinit LateFunction<decltype(::lstrlenA)> g_AbsentLibrary{"NoSuchLibrary.dll", "lstrlenA"};
constinit LateFunction<decltype(::lstrlenA)> g_AbsentFunction{"kernel32.dll", "NoSuchFunction"};

TEST(LateFunction, IsCalledLikeTheFunctionItself) {
    EXPECT_EQ(g_PresentFunction("four"), 4);
    EXPECT_EQ(g_PresentFunction("ab"), 2);
    EXPECT_NE(g_PresentFunction.Find(), nullptr);
}

TEST(LateFunction, AMissingOneIsNamedAndNotCalled) {
    const struct {
        const LateFunction<decltype(::lstrlenA)>& function;
        bool isLibraryMissing;
        const char* text;
    } cases[] = {
        {g_AbsentLibrary, true, "NoSuchLibrary.dll"},
        {g_AbsentFunction, false, "NoSuchFunction in kernel32.dll"},
    };
    for (const auto& [function, isLibraryMissing, text] : cases) {
        EXPECT_EQ(function.Find(), nullptr) << text;
        try {
            (void)function("text");
            ADD_FAILURE() << text << " was called";
        } catch (const MissingFunction& missing) {
            EXPECT_EQ(missing.isLibraryMissing, isLibraryMissing);
            EXPECT_EQ(missing.Text(), text);
        }
    }
}

}  // namespace
