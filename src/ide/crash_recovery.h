// Keeps the IDE, and with it the user's text, alive when a macro crashes.
//
// A fault is caught by the nearest window procedure, because Windows lets no exception pass through
// all of its own code. Part of the run may then still be on the stack, so recovery has two steps:
// the run is stopped at once, and cleared away when the application's own loop has control again.
#pragma once

// Right after a fault.
void NoteCrash();

// From the application's loop alone. Does nothing unless a run has been lost.
void RecoverFromCrash();
