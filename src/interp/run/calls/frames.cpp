#include "interp/run/calls/frames.h"

#include "interp/hooks.h"
#include "interp/run/calls/calls.h"
#include "interp/run/run_state.h"
#include "interp/values/handles.h"

namespace {

bool HoldsOnlyPlainNumbers(const VarTable& frame) {
    for (EntryNumber entry = 1; entry <= frame.Count(); ++entry) {
        const VarEntry* variable = frame.EntryAt(entry);
        const bool isPlain = variable->kind == VarKind::Declared ||
                             (variable->kind == VarKind::Number && !IsHandle(variable->number));
        if (!isPlain || variable->hasOldText || variable->permanent || variable->global)
            return false;
    }
    return true;
}

bool StartsWithParameters(const VarTable& frame, const FormalList& formals) {
    const auto& parameters = formals.formals;
    if (parameters.empty() || frame.Count() < parameters.size()) return false;
    for (size_t k = 0; k < parameters.size(); ++k) {
        if (!frame.Names().HasName(static_cast<EntryNumber>(k + 1), parameters[k].name))
            return false;
    }
    return true;
}

// Takes the Local variables away behind the parameters, and the room of their names.
void CutToParameters(VarTable& frame, size_t count) {
    NameTable& names = frame.Names();
    const auto last = static_cast<EntryNumber>(count);
    while (names.Highest() > last) names.Remove(names.Highest());
    (void)names.SetPoolUsed(uint64_t{names.NameOffset(last)} + names.Name(last).size() + 1);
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
    const bool startsWithThem = call.parametersAlone == frame.Names().Changes();
    if (!startsWithThem && !StartsWithParameters(frame, *formals)) return false;
    if (!HoldsOnlyPlainNumbers(frame)) return false;
    if (!startsWithThem || frame.Count() > formals->formals.size()) {
        CutToParameters(frame, formals->formals.size());
    }
    KeptFrame(context, level) = {call.label, frame.Names().Changes()};
    return true;
}

VarTable* TakeKeptParameters(MacroContext& context, LabelId function, size_t count) {
    const int level = context.CallDepth();
    MacroContext::KeptFrame& kept = KeptFrame(context, level);
    if (count == 0 || kept.function == kNoEntry || kept.function != function ||
        g_Hooks.variableChanged) {
        return nullptr;
    }
    // The frame may be shared with a macro thread, which changes the names if it changes anything.
    VarTable& frame = *context.frameTables[level];
    if (frame.Names().Changes() != kept.nameChanges || frame.Count() != count) return nullptr;
    kept.function = kNoEntry;
    return &frame;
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
