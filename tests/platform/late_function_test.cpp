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
        const char* name;
        const char* message;
    } cases[] = {
        {g_AbsentLibrary, true, "NoSuchLibrary.dll", "Library not found: NoSuchLibrary.dll"},
        {g_AbsentFunction, false, "NoSuchFunction in kernel32.dll",
         "Function in library not found: NoSuchFunction in kernel32.dll"},
    };
    for (const auto& [function, isLibraryMissing, name, message] : cases) {
        EXPECT_EQ(function.Find(), nullptr) << name;
        try {
            (void)function("text");
            ADD_FAILURE() << name << " was called";
        } catch (const MissingFunction& missing) {
            EXPECT_EQ(missing.IsLibraryMissing(), isLibraryMissing);
            EXPECT_EQ(missing.Name(), name);
            EXPECT_STREQ(missing.what(), message);
        }
    }
}

}  // namespace
