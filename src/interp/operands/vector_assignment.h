// What "=", ":=" and VectSet do to a whole object variable.
#pragma once

#include <string_view>

#include "interp/parse/assignment.h"
#include "interp/values/value.h"

// With Convert the target takes the source's element type, shape and flags; with KeepKind only its
// values. The source may be the target itself.
Error AssignVector(VectorBlock*& target, const VectorBlock& source, AssignMode mode);

// Whether "=" of a vector of this element type and count would leave the target's block where it
// is, and only overwrite its elements and its header.
bool OverwritesOnly(const VectorBlock* target, ElemType type, int64_t count);

// That header, once the elements are there: the source's shape and flags, but the target's own
// mark of locked pages. Only a byte string's header depends on its elements.
void TakeShapeOver(VectorBlock& target, const VectorBlock& source);

// One element for each character.
Error AssignTextToVector(VectorBlock*& target, std::string_view text);

// Sets every element; count and type stay.
void FillVector(VectorBlock& target, const Value& scalar);

// What Append does: the target keeps its element type. The source may be the target itself.
Error AppendVector(VectorBlock*& target, const VectorBlock& source);
Error AppendTextToVector(VectorBlock*& target, std::string_view text);
Error AppendNumber(VectorBlock*& target, const Value& scalar);

// Gives a matrix whose count has changed a shape that is as near to its old one as can be.
void FitShapeToCount(VectorBlock& block);
