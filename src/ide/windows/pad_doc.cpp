#include "ide/windows/pad_doc.h"

#include "algorithms/crypto/protected_source.h"
#include "base/ascii.h"
#include "base/text.h"
#include "ide/framework/application.h"
#include "ide/last_folder.h"
#include "ide/options.h"
#include "ide/windows/child_frame.h"
#include "ide/windows/edit_window.h"
#include "platform/files/file_doc.h"
#include "platform/files/program_folders.h"

EditWindow& TextDocument::FirstView() const { return static_cast<EditWindow&>(*Views().front()); }

bool TextDocument::IsModified() const {
    return EditedDocument::IsModified() || (!Views().empty() && FirstView().IsModified());
}

void TextDocument::SetModifiedFlag(bool modified) {
    for (DocumentView* view : Views()) static_cast<EditWindow*>(view)->SetModified(modified);
    EditedDocument::SetModifiedFlag(modified);
}

// A control would cut the text at a NUL, and saving would then destroy the rest. The one that ends
// a protected file does no harm.
//
// A byte-order mark of UTF-8 would show as three characters of Windows-1252 at the start of the
// first line. It is hidden while the text is edited, and written again when it is saved.
bool TextDocument::Serialize(FileContent& archive) {
    std::string& text = archive.content;
    if (archive.storing) {
        text = (hasByteOrderMark_ ? std::string(kUtf8ByteOrderMark) : "") + FirstView().Text();
        return true;
    }
    hasByteOrderMark_ = text.starts_with(kUtf8ByteOrderMark);
    if (hasByteOrderMark_) text.erase(0, kUtf8ByteOrderMark.size());
    if (text.ends_with('\0')) text.pop_back();
    return text.find('\0') == text.npos && FirstView().ReplaceWholeText(text);
}

bool TextDocument::OnOpenDocument(const std::string& path) {
    if (!EditedDocument::OnOpenDocument(path)) return false;
    FirstView().EmptyUndoBuffer();
    RememberFileFolder(path);
    return true;
}

bool TextDocument::DoSave(const std::string& path) {
    const auto target = AskUnlessGiven(path);
    if (!target || Views().empty()) return false;
    if (EndsWithNoCase(*target, ".ipc")) {
        const std::string text = FirstView().Text();
        if (!IsProtectedSource(text)) {
            return WriteContent(*target, ProtectSource(text, GetTickCount()) + '\0');
        }
    }
    const bool renames = *target != GetPathName();
    if (!EditedDocument::DoSave(*target)) return false;
    if (renames) {
        for (DocumentView* view : Views())
            static_cast<EditWindow*>(view)->Frame().GiveUpFixedNumber();
    }
    return true;
}

bool TextDocument::SaveModified() {
    return GetPathName() == kConsoleName || GetPathName() == kDataName ||
           EditedDocument::SaveModified();
}

void TextDocument::AutoSave(std::string_view text) {
    if (!g_Options.autoSave || !changedSinceAutoSave_ || !IsModified()) return;
    const std::string name = GetTitle() + (GetPathName().empty() ? ".mac" : "") + ".tmp";
    changedSinceAutoSave_ = !FileDocument().SaveFile(g_ProgramDir + name, AsBytes(text));
}
