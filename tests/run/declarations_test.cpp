// A variable that declares an external function makes every call look for such declarations, so
// that a repeated line gives its calls to the text. That lasts as long as the run that made it:
// the next run of the same program gets its cached calls back.
#include "interp/run/calls/call_record.h"
#include "run/run_fixture.h"

namespace {

using Declarations = RuntimeTest;

// How many calls of F found their caller's line waiting for them, as a line that the caches have
// planned waits.
int g_CallsOfWaitingLines = 0;

TEST_F(Declarations, LastAsLongAsTheRunThatMadeThem) {
    const auto replaced = ReplaceBeep([](Invocation& call) {
        g_CallsOfWaitingLines += call.context.calls.back().waitingLine.has_value();
        return Error::None;
    });
    const std::string calls =
        "Loop 3\n"
        "    x = F(1) + 1\n"
        "EndLoop\n"
        "End\n"
        "Function F(n)\n"
        "Beep\n"
        "Return n\n";
    const struct {
        const char* before;
        bool waits;
    } runs[] = {
        {"", true},
        {"Fn_Something = \"\"\n", false},
        {"", true},
    };
    for (const auto& run : runs) {
        g_CallsOfWaitingLines = 0;
        host.Run(run.before + calls);
        EXPECT_TRUE(host.boxes.empty()) << run.before;
        EXPECT_EQ(g_CallsOfWaitingLines > 0, run.waits) << run.before;
    }
}

}  // namespace
