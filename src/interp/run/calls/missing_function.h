// Finds a function that the macro's own text does not define under the name that was called.
//
// A method may be inherited: `circle.area` is also looked for under the names of the objects that
// `circle` was copied from, in the calling macro and in this one. After that the class autoload is
// asked for a file that defines it.
#pragma once

#include <optional>
#include <string_view>

#include "interp/run/context.h"

// For the pending call, whose search has reached the end of the text. True if the context is now
// set to go on: at a function of its own text, or behind the call, if another macro has answered.
bool ResolveMissingFunction(MacroContext& context, std::string_view name);

// Where a call of `method` on this object goes, as the text finds it: the function under the
// object's own name, or else the one that the search for it finds in this text under a name that
// the object has inherited. `called` is the name's label, which the call's level bears, and `body`
// the function whose lines run. Nothing where finding it would take more: a label made, lines
// searched that the run has not passed, another macro or the class autoload.
struct KnownMethod {
    LabelId called = kNoEntry;
    LabelId body = kNoEntry;
};
std::optional<KnownMethod> FindKnownMethod(const MacroContext& context, double object,
                                           std::string_view method);
