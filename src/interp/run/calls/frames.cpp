#include "interp/run/calls/frames.h"

#include <cstring>

#include "interp/hooks.h"
#include "interp/parse/assignment.h"
#include "interp/run/calls/calls.h"
#include "interp/run/run_state.h"
#include "interp/values/handles.h"

namespace {

// A frame's first entry; a method's `this`.
constexpr EntryNumber kFirstEntry = 1;

// Whether the frame's entries from `first` on are the function's parameters, in order.
bool HoldsParametersFrom(const VarTable& frame, const FormalList& formals, EntryNumber first) {
    const auto& parameters = formals.formals;
    if (frame.Count() < first - kFirstEntry + parameters.size()) return false;
    for (size_t k = 0; k < parameters.size(); ++k) {
        if (!frame.Names().HasName(static_cast<EntryNumber>(first + k), parameters[k].name))
            return false;
    }
    return true;
}

bool StartsWithParameters(const VarTable& frame, const FormalList& formals) {
    return !formals.formals.empty() && HoldsParametersFrom(frame, formals, kFirstEntry);
}

// A method's frame begins with `this`, and its parameters stand behind it.
bool BeginsWithThis(const VarTable& frame, const FormalList& formals) {
    return HoldsParametersFrom(frame, formals, kFirstEntry + 1) &&
           frame.Names().HasName(kFirstEntry, kThisName);
}

// `this` holds the handle of the object that the method was called for, which is not the frame's
// to release; a kept frame holds 0 there until the next call gives it its object. False where
// `this` has come to own an object of its own, which the frame releases as it empties.
bool LetGoOfThis(VarTable& frame) {
    VarEntry& entry = *frame.EntryAt(kFirstEntry);
    if (entry.kind != VarKind::Number || !IsHandle(entry.number)) return true;
    if (g_Run.objects.Owns(frame[kFirstEntry]) || g_Run.objects.IsUnclaimed(entry.number))
        return false;
    entry.number = 0;
    return true;
}

// Takes the Local variables away behind the parameters, and the room of their names.
void CutToParameters(VarTable& frame, EntryNumber last, uint32_t parametersEnd) {
    NameTable& names = frame.Names();
    while (names.Highest() > last) names.Remove(names.Highest());
    (void)names.SetPoolUsed(parametersEnd);
}

// What may stay in a frame for the next call: numbers that own no object, and none; and texts
// for parameters. Nothing that another table shares or keeps.
bool MayStay(const VarEntry& variable, bool isParameter) {
    if (variable.hasOldText || variable.permanent || variable.global) return false;
    if (variable.kind == VarKind::String) return isParameter;
    return variable.kind == VarKind::Declared ||
           (variable.kind == VarKind::Number && !IsHandle(variable.number));
}

// How the parameters lie once a call has ended, if all that the frame holds may stay: where they
// end, and whether some hold texts.
struct FrameLayout {
    uint32_t parametersEnd = 0;
    bool holdsTexts = false;
};

std::optional<FrameLayout> LayoutToKeep(const VarTable& frame, size_t count) {
    FrameLayout layout;
    uint32_t end = frame.Names().FirstEntryStart();
    for (EntryNumber entry = 1; entry <= frame.Count(); ++entry) {
        const bool isParameter = entry <= count;
        const VarEntry& variable = *frame.EntryAt(entry);
        if (!MayStay(variable, isParameter)) return std::nullopt;
        if (!isParameter) continue;
        layout.holdsTexts |= variable.kind == VarKind::String;
        // Parameters that lie elsewhere would be found there by the next call.
        end = frame.EndIfAt(entry, end);
        if (end == 0) return std::nullopt;
    }
    layout.parametersEnd = end;
    return layout;
}

// The Locals rest behind the parameters if they lie as declaring them left them, or else are
// taken away; the pool then ends as binding the parameters alone would leave it.
void LetLocalsRest(VarTable& frame, EntryNumber last, uint32_t parametersEnd) {
    const NameTable& names = frame.Names();
    const bool isDone =
        names.Highest() == last && !names.HasResting() && names.PoolUsed() == parametersEnd;
    if (!isDone && !frame.Rest(last, parametersEnd)) CutToParameters(frame, last, parametersEnd);
}

MacroContext::KeptFrame& KeptFrame(MacroContext& context, int level) {
    if (level >= std::ssize(context.keptFrames)) context.keptFrames.resize(level + 1);
    return context.keptFrames[level];
}

}  // namespace

void EmptyFrame(VarTable& frame, ReturnedValue& returned) {
    std::vector<double> objects;
    for (EntryNumber entry = 1; entry <= frame.Count(); ++entry) {
        const double value = frame[entry].GetNumber();
        if (IsHandle(value) &&
            (g_Run.objects.Owns(frame[entry]) || g_Run.objects.IsUnclaimed(value))) {
            objects.push_back(value);
        }
    }
    frame.Clear();
    for (const double object : objects) {
        if (DoubleEquals(object, returned.value.re)) {
            returned.ownsObject = true;
        } else {
            g_Run.objects.Release(object);
        }
    }
}

void FreeKeptFrame(MacroContext& context, int level) {
    if (std::exchange(KeptFrame(context, level).function, kNoEntry) == kNoEntry) return;
    ReturnedValue none;  // A kept frame holds plain numbers alone.
    EmptyFrame(*context.frameTables[level], none);
}

bool KeepParameters(MacroContext& context, const CallRecord& call, int level,
                    const FormalList* formals) {
    VarTable& frame = *call.frame;
    if (!formals || context.flags.Has(ContextFlag::ThreadCopy)) return false;
    const bool hasThis = BeginsWithThis(frame, *formals);
    const bool startsWithThem = call.parametersAlone == frame.Names().Changes();
    if (!hasThis && !startsWithThem && !StartsWithParameters(frame, *formals)) return false;
    if (hasThis && !LetGoOfThis(frame)) return false;
    const size_t count = formals->formals.size() + hasThis;
    const std::optional<FrameLayout> layout = LayoutToKeep(frame, count);
    if (!layout) return false;
    LetLocalsRest(frame, static_cast<EntryNumber>(count), layout->parametersEnd);
    KeptFrame(context, level) = {call.label, frame.Names().Changes(), layout->holdsTexts};
    return true;
}

VarTable* KeptParameters(MacroContext& context, LabelId function, size_t count, bool& holdsTexts) {
    const int level = context.CallDepth();
    const MacroContext::KeptFrame& kept = KeptFrame(context, level);
    if (count == 0 || kept.function == kNoEntry || kept.function != function ||
        g_Hooks.variableChanged) {
        return nullptr;
    }
    // The frame may be shared with a macro thread, which changes the names if it changes anything.
    VarTable& frame = *context.frameTables[level];
    if (frame.Names().Changes() != kept.nameChanges || frame.Count() != count) return nullptr;
    holdsTexts = kept.holdsTexts;
    return &frame;
}

bool FitsKeptText(VarRef parameter, const Value& value) {
    return KindToHold(value) == VarKind::String &&
           parameter.HasFreshRoomFor(std::strlen(value.Text()));
}

void GiveKeptText(VarTable& frame, EntryNumber entry, const Value& text) {
    frame[entry].TakeTextAsFresh(text.Text());
}

bool IsFrameEmpty(const MacroContext& context, int level) {
    return level >= std::ssize(context.frameTables) || !context.frameTables[level] ||
           context.frameTables[level]->Count() == 0;
}

bool HandOverSharedFrame(MacroContext& context, int level) {
    std::shared_ptr<VarTable>& frame = context.frameTables[level];
    if (frame.use_count() <= 1 || context.flags.Has(ContextFlag::ThreadCopy)) return false;
    frame.reset();
    return true;
}

void WakeNoneInSharedFrames(const MacroContext& context) {
    for (const MacroContext* shared = &context; shared; shared = shared->caller) {
        const size_t open = std::min(shared->frameTables.size(), shared->calls.size());
        for (size_t level = 0; level < open; ++level) {
            if (shared->frameTables[level]) shared->frameTables[level]->Names().EndRest();
        }
    }
}

void ClearFrameTables(MacroContext& context, int firstLevel) {
    for (int level = static_cast<int>(context.frameTables.size()); level-- > firstLevel;) {
        if (level < std::ssize(context.keptFrames)) context.keptFrames[level].function = kNoEntry;
        if (!context.frameTables[level] || HandOverSharedFrame(context, level)) continue;
        EmptyFrame(*context.frameTables[level], ReturnSlot(context));
    }
}

void DeleteMacroVariables(MacroContext& context) {
    ClearFrameTables(context, 0);
    if (context.locals.use_count() == 1) EmptyFrame(*context.locals, ReturnSlot(context));
}
