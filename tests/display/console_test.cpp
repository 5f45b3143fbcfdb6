// The console of the delivered Quodrex64.exe.

#include <gtest/gtest.h>

#include "support/run_program.h"

namespace {

std::string OutputOf(std::string_view macro, std::string_view input = {}) {
    const TempFolder folder;
    const std::string path = folder.Write("print.mac", macro);
    return RunProgram(QUODREX_PATH, '"' + path + '"', folder.Path(), input).output;
}

// The first ? comes before \C and the last after \X, so neither prints.
TEST(Console, PrintsOnlyWhileItIsOpen) {
    EXPECT_EQ(OutputOf("? 1\r\n?\\C\\T \"open\"\r\n? 2\r\n? 3\r\n?\\X\r\n? 4\r\n"),
              "open\r\n2 = 2\r\n3 = 3");
}

// Reading before the console is open gives nothing and uses up no input: !ConIn[3] still gets all
// of abc, and !ConIn[2] then finds nothing left.
TEST(Console, ReadsItsInputOnceItIsOpen) {
    EXPECT_EQ(OutputOf("before = !ConIn\r\n?\\C\r\nkeys = !ConIn[3]\r\n"
                       "?\\t \"<\" + before + \"/\" + keys + \"/\" + !ConIn[2] + \">\"\r\n",
                       "abc"),
              "abc</abc/>");
}

}  // namespace
