// The profiler: how long each line has taken, or whether it was executed at all.
//
// Its data are the macro's vector _vProfiler_, with one element for every character of the text. A
// line uses the element of its first character.
#pragma once

#include "interp/run/context.h"

void StartProfilerClock(RunState& run);

// Books the context's line, which was executed or else passed over in this state.
void ProfileLine(MacroContext& context, const SkipState& skip);

// Books a line that waited for a call and is given up before the call returns to it, as the end
// of a line that ran the call inside it would have been booked. Nothing if the profiler is off.
void ProfileGivenUpLine(MacroContext& context, const WaitingLine& waiting);

// Writes the text with its figures to ProfilerList.txt beside the program, and opens that.
void WriteProfilerReport(const MacroContext& context);
