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

EditWindow* WindowOf(const EditedDocument* document) {
    return document ? static_cast<EditWindow*>(document->Views().front()) : nullptr;
}

bool MayDiscardChanges(const EditedDocument& document) {
    if (!document.IsModified()) return true;
    const std::string question =
        "Der Inhalt des folgenden Textfensters wurde bereits manuell ge\xE4ndert:\r\r  \"" +
        document.GetPathName() +
        "\"\r\rSoll der Text dennoch ersetzt und die letzten \xC4nderungen verworfen werden?";
    return Application::Instance().DoMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION) ==
           IDYES;
}

}  // namespace

EditWindow* FindTextWindow(std::string_view name) {
    if (name.empty()) return nullptr;
    return WindowOf(Application::Instance().DocTemplate().FindDocument(FullPathOf(PathOf(name))));
}

bool CanOpenTextWindow(std::string_view name) {
    return FindTextWindow(name) || FindFile(PathOf(name));
}

EditWindow* OpenTextWindow(std::string_view name) {
    if (name.empty()) return nullptr;
    EditWindow* const window = WindowOf(Application::Instance().OpenDocumentFile(PathOf(name)));
    if (window) window->Activate(true);
    return window;
}

// The window may have been closed while the question was up.
EditWindow* ReloadTextWindow(std::string_view name) {
    EditWindow* const window = FindTextWindow(name);
    if (!window) return OpenTextWindow(name);
    window->Activate(true);
    EditedDocument& document = window->Document();
    if (MayDiscardChanges(document) && window->Handle()) {
        document.OnOpenDocument(document.GetPathName());
    }
    return window->Handle() ? window : nullptr;
}

EditWindow* FindScratchWindow(const std::string& name) {
    return WindowOf(Application::Instance().DocTemplate().FindDocument(name));
}

EditWindow* FindOrOpenScratchWindow(const std::string& name, int number) {
    if (EditWindow* open = FindScratchWindow(name)) return open;
    const auto reservation = ReserveWindowNumber(number);
    return WindowOf(Application::Instance().DocTemplate().OpenNamedDocument(name));
}
