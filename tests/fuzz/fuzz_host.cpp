// Runs many macros in one process for abuse.py, and ends at the first crash, hang or damaged heap.
//
//     fuzz_host <file of macros, separated by form feeds> <number of the first to run> [folder]
//
// Each number is printed before its macro runs, so the last one names the culprit. Every macro runs
// without caches and with plans made at once; "differs" means that it showed other boxes. When a
// folder is named, it is emptied before each run, so that both runs find the same files.

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "interp/cache/line_cache.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/error_report.h"
#include "interp/run/lifecycle.h"
#include "platform/native/exception_guard.h"
#include "support/test_host.h"

namespace {

constexpr UINT kLoopBudgetMs = 30;
constexpr DWORD kHangMs = 1000;
constexpr int kMacrosPerHeapCheck = 16;

std::atomic<int> g_Running;
bool g_OutOfTime = false;

[[noreturn]] void GiveUp(const std::string& why) {
    std::printf("%s\n", why.c_str());
    std::fflush(stdout);
    _Exit(1);
}

void WatchForHangs() {
    for (;;) {
        const int before = g_Running;
        Sleep(kHangMs);
        if (g_Running == before) GiveUp("hang");
    }
}

// Nobody is there to answer a window that waits, so each is cancelled and closed.
BOOL CALLBACK CloseShownWindow(HWND window, LPARAM) {
    if (IsWindowVisible(window)) {
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
    return TRUE;
}

void CALLBACK EndEndlessLoop(HWND, UINT, UINT_PTR, DWORD) {
    g_OutOfTime = true;
    g_Run.Stop();
    EnumThreadWindows(GetCurrentThreadId(), CloseShownWindow, 0);
}

// What a file of the last run holds open stays; the run after it then fails the same way twice.
void Empty(const std::filesystem::path& folder) {
    if (folder.empty()) return;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

std::string BoxesOfRun(TestHost& host, const std::string& macro, CacheUse cacheUse,
                       const std::filesystem::path& scratch) {
    Empty(scratch);
    g_CacheUse = cacheUse;
    host.boxes.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, kLoopBudgetMs, EndEndlessLoop);
    if (const auto fault = RunGuarded([&] { host.Run(macro); })) {
        std::printf("crash %x at %p in ", fault->code, fault->address);
        GiveUp(RunningLineText());
    }
    KillTimer(nullptr, timer);
    std::string shown;
    for (const auto& box : host.boxes) shown += box.text;
    return shown;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) GiveUp("usage: fuzz_host <macros> <first> [folder]");
    std::ifstream macros(argv[1], std::ios::binary);
    const int first = std::stoi(argv[2]);
    const std::filesystem::path scratch = argc == 4 ? argv[3] : "";
    TestHost host;
    std::thread(WatchForHangs).detach();
    for (std::string macro; std::getline(macros, macro, '\f'); ++g_Running) {
        if (g_Running < first) continue;
        std::printf("%d\n", g_Running.load());
        std::fflush(stdout);
        g_OutOfTime = false;
        const std::string plain = BoxesOfRun(host, macro, CacheUse::Off, scratch);
        const std::string planned = BoxesOfRun(host, macro, CacheUse::PlanAtOnce, scratch);
        if (plain != planned && !g_OutOfTime) std::puts("differs");
        if (g_Running % kMacrosPerHeapCheck == 0 && !HeapValidate(GetProcessHeap(), 0, nullptr)) {
            GiveUp("heap damaged by this macro or one shortly before");
        }
    }
    std::puts("done");
}
