// Prints the seconds that a keystroke takes, painting included, in the middle of a text.
//
//   bench_editor <path of the editing control> <lines>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "platform/gui/edit_messages.h"
#include "platform/win32.h"

namespace {

constexpr int kRounds = 20;
constexpr std::string_view kTyped = "x = Sin(y) + 1\r";

void Press(HWND control, int key) {
    SendMessageA(control, WM_KEYDOWN, key, 0);
    UpdateWindow(control);
}

// Types a line and rubs it out again.
double SecondsPerKey(HWND control) {
    const auto start = std::chrono::steady_clock::now();
    for (const char c : kTyped) {
        SendMessageA(control, c == '\r' ? WM_KEYDOWN : WM_CHAR, c, 0);
        UpdateWindow(control);
    }
    for (size_t i = 0; i < kTyped.size(); ++i) Press(control, VK_BACK);
    const std::chrono::duration<double> time = std::chrono::steady_clock::now() - start;
    return time.count() / (2 * kTyped.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !LoadLibraryA(argv[1])) return 1;
    const HWND control =
        CreateWindowA(kEditorWindowClass, "", WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, 0, 0,
                      800, 600, nullptr, nullptr, nullptr, nullptr);
    std::string text;
    for (int line = std::stoi(argv[2]); line > 0; --line) text += "If a > 10 : b = \"c\" ; d\r\n";
    SendMessageA(control, SCI_SETLEXER, kMacroLexer, 0);
    SetWindowTextA(control, text.c_str());
    SendMessageA(control, EM_SETSEL, text.size() / 2, text.size() / 2);

    double best = SecondsPerKey(control);
    for (int round = 1; round < kRounds; ++round) best = std::min(best, SecondsPerKey(control));
    std::printf("%f\n", best);
}
