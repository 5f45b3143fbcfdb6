#include "ide/framework/documents/document.h"

#include "base/scoped.h"
#include "ide/framework/application.h"
#include "ide/framework/command_ids.h"
#include "ide/framework/documents/view.h"
#include "ide/framework/mdi_child.h"
#include "platform/files/file.h"
#include "platform/files/file_doc.h"

namespace {

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsWritableFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
}

size_t FileNameStart(const std::string& path) { return path.find_last_of("\\/:") + 1; }

// Saving goes through a copy, so a failed save never costs the old file.
std::optional<FileProblem> WriteSafely(const std::string& path, const std::string& content) {
    Application::Instance().DoWaitCursor(true);
    const ScopeExit restoreCursor([] { Application::Instance().DoWaitCursor(false); });
    if (Exists(path) && !IsWritableFile(path)) return FileProblem::CannotWrite;
    return ReplaceWholeFile(path, AsBytes(content));
}

}  // namespace

EditedDocument::EditedDocument() {
    const auto close = [this] {
        if (SaveModified()) OnCloseDocument();
    };
    Map(this)
        .Command(IDM_FILE_CLOSE, close)
        .Command(IDM_FILE_SAVE, &EditedDocument::DoFileSave)
        .Command(IDM_FILE_SAVE_AS, [this] { DoSave(""); });
}

void EditedDocument::Activate() const {
    if (!views_.empty()) views_.front()->GetParentFrame()->ActivateFrame();
}

void EditedDocument::SetTitle(std::string title) {
    title_ = std::move(title);
    UpdateFrameTitles();
}

void EditedDocument::SetPathName(std::string path, bool addToRecent) {
    path_ = std::move(path);
    SetTitle(path_.substr(FileNameStart(path_)));
    if (addToRecent) Application::Instance().Recent().Add(path_);
}

bool EditedDocument::OnNewDocument() {
    SetModifiedFlag(false);
    return true;
}

bool EditedDocument::OnOpenDocument(const std::string& path) {
    const GlobalBlock file = LoadFileToBuffer(path);
    if (!file) return false;
    FileContent archive{.storing = false, .content = std::string(file.Text())};
    if (!Serialize(archive)) {
        g_FileFeedback.report(FileProblem::CannotLoad, path);
        return false;
    }
    SetModifiedFlag(false);
    UpdateFrameTitles();
    return true;
}

// A macro may have closed the windows, and the text with them, while a dialog was open.
bool EditedDocument::OnSaveDocument(const std::string& path) {
    FileContent archive{.storing = true};
    if (views_.empty() || !Serialize(archive)) {
        g_FileFeedback.report(FileProblem::CannotWrite, path);
        return false;
    }
    if (!WriteContent(path, archive.content)) return false;
    SetModifiedFlag(false);
    return true;
}

bool EditedDocument::WriteContent(const std::string& path, const std::string& content) {
    const auto problem = WriteSafely(path, content);
    if (problem) g_FileFeedback.report(*problem, path);
    return !problem;
}

std::optional<std::string> EditedDocument::AskUnlessGiven(const std::string& path) const {
    if (!path.empty()) return path;
    return Application::Instance().DoPromptFileName(FileDialogMode::Save, ProposedFileName());
}

bool EditedDocument::DoSave(const std::string& path) {
    const auto target = AskUnlessGiven(path);
    if (!target || !OnSaveDocument(*target)) return false;
    SetPathName(*target, true);
    return true;
}

bool EditedDocument::DoFileSave() {
    const bool hasFile = FileNameStart(path_) > 0 && IsWritableFile(path_);
    return DoSave(hasFile ? path_ : "");
}

std::string EditedDocument::ProposedFileName() const {
    if (!path_.empty()) return path_;
    return title_.substr(0, title_.find_first_of(" #%;/\\")) +
           Application::Instance().DocTemplate().Extension();
}

bool EditedDocument::SaveModified() {
    if (!IsModified()) return true;
    const int answer = Application::Instance().DoMessageBox("Save changes to " + title_ + '?',
                                                            MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDYES ? DoFileSave() : answer == IDNO;
}

void EditedDocument::OnCloseDocument() {
    for (const DocumentView* view : std::vector(views_)) {
        if (MdiChild* frame = view->GetParentFrame()) frame->Destroy();
    }
}

void EditedDocument::RemoveView(DocumentView& view) {
    std::erase(views_, &view);
    UpdateFrameTitles();
    if (views_.empty()) Application::Instance().DocTemplate().RemoveDocument(*this);
}

void EditedDocument::UpdateFrameTitles() const {
    for (const DocumentView* view : views_) view->GetParentFrame()->OnUpdateFrameTitle();
}
