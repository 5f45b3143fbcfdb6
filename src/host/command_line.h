// Quodrex's command line.
//
//     macro                  macro|label            macro|label|arguments
//     macro?arguments        macro*label*arguments  :inline macro text
//
// All of it may stand in quotes, and without the name it applies to the start macro. A program
// that has its own macro takes the whole line as arguments, unless the line begins with "|" (a
// label follows) or with "*?" (any of the forms above follows).
#pragma once

#include <string>
#include <string_view>

struct CommandLine {
    std::string macro;  // Empty: the start macro.
    std::string label;
    std::string arguments;
};

CommandLine SplitCommandLine(std::string_view line, bool programHasOwnMacro);
