// The whole vocabulary at once, for the programs that run macros.
#pragma once

// Registers the built-ins of this layer and of every layer below it.
void RegisterAllBuiltins();
