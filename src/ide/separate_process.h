// Runs a macro file in Quodrex, where it can neither block the IDE nor crash it.
#pragma once

#include <string>

constexpr char kStandardRuntime[] = "Quodrex.exe";

// The usual name for a runtime of the user's own making.
constexpr char kCustomRuntime[] = "QuodrexR.exe";

// The full path of a runtime beside the program, which need not exist. Its 64-bit form has "64"
// before ".exe"; a name other than the two above is also taken as it is if that form is missing.
std::string GetRuntimePath(const std::string& name, bool want64);

// Reports its failure.
void StartSeparateProcess(const std::string& macroPath,
                          const std::string& runtime = kStandardRuntime);

bool IsLastProcessRunning();

// Beeps if there is nothing to stop.
void StopLastProcess();
