// Where a macro stands, so that it can be put back there after code that did not run to its end.
#pragma once

#include "interp/run/calls/calls.h"

struct RunPosition {
    explicit RunPosition(const MacroContext& context)
        : callDepth(context.CallDepth()),
          loopLevel(context.loopLevel),
          readPos(context.readPos),
          skipState(context.skipState) {}

    // Closes the calls and loops that were opened since. A call that has returned stays left.
    void Restore(MacroContext& context) const {
        if (context.CallDepth() < callDepth) return;
        while (context.CallDepth() > callDepth) AbandonCall(context);
        context.loopLevel = loopLevel;
        context.readPos = readPos;
        context.skipState = skipState;
    }

    int callDepth;
    int loopLevel;
    Cursor readPos;
    SkipState skipState;
};
