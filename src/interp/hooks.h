// The few things that the engine asks of the built-in families above it.
//
// A family sets its hooks when it registers its built-ins. A hook that is null is skipped. What a
// program connects for itself, such as the debugger's windows, is in host_tools.h instead.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "interp/parse/keyword.h"
#include "interp/run/context.h"
#include "interp/run/display_flags.h"
#include "interp/run/run_state.h"

class Invocation;

struct Hooks {
    // DDE. Set only while a client is listening. An empty reference stands for all variables.
    void (*variableChanged)(VarRef variable);

    // RPC. Set only while the server listens; the interpreter thread calls it after every line.
    void (*serveOtherThreads)();

    // Input recording. Set only while it watches the draws of Random.
    void (*beforeRandomDraw)(const MacroContext& context);

    // Libraries and automation.

    // Calls the function of call.keyword. `declaration` is the text by which its parameters were
    // parsed, which they may have changed since.
    Error (*callExternal)(Invocation& invocation, std::string_view declaration);

    // Finds out where a function lies, for the operator &.
    Error (*findExternal)(VarRef declaration, void*& address);

    // Declares the function of `.library.function` on the fly and moves the cursor behind its
    // name. `library` is 0, or the value of the variable that stands before the dot; if that is no
    // loaded library or automation object, the keyword stays Unknown.
    Error (*resolveDotCall)(MacroContext& context, Cursor& cursor, double library,
                            Keyword& keyword);

    // The line to execute in place of one that begins with a dot, if it is a dot-space line.
    // See ExecLine for `behindLine`.
    Error (*rewriteDotSpaceLine)(MacroContext& context, Cursor line, Cursor behindLine,
                                 std::optional<std::string>& rewritten);

    // Value display: the statements "?" and "??". The cursor stands at the first question mark and
    // is left behind the expression.
    Error (*printValue)(MacroContext& context, Cursor& cursor);

    // Executes a text as the console does and gives what it would show. The error of a command is
    // stored, not reported.
    std::string (*execToText)(std::string_view text, Flags<Display> flags, Error& error);

    // Functions that the macro's text does not define. The name is `function`, `class.method` or
    // what ResolveKeyword made of an ExternFn declaration.

    // Class autoload: the macro to call and the label in it, if there is one that may define it.
    std::optional<MacroRequest> (*autoloadClass)(MacroContext& context, std::string_view name);

    // Loads the library that is named before the dot and gives its handle to the variable of that
    // name. True if the call is worth parsing again.
    bool (*resolveLibraryPrefix)(MacroContext& context, std::string_view name);

    // The folder that the setting Pool of [Path] names, for !DefPath.
    std::string (*macroPoolFolder)();

    // Input recording: notes what !KeyStat has found, or replaces it by what was noted.
    uint32_t (*recordKeyState)(const MacroContext& context, uint32_t state, int key);

    // Dialogs.

    // Offers a message to the modeless windows. True if one has taken it.
    bool (*filterDialogMessage)(MSG& message);
    void (*clearDialogBusyFlags)();
};

inline Hooks g_Hooks{};

// Callbacks that all run, in the order in which they were added.
template <typename... Args>
class HookList {
public:
    using Callback = void (*)(Args...);

    void Add(Callback callback) {
        if (std::ranges::count(callbacks_, callback) == 0) callbacks_.push_back(callback);
    }
    void operator()(Args... args) const {
        for (const Callback callback : callbacks_) callback(args...);
    }

private:
    std::vector<Callback> callbacks_;
};

// The moments at which the families set up and give back what they hold:
//
//     g_Lifecycle.releaseResources.Add(CloseAllComPorts);
struct Lifecycle {
    HookList<> runStart;

    // The run pauses at its end, perhaps for long: files should not stay open meanwhile.
    HookList<> textEnded;

    // A called macro has ended; its context is still the current one. Unless it shared its caller's
    // variables, saveKeptVariables has come first.
    HookList<MacroContext&> calleeEnded;

    // The end of a run, in this order. The macro's variables exist up to freeLibraries.
    HookList<> closeDialogs;
    HookList<> stopRecording;
    HookList<MacroContext&> saveKeptVariables;
    HookList<> freeLibraries;
    HookList<> releaseResources;  // Files, ports, shared memory, RPC.
    HookList<> runEnded;          // Options and caches: fonts, the console, the timer period.

    HookList<> shutDown;

    // A macro thread was terminated, or the interpreter thread's scopes were abandoned after a
    // fault: the locks that the thread of this id held are free again.
    HookList<uint32_t> threadAbandoned;
};

inline Lifecycle g_Lifecycle;

inline void DdeAdviseVariable(VarRef variable) {
    if (g_Hooks.variableChanged) g_Hooks.variableChanged(variable);
}
