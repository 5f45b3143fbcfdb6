// The system variables that tell a macro about its own run: loops, calls, names and variables.

#include <algorithm>

#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/parse/expressions/expression.h"
#include "interp/parse/scopes.h"
#include "interp/parse/var_ref.h"
#include "interp/run/calls/nested_run.h"
#include "interp/run/run_state.h"
#include "interp/run/source/macro_text.h"
#include "interp/run/status_cells.h"
#include "platform/wide_text.h"

namespace {

// Loops are numbered from the outermost, which is 1.
const LoopLevel* LoopNumbered(const MacroContext& context, int number) {
    return number >= 1 && number <= context.loopLevel ? &context.loops[number - 1] : nullptr;
}

const LoopLevel* LoopFromInside(const Invocation& invocation) {
    return LoopNumbered(invocation.context,
                        invocation.context.loopLevel - std::max(invocation.Int(0), 0));
}

const LoopLevel* LoopFromOutside(const Invocation& invocation) {
    return LoopNumbered(invocation.context,
                        invocation.Int(0) > 0 ? invocation.Int(0) : invocation.context.loopLevel);
}

// !ix[levels up], !ix1[levels up], !LoopIndex[level]
template <const LoopLevel* (*kChoose)(const Invocation&), int kFirstPass>
Error LoopPass(Invocation& invocation) {
    const LoopLevel* loop = kChoose(invocation);
    return invocation.Return(loop ? static_cast<double>(loop->pass + kFirstPass) : 0);
}

// !LoopCount[level]
Error LoopCount(Invocation& invocation) {
    const LoopLevel* loop = LoopFromOutside(invocation);
    return invocation.Return(loop ? static_cast<double>(loop->remaining) : 0);
}

// !LoopLevel
Error OpenLoops(Invocation& invocation) { return invocation.Return(invocation.context.loopLevel); }

// !SubLevel, !Lv
Error SubLevel(Invocation& invocation) { return invocation.Return(invocation.context.CallDepth()); }

// The call that the argument names, from the innermost or with a mark from the outermost.
const CallRecord* ChosenCall(const Invocation& invocation) {
    constexpr int32_t kFromOutside = 0x8000;
    const int32_t n = invocation.Int(0);
    const int depth = invocation.context.CallDepth();
    const int level = n & kFromOutside ? (n & (kFromOutside - 1)) + 1 : depth - n;
    return level >= 1 && level <= depth ? &invocation.context.calls[level] : nullptr;
}

Error ReturnResultText(Invocation& invocation, std::string_view text) {
    invocation.Cells().SetStrResult(text);
    return invocation.ReturnText(text);
}

// !SubName[levels up]
Error SubName(Invocation& invocation) {
    if (!invocation.context.labels) return Error::BadSymbolName;
    const CallRecord* level = ChosenCall(invocation);
    return ReturnResultText(invocation, level ? invocation.context.labels->Name(level->label) : "");
}

// !CallingLine[levels up]
Error CallingLine(Invocation& invocation) {
    constexpr size_t kMaxLength = 255;
    const MacroText* text = invocation.context.text.get();
    if (!text) return Error::BadSymbolName;
    const CallRecord* level = ChosenCall(invocation);
    const Cursor end = level ? level->returnPosition : invocation.context.readPos;
    if (!text->Contains(end)) return ReturnResultText(invocation, "");

    std::string_view line(text->Begin(), end);
    line.remove_prefix(line.size() - std::min(line.size(), kMaxLength));
    line.remove_prefix(line.find_last_of("\r\n") + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    return ReturnResultText(invocation, line);
}

// !LineNumber
Error LineNumber(Invocation& invocation) {
    const RunState& run = *invocation.context.run;
    const SourceEditor* editor = run.editor.Get();
    const bool breaksElsewhere =
        !run.breakCondition.empty() && run.breakCrc != 0 && run.breakEditor.Get() != editor;
    if (!editor || breaksElsewhere) return invocation.Return(0);
    return invocation.Return(editor->LineOfOffset(invocation.context.place.lineOffset) + 1);
}

// !MacroStat[what]
Error MacroStat(Invocation& invocation) {
    enum What { kPaused = 1, kWideText = 0x10, kRunFlags, kInterpFlags, kStepMode, kNesting };
    const RunState& run = *invocation.context.run;
    switch (invocation.Int(0)) {
        case kPaused: return invocation.Return(run.flags.Has(Run::Pause));
        case kWideText: return invocation.Return(g_Utf8Mode);
        case kRunFlags: return invocation.Return(run.flags.Bits());
        case kInterpFlags: return invocation.Return(invocation.context.eval->flags.Bits());
        case kStepMode: return invocation.Return(static_cast<int>(run.stepMode));
        case kNesting: return invocation.Return(MacroNestingWord(invocation.context));
        default: return invocation.Return(run.IsMacroRunning());
    }
}

// !ThreadStatus[thread]
Error ThreadStatus(Invocation& invocation) {
    constexpr int32_t kAllThreads = -1;
    const uint32_t mask = g_RunningThreadMask;
    return invocation.Return(
        invocation.Int(0) == kAllThreads ? mask : mask >> invocation.UInt32(0) % 32 & 1);
}

// !GroupName
Error GroupName(Invocation& invocation) {
    return invocation.ReturnText(invocation.context.groupName);
}

// !MacroVarName[reference word]
Error MacroVarName(Invocation& invocation) {
    const std::string& member = invocation.context.eval->lastMemberName;
    if (invocation.Int(0) == 0 && !member.empty()) return invocation.ReturnText(member);
    const VarRef variable = VariableOfWord(invocation.context, invocation.UInt32(0));
    return variable.Exists() ? invocation.ReturnText(variable.Name()) : Error::BadSymbolName;
}

// !MacroVarType[number]
Error MacroVarType(Invocation& invocation) {
    const VarTable* locals = invocation.context.locals.get();
    const VarEntry* entry = locals ? (*locals)[invocation.UInt32(0) & UINT16_MAX].Entry() : nullptr;
    return invocation.Return(entry ? entry->TypeByte() : 0);
}

// !VarSpace[what]
Error VarSpace(Invocation& invocation) {
    enum What { kBytesUsed = 1, kEntriesFree, kEntriesUsed };
    if (!invocation.context.locals) return invocation.Return(0);
    const NameTable& names = invocation.context.locals->Names();
    switch (invocation.Int(0)) {
        case kBytesUsed: return invocation.Return(names.PoolUsed());
        case kEntriesFree: return invocation.Return(names.Capacity() - names.Highest());
        case kEntriesUsed: return invocation.Return(names.Highest());
        default: return invocation.Return(names.PoolSize() - names.PoolUsed());
    }
}

// !MatrixBase[what]
Error MatrixBase(Invocation& invocation) {
    constexpr int32_t kRowOrder = 1;
    return invocation.Return(invocation.Int(0) == kRowOrder ? invocation.context.matrixRowOrder
                                                            : invocation.context.matrixBase);
}

// !M, !Max
Error LastIndex(Invocation& invocation) {
    return invocation.Return(invocation.context.eval->indexEnd);
}

// !Mod
Error Remainder(Invocation& invocation) {
    const DivRemainder& remainder = invocation.context.eval->divRemainder;
    if (!remainder.block) return invocation.Return(remainder.real);
    return invocation.ReturnArray(invocation.Pool().Copy(*remainder.block));
}

constexpr SystemVariable kRunVariables[] = {
    {SysVar::LoopLevel, OpenLoops},
    {SysVar::ix, LoopPass<LoopFromInside, 0>},
    {SysVar::ix1, LoopPass<LoopFromInside, 1>},
    {SysVar::LoopIndex, LoopPass<LoopFromOutside, 0>},
    {SysVar::LoopCount, LoopCount},
    {SysVar::SubLevel, SubLevel},
    {SysVar::Lv, SubLevel},
    {SysVar::SubName, SubName},
    {SysVar::CallingLine, CallingLine},
    {SysVar::LineNumber, LineNumber},
    {SysVar::MacroStat, MacroStat},
    {SysVar::ThreadStatus, ThreadStatus},
    {SysVar::GroupName, GroupName},
    {SysVar::MacroVarName, MacroVarName},
    {SysVar::MacroVarType, MacroVarType},
    {SysVar::VarSpace, VarSpace},
    {SysVar::MatrixBase, MatrixBase},
    {SysVar::M, LastIndex},
    {SysVar::Max, LastIndex},
    {SysVar::Mod, Remainder},
};

}  // namespace

void RegisterRunVariables() { RegisterSystemVariables(kRunVariables); }
