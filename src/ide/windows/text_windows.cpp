#include "ide/windows/text_windows.h"

#include "ide/framework/application.h"
#include "ide/windows/edit_window.h"
#include "ide/windows/pad_doc.h"
#include "ide/windows/window_table.h"
#include "platform/files/file_system.h"
#include "platform/files/paths.h"
#include "platform/files/program_folders.h"

namespace {

std::string PathOf(std::string_view name) {
    return MakeFullPath(g_ProgramDir, name, "mac").value_or(std::string(name));
}

CEditWnd* WindowOf(const CDocument* document) {
    return document ? static_cast<CEditWnd*>(document->Views().front()) : nullptr;
}

bool MayDiscardChanges(const CDocument& document) {
    if (!document.IsModified()) return true;
    const std::string question =
        "Der Inhalt des folgenden Textfensters wurde bereits manuell ge\xE4ndert:\r\r  \"" +
        document.GetPathName() +
        "\"\r\rSoll der Text dennoch ersetzt und die letzten \xC4nderungen verworfen werden?";
    return CWinApp::Instance().DoMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES;
}

}  // namespace

CEditWnd* FindTextWindow(std::string_view name) {
    if (name.empty()) return nullptr;
    return WindowOf(CWinApp::Instance().DocTemplate().FindDocument(FullPathOf(PathOf(name))));
}

bool CanOpenTextWindow(std::string_view name) {
    return FindTextWindow(name) || FindFile(PathOf(name));
}

CEditWnd* OpenTextWindow(std::string_view name) {
    if (name.empty()) return nullptr;
    CEditWnd* const window = WindowOf(CWinApp::Instance().OpenDocumentFile(PathOf(name)));
    if (window) window->Activate(true);
    return window;
}

// The window may have been closed while the question was up.
CEditWnd* ReloadTextWindow(std::string_view name) {
    CEditWnd* const window = FindTextWindow(name);
    if (!window) return OpenTextWindow(name);
    window->Activate(true);
    CDocument& document = window->Document();
    if (MayDiscardChanges(document) && window->Handle()) {
        document.OnOpenDocument(document.GetPathName());
    }
    return window->Handle() ? window : nullptr;
}

CEditWnd* FindScratchWindow(const std::string& name) {
    return WindowOf(CWinApp::Instance().DocTemplate().FindDocument(name));
}

CEditWnd* FindOrOpenScratchWindow(const std::string& name, int number) {
    if (CEditWnd* open = FindScratchWindow(name)) return open;
    const auto reservation = ReserveWindowNumber(number);
    return WindowOf(CWinApp::Instance().DocTemplate().OpenNamedDocument(name));
}
