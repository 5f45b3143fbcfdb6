// How the interpreter finds the code of a built-in.
//
// Each topic file ends in a table of its handlers and a function that registers it, as
// builtins/memory/memory_areas.cpp does:
//
//     constexpr Builtin kMemoryAreaBuiltins[] = {
//         {Command::MemCopy, MemCopy},
//         ...
//         {Command::GetCRC32, GetCRC32},
//     };
//     void RegisterMemoryAreaBuiltins() { RegisterBuiltins(kMemoryAreaBuiltins); }
//
// A system variable is read like a function with one parameter: the number in its brackets.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "base/flags.h"
#include "interp/invocation.h"
#include "platform/native/late_function.h"

using Handler = Error (*)(Invocation&);

// What the engine may take for granted about a built-in. It stands in the built-in's row, beside
// its handler, so that neither the dispatcher nor the caches keep lists of built-ins:
//
//     {Command::Loop, Loop, Attribute::OwnWriters | Attribute::OverNumbers},
enum class Attribute : uint16_t {
    // It writes variables only through their own writers, or nothing at all. Any other built-in may
    // write wherever an address points, and then every text must be measured afresh (see
    // ForgetTextLengths).
    OwnWriters = 0x01,
    // Its value follows from its arguments alone, and it changes nothing: the line cache may
    // compute it from a tree, and throw the value away.
    Pure = 0x02,
    // Pure as long as it is not given its options, with which it tells a string variable from the
    // bare text that a tree hands over.
    PureWithoutOptions = 0x04,
    // A command that needs nothing of its statement but its parameters, which are numbers: the line
    // cache may run it from a plan.
    OverNumbers = 0x08,
    // A function whose handler looks at array operands itself. The others are given to the array
    // functions (interp/operands/array_functions.h) when an array takes the place of a number.
    HandlesArrays = 0x10,
    // The array functions hand an array to the function's own handler, whole, rather than apply it
    // to every element.
    SameForArrays = 0x20,
    // A command whose parameter is a label: the line cache may run it from a plan that remembers
    // the label.
    OverLabel = 0x40,
    // A command whose parameters are the names that the rest of its statement lists, as a text of
    // their own: the line cache may run it from a plan.
    OverNames = 0x80,
    // A function of numbers whose value over a complex array is complex: the array functions make
    // its elements complex. Over one the others give real elements.
    ComplexOverComplex = 0x100,
    // One whose value is complex also where only its other number is: a real array raised to a
    // complex power.
    ComplexOverSecond = 0x200,
    // A command that the watch window leaves out of the keywords that it offers.
    Unlisted = 0x400,
    // A command that assigns to a subscripted range given as its only parameter.
    AssignsRanges = 0x800,
};
DECLARE_FLAGS(Attribute);
using Attributes = Flags<Attribute>;

struct Builtin {
    Command command;
    Handler handler;
    Attributes attributes = {};
};

struct SystemVariable {
    SysVar variable;
    Handler handler;
};

// A number has one handler. Registering a second one for it is a mistake in the program: the first
// stays, and the clash is kept for start-up, which must then refuse to go on. So is a handler that
// would serve arrays twice: one registered as its function's array form as well, or one whose row
// says SameForArrays although the function has an array form (interp/operands/array_functions.h).
void RegisterBuiltins(std::span<const Builtin> builtins);
void RegisterSystemVariables(std::span<const SystemVariable> variables);

// For the other tables of handlers (those for arrays) to keep their clashes with these.
void NoteRegistrationClash(std::string_view name);

// The names registered more than once since the last call. Anything but empty is a broken program.
std::vector<std::string> TakeRegistrationClashes();

// For a test that lets a built-in do something else for a while, which is taken to have no
// attributes. Returns the handler it replaced.
Handler ReplaceHandler(Command command, Handler handler);

// Null if none is registered.
Handler FindHandler(Command command);
// Those of a number without a handler are none.
Attributes AttributesOf(Command command);
Handler FindHandler(SysVar variable);

// The error of a built-in that calls for a function of a DLL which is not there. Its report names
// the DLL, or the function and its DLL.
Error MissingFunctionError(Invocation& invocation, const MissingFunction& missing);

// Runs the work of a built-in, which may call functions of DLLs that are loaded late.
template <typename Work>
Error RunBuiltinWork(Invocation& invocation, Work&& work) try {
    return work();
} catch (const MissingFunction& missing) {
    return MissingFunctionError(invocation, missing);
}

// Runs the handler itself. Without one the answer is Error::NotSupported. An error after which the
// statement counts as done is reported here and answered with Error::None (run/error_report.h).
Error ExecCommand(Invocation& invocation);

// Runs a function as an expression does: array operands go to the array functions, and operands
// with an extended copy to the extended ones, before the handler is tried.
Error EvalFunction(Invocation& invocation);

Error ReadSystemVariable(MacroContext& context, SysVar variable, int32_t argument, Value& value);
