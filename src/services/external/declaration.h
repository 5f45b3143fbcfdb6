// The text that declares a library's function or a member of an automation object.
//
//     f=ff,msvcrt                 a double of two doubles, exported under the declared name
//     l=s,[lstrlenA]kernel32      exported under another name
//     l=l,*6442450944             in the library that has this handle
//     l=l,6442455040              at this address
//     s=;p,(Path)Some.ProgID      a property of an object that is created on first use
//     b=s,(Exists).               a method of the object that stands before the dot of the call
//
// All parts are views into the text or into the variable's name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "interp/run/context.h"

// What stands before the comma.
struct CallSignature {
    char result = '\0';
    std::string letters;  // One for each parameter, but a last "!" stands for all that follow.
    char suffix = '\0';   // Behind a ";".
};

CallSignature ParseCallSignature(std::string_view text);

struct Declaration {
    enum class Home { Library, LibraryHandle, Address, Object, CallersObject };

    CallSignature signature;
    Home home = Home::Library;
    std::string_view source;    // The library's name or the object's ProgID.
    uint64_t number = 0;        // The handle or the address.
    std::string_view function;  // Of a member, this may be its dispatch identifier.

    bool IsAutomation() const { return home == Home::Object || home == Home::CallersObject; }
};

std::optional<Declaration> ParseDeclaration(std::string_view text, VarRef variable);

// Whether Decl takes a text for a declaration, and not for the name of a library.
bool IsFunctionDeclaration(std::string_view text);

// Refuses the word operators, which no expression could call.
Error CheckFunctionName(const std::string& name);

// Creates the variable if need be. One of another kind is left alone.
Error SetStringVariable(MacroContext& context, std::string_view name, std::string_view text);

// Empty if there is no such variable, or if it holds no text.
std::string_view GetStringVariable(MacroContext& context, std::string_view name);
