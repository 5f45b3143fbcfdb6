// The wish to run another macro.
#pragma once

#include <memory>
#include <string>

#include "interp/run/source/macro_loader.h"

enum class MacroStart {
    Replace,     // StartMacro
    Call,        // CallMacro
    CallCommon,  // The callee works on the caller's variables.
};

constexpr size_t kMaxStartLabel = 127;

struct MacroRequest {
    MacroStart how = MacroStart::Replace;
    std::string name;
    std::string label;  // Empty: from the first line.
    ModuleUse moduleUse = ModuleUse::Shared;
    std::shared_ptr<MacroText> text;  // If it is at hand; the name is then not needed.
    bool findsFunction = false;       // Its Function line takes the call that waits in the caller.
};
