// Makes documents with their frames and views, and keeps the list of those that are open.
//
// The order is fixed: document, frame, view, and only then OnNewDocument or OnOpenDocument. A
// frame or a view refuses to be created by answering false from OnCreate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ide/framework/documents/document.h"

class CMDIChildWnd;

class CMultiDocTemplate {
public:
    // The string with this id has five lines: program title, name of new documents, name of the
    // file type, name of its filter, and its extension with the dot.
    template <typename Document, typename Frame, typename View>
    static std::unique_ptr<CMultiDocTemplate> Make(UINT stringId) {
        return std::unique_ptr<CMultiDocTemplate>(new CMultiDocTemplate(
            stringId, New<CDocument, Document>, New<CMDIChildWnd, Frame>, New<CCtrlView, View>));
    }

    // A new untitled document, or that of a full path, even if it is open already. Null on failure.
    CDocument* OpenDocumentFile();
    CDocument* OpenDocumentFile(const std::string& path);

    // A new document without a file, under a name of its own: it leaves the untitled numbers to
    // the documents that the user makes. Null on failure.
    CDocument* OpenNamedDocument(const std::string& name);

    // One more window for an open document.
    void OpenWindow(CDocument& document);

    const std::vector<CDocument*>& Documents() const { return documents_; }
    CDocument* FindDocument(const std::string& path) const;
    bool SaveAllModified();
    void CloseAllDocuments();

    const std::string& FilterName() const { return filterName_; }
    const std::string& Extension() const { return extension_; }

private:
    friend class CDocument;

    template <typename Base, typename Derived>
    static Base* New() {
        return new Derived;
    }

    CMultiDocTemplate(UINT stringId, CDocument* (*newDocument)(), CMDIChildWnd* (*newFrame)(),
                      CCtrlView* (*newView)());

    CDocument* OpenNewDocument(const std::string& name);
    CCtrlView* CreateDocument();
    CCtrlView* CreateView(CDocument& document);
    CDocument* ShowOrClose(CCtrlView& view, bool ready);
    void RemoveDocument(CDocument& document);

    CDocument* (*newDocument_)();
    CMDIChildWnd* (*newFrame_)();
    CCtrlView* (*newView_)();
    std::string untitledName_;
    std::string filterName_;
    std::string extension_;
    int untitledCount_ = 0;
    std::vector<CDocument*> documents_;
};
