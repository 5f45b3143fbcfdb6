// What CryptZQ3 tells its user. All of it goes to the error stream, which leaves the standard
// output to the names that a script may want to read.
#pragma once

#include <cstdio>
#include <string_view>

// The help and the version name the program as it was called.
void SetProgramPath(std::string_view path);

void PrintUsage();
void PrintVersion();

// Prints the message as it is and returns false, for the caller to hand on.
bool Fail(std::string_view message);
