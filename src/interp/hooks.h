// The few things that the engine asks of the built-in families above it.
//
// A family sets its hooks when it registers its built-ins. A hook that is null is skipped.
#pragma once

#include <optional>
#include <string>

#include "interp/parse/keyword.h"
#include "interp/run/context.h"

class Call;

struct Hooks {
    // DDE. Set only while a client is listening. An empty reference stands for all variables.
    void (*variableChanged)(VarRef variable);

    // Libraries and automation.

    // Calls the function of call.keyword; finds out where a function lies, for the operator &.
    Error (*callExternal)(Call& call);
    Error (*findExternal)(stmacrocontext& context, const Keyword& function, void*& address);

    // Declares the function of `.library.function` on the fly and moves the cursor behind its
    // name. `library` is 0, or the value of the variable that stands before the dot; if that is no
    // loaded library or automation object, the keyword stays Unknown.
    Error (*resolveDotCall)(stmacrocontext& context, Cursor& cursor, double library,
                            Keyword& keyword);

    // The line to execute in place of one that begins with a dot, if it is a dot-space line.
    Error (*rewriteDotSpaceLine)(stmacrocontext& context, Cursor line,
                                 std::optional<std::string>& rewritten);

    // Value display: the statements "?" and "??". The cursor stands at the first question mark and
    // is left behind the expression.
    Error (*printValue)(stmacrocontext& context, Cursor& cursor);
};

inline Hooks g_Hooks{};

inline void DdeAdviseVariable(VarRef variable) {
    if (g_Hooks.variableChanged) g_Hooks.variableChanged(variable);
}
