// The dialogs that Windows provides: Open, Save As, Find and Replace.
#pragma once

#include <optional>
#include <string>

#include "ide/framework/window.h"

#include <commdlg.h>

#undef FindText

enum class FileDialogMode { Open, Save };

struct FilePrompt {
    FileDialogMode mode;
    HWND owner;
    const char* title = nullptr;  // in place of "Open" or "Save As"
    std::string proposal;
    std::string extension;  // without a dot; given to a name that has none
    std::string filter;     // "Macros (*.mac)|*.mac|All Files (*.*)|*.*|"
    std::string folder;     // where to start if the proposal names none
};

// Asks before overwriting and leaves the current folder alone. Nothing if the user cancels.
std::optional<std::string> PromptForFile(const FilePrompt& prompt);

struct FindSettings {
    std::string text;
    std::string replacement;
    bool down = true;
    bool matchCase = false;
};

enum class FindAction { None, FindNext, Replace, ReplaceAll };

// The modeless Find or Replace dialog. At each button it sends the registered message
// FINDMSGSTRINGA to its owner, who then reads Action and Settings. One object serves again and
// again; it is open while it has a handle.
class FindReplaceDialog : public Window {
public:
    // Closes the dialog first if it is open.
    bool Create(bool findOnly, const FindSettings& settings, HWND owner);
    void Destroy() override;

    bool IsFindOnly() const { return findOnly_; }
    void SetOwner(HWND owner) { relay_.owner = owner; }

    FindAction Action() const;
    FindSettings Settings() const;

    bool PreTranslateMessage(MSG& message) override;

private:
    // The dialog keeps reporting to the window that it was opened with, so that is this one.
    struct Relay : Window {
        bool Create();
        HWND owner = nullptr;
    };

    static constexpr size_t kTextSize = 1024;

    Relay relay_;
    FINDREPLACEA request_{};
    char text_[kTextSize]{};
    char replacement_[kTextSize]{};
    bool findOnly_ = true;
};
