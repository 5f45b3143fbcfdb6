#include "services/ipc/errands.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

#include "base/scoped.h"
#include "interp/hooks.h"
#include "interp/run/calls/macro_threads.h"

namespace {

// For a macro that is stuck in one statement, perhaps waiting for the very process that asks.
constexpr std::chrono::seconds kLongestWait{30};

constexpr UINT kErrandsWaiting = WM_APP;

struct Errand {
    const std::function<void()>& work;
    std::optional<ErrandOutcome> outcome;
};

// Also held while an errand runs, so that its owner cannot give up in the middle of it.
std::mutex g_Lock;
std::condition_variable g_Changed;
std::vector<Errand*> g_Waiting;
std::atomic<bool> g_AnyWaiting = false;

// Exists while the queue is open. One message at a time is on its way there: under DisableMsg more
// would only fill the thread's queue.
HWND g_Window = nullptr;
std::atomic<bool> g_MessagePosted = false;

// With the lock held.
void SettleWaiting(ErrandOutcome outcome) {
    for (Errand* errand : std::exchange(g_Waiting, {})) {
        if (outcome == ErrandOutcome::Done) errand->work();
        errand->outcome = outcome;
    }
    g_AnyWaiting = false;
    g_Changed.notify_all();
}

void RunErrands() {
    if (!g_AnyWaiting) return;
    const std::lock_guard lock(g_Lock);
    SettleWaiting(ErrandOutcome::Done);
}

LRESULT CALLBACK ErrandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kErrandsWaiting) return DefWindowProcA(window, message, wParam, lParam);
    g_MessagePosted = false;
    RunErrands();
    return 0;
}

HWND CreateErrandWindow() {
    const WNDCLASSA kind{.lpfnWndProc = ErrandWindowProc,
                         .hInstance = GetModuleHandleA(nullptr),
                         .lpszClassName = "QuodraErrands"};
    RegisterClassA(&kind);  // Fails harmlessly from the second time on.
    return CreateWindowExA(0, kind.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           kind.hInstance, nullptr);
}

}  // namespace

void OpenErrands() {
    const HWND window = CreateErrandWindow();
    const std::lock_guard lock(g_Lock);
    g_Window = window;
    g_MessagePosted = false;
    g_Hooks.serveOtherThreads = RunErrands;
}

void CloseErrands() {
    const std::lock_guard lock(g_Lock);
    SettleWaiting(ErrandOutcome::Closed);
    DestroyWindow(std::exchange(g_Window, nullptr));
    g_Hooks.serveOtherThreads = nullptr;
}

void RunErrandsDuring(const std::function<void()>& blockingCall) {
    if (MacroThreadContext() || !g_Window) return blockingCall();

    bool returned = false;
    auto call = std::async(std::launch::async, [&] {
        const ScopeExit tell([&] {
            const std::lock_guard lock(g_Lock);
            returned = true;
            g_Changed.notify_all();
        });
        blockingCall();
    });
    for (std::unique_lock lock(g_Lock); !returned;) {
        g_Changed.wait(lock, [&] { return returned || g_AnyWaiting; });
        SettleWaiting(ErrandOutcome::Done);
    }
    call.get();
}

ErrandOutcome RunOnInterpreterThread(const std::function<void()>& work) {
    Errand errand{work};
    std::unique_lock lock(g_Lock);
    if (!g_Window) return ErrandOutcome::Closed;
    g_Waiting.push_back(&errand);
    g_AnyWaiting = true;
    g_Changed.notify_all();
    if (!g_MessagePosted.exchange(true) && !PostMessageA(g_Window, kErrandsWaiting, 0, 0)) {
        g_MessagePosted = false;
    }
    g_Changed.wait_for(lock, kLongestWait, [&] { return errand.outcome.has_value(); });
    std::erase(g_Waiting, &errand);
    return errand.outcome.value_or(ErrandOutcome::TimedOut);
}
