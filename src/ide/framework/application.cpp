#include "ide/framework/application.h"

#include "ide/framework/command_ids.h"
#include "ide/framework/mdi_frame.h"
#include "platform/files/file_doc.h"

namespace {

constexpr UINT kCaretBlinkMessage = 0x118;

Application* g_Application;

const char* Describe(FileProblem problem) {
    switch (problem) {
        case FileProblem::CannotLoad: return "Failed to open document.";
        case FileProblem::CannotCreate: return "Invalid file name.";
        default: return "Failed to save document.";
    }
}

void ReportFileProblem(FileProblem problem, const std::string& path) {
    g_Application->DoMessageBox(Describe(problem) + ("\n\n" + path));
}

}  // namespace

std::string FullPathOf(std::string_view name) {
    if (name.size() >= 2 && name.starts_with('"') && name.ends_with('"')) {
        name = name.substr(1, name.size() - 2);
    }
    const std::string given(name);
    std::string full(GetFullPathNameA(given.c_str(), 0, nullptr, nullptr), '\0');
    full.resize(GetFullPathNameA(given.c_str(), full.size(), full.data(), nullptr));
    return full.empty() ? given : full;
}

Application::Application(std::string name) : name_(std::move(name)) {
    g_Application = this;
    auto map = Map(this);
    map.Command(IDM_FILE_NEW, [this] { template_->OpenDocumentFile(); })
        .Command(IDM_FILE_OPEN, &Application::OnFileOpen)
        .Command(IDM_EXIT, [this] { mainFrame_->Send(WM_CLOSE); })
        .Update(IDM_RECENT_FIRST,
                [this](CommandState& item) { item.enabled = !recent_.Paths().empty(); });
    for (UINT id = IDM_RECENT_FIRST; id <= IDM_RECENT_LAST; ++id) {
        map.Command(id, &Application::OnRecentFile);
    }
}

Application& Application::Instance() { return *g_Application; }

int Application::Main(std::string commandLine, int showCommand) {
    commandLine_ = std::move(commandLine);
    showCommand_ = showCommand;
    g_FileFeedback = {ReportFileProblem, [](bool show) { g_Application->DoWaitCursor(show); }};
    return InitInstance() ? Run() : EXIT_FAILURE;
}

// The loop also ends with the main frame, since an inner pump may have taken WM_QUIT.
int Application::Run() {
    MSG message{};
    bool stateMayHaveChanged = true;
    while (mainFrame_) {
        for (int count = 0; stateMayHaveChanged; ++count) {
            if (PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) break;
            stateMayHaveChanged = OnIdle(count);
        }
        if (!mainFrame_ || GetMessageA(&message, nullptr, 0, 0) <= 0) break;
        if (!PreTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        DeleteRetired();
        if (message.message != WM_PAINT && message.message != kCaretBlinkMessage) {
            stateMayHaveChanged = true;
        }
    }
    // A quit message left in the queue would end the first message box of the shut-down.
    PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    return message.message == WM_QUIT ? static_cast<int>(message.wParam) : EXIT_SUCCESS;
}

bool Application::OnIdle(int) {
    if (mainFrame_) mainFrame_->UpdateBars();
    return false;
}

bool Application::PreTranslateMessage(MSG& message) {
    for (HWND window = message.hwnd; window && window != MainWindow(); window = GetParent(window)) {
        Window* const target = Window::FromHandle(window);
        if (target && target->PreTranslateMessage(message)) return true;
    }
    return mainFrame_ && mainFrame_->PreTranslateMessage(message);
}

HWND Application::MainWindow() const { return mainFrame_ ? mainFrame_->Handle() : nullptr; }

void Application::AddDocTemplate(std::unique_ptr<DocumentTemplate> documents) {
    template_ = std::move(documents);
}

void Application::LoadStdProfileSettings(size_t recentFileCount) {
    recent_.Load(ProgramIni(), recentFileCount);
}

EditedDocument* Application::OpenDocumentFile(std::string_view name) {
    const std::string path = FullPathOf(name);
    EditedDocument* const open = template_->FindDocument(path);
    if (!open) return template_->OpenDocumentFile(path);
    open->Activate();
    return open;
}

void Application::OnFileOpen() {
    if (const auto path = DoPromptFileName(FileDialogMode::Open, "")) OpenDocumentFile(*path);
}

void Application::OnRecentFile(UINT id) {
    const size_t index = id - IDM_RECENT_FIRST;
    if (index >= recent_.Paths().size()) return;
    const std::string path = recent_.Paths()[index];
    if (!OpenDocumentFile(path)) recent_.Remove(path);
}

std::optional<std::string> Application::DoPromptFileName(FileDialogMode mode,
                                                         const std::string& proposal) {
    const std::string& extension = template_->Extension();
    return PromptForFile({.mode = mode,
                          .owner = MainWindow(),
                          .proposal = proposal,
                          .extension = extension.substr(extension.starts_with('.')),
                          .filter = template_->FilterName() + "|*" + extension + '|'});
}

int Application::DoMessageBox(const std::string& text, UINT style) {
    const HWND owner = mainFrame_ ? GetLastActivePopup(MainWindow()) : nullptr;
    return MessageBoxA(owner, text.c_str(), name_.c_str(), style);
}

void Application::ProcessWndProcException(const std::exception& exception) {
    const bool outOfMemory = dynamic_cast<const std::bad_alloc*>(&exception);
    DoMessageBox(outOfMemory ? "Out of memory." : exception.what(), MB_ICONSTOP);
}

void Application::ProcessFault() { DoMessageBox("The command failed.", MB_ICONSTOP); }

void Application::DoWaitCursor(bool show) {
    if (show && waitDepth_++ == 0) cursorBeforeWait_ = SetCursor(LoadCursorA(nullptr, IDC_WAIT));
    if (!show && waitDepth_ > 0 && --waitDepth_ == 0) SetCursor(cursorBeforeWait_);
}
