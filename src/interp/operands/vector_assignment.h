// What "=", ":=" and VectSet do to a whole object variable.
#pragma once

#include <string_view>

#include "interp/parse/assignment.h"
#include "interp/values/mcval.h"

// With Convert the target takes the source's element type, shape and flags; with KeepKind only its
// values. The source may be the target itself.
Error AssignVector(stvector*& target, const stvector& source, AssignMode mode);

// Whether "=" of a vector of this element type and count would leave the target's block where it
// is, and only overwrite its elements and its header.
bool OverwritesOnly(const stvector* target, ElemType type, int64_t count);

// That header, once the elements are there: the source's shape and flags, but the target's own
// mark of locked pages. Only a byte string's header depends on its elements.
void TakeShapeOver(stvector& target, const stvector& source);

// One element for each character.
Error AssignTextToVector(stvector*& target, std::string_view text);

// Sets every element; count and type stay.
void FillVector(stvector& target, const MCVal& scalar);

// What Append does: the target keeps its element type. The source may be the target itself.
Error AppendVector(stvector*& target, const stvector& source);
Error AppendTextToVector(stvector*& target, std::string_view text);
Error AppendNumber(stvector*& target, const MCVal& scalar);

// Gives a matrix whose count has changed a shape that is as near to its old one as can be.
void FitShapeToCount(stvector& block);
