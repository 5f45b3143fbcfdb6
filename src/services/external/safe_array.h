// A macro's vectors and matrices as the arrays of automation.
//
// Every lower bound is 0. The first index of a matrix runs along its rows, so the elements lie in
// the same order on both sides.
#pragma once

#include "interp/values/vector.h"
#include "platform/system/com.h"

// Gives an empty variant a copy of the block. False without memory.
bool MacroArrayToSafeArray(const VectorBlock& block, Variant& array);

// Copies the elements back, if they are of the block's size and it has as many.
void CopyBackSafeArray(const VARIANT& array, VectorBlock& block);
