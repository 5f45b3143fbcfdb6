// The vocabulary of the language: its commands, functions and system variables.
//
// The names are data. resources/commands.txt and resources/system_variables.txt list them, and
// the build makes from each file a resource and an enum: `Command` and `SysVar`, whose members
// are spelled as in a macro. A program that runs macros links the target `language_resources`.
#pragma once

#include <string_view>

#include "base/error.h"
#include "generated/language_enums.h"
#include "interp/values/signature.h"

// The ranges of command numbers. Not every number in them is taken.
constexpr Command kFirstCommand{240};
constexpr Command kLastCommand{519};
constexpr Command kFirstFunction{520};
constexpr Command kLastFunction{719};

constexpr bool IsFunction(Command command) {
    return command >= kFirstFunction && command <= kLastFunction;
}

constexpr bool IsTextSysVar(SysVar variable) { return variable < SysVar::Upper; }

// Reads both tables from the program's resources. Call it before any look-up; calling it again
// does nothing.
Error LoadLanguageTables();

// Names are found in any case; an unknown one gives None. The empty name is command number 1.
Command FindKeyword(std::string_view name);
SysVar FindSysVar(std::string_view name);

// These texts end in a NUL and last as long as the program. A number that macros cannot spell has
// empty ones.
std::string_view KeywordName(Command command);
std::string_view KeywordSignature(Command command);
std::string_view SysVarName(SysVar variable);

// The signature of a built-in, taken apart when the tables were read. That of a number that macros
// cannot spell has no slots.
const Signature& BuiltinSignature(Command command);

// The same for a text that KeywordSignature gave, which is known by its address; null for any
// other text.
const Signature* FindBuiltinSignature(std::string_view text);
