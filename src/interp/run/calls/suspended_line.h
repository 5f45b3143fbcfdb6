// A cached line whose expression has called a function of the macro and waits for its value.
//
// Such a line does not run the function's body itself: it opens the call, ends for the moment, and
// the main loop goes on with the body's lines as it does after a GoSub. When the function returns,
// the main loop takes the line up again where it stood. Its trees are evaluated once more from the
// statement that waited, but every number that they had found before the call, and the values of
// the calls that have returned, are read back from the tape instead of being found again, so that
// nothing is evaluated twice and the line goes on with what it had.
#pragma once

#include <array>

#include "base/flags.h"
#include "interp/parse/evaluator.h"
#include "interp/parse/lexical.h"
#include "interp/run/skip_state.h"

class CachedLine;

// Only the first `count` numbers mean anything; the rest are not even set, since a line waits at
// every call.
struct CallTape {
    CallTape() {}
    static constexpr int kCapacity = 8;
    std::array<double, kCapacity> numbers;
    int count = 0;
};

struct SuspendedLine {
    SuspendedLine() {}  // Leaves the tape unset.

    CachedLine* line = nullptr;
    int statement = 0;  // The step of the line's plan that waits.
    CallTape tape;

    // What the call set aside, and where the line showed, as the function found them.
    Cursor lineStart = nullptr;
    int lineOffset = 0;
    int statementOffset = 0;
    Flags<Interp> flags;
    SkipState skipState;

    // The parameter slots that the statement found taken. Those of the lists that it has begun
    // stay taken while the call runs, as they do while a call that is read from the text runs.
    int parameterSlots = 0;

    // Where the caller goes on, from its call record once the call has returned.
    Cursor returnPosition = nullptr;
    int loopLevel = 0;
};
