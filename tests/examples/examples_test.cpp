// Runs everything that a newcomer is given to try: the folder examples/, and the macros in the
// README and the guide.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/scoped.h"
#include "support/temp_folder.h"
#include "support/test_host.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::absolute("../..");

std::string Contents(const fs::path& path) {
    return (std::ostringstream() << std::ifstream(path, std::ios::binary).rdbuf()).str();
}

// The user confirms a dialog, and closes it if that is not enough.
void CALLBACK AnswerDialogs(HWND, UINT, UINT_PTR, DWORD) {
    const auto answer = [](HWND window, LPARAM) -> BOOL {
        constexpr char kConfirmed[] = "confirmed";
        if (!IsWindowVisible(window) || GetClassWord(window, GCW_ATOM) != LOWORD(WC_DIALOG))
            return TRUE;
        if (GetPropA(window, kConfirmed)) return PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        SetPropA(window, kConfirmed, window);
        return PostMessageA(window, WM_COMMAND, IDOK, 0);
    };
    EnumThreadWindows(GetCurrentThreadId(), answer, 0);
}

// The texts of its boxes. It runs in a folder of its own, with one file in a subfolder.
std::string RunWithoutErrors(const std::string& macro) {
    const TempFolder folder;
    fs::create_directory(folder.Path("photos"));
    folder.Write("photos\\one.jpg", std::string(2048, 'x'));
    const ScopeExit goBack([before = fs::current_path()] { fs::current_path(before); });
    fs::current_path(folder.Path());

    TestHost host;
    host.Run(macro);
    std::string shown;
    for (const TestHost::Box& box : host.boxes) {
        EXPECT_NE(box.caption, "Macro Error") << box.text;
        shown += box.text;
    }
    return shown;
}

class Examples : public testing::Test {
protected:
    Examples() { SetDllDirectoryA(DIST_FOLDER); }
};

TEST_F(Examples, ShowWhatTheyPromise) {
    const std::map<std::string, std::string> promised = {
        {"big_numbers.mac", "p = 2 3 5 7 13 17 19 31 61 89 107 127 521 607."},
        {"dll_call.mac", "C:\\windows"},
        {"folder_sizes.mac", "photos;1;2"},
        {"hello.mac", "2 3 5 7 11 13 17 19 23 29 31."},
        {"line_fit.mac", "height = 1.00 + 2.00 * hours\r\nLargest error: 0.10"},
        {"secret_note.mac", "opens nothing.\r\nThe right one gives: The key is under the mat."},
    };
    constexpr UINT kThinkingMs = 1000;
    const UINT_PTR user = SetTimer(nullptr, 0, kThinkingMs, AnswerDialogs);
    for (const fs::path& path : fs::directory_iterator(kRoot / "examples")) {
        const std::string name = path.filename().string();
        SCOPED_TRACE(name);
        const std::string shown = RunWithoutErrors(Contents(path));
        if (promised.contains(name)) {
            EXPECT_NE(shown.find(promised.at(name)), shown.npos) << shown;
        }
    }
    KillTimer(nullptr, user);
}

TEST_F(Examples, InTheDocumentationRun) {
    constexpr std::string_view kOpening = "```macro\n", kClosing = "```";
    for (const char* page : {"README.md", "docs/language.md"}) {
        const std::string text = Contents(kRoot / page);
        ASSERT_NE(text.find(kOpening), text.npos) << page;
        for (size_t at = 0; (at = text.find(kOpening, at)) != text.npos;) {
            at += kOpening.size();
            const std::string macro = text.substr(at, text.find(kClosing, at) - at);
            SCOPED_TRACE(macro);
            RunWithoutErrors(macro);
        }
    }
}

}  // namespace
