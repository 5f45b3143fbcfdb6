// Subscripts: v[3], v[2:5], A[0:1, 2], s[-1], v[v > 0].
//
// Parsing only describes the selection. Reading and assigning check it again against the variable,
// since macro code may have run in between.
#pragma once

#include <string_view>

#include "interp/run/context.h"
#include "interp/values/reference.h"
#include "interp/values/value.h"

// `reference` is the whole of an object or a string, and becomes an Element, Character, Substring
// or Selection. The cursor stands behind "[" and is left directly behind "]".
Error ParseSubscript(MacroContext& context, Cursor& cursor, Reference& reference);

// Characters and substrings. Writing grows the string when it must.
uint8_t ReadCharacter(const Reference& character);
Error WriteCharacter(const Reference& character, uint8_t code);
Error CharacterAddress(const Reference& character, void*& address);
std::string_view SubstringText(const Reference& substring);

// These two take a Substring or a Selection. A source must not lie in the variable itself.
Error StrSetRange(const Reference& range, std::string_view text);
Error FillSubArray(const Reference& range, const Value& scalar);

// Selections. The source must not be the variable's own block.
Error ReadIndexed(MacroContext& context, const Reference& selection, Value& value);
Error AssignSubArray(const Reference& selection, const VectorBlock& source);

// Of one element of a matrix, which grows to hold it. Anything else is Error::WrongParameterType.
Error IndexedElemAddress(const Reference& selection, double*& address);
