// The frames of call levels: the parameters and Local variables of each open GoSub or call.
//
// A frame is made when its level first declares a variable, and is reused from then on. When a
// call ends, its parameters may stay in the frame for the next call of the same function at that
// level, which gives each of them its new value where it stands: that is what binding them afresh
// would make of the emptied frame, entry for entry and byte for byte. Only plain numbers stay, so
// nothing that the frame owns outlives the call, and no other call or GoSub at that level sees
// them: it empties the frame first.
#pragma once

#include "interp/run/calls/formals.h"
#include "interp/run/context.h"

// Deletes the frame's variables with what they own. The objects that a function returned into them
// go too, but for the one that is being returned, which `returned` then owns.
void EmptyFrame(VarTable& frame, ReturnedValue& returned);

// When a call of a function with these parameters ends at this level: keeps them in its frame if
// it can. False if the frame is to be emptied.
bool KeepParameters(MacroContext& context, const CallRecord& call, int level,
                    const FormalList* formals);

// The frame of the current level, if it has kept the `count` parameters of this function and
// nothing else, for a call that is about to give them new values. It keeps them no longer.
VarTable* TakeKeptParameters(MacroContext& context, LabelId function, size_t count);

// When the interpreter thread leaves a level whose frame a macro thread shares, because it was
// started there: leaves the frame to that thread, and the level makes a new one when it needs one.
// False if the frame is not shared.
bool HandOverSharedFrame(MacroContext& context, int level);

// Empties the frame of this level if it keeps parameters, before another call or GoSub uses it.
void FreeKeptFrame(MacroContext& context, int level);

// Whether the level has no frame yet, or an empty one.
bool IsFrameEmpty(const MacroContext& context, int level);
