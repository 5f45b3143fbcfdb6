// What the tests of this folder share: a look at the macro's variables, while it runs and after.
#pragma once

#include <gtest/gtest.h>

#include <map>

#include "base/scoped.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/debugger/run_commands.h"
#include "support/test_host.h"

// The number variables of the last top-level macro, as they were when its run ended.
inline std::map<std::string, double> g_Final;

inline void RecordFinalVariables() {
    g_Final.clear();
    g_Lifecycle.stopRecording.Add([] {
        const VarTable& locals = *g_Run.currentMacro->locals;
        g_Final.clear();
        for (EntryNumber entry = 1; entry <= locals.Count(); ++entry) {
            g_Final[std::string(locals[entry].Name())] = locals[entry].GetNumber();
        }
    });
}

inline double CurrentValue(std::string_view name) {
    return g_Run.currentMacro->locals->Find(name).GetNumber();
}

// Lets the command Beep do something else for the length of a test.
inline auto ReplaceBeep(Handler handler) {
    const Handler original = ReplaceHandler(Command::Beep, handler);
    return ScopeExit([=] { ReplaceHandler(Command::Beep, original); });
}

class RuntimeTest : public testing::Test {
protected:
    RuntimeTest() { RecordFinalVariables(); }

    TestHost host;
};

class IdeTest : public testing::Test {
protected:
    IdeTest() { RecordFinalVariables(); }

    FakeEditor& Open(std::string text) { return host.AddEditor("C:\\demo.mac", std::move(text)); }

    void Post(RunCommand command) {
        PostMessageA(host.MainWindow(), WM_COMMAND, static_cast<WPARAM>(command), 0);
    }

    TestHost host{TestHost::Kind::Ide};
};
