// The variables of a table as lines of text: `count(XP) = 3`.
//
// The letters tell that a variable is Static, a reference, Global (X), Permanent or Local.
#pragma once

#include <string>
#include <vector>

#include "interp/run/context.h"

struct VariableListStyle {
    bool hexadecimal = false;

    // Also names that begin with "__", declarations, and the Static variables of other functions.
    bool showHidden = false;
};

// In the order in which they were made. The context tells which function is the current one.
std::vector<std::string> ListVariables(const MacroContext& context, const VarTable& table,
                                       VariableListStyle style);
