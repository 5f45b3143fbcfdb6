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
    CWinApp::Instance().DoWaitCursor(true);
    const ScopeExit restoreCursor([] { CWinApp::Instance().DoWaitCursor(false); });
    if (Exists(path) && !IsWritableFile(path)) return FileProblem::CannotWrite;
    return ReplaceWholeFile(path, AsBytes(content));
}

}  // namespace

CDocument::CDocument() {
    const auto close = [this] {
        if (SaveModified()) OnCloseDocument();
    };
    Map(this)
        .Command(IDM_FILE_CLOSE, close)
        .Command(IDM_FILE_SAVE, &CDocument::DoFileSave)
        .Command(IDM_FILE_SAVE_AS, [this] { DoSave(""); });
}

void CDocument::Activate() const {
    if (!views_.empty()) views_.front()->GetParentFrame()->ActivateFrame();
}

void CDocument::SetTitle(std::string title) {
    title_ = std::move(title);
    UpdateFrameTitles();
}

void CDocument::SetPathName(std::string path, bool addToRecent) {
    path_ = std::move(path);
    SetTitle(path_.substr(FileNameStart(path_)));
    if (addToRecent) CWinApp::Instance().Recent().Add(path_);
}

bool CDocument::OnNewDocument() {
    SetModifiedFlag(false);
    return true;
}

bool CDocument::OnOpenDocument(const std::string& path) {
    const GlobalBlock file = LoadFileToBuffer(path);
    if (!file) return false;
    CArchive archive{.storing = false, .content = std::string(file.Text())};
    if (!Serialize(archive)) {
        g_FileFeedback.report(FileProblem::CannotLoad, path);
        return false;
    }
    SetModifiedFlag(false);
    UpdateFrameTitles();
    return true;
}

// A macro may have closed the windows, and the text with them, while a dialog was open.
bool CDocument::OnSaveDocument(const std::string& path) {
    CArchive archive{.storing = true};
    if (views_.empty() || !Serialize(archive)) {
        g_FileFeedback.report(FileProblem::CannotWrite, path);
        return false;
    }
    if (!WriteContent(path, archive.content)) return false;
    SetModifiedFlag(false);
    return true;
}

bool CDocument::WriteContent(const std::string& path, const std::string& content) {
    const auto problem = WriteSafely(path, content);
    if (problem) g_FileFeedback.report(*problem, path);
    return !problem;
}

std::optional<std::string> CDocument::AskUnlessGiven(const std::string& path) const {
    if (!path.empty()) return path;
    return CWinApp::Instance().DoPromptFileName(FileDialogMode::Save, ProposedFileName());
}

bool CDocument::DoSave(const std::string& path) {
    const auto target = AskUnlessGiven(path);
    if (!target || !OnSaveDocument(*target)) return false;
    SetPathName(*target, true);
    return true;
}

bool CDocument::DoFileSave() {
    const bool hasFile = FileNameStart(path_) > 0 && IsWritableFile(path_);
    return DoSave(hasFile ? path_ : "");
}

std::string CDocument::ProposedFileName() const {
    if (!path_.empty()) return path_;
    return title_.substr(0, title_.find_first_of(" #%;/\\")) +
           CWinApp::Instance().DocTemplate().Extension();
}

bool CDocument::SaveModified() {
    if (!IsModified()) return true;
    const int answer = CWinApp::Instance().DoMessageBox("Save changes to " + title_ + '?',
                                                        MB_YESNOCANCEL | MB_ICONQUESTION);
    return answer == IDYES ? DoFileSave() : answer == IDNO;
}

void CDocument::OnCloseDocument() {
    for (const CCtrlView* view : std::vector(views_)) {
        if (CMDIChildWnd* frame = view->GetParentFrame()) frame->Destroy();
    }
}

void CDocument::RemoveView(CCtrlView& view) {
    std::erase(views_, &view);
    UpdateFrameTitles();
    if (views_.empty()) CWinApp::Instance().DocTemplate().RemoveDocument(*this);
}

void CDocument::UpdateFrameTitles() const {
    for (const CCtrlView* view : views_) view->GetParentFrame()->OnUpdateFrameTitle();
}
