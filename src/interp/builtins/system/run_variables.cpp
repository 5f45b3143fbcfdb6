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

const LoopLevel* LoopFromInside(const Call& call) {
    return LoopNumbered(call.context, call.context.loopLevel - std::max(call.Int(0), 0));
}

const LoopLevel* LoopFromOutside(const Call& call) {
    return LoopNumbered(call.context, call.Int(0) > 0 ? call.Int(0) : call.context.loopLevel);
}

// !ix[levels up], !ix1[levels up], !LoopIndex[level]
template <const LoopLevel* (*kChoose)(const Call&), int kFirstPass>
Error LoopPass(Call& call) {
    const LoopLevel* loop = kChoose(call);
    return call.Return(loop ? static_cast<double>(loop->pass + kFirstPass) : 0);
}

// !LoopCount[level]
Error LoopCount(Call& call) {
    const LoopLevel* loop = LoopFromOutside(call);
    return call.Return(loop ? static_cast<double>(loop->remaining) : 0);
}

// !LoopLevel
Error OpenLoops(Call& call) { return call.Return(call.context.loopLevel); }

// !SubLevel, !Lv
Error SubLevel(Call& call) { return call.Return(call.context.CallDepth()); }

// The call that the argument names, from the innermost or with a mark from the outermost.
const CallRecord* ChosenCall(const Call& call) {
    constexpr int32_t kFromOutside = 0x8000;
    const int32_t n = call.Int(0);
    const int depth = call.context.CallDepth();
    const int level = n & kFromOutside ? (n & (kFromOutside - 1)) + 1 : depth - n;
    return level >= 1 && level <= depth ? &call.context.calls[level] : nullptr;
}

Error ReturnResultText(Call& call, std::string_view text) {
    call.Cells().SetStrResult(text);
    return call.ReturnText(text);
}

// !SubName[levels up]
Error SubName(Call& call) {
    if (!call.context.labels) return Error::BadSymbolName;
    const CallRecord* level = ChosenCall(call);
    return ReturnResultText(call, level ? call.context.labels->Name(level->label) : "");
}

// !CallingLine[levels up]
Error CallingLine(Call& call) {
    constexpr size_t kMaxLength = 255;
    const MacroText* text = call.context.text.get();
    if (!text) return Error::BadSymbolName;
    const CallRecord* level = ChosenCall(call);
    const Cursor end = level ? level->returnPosition : call.context.readPos;
    if (!text->Contains(end)) return ReturnResultText(call, "");

    std::string_view line(text->Begin(), end);
    line.remove_prefix(line.size() - std::min(line.size(), kMaxLength));
    line.remove_prefix(line.find_last_of("\r\n") + 1);
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    return ReturnResultText(call, line);
}

// !LineNumber
Error LineNumber(Call& call) {
    const RunState& run = *call.context.run;
    const SourceEditor* editor = run.editor.Get();
    const bool breaksElsewhere =
        !run.breakCondition.empty() && run.breakCrc != 0 && run.breakEditor.Get() != editor;
    if (!editor || breaksElsewhere) return call.Return(0);
    return call.Return(editor->LineOfOffset(call.context.lineOffset) + 1);
}

// !MacroStat[what]
Error MacroStat(Call& call) {
    enum What { kPaused = 1, kWideText = 0x10, kRunFlags, kInterpFlags, kStepMode, kNesting };
    const RunState& run = *call.context.run;
    switch (call.Int(0)) {
        case kPaused: return call.Return(run.flags.Has(Run::Pause));
        case kWideText: return call.Return(g_Utf8Mode);
        case kRunFlags: return call.Return(run.flags.Bits());
        case kInterpFlags: return call.Return(call.context.eval->flags.Bits());
        case kStepMode: return call.Return(static_cast<int>(run.stepMode));
        case kNesting: return call.Return(MacroNestingWord(call.context));
        default: return call.Return(run.IsMacroRunning());
    }
}

// !ThreadStatus[thread]
Error ThreadStatus(Call& call) {
    constexpr int32_t kAllThreads = -1;
    const uint32_t mask = g_RunningThreadMask;
    return call.Return(call.Int(0) == kAllThreads ? mask : mask >> call.UInt32(0) % 32 & 1);
}

// !GroupName
Error GroupName(Call& call) { return call.ReturnText(call.context.groupName); }

// !MacroVarName[reference word]
Error MacroVarName(Call& call) {
    const std::string& member = call.context.eval->lastMemberName;
    if (call.Int(0) == 0 && !member.empty()) return call.ReturnText(member);
    const VarRef variable = VariableOfWord(call.context, call.UInt32(0));
    return variable.Exists() ? call.ReturnText(variable.Name()) : Error::BadSymbolName;
}

// !MacroVarType[number]
Error MacroVarType(Call& call) {
    const VarTable* locals = call.context.locals.get();
    const VarEntry* entry = locals ? (*locals)[call.UInt32(0) & UINT16_MAX].Entry() : nullptr;
    return call.Return(entry ? entry->TypeByte() : 0);
}

// !VarSpace[what]
Error VarSpace(Call& call) {
    enum What { kBytesUsed = 1, kEntriesFree, kEntriesUsed };
    if (!call.context.locals) return call.Return(0);
    const NameTable& names = call.context.locals->Names();
    switch (call.Int(0)) {
        case kBytesUsed: return call.Return(names.PoolUsed());
        case kEntriesFree: return call.Return(names.Capacity() - names.Highest());
        case kEntriesUsed: return call.Return(names.Highest());
        default: return call.Return(names.PoolSize() - names.PoolUsed());
    }
}

// !MatrixBase[what]
Error MatrixBase(Call& call) {
    constexpr int32_t kRowOrder = 1;
    return call.Return(call.Int(0) == kRowOrder ? call.context.matrixRowOrder
                                                : call.context.matrixBase);
}

// !M, !Max
Error LastIndex(Call& call) { return call.Return(call.context.eval->indexEnd); }

// !Mod
Error Remainder(Call& call) {
    const DivRemainder& remainder = call.context.eval->divRemainder;
    if (!remainder.block) return call.Return(remainder.real);
    return call.ReturnArray(call.Pool().Copy(*remainder.block));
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
