#include "interp/operands/array_functions.h"
#include "run/run_fixture.h"

using BuiltinTables = RuntimeTest;

// Only the first handler of a number would ever run, so a second one must stop the program's start.
TEST_F(BuiltinTables, NameEveryBuiltinRegisteredTwiceAndKeepItsFirstHandler) {
    const Handler length = FindHandler(Command::Len);
    const Handler other = [](Call& call) { return call.Return(-1); };
    RegisterBuiltins(std::array{Builtin{Command::Len, other}});
    RegisterSystemVariables(std::array{SystemVariable{SysVar::Data, other}});
    RegisterArrayBuiltins(std::array{Builtin{Command::Sum, other}});

    EXPECT_EQ(TakeRegistrationClashes(), (std::vector<std::string>{"Len", "!Data", "Sum"}));
    EXPECT_EQ(FindHandler(Command::Len), length);
    EXPECT_TRUE(TakeRegistrationClashes().empty());
}
