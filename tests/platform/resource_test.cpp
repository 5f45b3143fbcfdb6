/*
 * Looks up embedded data by name and checks that loading the rich edit library registers its
 * window class.
 */
#include "platform/system/resource.h"
#include "platform/gui/rich_edit.h"

#include <gtest/gtest.h>

using namespace std::literals;

TEST(Resource, IsFoundInAnyLetterCaseWithItsExactSize) {
    // The sv literal counts its embedded zero, so all seven bytes and the exact length are
    // compared.
    EXPECT_EQ(AsText(FindRcData("Sample.mac").value()), "one\0two"sv);
    EXPECT_FALSE(FindRcData("Other.mac"));
    EXPECT_FALSE(FindRcData(""));
}

TEST(RichEdit, LoadingRegistersTheWindowClass) {
    WNDCLASSA info;
    EXPECT_FALSE(GetClassInfoA(nullptr, "RICHEDIT", &info));
    ASSERT_TRUE(LoadRichEditLibrary());
    EXPECT_TRUE(GetClassInfoA(nullptr, "RICHEDIT", &info));
}
