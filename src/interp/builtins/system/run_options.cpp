// Options of the running macro, its parameter and status cells, the clock and the speaker.

#include "algorithms/functions/method_option.h"
#include "interp/builtins/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/error_report.h"
#include "interp/run/status_cells.h"
#include "platform/memory/address_probe.h"
#include "platform/win32.h"

namespace {

// Beep [frequency or sound, milliseconds]
Error Beep(Invocation& invocation) {
    constexpr int32_t kSystemSound = -1, kDefaultHertz = 3000, kDefaultMs = 200;
    constexpr int32_t kDefaultSound = 5, kSimpleBeep = 6;
    const int32_t what = invocation.Int(0) != 0 ? invocation.Int(0) : kDefaultHertz;
    const int32_t duration = invocation.Int(1);

    if (duration == kSystemSound) {
        MessageBeep(invocation.UInt32(0));
    } else if (duration == 0 && what <= kSimpleBeep) {
        MessageBeep(what >= kDefaultSound ? kDefaultSound - what : what * MB_ICONHAND);
    } else {
        ::Beep(what, duration > 0 ? duration : kDefaultMs);
    }
    return Error::None;
}

// DisableMsg on
Error DisableMsg(Invocation& invocation) {
    invocation.context.flags.Set(ContextFlag::DisableMsg, invocation.Bool(0));
    return Error::None;
}

// DisableWait bits
Error DisableWait(Invocation& invocation) {
    constexpr int32_t kThisMacro = 0x01, kEvaluator = 0x02;
    invocation.context.flags.Set(ContextFlag::DisableWait, invocation.Int(0) & kThisMacro);
    invocation.context.eval->flags.Set(Interp::WaitDisabled, invocation.Int(0) & kEvaluator);
    return Error::None;
}

// SetBreak options, on
Error SetBreak(Invocation& invocation) {
    constexpr auto kBreakOptions = Flags<ContextFlag>::FromBits(0x3F);
    invocation.context.flags.Set(invocation.Options<ContextFlag>(0) & kBreakOptions,
                                 invocation.Bool(1));
    return Error::None;
}

// GetTime year, month, day [, hour, minute, second]
Error GetTime(Invocation& invocation) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    int k = 0;
    for (const WORD part : {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond}) {
        invocation.SetNumber(k++, part);
    }
    return Error::None;
}

// SetParam cell, value
Error SetParam(Invocation& invocation) {
    auto& params = invocation.Cells().params;
    if (invocation.UInt32(0) < params.size()) params[invocation.UInt32(0)] = invocation.Int(1);
    return Error::None;
}

// TestSetParam cell or setting, value
Error TestSetParam(Invocation& invocation) {
    constexpr int32_t kSpecialFunctions = 0, kCaption = 272;
    constexpr size_t kLongestCaption = kBoxCaptionRoom - 1;
    const int32_t what = invocation.Int(0);
    ResultCells& cells = invocation.Cells();

    if (what == kSpecialFunctions) g_SpecialFnOption = invocation.UInt32(1);
    if (what < std::ssize(cells.params))
        cells.params[what & (cells.params.size() - 1)] = invocation.Int(1);
    if (what == kCaption) {
        if (const auto text = ReadableText(invocation.Address(1), kLongestCaption))
            CopyStrSafe(cells.boxCaption, *text);
    }
    return Error::None;
}

// What MStatSave puts into a byte vector.
struct StatusBlock {
    uint32_t oleError;
    int32_t ioStatus;
    decltype(ResultCells::results) resultCells;
    decltype(ResultCells::strResult) strResult;
};
static_assert(sizeof(StatusBlock) == 648);

// MStatSave vector
Error MStatSave(Invocation& invocation) {
    VectorBlock*& vector = invocation.Holder(0);
    if (Failed(VectAlloc(vector, sizeof(StatusBlock), ElemType::UInt8))) {
        return EndsStatementOnly(invocation.context, Error::CannotCreateVector);
    }
    const ResultCells& cells = invocation.Cells();
    *vector->Data<StatusBlock>() = {cells.oleError, cells.ioStatus, cells.results, cells.strResult};
    return Error::None;
}

// MStatRestore vector
Error MStatRestore(Invocation& invocation) {
    const VectorBlock* vector = invocation.Vector(0);
    if (!vector || vector->elemType != ElemType::UInt8 ||
        vector->bytesUsed != sizeof(StatusBlock)) {
        return Error::BadParameters;
    }
    const StatusBlock& saved = *vector->Data<StatusBlock>();
    ResultCells& cells = invocation.Cells();
    cells.oleError = saved.oleError;
    cells.ioStatus = saved.ioStatus;
    cells.results = saved.resultCells;
    cells.strResult = saved.strResult;
    cells.strResult.back() = '\0';
    return Error::None;
}

// LptOut(port, a, b [, variable]). Windows gives programs no access to the printer port.
Error LptOut(Invocation&) { return Error::None; }

constexpr Builtin kRunOptionBuiltins[] = {
    {Command::Beep, Beep},
    {Command::DisableMsg, DisableMsg},
    {Command::DisableWait, DisableWait},
    {Command::SetBreak, SetBreak},
    {Command::GetTime, GetTime},
    {Command::SetParam, SetParam},
    {Command::TestSetParam, TestSetParam},
    {Command::MStatSave, MStatSave},
    {Command::MStatRestore, MStatRestore},
    {Command::LptOut, LptOut},
};

}  // namespace

void RegisterRunOptionBuiltins() {
    RegisterBuiltins(kRunOptionBuiltins);
    g_Lifecycle.runStart.Add([] { g_SpecialFnOption = 0; });
}
