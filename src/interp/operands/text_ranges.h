// Ranges that select characters: those of strings, and the straight ones of BigStrings.
#pragma once

#include "interp/values/reference.h"

bool IsTextRange(const Reference& range);

// A range that ends behind the text makes it longer.
Error FillStrRange(const Reference& range, char character);
