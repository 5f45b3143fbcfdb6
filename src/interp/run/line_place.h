// Where a macro stands in its text, as the editor's selection, the error box and !LineNumber show
// it. A call record keeps its caller's, so that the caller shows again where it was when the call
// returns, or where an error in the call's arguments belongs.
#pragma once

#include "interp/parse/lexical.h"

struct LinePlace {
    // The line being executed, and the offset in the text of its last piece (a line that goes on
    // behind a backslash shows there).
    Cursor lineStart = "";
    int lineOffset = 0;
    // The offset within the line of the statement that runs.
    int statementOffset = 0;
};
