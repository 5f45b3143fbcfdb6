// The frames of call levels: the parameters and Local variables of each open GoSub or call.
//
// A frame is made when its level first declares a variable, and is reused from then on. When a
// call ends, its parameters may stay in the frame for the next call of the same function at that
// level, which gives each of them its new value where it stands: that is what binding them afresh
// would make of the emptied frame, entry for entry and byte for byte. Numbers and none stay, and
// texts in pool room of their own, so nothing that the frame owns outlives the call; no other
// call or GoSub at that level sees them: it empties the frame first.
//
// The Locals that the call declared behind its parameters rest there (VarTable::Rest): they are
// not in the frame, but each wakes where it lies when the next call declares it in its turn,
// which costs little more than counting it in. Until then nothing finds or counts it. A frame that
// a macro thread shares has none resting, so nothing changes in it but what either thread does.
#pragma once

#include "interp/run/calls/formals.h"
#include "interp/run/context.h"

// The parameter that a method's call binds first, to the handle of its object.
constexpr std::string_view kThisName = "this";

// Deletes the frame's variables with what they own. The objects that a function returned into them
// go too, but for the one that is being returned, which `returned` then owns.
void EmptyFrame(VarTable& frame, ReturnedValue& returned);

// When a call of a function with these parameters ends at this level: keeps them in its frame if
// it can, with its Locals resting behind them. False if the frame is to be emptied.
bool KeepParameters(MacroContext& context, const CallRecord& call, int level,
                    const FormalList* formals);

// The frame of the current level, if it has kept the `count` parameters of this function and
// nothing else, for a call that may give them new values, and whether some of them hold texts.
VarTable* KeptParameters(MacroContext& context, LabelId function, size_t count, bool& holdsTexts);

// Whether a kept parameter can take this value where it stands, as binding afresh would place it:
// a number or none where a number or none was, a text where a text was that had the room that
// this one gets.
bool FitsKeptText(VarRef parameter, const Value& value);
inline bool FitsKeptParameter(const VarTable& frame, EntryNumber entry, const Value& value) {
    if (value.kind != ValueKind::Empty && !IsPlainNumber(value)) {
        return FitsKeptText(frame[entry], value);
    }
    const VarKind kind = frame.EntryAt(entry)->kind;
    return kind == VarKind::Number || kind == VarKind::Declared;
}

// The frame of the current level no longer keeps parameters: the call gives them their values,
// each of which fits. What may stay has no marks, so the kind and the value are all that change.
inline void TakeKeptParameters(MacroContext& context) {
    context.keptFrames[context.CallDepth()].function = kNoEntry;
}
void GiveKeptText(VarTable& frame, EntryNumber entry, const Value& text);
inline void GiveKeptNumber(VarTable& frame, EntryNumber entry, const Value& numberOrNone) {
    VarEntry& parameter = *frame.EntryAt(entry);
    const bool isGiven = numberOrNone.kind != ValueKind::Empty;
    parameter.kind = isGiven ? VarKind::Number : VarKind::Declared;
    parameter.number = isGiven ? numberOrNone.re : 0;
}

// When the interpreter thread leaves a level whose frame a macro thread shares, because it was
// started there: leaves the frame to that thread, and the level makes a new one when it needs one.
// False if the frame is not shared.
bool HandOverSharedFrame(MacroContext& context, int level);

// Before a macro thread starts on copies of this macro and its callers: the Locals that rest in
// the frames it will share are let go.
void WakeNoneInSharedFrames(const MacroContext& context);

// Empties the frame of this level if it keeps parameters, before another call or GoSub uses it.
void FreeKeptFrame(MacroContext& context, int level);

// Whether the level has no frame yet, or an empty one.
bool IsFrameEmpty(const MacroContext& context, int level);
