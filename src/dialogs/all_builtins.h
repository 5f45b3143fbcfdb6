// The whole vocabulary at once, for the programs that run macros.
#pragma once

#include <string>

// Registers the built-ins of this layer and of every layer below it; a second call does nothing.
// A program must not start if this returns a text: it names the built-ins that have more than one
// handler, of which only the first would ever run.
std::string RegisterAllBuiltins();
