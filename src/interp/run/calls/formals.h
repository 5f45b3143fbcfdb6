// The parameters of a user function, as its Function line names them.
//
// The list is read once, the first time the Function line binds a call, and then kept with the
// function's label. Later calls bind their arguments by position, without the line.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/error.h"
#include "interp/parse/lexical.h"

struct FormalList {
    struct Formal {
        std::string name;
        bool byReference = false;  // Written `&name`: the argument must be a variable.
    };
    std::vector<Formal> formals;

    // Where the body begins if the Function statement stands alone on its line; else null, and
    // a call goes through the line, whose other statements must run.
    Cursor bodyStart = nullptr;
};

// Reads `name, &name, ...`, with or without its brackets. A bad list keeps the names before the
// fault, since the arguments for those are evaluated before the fault is reported.
Error ReadFormalList(std::string_view text, FormalList& list);
