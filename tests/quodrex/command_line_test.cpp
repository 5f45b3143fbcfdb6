/*
 * Splits command lines into macro, label and arguments and compares the three parts, joined by
 * commas, with the expected text.
 */
#include "host/command_line.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, IsSplitIntoMacroLabelAndArguments) {
    // The first '|' or '*' ends the macro and the next '|' or '*' usually the label, but "a*g*o|x"
    // has the label g*o, as '|' goes first. '?' leads straight to the arguments, except in a path
    // that starts with \\?\. Outer quotes are dropped, and a label is cut to 127 characters. With
    // a macro of its own, the program takes the line as arguments unless it starts with '|' for a
    // label or "*?" for another macro.
    const struct {
        std::string line;
        bool ownMacro;
        std::string parts;
    } cases[] = {
        {"", false, ",,"},
        {"a.mac", false, "a.mac,,"},
        {"a|go", false, "a,go,"},
        {"a|go|x*y", false, "a,go,x*y"},
        {"a*go*x y", false, "a,go,x y"},
        {"a*g*o|x", false, "a,g*o,x"},
        {"a?x|y", false, "a,,x|y"},
        {"\"my macro|go|say \"hi\"\" ", false, "my macro,go,say \"hi\""},
        {"\":x = 2 * 3 | ?x\"", false, ":x = 2 * 3 | ?x,,"},
        {"*go", false, ",go,"},
        {"?x", false, ",,x"},
        {"\\\\?\\C:\\a|go", false, "\\\\?\\C:\\a,go,"},
        {"a|" + std::string(200, 'l'), false, "a," + std::string(127, 'l') + ","},
        {"a|go", true, ",,a|go"},
        {"\"a file.txt\"", true, ",,\"a file.txt\""},
        {"|Start*two words", true, ",Start,two words"},
        {"*?a|go", true, "a,go,"},
        {"\"*?a b\"", true, "a b,,"},
    };
    for (const auto& [line, ownMacro, expected] : cases) {
        const CommandLine parts = SplitCommandLine(line, ownMacro);
        EXPECT_EQ(parts.macro + "," + parts.label + "," + parts.arguments, expected) << line;
    }
}

}  // namespace
