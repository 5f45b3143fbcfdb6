#include "ide/ide_host.h"

#include "ide/framework/application.h"
#include "ide/framework/mdi_frame.h"
#include "ide/help/help_dialog.h"
#include "ide/menus/user_menus.h"
#include "ide/options.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/console/console.h"
#include "ide/windows/console/data_window.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/text_windows.h"
#include "ide/windows/window_table.h"

namespace {

// The application is never idle during a run, not even one that has paused at its end.
void UpdateBarsSoon() {
    if (MdiFrame* frame = Application::Instance().MainFrame()) frame->UpdateBarsSoon();
}

}  // namespace

HWND IdeHost::MainWindow() const { return Application::Instance().MainWindow(); }

HWND IdeHost::ParentWindow() const { return g_Options.onDesktop ? nullptr : MainWindow(); }

bool IdeHost::IsCommandWindow(HWND window) const {
    const EditWindow* const current = CurrentEditWindow();
    return window == MainWindow() || (current && window == current->GetParentFrame()->Handle());
}

bool IdeHost::PreTranslateMessage(MSG& message) {
    if (message.message != WM_TIMER && message.message != WM_PAINT) UpdateBarsSoon();
    return TranslateHotkey(message) ||
           Application::Instance().Application::PreTranslateMessage(message);
}

SourceEditor* IdeHost::ActiveEditor() { return CurrentEditWindow(); }

SourceEditor* IdeHost::FindEditor(std::string_view path) { return FindTextWindow(path); }

// A macro from a resource or from a closed, unsaved window has a name and yet no file.
SourceEditor* IdeHost::OpenEditor(std::string_view path) {
    return CanOpenTextWindow(path) ? OpenTextWindow(path) : nullptr;
}

SourceEditor* IdeHost::LoadEditor(std::string_view path) { return ReloadTextWindow(path); }

int IdeHost::CurrentEditWindowNumber() {
    const EditWindow* const current = CurrentEditWindow();
    return current ? current->Frame().Number() : 0;
}

HWND IdeHost::GetEditWindowHandle(int number) {
    const EditWindow* const window = EditWindowOfNumber(number);
    return window ? window->Handle() : nullptr;
}

std::string IdeHost::GetEditWindowName(int number, bool fullPath, bool activate) {
    EditWindow* const window = number == 0 ? CurrentEditWindow() : EditWindowOfNumber(number);
    if (!window) return {};
    if (activate) window->Activate(true);
    return fullPath ? window->Document().GetPathName() : window->Document().GetTitle();
}

void IdeHost::UpdateEditStatus() {
    ::UpdateEditStatus();
    UpdateBarsSoon();
}

void IdeHost::OpenConsoleWindow() { ::OpenConsoleWindow(); }

void IdeHost::AppendConsoleText(std::string_view text) { ::AppendConsoleText(text); }

void IdeHost::WriteDataWindow(std::string_view text, Flags<DataWrite> how) {
    ::WriteDataWindow(text, how);
}

void IdeHost::ShowDataWindow(DataShow how) { ::ShowDataWindow(how); }

bool IdeHost::OpenHelpOnWord(std::string_view word) { return ::OpenHelpOnWord(word); }
