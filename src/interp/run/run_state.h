// The state of the run as a whole, whichever of its macros is executing.
//
// All of it belongs to the interpreter thread, except where a comment says otherwise.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "base/flags.h"
#include "interp/host.h"
#include "platform/handle.h"

// Macros read these through !MacroStat.
enum class Run : uint32_t {
    Running = 0x002,
    Pause = 0x004,          // The run waits before its next line.
    Tracing = 0x008,        // Every line asks for a pause.
    ErrorShown = 0x010,     // Outside a statement's result. Comes in place of Running.
    QueuedCommand = 0x020,  // Another thread's command string is being executed.
    CommandString = 0x040,
    ChangingMacro = 0x080,  // The line calls or leaves a macro. Comes in place of Running.
    PausedAtEnd = 0x100,
};
DECLARE_FLAGS(Run);

inline Flags<Run> g_RunFlags;

// A built-in that waits or computes for long gives up when this turns false.
inline bool IsMacroRunning() { return g_RunFlags.Has(Run::Running); }
inline void StopRun() { g_RunFlags = {}; }

// Stops the run before its next line. A traced run, and one that stands at its end, pause there
// instead.
inline void RequestStop() {
    if (g_RunFlags.Any(Run::Tracing | Run::PausedAtEnd)) {
        g_RunFlags.Set(Run::Pause);
    } else {
        StopRun();
    }
}

// The user has seen an error that no statement returns. The break options decide, after the line,
// whether the run goes on.
inline void NoteShownError() {
    if (!IsMacroRunning()) return;
    g_RunFlags = g_RunFlags.Without(Run::Running | Run::PausedAtEnd) | Run::ErrorShown;
}

// Of the running macro. Its folder is g_MacroDir; the offset of its line is in its context.
inline std::string g_MacroName;

// The folder in which a macro with a relative name is looked for: that of the program.
inline std::string g_MacroSearchDir;

// Where Permanent variables are kept. A called macro's changes end with it.
constexpr char kDefaultPermanentFile[] = "mcvarprm.ini";
inline std::string g_GroupName;
inline std::string g_PermanentFile = kDefaultPermanentFile;

// The command string to execute when the run ends.
inline std::string g_ExitCommand;

// The background of macro dialogs, from [Settings].
inline uint32_t g_DialogColor = 0;

// The dialog events that set g_WakeEvent. Bit 0 stands for a remote variable access as well.
inline uint32_t g_WakeMask = 0;

// The debugger.

// What the run is heading for before it pauses again.
enum class StepMode : uint8_t {
    None = 0,
    OutOfCall = 1,  // The target is a call depth,
    OutOfLoop = 2,  // a loop level,
    ToCursor = 3,   // an offset in the text,
    Over = 4,       // a call depth.

    // Wishes for the next macro that is started by name.
    StartStepping = 17,
    StartToCursor = 18,
};

inline StepMode g_StepMode = StepMode::None;
inline int g_StepTarget = 0;

// The editor that shows the running macro, if one does.
inline EditorRef g_RunEdit;

// Tested before every line; empty if there is none. The first character tells how: '$' pauses when
// the expression is not 0, '%' when its value changes, '>' executes a statement, '~' does nothing.
// Change it with SetBreakCondition (debugger/break_condition.h).
inline std::string g_BreakCondition;

// The document that the condition was set for: the CRC-32 of its path (0: none), and its editor.
inline uint32_t g_BreakCrc = 0;
inline EditorRef g_BreakEdit;

// For other threads too.

// Bit n is set while macro thread n runs; in the second mask only unless it was started hidden.
inline std::atomic<uint32_t> g_ThreadMask = 0;
inline std::atomic<uint32_t> g_VisibleThreadMask = 0;

// An auto-reset event that rouses a macro in Pause or RpcWait. It lasts as long as the program.
inline const KernelHandle g_WakeEvent(CreateEventA(nullptr, FALSE, FALSE, nullptr));
