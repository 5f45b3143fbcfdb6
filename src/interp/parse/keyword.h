// Finds out what the word at the start of a statement or a call names.
#pragma once

#include <string>
#include <string_view>

#include "interp/run/context.h"
#include "interp/values/language_tables.h"

struct Keyword {
    enum class Kind : uint8_t { Unknown, Builtin, UserFunction, External };

    Kind kind = Kind::Unknown;
    Command command = Command::None;  // Builtin
    LabelId function = kNoEntry;      // UserFunction
    VarRef declaration;               // External: the string variable Fn_<name>.

    // What stands before the dot of a method call: an object handle or an interface pointer.
    double object = 0;
};

// Built-ins win over declared functions, and those over the macro's own. Moves the cursor behind
// the word and its blanks, unless the word is Unknown.
Error ResolveKeyword(MacroContext& context, Cursor& cursor, Keyword& keyword);

// Only the built-ins, with their two-word forms such as "End If". None leaves the cursor alone.
Command ResolveBuiltin(Cursor& cursor);

// The dot before the method's name, if the text begins like `shapes[i].Draw(`; otherwise null.
Cursor FindMethodDot(Cursor text);

// A function is declared by a string variable that has its name behind kDeclarationPrefix. A text
// that begins with the mark names a macro file; any other describes a library's function or a
// method.
constexpr char kMacroFileMark = '@';

// Empty if the function is not declared.
VarRef FindDeclaration(MacroContext& context, std::string_view name);

// The signature by which the parameters of an external function are parsed.
Error DeclaredSignature(std::string_view declaration, std::string& signature);
