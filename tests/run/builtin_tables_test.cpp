#include "interp/operands/array_functions.h"
#include "run/run_fixture.h"

using BuiltinTables = RuntimeTest;

// Only the first handler of a number would ever run, so a second one must stop the program's start.
TEST_F(BuiltinTables, NameEveryBuiltinRegisteredTwiceAndKeepItsFirstHandler) {
    const Handler length = FindHandler(Command::Len);
    const Handler other = [](Invocation& invocation) { return invocation.Return(-1); };
    RegisterBuiltins(std::array{Builtin{Command::Len, other}});
    RegisterSystemVariables(std::array{SystemVariable{SysVar::Data, other}});
    RegisterArrayBuiltins(std::array{Builtin{Command::Sum, other}});

    EXPECT_EQ(TakeRegistrationClashes(), (std::vector<std::string>{"Len", "!Data", "Sum"}));
    EXPECT_EQ(FindHandler(Command::Len), length);
    EXPECT_TRUE(TakeRegistrationClashes().empty());
}

// A function that gives arrays to its ordinary handler has no array form besides: only one of the
// two would ever run.
TEST_F(BuiltinTables, RefuseASecondHandlerForTheArraysOfAFunction) {
    const Handler other = [](Invocation& invocation) { return invocation.Return(-1); };
    RegisterArrayBuiltins(std::array{
        Builtin{Command::MaxLoc, other},                       // its row says SameForArrays
        Builtin{Command::Int64, FindHandler(Command::Int64)},  // its ordinary handler again
    });

    EXPECT_EQ(TakeRegistrationClashes(), (std::vector<std::string>{"MaxLoc", "Int64"}));
    EXPECT_EQ(FindArrayForm(Command::MaxLoc), nullptr);
    EXPECT_EQ(FindArrayForm(Command::Int64), nullptr);
}
