// Sixteen slots in which a statement can run beside the macro, so that it can be timed out.
//
// A macro thread has a copy of its macro's context and an evaluator of its own. The variables are
// shared and not locked: what the statement may touch is the macro's business. Only the
// interpreter thread starts and stops these threads.
#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include "interp/run/context.h"
#include "platform/handle.h"

constexpr int kMacroThreadSlots = 16;

class MacroThread {
public:
    // The slot must be free. Where no thread can be had, the statement runs before this returns.
    // Null without memory for the copies.
    static std::shared_ptr<MacroThread> Start(int slot, const MacroContext& context,
                                              std::string statement, bool visible);

    // The thread that is still running in a slot, or null.
    static std::shared_ptr<MacroThread> InSlot(int slot);

    // True if the thread has ended by then.
    bool Wait(double seconds) const;

    // Asks the thread to give up at its next line, and terminates it if it does not.
    void Stop();

    // Of a thread that has ended by itself: the statement's error, and the text to show with it.
    Error Result() const { return result_; }
    const std::string& FailedStatement() const { return eval_.error.statement; }

private:
    friend MacroContext* MacroThreadContext();
    friend bool IsMacroThreadStopping();

    static DWORD WINAPI MacroThreadProc(void* self);
    bool CopyContexts(const MacroContext& context);
    Error Execute();
    void Terminate();
    void ClearMaskBits() const;

    int slot_ = 0;
    std::string statement_;
    Evaluator eval_;
    std::deque<MacroContext> contexts_;  // Its own and its callers', which may end before it.
    KernelHandle thread_;
    std::atomic<bool> stopping_ = false;
    Error result_ = Error::None;
};

void StopAllMacroThreads();

// Of the calling thread; null and false if that is no macro thread.
MacroContext* MacroThreadContext();
bool IsMacroThreadStopping();
