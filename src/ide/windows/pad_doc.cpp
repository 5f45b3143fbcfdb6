#include "ide/windows/pad_doc.h"

#include "algorithms/crypto/protected_source.h"
#include "base/ascii.h"
#include "ide/framework/application.h"
#include "ide/last_folder.h"
#include "ide/options.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/edit_window.h"
#include "platform/files/file_doc.h"
#include "platform/files/program_folders.h"

CEditWnd& CPadDoc::FirstView() const { return static_cast<CEditWnd&>(*Views().front()); }

bool CPadDoc::IsModified() const {
    return CDocument::IsModified() || (!Views().empty() && FirstView().IsModified());
}

void CPadDoc::SetModifiedFlag(bool modified) {
    for (CCtrlView* view : Views()) static_cast<CEditWnd*>(view)->SetModified(modified);
    CDocument::SetModifiedFlag(modified);
}

// A control would cut the text at a NUL, and saving would then destroy the rest. The one that ends
// a protected file does no harm.
bool CPadDoc::Serialize(CArchive& archive) {
    std::string& text = archive.content;
    if (archive.storing) {
        text = FirstView().Text();
        return true;
    }
    if (text.ends_with('\0')) text.pop_back();
    return text.find('\0') == text.npos && FirstView().ReplaceWholeText(text);
}

bool CPadDoc::OnOpenDocument(const std::string& path) {
    if (!CDocument::OnOpenDocument(path)) return false;
    FirstView().EmptyUndoBuffer();
    RememberFileFolder(path);
    return true;
}

bool CPadDoc::DoSave(const std::string& path) {
    const auto target = AskUnlessGiven(path);
    if (!target || Views().empty()) return false;
    if (EndsWithNoCase(*target, ".ipc")) {
        const std::string text = FirstView().Text();
        if (!IsProtectedSource(text)) {
            return WriteContent(*target, ProtectSource(text, GetTickCount()) + '\0');
        }
    }
    const bool renames = *target != GetPathName();
    if (!CDocument::DoSave(*target)) return false;
    if (renames) {
        for (CCtrlView* view : Views()) static_cast<CEditWnd*>(view)->Frame().GiveUpFixedNumber();
    }
    return true;
}

bool CPadDoc::SaveModified() {
    return GetPathName() == kConsoleName || GetPathName() == kDataName || CDocument::SaveModified();
}

void CPadDoc::AutoSave(std::string_view text) {
    if (!g_Options.autoSave || !changedSinceAutoSave_ || !IsModified()) return;
    const std::string name = GetTitle() + (GetPathName().empty() ? ".mac" : "") + ".tmp";
    changedSinceAutoSave_ = !CFileDoc().SaveFile(g_ProgramDir + name, AsBytes(text));
}
