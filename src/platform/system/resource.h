// The raw data resources of a program: the language tables, and the macros that the builder
// stored in a stand-alone executable.
#pragma once

#include "base/bytes.h"
#include "platform/win32.h"

#include <optional>
#include <string>

// The RT_RCDATA resource of this name, in any letter case, by default of the running program.
// The bytes are read-only and stay valid while the module is loaded.
std::optional<ByteView> FindRcData(const std::string& name, HMODULE module = nullptr);
