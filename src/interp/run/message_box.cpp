#include "interp/run/message_box.h"

#include "interp/run/run_state.h"

namespace {

constexpr int kMaxOpenBoxes = 3;
constexpr ULONGLONG kRepeatDelayMs = 500;

// A macro thread can report an error while the interpreter thread shows a box.
std::atomic<int> g_OpenBoxes = 0;
std::atomic<size_t> g_LastTextHash = 0;
std::atomic<ULONGLONG> g_LastClosed = 0;

}  // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, UINT style) {
    if (g_OpenBoxes >= kMaxOpenBoxes) return 0;

    const size_t hash = std::hash<std::string>()(text);
    int answer = 0;
    if (hash != g_LastTextHash || GetTickCount64() - g_LastClosed > kRepeatDelayMs) {
        ++g_OpenBoxes;
        answer = g_Host->ShowBox(GetActiveWindow(), text, caption, style);
        if (g_OpenBoxes > 0) --g_OpenBoxes;
    }
    if ((style & MB_ICONMASK) == MB_ICONHAND) g_Run.NoteShownError();
    g_LastTextHash = hash;
    g_LastClosed = GetTickCount64();
    return answer;
}

void ResetMessageBoxNesting() { g_OpenBoxes = 0; }

void ForgetLastMessageBox() { g_LastTextHash = 0; }
