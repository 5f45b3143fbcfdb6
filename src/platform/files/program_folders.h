// Where the program lies, and where it was started.
//
// These are settled once, before a macro or a file dialog can change the current folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

inline std::string g_ProgramDir;  // ends in '\'
inline std::string g_ExeName;
inline int64_t g_ProgramTime = 0;  // when the program file was written, in seconds since 1970

// The current folder at start-up. Ends in '\', or is empty if Windows could not tell.
inline std::string g_StartDir;

// Both start as the subfolder Makros or Macros of the program folder, or else that folder itself.
inline std::string g_LastFolder;  // follows the IDE's documents; no '\' at the end
inline std::string g_MacroDir;    // follows the running macro; ends in '\'

// Fills the variables above, unless that has been done. Every program calls it first thing.
void SettleProgramFolders();

// The path of a file beside the program. A name that makes the path too long is replaced by "?",
// which no file is called.
std::string GetProgramPath(std::string_view name);

// The path that a file built-in means by a name: MakeFullPath against the program folder.
std::optional<std::string> CompletePath(std::string_view name);
