// Sample calls of the built-ins, which the watch window offers as patterns to fill in.
#pragma once

#include <string>

#include "interp/values/language_tables.h"

// The name with a blank value for each required parameter: `StrInsert s,"",0` or `sin(0)`. Empty
// for a number that has no name.
std::string FormatCommandText(Command command);
