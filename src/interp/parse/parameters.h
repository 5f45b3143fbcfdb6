// Parses the parameters of a call by its signature.
//
//     v  number variable      f  number, with all that it carries     s  string expression
//     $  string variable      l  integer       i  16-bit integer      k  a name, as text
//     m  object variable      b  condition     r  32-bit float        a  the rest, unevaluated
//     M  the same, only read  p  address       n  label               c  a keyword (obsolete)
//     !  the text gives the letter: `<s>"text"` or `<?v>x`; without one, an integer of any kind
//
// Marks between the letters:
//
//     .   this parameter and all later ones may be left out
//     ?   the next parameter may be of any kind
//     = < >  every later i is a 64-bit integer, without the 16-bit range check
//     ;   the parameters end here, and the built-in reads the rest of the text itself; so does !x
//     &   a keyword with a two-word form, such as End (End If); it stands for no parameter
//
// A variable of the wrong kind is converted, except for M. A "!" after the first parameter stands
// for all that follow. Any other mark, and any other letter, stands for nothing.
#pragma once

#include <string_view>

#include "interp/invocation.h"
#include "interp/parse/expressions/operators.h"
#include "interp/values/signature.h"

// At Place::Statement, text behind the last parameter is an error; elsewhere it is left
// for the caller. The parameters are added to the call.
Error ParseParams(Invocation& invocation, Cursor& cursor, const Signature& signature, Place place);
Error ParseParams(Invocation& invocation, Cursor& cursor, std::string_view signature, Place place);

// Goes on where ParseParams at Place::Statement would be behind the parameters that the call holds
// already, at the cursor: for the caches, which have evaluated those. `close` is the bracket that
// ends a list that brackets enclose, or null. The parameter slots must count those parameters.
Error ParseRestOfParams(Invocation& invocation, Cursor& cursor, const Signature& signature,
                        Cursor close);

// What a parameter of a letter that wants a number makes of the value that has been evaluated for
// it: an error for a text, a variable or a name without one, the number of an object, and an
// error for an array where the letter refuses one.
Error TakeAsNumber(MacroContext& context, char letter, Value& value);

// Where the arguments of a function inside an expression stand.
Place ArgumentPlace(const Signature& signature);
Place ArgumentPlace(std::string_view signature);
