/*
 * Drives the interpreter for a test and plays the user's part. The constructor sets g_Host before
 * the one-time setup, and the destructor ends the run before it clears g_Host. In an IDE host, a
 * paused run posts a message to a hidden window; PreTranslateMessage receives it and calls
 * onPause. pauseAnnounced_ keeps a second such message from being posted while one is under way.
 */
#include "support/test_host.h"

#include <ole2.h>

#include <algorithm>
#include <stdexcept>

#include "dialogs/all_builtins.h"
#include "dialogs/host_tools.h"
#include "interp/run/debugger/run_commands.h"
#include "interp/run/lifecycle.h"
#include "interp/run/pump.h"
#include "platform/files/file_doc.h"

namespace {

constexpr UINT kRunIsWaiting = WM_APP;

void RequireSuccess(Error error) {
    if (Failed(error)) throw std::runtime_error("error " + std::to_string(static_cast<int>(error)));
}

// Takes effect once per process, as later hosts reuse the interpreter and its built-ins. The
// report callback looks up g_Host when it is called, so it reaches the host of the current test.
void InitOnce() {
    static bool done = false;
    if (std::exchange(done, true)) return;
    OleInitialize(nullptr);
    g_HostTools = DialogTools(Debugger::Present);
    RequireSuccess(InitInterpreter());
    if (const std::string complaint = RegisterAllBuiltins(); !complaint.empty()) {
        throw std::runtime_error(complaint);
    }
    g_FileFeedback.report = [](FileProblem problem, const std::string& path) {
        const bool loading = problem == FileProblem::CannotLoad;
        g_Host->ShowBox(nullptr, path, loading ? "File not found." : "File not saved.", MB_OK);
    };
}

}  // namespace

std::string FakeEditor::Line(int line) const {
    const size_t start = LineStart(line);
    // In a last line without a line end nothing is found; npos - start still covers the rest of
    // the text, and substr cuts it there.
    return text.substr(start, text.find_first_of("\r\n", start) - start);
}

int FakeEditor::LineOfOffset(int offset) const {
    return static_cast<int>(std::ranges::count(std::string_view(text).substr(0, offset), '\n'));
}

int FakeEditor::LineStart(int line) const {
    size_t start = 0;
    while (line-- > 0) start = std::min(text.find('\n', start), text.size() - 1) + 1;
    return static_cast<int>(start);
}

TestHost::TestHost(Kind kind) : onPause([] { DispatchRunCommand(RunCommand::Stop); }) {
    if (kind == Kind::Ide) {
        window_ = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr);
    }
    g_Host = this;
    InitOnce();
}

TestHost::~TestHost() {
    DispatchRunCommand(RunCommand::Stop);  // Also drops a start that a macro has asked for.
    AbandonRun();
    if (window_) DestroyWindow(window_);
    g_Host = nullptr;
}

void TestHost::Run(std::string_view source, std::string_view path) {
    g_Run.editor = FindEditor(path);
    RequireSuccess(RunMacroText(std::make_shared<MacroText>(std::string(source), path)));
}

FakeEditor& TestHost::AddEditor(std::string path, std::string text) {
    return editors.emplace_back(std::move(path), std::move(text));
}

void TestHost::DispatchMessages() { PumpPendingMessages(kAllMessages); }

int TestHost::ShowBox(HWND, const std::string& text, const std::string& caption, UINT style) {
    boxes.push_back({text, caption, style});
    if (answers.empty()) return IDOK;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
}

bool TestHost::PreTranslateMessage(MSG& message) {
    if (!window_ || message.hwnd != window_) return false;
    if (message.message == WM_RUN_COMMAND || message.message == WM_COMMAND) {
        DispatchRunCommand(static_cast<RunCommand>(message.wParam), message.lParam);
    } else if (message.message == kRunIsWaiting) {
        // Cleared before onPause, so that a pause which its command leads to can be announced
        // anew. If the run is still paused afterwards, UpdateEditStatus posts the message again.
        pauseAnnounced_ = false;
        if (g_Run.flags.Has(::Run::Pause)) onPause();
        UpdateEditStatus();
    }
    return true;
}

SourceEditor* TestHost::FindEditor(std::string_view path) {
    const auto found = std::ranges::find(editors, path, &FakeEditor::path);
    return found != editors.end() ? &*found : nullptr;
}

SourceEditor* TestHost::OpenEditor(std::string_view path) {
    if (SourceEditor* open = FindEditor(path); open || !IsIde()) return open;
    const GlobalBlock file = LoadFileToBuffer(std::string(path), {.quiet = true});
    return file ? &AddEditor(std::string(path), std::string(AsText(file.Bytes()))) : nullptr;
}

void TestHost::UpdateEditStatus() {
    // The exchange comes last, so the flag is set only when a message is about to be posted.
    if (!IsIde() || !g_Run.flags.Has(::Run::Pause) || std::exchange(pauseAnnounced_, true)) return;
    PostMessageA(window_, kRunIsWaiting, 0, 0);
}
