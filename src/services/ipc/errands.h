// Lets other threads have a short piece of work done by the interpreter thread.
//
// Variables move and blocks are freed under a running macro, and it takes no lock for that. So no
// other thread touches them: it hands in an errand and waits. The interpreter thread runs errands
// between two lines, and whenever it dispatches messages, also in a message box or a modal dialog.
// While the queue is closed, all this costs a macro one test of a pointer in each line.
#pragma once

#include <functional>

// For the interpreter thread. Closing turns the waiting errands away.
void OpenErrands();
void CloseErrands();

// For a call of the interpreter thread that blocks until another process answers. Errands are run
// meanwhile, since that process may be waiting for one, or be this one.
void RunErrandsDuring(const std::function<void()>& blockingCall);

enum class ErrandOutcome { Done, Closed, TimedOut };

// For any other thread. The errand must not pump messages or run macro code. Unless the outcome is
// Done, it has not been started and never will be.
ErrandOutcome RunOnInterpreterThread(const std::function<void()>& errand);
