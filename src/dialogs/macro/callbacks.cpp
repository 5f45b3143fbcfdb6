#include "dialogs/macro/callbacks.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "base/scoped.h"
#include "dialogs/builtins.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/parse/expressions/expression.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "interp/run/status_cells.h"
#include "platform/gui/subclass.h"

namespace {

constexpr int kSlotsOfEachKind = 4;
constexpr int64_t kEveryDialog = -1;
constexpr int32_t kEveryMessage = -1;

enum class CallbackFlag : uint32_t {
    Reentrant = 0x0100,
    NoPumping = 0x0200,
    Subclasses = 0x1000,
    SharedByWindows = 0x2000,  // Subclassing another window does not release the one before.
};
DECLARE_FLAGS(CallbackFlag);

struct MessageFilter {
    int32_t message = kEveryMessage;
    VarRef table;  // Takes the place of `message`: byte m says whether message m is wanted.

    bool Passes(UINT candidate) const {
        if (!table) return message == kEveryMessage || static_cast<UINT>(message) == candidate;
        const VectorBlock* block = table.Vector();
        return block && candidate >= 1 && candidate < block->Bytes().size() &&
               block->Bytes()[candidate] != 0;
    }
};

struct Callback {
    std::string text;  // Empty while it is switched off.
    Flags<CallbackFlag> flags;
    int64_t window = 0;
    MessageFilter filter;
};

struct CallbackSlot {
    Callback callback;
    int running = 0;
    std::vector<HWND> subclassed;  // The newest is the last.
};

std::array<CallbackSlot, kSlotsOfEachKind> g_MessageSlots;
std::array<CallbackSlot, kSlotsOfEachKind> g_NativeSlots;
std::array<int64_t, 16> g_ParCells{};

// Running macro code.

// What fits into 32 bits reads as signed, as coordinates and most arguments are. Addresses stay
// whole.
int64_t AsParameter(uint64_t value) {
    return value <= UINT32_MAX ? static_cast<int32_t>(value) : static_cast<int64_t>(value);
}

// There is nobody to return an error to, so it is reported here.
int64_t Evaluate(MacroContext& context, const std::string text) {
    const R80Precision precision;
    StatementScope scope(context);
    Cursor cursor = text.c_str();
    Value value;
    Error error = EvalExpr(context, cursor, Place::Statement, value);
    if (!Failed(error)) error = scope.Flush();
    if (!Failed(error)) return TruncToInt64(value.re);
    if (error != Error::Stopped) context.eval->error.NoteStatement(text);
    ReportMacroError(error);
    return 0;
}

// A callback runs to its end even while the debugger holds or traces the macro.
int64_t EvaluateAside(MacroContext& context, const Callback& callback) {
    constexpr auto kOwnOptions = kBreakOptions | ContextFlag::DisableMsg | ContextFlag::DisableWait;
    constexpr auto kDebugging = Run::Pause | Run::Tracing;
    const ScopedValue current(context.run->currentMacro, &context);
    const Flags<ContextFlag> options = context.flags & kOwnOptions;
    RunState& run = *context.run;
    const Flags<Run> debugging = run.flags & kDebugging;
    run.flags.Clear(kDebugging);
    if (callback.flags.Has(CallbackFlag::NoPumping)) context.flags.Set(ContextFlag::DisableMsg);

    const int64_t answer = Evaluate(context, callback.text);
    context.flags = context.flags.Without(kOwnOptions) | options;
    if (!run.flags.Empty()) run.flags.Set(debugging);
    return answer;
}

bool CanRun(const CallbackSlot& slot) {
    return !slot.callback.text.empty() && g_Run.IsMacroRunning() && g_Run.currentMacro &&
           (slot.running == 0 || slot.callback.flags.Has(CallbackFlag::Reentrant));
}

int64_t RunCallbackMacro(CallbackSlot& slot, const MacroDialog& dialog,
                         std::array<uint64_t, 4> arguments) {
    std::ranges::transform(arguments, g_ParCells.begin() + 1, AsParameter);
    const ScopedValue running(slot.running, slot.running + 1);
    if (MacroContext* thread = MacroThreadContext()) return Evaluate(*thread, slot.callback.text);
    return EvaluateAside(*GetDialogContext(dialog), slot.callback);
}

int64_t RunForMessage(CallbackSlot& slot, const MacroDialog& dialog, HWND window,
                      const DialogMessage& message) {
    if (!CanRun(slot)) return 0;
    return RunCallbackMacro(slot, dialog,
                            {reinterpret_cast<uintptr_t>(window), message.message, message.wParam,
                             static_cast<uint64_t>(message.lParam)});
}

// The ways in.

template <int kSlot>
LRESULT CALLBACK CallbackSlotProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

constexpr Subclass kSubclasses[kSlotsOfEachKind] = {
    {"Quodra.Callback0", CallbackSlotProc<0>},
    {"Quodra.Callback1", CallbackSlotProc<1>},
    {"Quodra.Callback2", CallbackSlotProc<2>},
    {"Quodra.Callback3", CallbackSlotProc<3>},
};

template <int kSlot>
LRESULT CALLBACK CallbackSlotProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    CallbackSlot& slot = g_MessageSlots[kSlot];
    if (slot.callback.flags.Has(CallbackFlag::Subclasses) &&
        std::ranges::count(slot.subclassed, window) != 0) {
        const DialogMessage parts{message, wParam, lParam};
        if (const int64_t answer = RunForMessage(slot, CurrentMacroDialog(), window, parts)) {
            return answer;
        }
    }
    return kSubclasses[kSlot].Forward(window, message, wParam, lParam);
}

template <int kSlot>
int32_t WINAPI CallbackEntry(int32_t argument) {
    CallbackSlot& slot = g_NativeSlots[kSlot];
    if (!CanRun(slot)) return 0;
    g_ParCells[0] = argument;
    return static_cast<int32_t>(
        RunCallbackMacro(slot, CurrentMacroDialog(), {static_cast<uint32_t>(argument)}));
}

constexpr std::array kNativeEntries{CallbackEntry<0>, CallbackEntry<1>, CallbackEntry<2>,
                                    CallbackEntry<3>};

int32_t WINAPI CallbackFunctionEntry(int32_t argument) {
    MacroContext* const thread = MacroThreadContext();
    return static_cast<int32_t>(
        Evaluate(thread ? *thread : RunEmptyMacro(), Format("CallbackFunction(%d)", argument)));
}

// Setting callbacks.

void Release(int index, HWND window) {
    if (std::erase(g_MessageSlots[index].subclassed, window)) kSubclasses[index].Remove(window);
}

void SetMessageCallback(int index, Callback callback) {
    CallbackSlot& slot = g_MessageSlots[index];
    const auto window = reinterpret_cast<HWND>(callback.window);
    const bool shared = callback.flags.Has(CallbackFlag::SharedByWindows);
    if (callback.flags.Has(CallbackFlag::Subclasses)) {
        if (!shared && !slot.subclassed.empty()) Release(index, slot.subclassed.back());
        if (shared) Release(index, window);
        if (!callback.text.empty() && callback.window != kEveryDialog) {
            kSubclasses[index].Install(window);
            slot.subclassed.push_back(window);
        }
    }
    slot.callback = std::move(callback);
}

void ClearCallbacks() {
    for (int index = 0; index < kSlotsOfEachKind; ++index) {
        for (const HWND window : std::vector(g_MessageSlots[index].subclassed)) {
            Release(index, window);
        }
    }
    g_MessageSlots = g_NativeSlots = {};
}

Error ReadFilter(const Invocation& invocation, MessageFilter& filter) {
    if (invocation.IsNumber(1)) {
        if (const int32_t message = TruncToInt(invocation.Number(1))) filter.message = message;
        return Error::None;
    }
    const VectorBlock* block = invocation.Vector(1);
    filter.table = invocation.Variable(1);
    return filter.table && block && block->elemType == ElemType::UInt8 ? Error::None
                                                                       : Error::BadParameters;
}

// A bare function name gets the usual arguments.
Error CompleteCall(std::string_view given, std::string_view usualArguments, std::string& text) {
    text = TrimBlanks(given);
    const size_t mark = text.find_first_of("(),;!?");
    if (mark != text.npos) return text[mark] == '(' ? Error::None : Error::BadParameters;
    if (!text.empty()) text += usualArguments;
    return Error::None;
}

Error SetNativeCallback(Invocation& invocation, int index, Callback callback) {
    g_NativeSlots[index].callback = {};
    RETURN_IF_FAILED(CompleteCall(invocation.Raw(3), "(!par)", callback.text));
    const auto address =
        callback.text.empty() ? 0 : reinterpret_cast<uintptr_t>(kNativeEntries[index]);
    g_NativeSlots[index].callback = std::move(callback);
    invocation.Cells().SetWideResult(address);
    if (invocation.IsNumberVariable(1)) invocation.SetNumber(1, static_cast<double>(address));
    return Error::None;
}

// SetCallback window or entry [, filter, flags, call]
Error SetCallback(Invocation& invocation) {
    Callback callback{.flags = invocation.Options<CallbackFlag>(2), .window = invocation.Int64(0)};
    RETURN_IF_FAILED(ReadFilter(invocation, callback.filter));
    if (callback.window >= 1 && callback.window <= kSlotsOfEachKind) {
        return SetNativeCallback(invocation, static_cast<int>(callback.window) - 1, callback);
    }
    invocation.Cells().results[0] = 0;
    if (callback.window != 0) {
        RETURN_IF_FAILED(
            CompleteCall(invocation.Raw(3), "(!par[1], !par[2], !par[3], !par[4])", callback.text));
    }
    SetMessageCallback(invocation.UInt32(2) % kSlotsOfEachKind, std::move(callback));
    return Error::None;
}

// !CallbackFunction
Error CallbackFunction(Invocation& invocation) {
    return invocation.ReturnAddress(reinterpret_cast<const void*>(CallbackFunctionEntry));
}

// !Par[n]
Error Par(Invocation& invocation) {
    return invocation.Return(
        static_cast<double>(g_ParCells[invocation.UInt32(0) % g_ParCells.size()]));
}

constexpr Builtin kCallbackBuiltins[] = {
    {Command::SetCallback, SetCallback},
};

constexpr SystemVariable kCallbackVariables[] = {
    {SysVar::CallbackFunction, CallbackFunction},
    {SysVar::Par, Par},
};

}  // namespace

std::optional<int> RunMessageCallbacks(const MacroDialog& dialog, const DialogMessage& message) {
    constexpr int kLeaveToEngine = -1;
    const HWND window = dialog.Window();
    for (CallbackSlot& slot : g_MessageSlots) {
        const Callback& callback = slot.callback;
        const bool watches = callback.window == kEveryDialog ||
                             (callback.window == reinterpret_cast<intptr_t>(window) &&
                              !callback.flags.Has(CallbackFlag::Subclasses));
        if (!watches || !callback.filter.Passes(message.message)) continue;
        if (const auto answer = static_cast<int>(RunForMessage(slot, dialog, window, message))) {
            return answer == kLeaveToEngine ? 0 : answer;
        }
    }
    return {};
}

void RegisterCallbackBuiltins() {
    RegisterBuiltins(kCallbackBuiltins);
    RegisterSystemVariables(kCallbackVariables);
    g_Lifecycle.runStart.Add(ClearCallbacks);
    g_Lifecycle.runEnded.Add(ClearCallbacks);
}
