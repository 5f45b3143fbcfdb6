#include "interp/run/calls/macro_threads.h"

#include <malloc.h>

#include <map>

#include "base/numbers/convert.h"
#include "interp/hooks.h"
#include "interp/parse/statement.h"
#include "interp/run/calls/frames.h"
#include "interp/run/message_box.h"
#include "interp/run/run_state.h"
#include "interp/values/variable.h"
#include "platform/native/exception_guard.h"

namespace {

// Long enough for a thread that waits in slices to notice that it is to stop.
constexpr double kGraceSeconds = 0.1;

std::array<std::shared_ptr<MacroThread>, kMacroThreadSlots> g_Slots;
thread_local MacroThread* g_ThisThread = nullptr;

}  // namespace

std::shared_ptr<MacroThread> MacroThread::Start(int slot, const MacroContext& context,
                                                std::string statement, bool visible) {
    const auto thread = std::make_shared<MacroThread>();
    thread->slot_ = slot;
    thread->statement_ = std::move(statement);
    thread->eval_.flags = context.eval->flags & Interp::SilentErrors;
    thread->eval_.curve = context.eval->curve;
    if (!thread->CopyContexts(context)) return nullptr;
    g_Slots[slot] = thread;

    g_RunningThreadMask |= 1u << slot;
    if (visible) g_VisibleThreadMask |= 1u << slot;
    thread->thread_.Reset(CreateThread(nullptr, 0, MacroThreadProc, thread.get(), 0, nullptr));
    if (!thread->thread_) MacroThreadProc(thread.get());
    return thread;
}

std::shared_ptr<MacroThread> MacroThread::InSlot(int slot) {
    // A thread clears its bit as its last act, so a macro that has seen that finds the slot free.
    if (g_Slots[slot] && !TestBit(g_RunningThreadMask, slot)) {
        g_Slots[slot]->Wait(kGraceSeconds);
        g_Slots[slot].reset();
    }
    return g_Slots[slot];
}

bool MacroThread::Wait(double seconds) const {
    const DWORD milliseconds = seconds > 0 ? RoundSaturated<int32_t>(seconds * 1000) : 0;
    return !thread_ || WaitForSingleObject(thread_.Get(), milliseconds) == WAIT_OBJECT_0;
}

void MacroThread::Stop() {
    stopping_ = true;
    if (!Wait(kGraceSeconds)) Terminate();
    ResetMessageBoxNesting();
}

bool MacroThread::CopyContexts(const MacroContext& context) {
    WakeNoneInSharedFrames(context);
    std::map<const LabelTable*, std::shared_ptr<LabelTable>> labelCopies;
    for (const MacroContext* original = &context; original; original = original->caller) {
        MacroContext* const callee = contexts_.empty() ? nullptr : &contexts_.back();
        MacroContext& copy = contexts_.emplace_back(*original);
        if (callee) callee->caller = &copy;
        copy.eval = &eval_;
        copy.flags.Set(ContextFlag::ThreadCopy);

        // A label search enters the labels that it passes: each thread does so in its own table.
        if (copy.labels) {
            auto& labels = labelCopies[copy.labels.get()];
            if (!labels && !(labels = copy.labels->Copy())) return false;
            copy.labels = labels;
        }
        // The calls that it makes have frames of their own, and keep no parameters in them. The
        // frames of the open calls are the macro's, whose variables it shares.
        copy.frameTables.resize(std::min(copy.frameTables.size(), copy.calls.size()));
        copy.keptFrames.clear();
    }
    return true;
}

DWORD WINAPI MacroThread::MacroThreadProc(void* self) {
    MacroThread& thread = *static_cast<MacroThread*>(self);
    R80SetPrecision();
    g_ThisThread = &thread;
    if (RunGuarded([&] { thread.result_ = thread.Execute(); })) thread.result_ = Error::Internal;
    g_ThisThread = nullptr;
    thread.ClearMaskBits();
    return 0;
}

Error MacroThread::Execute() {
    const Error error = ExecLine(contexts_.front(), statement_.c_str());
    return eval_.error.IsUnwinding() ? eval_.error.caught : error;
}

// With these locks in our hands, the thread cannot take one of them to its grave.
void MacroThread::Terminate() {
    const std::lock_guard tables(g_NameTableLock);
    const HANDLE heaps[] = {GetProcessHeap(), reinterpret_cast<HANDLE>(_get_heap_handle())};
    for (const HANDLE heap : heaps) HeapLock(heap);
    TerminateThread(thread_.Get(), 1);
    WaitForSingleObject(thread_.Get(), INFINITE);
    g_Lifecycle.threadAbandoned(GetThreadId(thread_.Get()));
    for (const HANDLE heap : heaps) HeapUnlock(heap);
    ClearMaskBits();

    // What it was working on may be half changed, and is better never destroyed.
    static auto& terminated = *new std::vector<std::shared_ptr<MacroThread>>;
    terminated.push_back(std::move(g_Slots[slot_]));
}

void MacroThread::ClearMaskBits() const {
    ForgetTextLengths();  // The thread may have written texts that were noted before it ran.
    g_VisibleThreadMask &= ~(1u << slot_);
    g_RunningThreadMask &= ~(1u << slot_);
}

void StopAllMacroThreads() {
    for (int slot = 0; slot < kMacroThreadSlots; ++slot) {
        if (const auto thread = MacroThread::InSlot(slot)) thread->Stop();
        g_Slots[slot].reset();
    }
}

MacroContext* MacroThreadContext() {
    return g_ThisThread ? &g_ThisThread->contexts_.front() : nullptr;
}

bool IsMacroThreadStopping() { return g_ThisThread && g_ThisThread->stopping_; }
