// The vector, matrix and fractal built-ins.
#pragma once

// Registers every topic of this folder.
void RegisterNumericBuiltins();
