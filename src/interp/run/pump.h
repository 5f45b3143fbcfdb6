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

// Lets a built-in that works for long be stopped. Work that began while a macro was running ends
// once the run has stopped in any way: a stop command, Esc, or macro code that ran while messages
// were pumped. Other work ends only by a stop command.
class StopCheck {
public:
    StopCheck();

    // Pumps as PumpRunMessages does. False once the work is to end.
    bool KeepGoing(int count) const;

    // For the loops of the algorithms, which may ask it often: pumps all messages, but at most
    // every tenth of a second. Once it has said no, it stays so.
    ::KeepGoing NowAndThen() const;

private:
    bool inRun_;
};

// Only dispatches. False if the main window is to be closed; that message stays in the queue.
bool PumpPendingMessages(int count);

// Offers a message to the host, then to the macro's modeless windows, and else dispatches it.
void DispatchAppMessage(MSG& message);

// Bit n is set when a WM_POWERBROADCAST with event n has passed; higher events count as 30.
inline uint32_t g_PowerEvents = 0;
void NotePowerEvent(WPARAM event);
