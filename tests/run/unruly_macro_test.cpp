/*
 * Runs macros that hang, fault, recurse deeply or jump about at random, and checks that the
 * interpreter outlives them. ReplaceBeep puts C++ code behind the Beep command until its result is
 * destroyed, so the tests that use it hold that result in a variable. The outcome is read from
 * g_Final, or from the recorded line offsets in way.
 */
#include <random>

#include "interp/cache/line_cache.h"
#include "interp/run/debugger/break_condition.h"
#include "run/run_fixture.h"

namespace {

using UnrulyMacro = RuntimeTest;

TEST_F(UnrulyMacro, AThreadThatWillNotStopIsTerminated) {
    const auto replaced = ReplaceBeep([](Invocation&) -> Error {
        for (;;) std::string(1000, 0).clear();  // Mostly inside the heap functions.
    });
    // The second StrExecute needs the heap too, so it would hang if the terminated thread had left
    // the heap locked.
    host.Run("StrExecute \"Beep\", first, 0.02 | StrExecute \"a = 1\", second, 30");
    EXPECT_EQ(g_Final, (decltype(g_Final){{"first", 0x8041}, {"second", 0}, {"a", 1}}));
}

TEST_F(UnrulyMacro, AFaultOnAThreadEndsOnlyThatThread) {
    const auto replaced = ReplaceBeep([](Invocation&) {
        RaiseException(EXCEPTION_ACCESS_VIOLATION, 0, 0, nullptr);
        return Error::None;
    });
    host.Run("StrExecute \"Beep\", status, 30");
    EXPECT_EQ(g_Final["status"], 0x8032);
}

TEST_F(UnrulyMacro, TheLargestCallStackCanBeFilledFromExpressions) {
    const ScopedValue size(g_CallStackSize, 1001);
    // Down(1000) puts 1000 calls on top of the macro itself and fills the 1001 places; Down(1001)
    // needs one more and fails with 6. The sum is 1000 * 1001 / 2 = 500500.
    host.Run(
        "sum = Down(1000) | tooDeep = TryCmd(Down(1001)) | End\n"
        "Function Down(n) | Local kept | kept = n\n"
        "If (n = 1) Return 1\n"
        "Return Down(n - 1) + kept");
    EXPECT_EQ(g_Final, (decltype(g_Final){{"sum", 500500}, {"tooDeep", 6}}));
}

// Random control flow, with errors that do not stop. The break condition counts the lines.
TEST_F(UnrulyMacro, NoOrderOfStatementsCrashesHangsOrShowsTheCaches) {
    static std::vector<int> way;
    const auto replaced = ReplaceBeep([](Invocation& invocation) {
        way.push_back(invocation.context.place.lineOffset);
        // Ends macros that would loop for ever, after the same number of lines whatever the cache
        // use.
        if (way.size() > 200) g_Run.Stop();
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
        "Label a[!ix]",
        "GoTo a[1]",
        "CallMacro \":GoSub @b\"",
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
    // The default seed gives the same macros each time, so a failure can be repeated.
    std::minstd_rand random;
    for (int round = 0; round < 1500; ++round) {
        std::string source = "SetBreak 8, 0\nSetStopCond >Beep\n";
        for (int k = 0; k < 14; ++k) {
            source += statements[random() % std::size(statements)];
            source += separators[random() % std::size(separators)];
        }
        const auto run = [&](CacheUse use) {
            const ScopedValue caches(g_CacheUse, use);
            host.Run(source);
            // The exchange hands over the recorded offsets and leaves way empty for the next run.
            return std::exchange(way, {});
        };
        // The run without caches is the standard; odd rounds compare Normal with it, even rounds
        // PlanAtOnce.
        const std::vector<int> plainWay = run(CacheUse::Off);
        ASSERT_FALSE(plainWay.empty()) << source;
        ASSERT_EQ(run(round % 2 ? CacheUse::Normal : CacheUse::PlanAtOnce), plainWay) << source;
        ASSERT_TRUE(g_Run.flags.Empty() && !g_Run.mainEval.statement) << source;
    }
    // Takes back the condition set by SetStopCond, so that it cannot act in a later test.
    SetBreakCondition({});
}

}  // namespace
