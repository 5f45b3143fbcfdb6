// What the items of the DDE server stand for.
//
//     #name   a number variable     %MEM address, length   a block of the program's memory
//     $name   a string variable     %P                     the cells of SetParam
//     !name   a system variable
//
// Names mean what they would mean in the line that the macro is executing.
#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"
#include "interp/values/variable.h"

// The data to send, a text with its NUL. Nothing if the item is refused.
std::optional<std::string> DdeRequestItem(const std::string& item);

// The block of a "%MEM" item, if it is one and can be written.
std::optional<ByteSpan> DdeItemMemory(const std::string& item);

// Sets a variable from a text. False if the item is refused.
bool DdePokeItem(const std::string& item, std::string_view text);

// The item that names a variable; empty if it is neither a number nor a string.
std::string GetRefName(VarRef variable);
