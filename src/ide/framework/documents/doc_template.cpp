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

DocumentTemplate::DocumentTemplate(UINT stringId, EditedDocument* (*newDocument)(),
                                   MdiChild* (*newFrame)(), DocumentView* (*newView)())
    : newDocument_(newDocument),
      newFrame_(newFrame),
      newView_(newView),
      untitledName_(ResourceField(stringId, kUntitledName)),
      filterName_(ResourceField(stringId, kFilterName)),
      extension_(ResourceField(stringId, kExtension)) {}

EditedDocument* DocumentTemplate::OpenDocumentFile() { return OpenNewDocument(""); }

EditedDocument* DocumentTemplate::OpenNamedDocument(const std::string& name) {
    return name.empty() ? nullptr : OpenNewDocument(name);
}

// A number is taken only by a window that comes into being.
EditedDocument* DocumentTemplate::OpenNewDocument(const std::string& name) {
    DocumentView* const view = CreateDocument();
    if (!view) return nullptr;
    EditedDocument& document = *view->GetDocument();
    if (name.empty()) {
        document.SetTitle(untitledName_ + std::to_string(++untitledCount_));
    } else {
        document.SetPathName(name, false);
    }
    return ShowOrClose(*view, document.OnNewDocument());
}

EditedDocument* DocumentTemplate::OpenDocumentFile(const std::string& path) {
    DocumentView* const view = CreateDocument();
    if (!view) return nullptr;
    EditedDocument& document = *view->GetDocument();
    const bool opened = document.OnOpenDocument(path);
    if (opened) document.SetPathName(path, true);
    return ShowOrClose(*view, opened);
}

void DocumentTemplate::OpenWindow(EditedDocument& document) {
    if (DocumentView* view = CreateView(document)) ShowOrClose(*view, true);
}

DocumentView* DocumentTemplate::CreateDocument() {
    if (!Application::Instance().MainFrame()) return nullptr;
    EditedDocument& document = *documents_.emplace_back(newDocument_());
    DocumentView* const view = CreateView(document);
    if (!view) RemoveDocument(document);
    return view;
}

DocumentView* DocumentTemplate::CreateView(EditedDocument& document) {
    MdiChild* const frame = newFrame_();
    if (frame->Create()) {
        DocumentView* const view = newView_();
        if (view->Create(*frame, document)) return view;
        frame->Destroy();
    }
    Application::Instance().DoMessageBox("No further window can be opened.");
    return nullptr;
}

// The program may have been closed while a message box about the file was up.
EditedDocument* DocumentTemplate::ShowOrClose(DocumentView& view, bool ready) {
    EditedDocument* const document = view.GetDocument();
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

void DocumentTemplate::RemoveDocument(EditedDocument& document) {
    if (std::erase(documents_, &document) > 0) document.Retire();
}

EditedDocument* DocumentTemplate::FindDocument(const std::string& path) const {
    const auto found = std::ranges::find_if(documents_, [&](const EditedDocument* document) {
        return !path.empty() && CompareNoCase(document->GetPathName(), path) == 0;
    });
    return found == documents_.end() ? nullptr : *found;
}

// The list may change while a question waits for its answer.
bool DocumentTemplate::SaveAllModified() {
    const std::vector open = documents_;
    return std::ranges::all_of(open, [](EditedDocument* document) {
        return document->Views().empty() || document->SaveModified();
    });
}

void DocumentTemplate::CloseAllDocuments() {
    for (EditedDocument* document : std::vector(documents_)) document->OnCloseDocument();
}
