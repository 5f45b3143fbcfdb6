// Finds a function that the macro's own text does not define under the name that was called.
//
// A method may be inherited: `circle.area` is also looked for under the names of the objects that
// `circle` was copied from, in the calling macro and in this one. After that the class autoload is
// asked for a file that defines it.
#pragma once

#include <string_view>

#include "interp/run/context.h"

// For the pending call, whose search has reached the end of the text. True if the context is now
// set to go on: at a function of its own text, or behind the call, if another macro has answered.
bool ResolveMissingFunction(MacroContext& context, std::string_view name);
