// How the interpreter finds the code of a built-in.
//
// Each topic file ends in a table of its handlers and a function that registers it:
//
//     constexpr Builtin kChecksumBuiltins[] = {
//         {Command::GetCRC32, GetCRC32},
//     };
//     void RegisterChecksumBuiltins() { RegisterBuiltins(kChecksumBuiltins); }
//
// A system variable is read like a function with one parameter: the number in its brackets.
#pragma once

#include <span>

#include "interp/call.h"

using Handler = Error (*)(Call&);

struct Builtin {
    Command command;
    Handler handler;
};

struct SystemVariable {
    SysVar variable;
    Handler handler;
};

void RegisterBuiltins(std::span<const Builtin> builtins);
void RegisterSystemVariables(std::span<const SystemVariable> variables);

// Null if none is registered.
Handler FindHandler(Command command);
Handler FindHandler(SysVar variable);

// Runs the handler itself. Without one the answer is Error::NotSupported.
Error ExecCommand(Call& call);

// Runs a function as an expression does: array operands go to the array functions, and operands
// with an extended copy to the extended ones, before the handler is tried.
Error EvalFunction(Call& call);

Error ReadSystemVariable(stmacrocontext& context, SysVar variable, int32_t argument, MCVal& value);
