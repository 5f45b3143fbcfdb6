#include "ide/framework/common_dialogs.h"

#include <algorithm>

#include "ide/framework/application.h"
#include "platform/native/late_imports.h"

namespace {

constexpr size_t kPathSize = 4096;

}  // namespace

std::optional<std::string> PromptForFile(const FilePrompt& prompt) {
    std::string filter = prompt.filter + '|';
    std::ranges::replace(filter, '|', '\0');
    char path[kPathSize]{};
    prompt.proposal.copy(path, kPathSize - 1);
    OPENFILENAMEA request{
        .lStructSize = sizeof request,
        .hwndOwner = prompt.owner,
        .lpstrFilter = filter.c_str(),
        .lpstrFile = path,
        .nMaxFile = kPathSize,
        .lpstrInitialDir = prompt.folder.empty() ? nullptr : prompt.folder.c_str(),
        .lpstrTitle = prompt.title,
        .Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_PATHMUSTEXIST,
        .lpstrDefExt = prompt.extension.c_str()};
    const auto& ask =
        prompt.mode == FileDialogMode::Open ? late::GetOpenFileNameA : late::GetSaveFileNameA;
    return ask(&request) ? std::optional<std::string>(path) : std::nullopt;
}

bool FindReplaceDialog::Relay::Create() {
    if (Handle()) return true;
    Map(this).Registered(FINDMSGSTRINGA, [this](const WindowMessage& message) {
        return SendMessageA(owner, message.id, message.wParam, message.lParam);
    });
    return Attach(CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0,
                                  Application::Instance().MainWindow(), nullptr, nullptr, nullptr));
}

bool FindReplaceDialog::Create(bool findOnly, const FindSettings& settings, HWND owner) {
    Destroy();
    if (!relay_.Create()) return false;
    SetOwner(owner);
    findOnly_ = findOnly;
    lstrcpynA(text_, settings.text.c_str(), kTextSize);
    lstrcpynA(replacement_, settings.replacement.c_str(), kTextSize);
    request_ = {.lStructSize = sizeof request_,
                .hwndOwner = relay_.Handle(),
                .Flags = static_cast<DWORD>(FR_HIDEWHOLEWORD | (settings.down ? FR_DOWN : 0) |
                                            (settings.matchCase ? FR_MATCHCASE : 0)),
                .lpstrFindWhat = text_,
                .lpstrReplaceWith = replacement_,
                .wFindWhatLen = kTextSize,
                .wReplaceWithLen = kTextSize};
    return Attach(findOnly ? late::FindTextA(&request_) : late::ReplaceTextA(&request_));
}

// Closed like this, the dialog frees what it holds.
void FindReplaceDialog::Destroy() {
    if (Handle()) Send(WM_CLOSE);
    Window::Destroy();
}

FindAction FindReplaceDialog::Action() const {
    if (request_.Flags & FR_DIALOGTERM) return FindAction::None;
    if (request_.Flags & FR_FINDNEXT) return FindAction::FindNext;
    if (request_.Flags & FR_REPLACE) return FindAction::Replace;
    return request_.Flags & FR_REPLACEALL ? FindAction::ReplaceAll : FindAction::None;
}

FindSettings FindReplaceDialog::Settings() const {
    return {text_, replacement_, (request_.Flags & FR_DOWN) != 0,
            (request_.Flags & FR_MATCHCASE) != 0};
}

bool FindReplaceDialog::PreTranslateMessage(MSG& message) {
    return IsKeyMessage(message) && IsDialogMessageA(Handle(), &message);
}
