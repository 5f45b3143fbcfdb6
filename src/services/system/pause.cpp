#include "services/system/pause.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "base/numbers/convert.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"
#include "interp/run/calls/macro_threads.h"
#include "interp/run/pump.h"
#include "platform/native/late_imports.h"
#include "services/builtins.h"

namespace {

using enum PauseOption;

constexpr double kLongestSliceMs = 50;
constexpr double kSystemTickMs = 16;  // Of the timer as Windows sets it.

// Not the clock of !RelTime, which a command that runs inside the pause may reset.
class Stopwatch {
public:
    double Milliseconds() const {
        return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
    }

private:
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start_ = Clock::now();
};

// The resolution of the system's timer, which short pauses raise until the run ends.
class TimerResolution {
public:
    // In milliseconds while it is raised, and else one of these.
    enum Period { kNotRaised = 0, kRaisingFailed = -1, kRaisingOff = -2 };
    int32_t CurrentPeriod() const { return period_; }

    void Adjust(double ms, Flags<PauseOption> options) {
        const bool ownPeriod = options.Has(PeriodOfPause);
        if (ownPeriod && period_ == kRaisingOff) period_ = kNotRaised;
        if (options.Any(LowerResolution | KeepResolutionLow)) {
            if (period_ > 0 && !(ownPeriod && ms == period_)) Restore();
            if (options.Has(KeepResolutionLow) && period_ <= 0) period_ = kRaisingOff;
        }
        if (period_ != kNotRaised || !g_Run.IsMacroRunning() || !WantsRaising(ms, options)) return;

        constexpr double kLongestPeriod = 10;
        const bool fits = ownPeriod && ms >= 1 && ms <= kLongestPeriod && ms == std::floor(ms);
        const int32_t period = fits ? TruncToInt(ms) : 1;
        // Without the DLL a pause is only less precise, as when the system refuses.
        const bool canRaise = late::timeBeginPeriod.Find() && late::timeEndPeriod.Find();
        period_ =
            canRaise && late::timeBeginPeriod(period) == TIMERR_NOERROR ? period : kRaisingFailed;
    }

    void Restore() {
        if (period_ > 0) late::timeEndPeriod(period_);
        period_ = kNotRaised;
        Distrust();
    }

    // Whether a sleep ends within a millisecond of its time. Another program may have seen to that.
    bool IsFine() {
        if (period_ > 0) return period_ == 1;
        if (!measuredFine_) {
            constexpr double kFineSleepMs = 1.9;
            const Stopwatch watch;
            Sleep(1);
            measuredFine_ = watch.Milliseconds() < kFineSleepMs;
        }
        return *measuredFine_;
    }

    void Distrust() { measuredFine_.reset(); }

private:
    static bool WantsRaising(double ms, Flags<PauseOption> options) {
        constexpr double kShortest = 0.9, kLongestCoarse = 9;
        if (options.Has(RaiseResolution)) return true;
        if (options.Has(PeriodOfPause) && ms < kSystemTickMs) return true;
        if (options.Any(LowerResolution | KeepResolutionLow) || ms < kShortest) return false;
        return options.Has(Precise) ? ms < kSystemTickMs : ms <= kLongestCoarse;
    }

    int32_t period_ = kNotRaised;
    std::optional<bool> measuredFine_;
};

TimerResolution g_Timer;

bool HasFraction(double ms) {
    constexpr double kSmallestFraction = 1e-7;
    return std::abs(ms - std::round(ms)) > kSmallestFraction;
}

bool PumpAndGoOn(int messages) { return PumpRunMessages(messages) && g_Run.IsMacroRunning(); }

constexpr double kRoundingMarginMs = 0.5;

// Sleeps only while that cannot overshoot, and yields the processor for the rest of the time.
void WaitPrecisely(double ms, const Stopwatch& watch) {
    constexpr double kLateMs = 2;
    const bool ownsTimer = !MacroThreadContext();
    const bool fine = ownsTimer && ms >= 1 && g_Timer.IsFine();
    const double margin = fine ? kRoundingMarginMs : kSystemTickMs - 1;
    while (watch.Milliseconds() < ms) {
        WaitForWakeUp(ms - watch.Milliseconds() - margin);
        if (!PumpAndGoOn(kAllMessages)) return;
    }
    if (fine && watch.Milliseconds() > ms + kLateMs) g_Timer.Distrust();
}

// Always sleeps, and does not make up for the last millisecond.
void WaitCoarsely(double ms, const Stopwatch& watch) {
    const auto rest = [&] { return ms - watch.Milliseconds() - kRoundingMarginMs; };
    do {
        WaitForWakeUp(std::max(rest(), 1.0));
    } while (PumpAndGoOn(kAllMessages) && rest() >= 1);
}

// Pause milliseconds [, options]
Error Pause(Invocation& invocation) {
    ::Pause(invocation.Number(0), invocation.Options<PauseOption>(1));
    return Error::None;
}

// !TimePeriod
Error TimePeriod(Invocation& invocation) { return invocation.Return(g_Timer.CurrentPeriod()); }

constexpr Builtin kPauseBuiltins[] = {
    {Command::Pause, Pause},
};

constexpr SystemVariable kPauseVariables[] = {
    {SysVar::TimePeriod, TimePeriod},
};

}  // namespace

void Pause(double milliseconds, Flags<PauseOption> options) {
    constexpr int kMessagesAtStart = 100;
    const Stopwatch watch;
    if (HasFraction(milliseconds)) options.Set(Precise);
    if (!MacroThreadContext()) g_Timer.Adjust(milliseconds, options);
    if (!PumpAndGoOn(kMessagesAtStart) || !(milliseconds >= 0)) return;

    // One sleep of whole periods keeps a loop in step with the timer.
    const int32_t period = g_Timer.CurrentPeriod();
    if (milliseconds == 0) {
        WaitForWakeUp(1);
    } else if (period > 0 && milliseconds <= kLongestSliceMs &&
               std::fmod(milliseconds, period) == 0) {
        Sleep(TruncToInt(milliseconds));
    } else if (options.Has(Precise)) {
        WaitPrecisely(milliseconds, watch);
    } else {
        WaitCoarsely(milliseconds, watch);
    }
}

bool WaitForWakeUp(double milliseconds) {
    const DWORD slice = TruncToInt(std::clamp(milliseconds, 0.0, kLongestSliceMs));
    if (slice == 0 || MacroThreadContext()) Sleep(slice);
    if (MacroThreadContext()) return false;
    const HANDLE event = g_WakeEvent.Get();
    return MsgWaitForMultipleObjects(1, &event, FALSE, slice, QS_ALLINPUT) == WAIT_OBJECT_0;
}

void RegisterPauseBuiltins() {
    RegisterBuiltins(kPauseBuiltins);
    RegisterSystemVariables(kPauseVariables);
    g_Lifecycle.runEnded.Add([] { g_Timer.Restore(); });
}
