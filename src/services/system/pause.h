// Waits a given time, down to fractions of a millisecond, while the program stays alive.
//
// The wait is cut into short slices. Between them messages are pumped, so any macro code can run
// inside a pause, and a run that is stopped ends it.
#pragma once

#include "base/flags.h"

enum class PauseOption {
    Precise = 0x01,
    RaiseResolution = 0x10,
    LowerResolution = 0x20,
    PeriodOfPause = 0x40,  // The timer is to tick once in a pause of this length.
    KeepResolutionLow = 0x80,
};
DECLARE_FLAGS(PauseOption);

void Pause(double milliseconds, Flags<PauseOption> options = {});

// One slice of a wait: sleeps until the time is up, a message arrives or g_WakeEvent is set, and
// tells whether it was the event. A macro thread only sleeps, since neither is meant for it.
bool WaitForWakeUp(double milliseconds);
