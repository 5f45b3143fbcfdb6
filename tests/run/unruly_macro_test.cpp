#include <random>

#include "base/scoped.h"
#include "interp/dispatch.h"
#include "interp/run/debugger/break_condition.h"
#include "run/run_fixture.h"

namespace {

using UnrulyMacro = RuntimeTest;

// Lets the command Beep do something else for the length of a test.
auto ReplaceBeep(Handler handler) {
    const auto install = [](Handler h) { RegisterBuiltins(std::array{Builtin{Command::Beep, h}}); };
    const Handler original = FindHandler(Command::Beep);
    install(handler);
    return ScopeExit([=] { install(original); });
}

TEST_F(UnrulyMacro, AThreadThatWillNotStopIsTerminated) {
    const auto replaced = ReplaceBeep([](Call&) -> Error {
        for (;;) std::string(1000, 0).clear();  // Mostly inside the heap functions.
    });
    host.Run("StrExecute \"Beep\", first, 0.02 | StrExecute \"a = 1\", second, 30");
    EXPECT_EQ(g_Final, (decltype(g_Final){{"first", 0x8041}, {"second", 0}, {"a", 1}}));
}

TEST_F(UnrulyMacro, AFaultOnAThreadEndsOnlyThatThread) {
    const auto replaced = ReplaceBeep([](Call&) {
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
        return Error::None;
    });
    host.Run("StrExecute \"Beep\", status, 30");
    EXPECT_EQ(g_Final["status"], 0x8032);
}

// Random control flow, with errors that do not stop. The break condition counts the lines.
TEST_F(UnrulyMacro, NoOrderOfStatementsCrashesOrHangs) {
    static int linesLeft;
    const auto replaced = ReplaceBeep([](Call&) {
        if (--linesLeft < 0) StopRun();
        return Error::None;
    });
    const char* const statements[] = {
        "Loop 2",
        "Loop 0",
        "EndLoop",
        "BreakLoop",
        "Continue",
        "If 0",
        "If f(1)",
        "ElseIf g()",
        "Else",
        "EndIf",
        "DoIf 0",
        "IfEqual 1, 2",
        "Label a",
        "Label b",
        "GoTo a",
        "GoTo b",
        "GoSub a",
        "GoSub b",
        "GoSub f",
        "Function f(x)",
        "Function g()",
        "Function o.m(&r)",
        "Return",
        "Return \"t\"",
        "Return o",
        "End",
        "f(g())",
        "g()",
        "o.m(y)",
        "y = f(1) + g()",
        "y = o.m(y)",
        "Local o",
        "o.k = 1",
        "Break 1",
        "Stop",
        "y = TryCmd(Return)",
        "y = TryCmd(GoSub b)",
        "StrExecute \"g()\", y",
        "CallCommon \":GoSub a\"",
        "CallMacro \":y = @y\"",
        "y = Val(\"f(2)\")",
    };
    const char* const separators[] = {"\n", "\n", "\n", ": "};
    std::minstd_rand random;
    for (int round = 0; round < 1500; ++round) {
        std::string source = "SetBreak 8, 0\nSetStopCond >Beep\n";
        for (int k = 0; k < 14; ++k) {
            source += statements[random() % std::size(statements)];
            source += separators[random() % std::size(separators)];
        }
        linesLeft = 200;
        host.Run(source);
        ASSERT_LT(linesLeft, 200) << source;
        ASSERT_TRUE(g_RunFlags.Empty() && !g_Evaluator.statement) << source;
    }
    SetBreakCondition({});
}

}  // namespace
