// Decides which variable a plain name means.
//
// Inside a call, parameters and Local variables come first, then the Static variables of that
// function; any other name belongs to the macro. Each "@" in front of a name goes up to the macro
// that called this one.
#pragma once

#include <string_view>

#include "interp/parse/var_ref.h"
#include "interp/run/context.h"

// Takes the "@" signs off a name and gives the macro that they lead to; null if there are too many.
// A macro that shares its caller's variables is no step upwards.
const MacroContext* ContextOfName(const MacroContext* context, std::string_view& name);

// The variable of this name, or the one that a reference parameter of this name stands for. Empty
// if there is none and none is to be created.
Error FindOrCreateVar(MacroContext& context, std::string_view name, LookUp lookUp,
                      VarRef& variable);

// The same in one given table.
Error FindOrCreateIn(VarTable& table, std::string_view name, LookUp lookUp, VarRef& variable);

// Make a variable of the current call level, unless it has one of this name. A planned line gives
// the name's NameTable::Hash, which it has found once.
Error DeclareLocalVar(MacroContext& context, std::string_view name, VarKind kind, VarRef& variable);
Error DeclareLocalVar(MacroContext& context, std::string_view name, uint32_t hash, VarKind kind,
                      VarRef& variable);
Error DeclareStaticVar(MacroContext& context, std::string_view name, VarRef& variable);

// The number that stands in front of the names of the current function's Static variables.
inline uint32_t StaticNumber(const MacroContext& context) {
    return context.labelIdBase + context.calls.back().label;
}

// The reverse of ReferenceWord. The variable need not exist.
VarRef VariableOfWord(const MacroContext& context, uint32_t word);

// A table for the variables of a macro, with the standard dimensions. Null without memory.
constexpr TableSize kLocalTableSize{1200, 20480, 10007};
std::shared_ptr<VarTable> CreateLocalTable();

// Every statement may add some variables. Making room between two statements keeps addresses that
// one of them has taken good while it runs.
Error KeepRoomForVariables(const MacroContext& context);

// The end of a statement that runs in this scope: the elements it has read are stored back, and
// the variables get room for the next one.
Error EndStatement(MacroContext& context, StatementScope& scope);

// After a CallCommon: forgets the values of the Static variables whose prefix is above `base`.
void ResetNumberedVars(VarTable& locals, uint32_t base);
