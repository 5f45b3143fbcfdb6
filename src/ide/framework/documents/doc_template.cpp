#include "ide/framework/documents/doc_template.h"

#include <algorithm>

#include "ide/framework/application.h"
#include "ide/framework/documents/view.h"
#include "ide/framework/mdi_child.h"
#include "ide/framework/prompts.h"
#include "platform/text_case.h"

namespace {

enum Field : size_t { kUntitledName = 1, kFilterName = 3, kExtension = 4 };

}  // namespace

CMultiDocTemplate::CMultiDocTemplate(UINT stringId, CDocument* (*newDocument)(),
                                     CMDIChildWnd* (*newFrame)(), CCtrlView* (*newView)())
    : newDocument_(newDocument),
      newFrame_(newFrame),
      newView_(newView),
      untitledName_(ResourceField(stringId, kUntitledName)),
      filterName_(ResourceField(stringId, kFilterName)),
      extension_(ResourceField(stringId, kExtension)) {}

CDocument* CMultiDocTemplate::OpenDocumentFile() { return OpenNewDocument(""); }

CDocument* CMultiDocTemplate::OpenNamedDocument(const std::string& name) {
    return name.empty() ? nullptr : OpenNewDocument(name);
}

// A number is taken only by a window that comes into being.
CDocument* CMultiDocTemplate::OpenNewDocument(const std::string& name) {
    CCtrlView* const view = CreateDocument();
    if (!view) return nullptr;
    CDocument& document = *view->GetDocument();
    if (name.empty()) {
        document.SetTitle(untitledName_ + std::to_string(++untitledCount_));
    } else {
        document.SetPathName(name, false);
    }
    return ShowOrClose(*view, document.OnNewDocument());
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const std::string& path) {
    CCtrlView* const view = CreateDocument();
    if (!view) return nullptr;
    CDocument& document = *view->GetDocument();
    const bool opened = document.OnOpenDocument(path);
    if (opened) document.SetPathName(path, true);
    return ShowOrClose(*view, opened);
}

void CMultiDocTemplate::OpenWindow(CDocument& document) {
    if (CCtrlView* view = CreateView(document)) ShowOrClose(*view, true);
}

CCtrlView* CMultiDocTemplate::CreateDocument() {
    if (!CWinApp::Instance().MainFrame()) return nullptr;
    CDocument& document = *documents_.emplace_back(newDocument_());
    CCtrlView* const view = CreateView(document);
    if (!view) RemoveDocument(document);
    return view;
}

CCtrlView* CMultiDocTemplate::CreateView(CDocument& document) {
    CMDIChildWnd* const frame = newFrame_();
    if (frame->Create()) {
        CCtrlView* const view = newView_();
        if (view->Create(*frame, document)) return view;
        frame->Destroy();
    }
    CWinApp::Instance().DoMessageBox("No further window can be opened.");
    return nullptr;
}

// The program may have been closed while a message box about the file was up.
CDocument* CMultiDocTemplate::ShowOrClose(CCtrlView& view, bool ready) {
    CDocument* const document = view.GetDocument();
    if (!document) return nullptr;
    if (!ready) {
        document->OnCloseDocument();
        return nullptr;
    }
    view.OnInitialUpdate();
    document->UpdateFrameTitles();
    view.GetParentFrame()->ActivateFrame();
    return document;
}

void CMultiDocTemplate::RemoveDocument(CDocument& document) {
    if (std::erase(documents_, &document) > 0) document.Retire();
}

CDocument* CMultiDocTemplate::FindDocument(const std::string& path) const {
    const auto found = std::ranges::find_if(documents_, [&](const CDocument* document) {
        return !path.empty() && CompareNoCase(document->GetPathName(), path) == 0;
    });
    return found == documents_.end() ? nullptr : *found;
}

// The list may change while a question waits for its answer.
bool CMultiDocTemplate::SaveAllModified() {
    const std::vector open = documents_;
    return std::ranges::all_of(open, [](CDocument* document) {
        return document->Views().empty() || document->SaveModified();
    });
}

void CMultiDocTemplate::CloseAllDocuments() {
    for (CDocument* document : std::vector(documents_)) document->OnCloseDocument();
}
