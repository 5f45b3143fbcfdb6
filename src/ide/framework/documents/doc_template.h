// Makes documents with their frames and views, and keeps the list of those that are open.
//
// The order is fixed: document, frame, view, and only then OnNewDocument or OnOpenDocument. A
// frame or a view refuses to be created by answering false from OnCreate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ide/framework/documents/document.h"

class MdiChild;

class DocumentTemplate {
public:
    // The string with this id has five lines: program title, name of new documents, name of the
    // file type, name of its filter, and its extension with the dot.
    template <typename Document, typename Frame, typename View>
    static std::unique_ptr<DocumentTemplate> Make(UINT stringId) {
        return std::unique_ptr<DocumentTemplate>(
            new DocumentTemplate(stringId, New<EditedDocument, Document>, New<MdiChild, Frame>,
                                 New<DocumentView, View>));
    }

    // A new untitled document, or that of a full path, even if it is open already. Null on failure.
    EditedDocument* OpenDocumentFile();
    EditedDocument* OpenDocumentFile(const std::string& path);

    // A new document without a file, under a name of its own: it leaves the untitled numbers to
    // the documents that the user makes. Null on failure.
    EditedDocument* OpenNamedDocument(const std::string& name);

    // One more window for an open document.
    void OpenWindow(EditedDocument& document);

    const std::vector<EditedDocument*>& Documents() const { return documents_; }
    EditedDocument* FindDocument(const std::string& path) const;
    bool SaveAllModified();
    void CloseAllDocuments();

    const std::string& FilterName() const { return filterName_; }
    const std::string& Extension() const { return extension_; }

private:
    friend class EditedDocument;

    template <typename Base, typename Derived>
    static Base* New() {
        return new Derived;
    }

    DocumentTemplate(UINT stringId, EditedDocument* (*newDocument)(), MdiChild* (*newFrame)(),
                     DocumentView* (*newView)());

    EditedDocument* OpenNewDocument(const std::string& name);
    DocumentView* CreateDocument();
    DocumentView* CreateView(EditedDocument& document);
    EditedDocument* ShowOrClose(DocumentView& view, bool ready);
    void RemoveDocument(EditedDocument& document);

    EditedDocument* (*newDocument_)();
    MdiChild* (*newFrame_)();
    DocumentView* (*newView_)();
    std::string untitledName_;
    std::string filterName_;
    std::string extension_;
    int untitledCount_ = 0;
    std::vector<EditedDocument*> documents_;
};
