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
#include <string>
#include <vector>

#include "interp/call.h"
#include "platform/native/late_function.h"

using Handler = Error (*)(Call&);

// What a built-in may write. Most can write wherever an address points, and then the interpreter
// must measure every text afresh (see ForgetTextLengths). The others change variables only
// through their own writers, or nothing at all.
enum class Reach : uint8_t { AnyMemory, OwnWriters };

struct Builtin {
    Command command;
    Handler handler;
    Reach reach = Reach::AnyMemory;
};

struct SystemVariable {
    SysVar variable;
    Handler handler;
};

// A number has one handler. Registering a second one for it is a mistake in the program: the first
// stays, and the clash is kept for start-up, which must then refuse to go on.
void RegisterBuiltins(std::span<const Builtin> builtins);
void RegisterSystemVariables(std::span<const SystemVariable> variables);

// For the other tables of handlers (those for arrays) to keep their clashes with these.
void NoteRegistrationClash(std::string_view name);

// The names registered more than once since the last call. Anything but empty is a broken program.
std::vector<std::string> TakeRegistrationClashes();

// For a test that lets a built-in do something else for a while. Returns the handler it replaced.
Handler ReplaceHandler(Command command, Handler handler);

// Null if none is registered.
Handler FindHandler(Command command);
Handler FindHandler(SysVar variable);

// The error of a built-in that calls for a function of a DLL which is not there. Its report names
// the DLL, or the function and its DLL.
Error MissingFunctionError(Call& call, const MissingFunction& missing);

// Runs the work of a built-in, which may call functions of DLLs that are loaded late.
template <typename Work>
Error RunBuiltinWork(Call& call, Work&& work) try {
    return work();
} catch (const MissingFunction& missing) {
    return MissingFunctionError(call, missing);
}

// Runs the handler itself. Without one the answer is Error::NotSupported.
Error ExecCommand(Call& call);

// Runs a function as an expression does: array operands go to the array functions, and operands
// with an extended copy to the extended ones, before the handler is tried.
Error EvalFunction(Call& call);

Error ReadSystemVariable(stmacrocontext& context, SysVar variable, int32_t argument, MCVal& value);
