// From a file argument to the two names that the run works with.
//
// The -fn switches encrypt or decrypt the last part of one of them; its folder stays as it is.
#pragma once

#include <string>

#include "cryptool/command_line.h"

struct FileNames {
    std::string input;
    std::string output;
    std::string transformed;  // The part that the -fn switches produced, to be shown.
};

FileNames PlanFileNames(const CommandLine& line, const std::string& argument);

inline size_t NamePartStart(std::string_view path) { return path.find_last_of("\\/") + 1; }
