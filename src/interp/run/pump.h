// Keeps the windows alive while a macro runs.
//
// The interpreter has no thread of its own, so it takes the messages from the queue itself: between
// lines, and inside every built-in that waits. This is also how Esc, Stop and the debugger's
// commands reach a running macro. Any macro code can run inside these calls.
#pragma once

#include <cstdint>

#include "algorithms/keep_going.h"
#include "platform/win32.h"

constexpr int kAllMessages = 0;

enum class RunCommands { Honour, Discard };

// Executes a queued command string and dispatches at most `count` messages. False if the run must
// end. On a macro thread it dispatches nothing, and gives false once the thread has been told to
// stop.
bool PumpRunMessages(int count, RunCommands commands = RunCommands::Honour);

// Lets a long computation see Esc, the Stop command and anything else that stops the run, which
// all arrive through the pump. A computation that began while the run was paused (the console, a
// watch) ends only when the pump says that the run must end. On a macro thread it watches that
// thread's stop.
class RunWatch {
public:
    RunWatch();

    // Pumps this many messages and answers whether to go on. Once it has said no, it stays so.
    bool Pump(int count);

    // Pumps all messages, but at most every tenth of a second, so that it may be asked often.
    bool operator()();

    // For the algorithms, which know no interpreter.
    KeepGoing AsKeepGoing() {
        return [this] { return (*this)(); };
    }

private:
    bool wasRunning_;
    DWORD lastPump_;
    bool stopped_ = false;
};

// Only dispatches. False if the main window is to be closed; that message stays in the queue.
bool PumpPendingMessages(int count);

// Offers a message to the host, then to the macro's modeless windows, and else dispatches it.
void DispatchAppMessage(MSG& message);

// Bit n is set when a WM_POWERBROADCAST with event n has passed; higher events count as 30.
inline uint32_t g_PowerEvents = 0;
void NotePowerEvent(WPARAM event);
