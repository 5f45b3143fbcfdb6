// Why lines are being passed over instead of executed.
#pragma once

#include <cstdint>

#include "interp/parse/lexical.h"
#include "interp/values/labels.h"

struct SkipState {
    enum class Kind : uint8_t {
        None,
        NextLine,       // A one-line test failed.
        UntakenBranch,  // Up to an ElseIf that holds, an Else or the EndIf.
        TakenBranch,    // Up to the EndIf.
        LeftLoop,       // Up to the EndLoop.
        LabelSearch,
    };

    Kind kind = Kind::None;
    int depth = 0;  // The blocks that were opened inside the skipped text.

    // Of a search: what it looks for, where it began (null for a start label), and whether a GoSub
    // waits for it.
    LabelId label = kNoEntry;
    Cursor origin = nullptr;
    bool forGoSub = false;

    bool Active() const { return kind != Kind::None; }
};
