// Finds the macro that Quodrex runs when its command line names none.
#pragma once

#include <optional>
#include <string>

#include "base/bytes.h"

struct StartMacro {
    std::string path;                  // Empty if there is none.
    std::optional<ByteView> resource;  // The source, if the program carries it.

    // Whether the program is this macro's own rather than a runtime for any macro.
    bool ownsProgram = false;
};

// Looks, in this order, for: the resource MACRO; the one that the resource STARTMACRO names; a
// resource, then a file, named like the program; the file that [Path] Run names; the only macro in
// the program's folder.
StartMacro FindStartMacro();
