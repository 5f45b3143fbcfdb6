// Parses the parameters of a call by its signature.
//
//     v  number variable      f  number, with all that it carries     s  string expression
//     $  string variable      l  integer       i  16-bit integer      k  a name, as text
//     m  object variable      b  condition     r  32-bit float        a  the rest, unevaluated
//     M  the same, only read  p  address       n  label               !  the kind is in the text
//
// "." makes all later parameters optional, and "?" lets the next one be of any kind. A variable of
// the wrong kind is converted, except for M.
#pragma once

#include <string_view>

#include "interp/call.h"
#include "interp/parse/expressions/operators.h"

constexpr bool IsSignatureLetter(char c) {
    return std::string_view("vnmilbrfpskac").find(ToLower(c)) != std::string_view::npos;
}

// With Bound::Statement, text behind the last parameter is an error; with a lower bound it is left
// for the caller. The parameters are added to the call.
Error ParseParams(Call& call, Cursor& cursor, std::string_view signature, Bound bound);

// The bound for the arguments of a function inside an expression.
Bound ArgumentBound(std::string_view signature);
