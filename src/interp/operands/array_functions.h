// Functions that are given an array in place of a number.
//
// Most are simply applied to every element. Those that have a form of their own for arrays register
// it here, beside the handler that they may have for scalars.
#pragma once

#include <span>

#include "interp/dispatch.h"

// Such a handler finds an array as its first or else its second parameter. The shapes are sound,
// and the first parameter is no Hn number.
void RegisterArrayBuiltins(std::span<const Builtin> builtins);

// Error::Internal if one of the parameters is an array whose elements do not cover its shape.
Error CheckShapes(const Call& call);

// The ordinary handler of a function that means something only for arrays.
inline Error ZeroForScalar(Call& call) { return call.Return(0); }

// Runs the scalar function for every element of the first array among the first two parameters.
// Any other array counts with its first element.
Error ApplyToElements(Call& call);
