// What shows a document inside a child frame. The view is itself a control, such as an EDIT.
#pragma once

#include "ide/framework/window.h"

class EditedDocument;
class MdiChild;

class DocumentView : public Window {
public:
    DocumentView(const char* windowClass, DWORD style) : windowClass_(windowClass), style_(style) {}

    // Both are set before OnCreate, and are null once the view has been closed.
    EditedDocument* GetDocument() const { return document_; }
    MdiChild* GetParentFrame() const { return frame_; }

    bool OnCmdMsg(const RoutedCommand& command) override;

protected:
    // The document is ready and the frame about to be shown. Runs for New Window too.
    virtual void OnInitialUpdate() {}

    // Leaves the frame and the document. A derived view must call it.
    void PostNcDestroy() override;

private:
    friend class DocumentTemplate;

    bool Create(MdiChild& frame, EditedDocument& document);

    const char* windowClass_;
    DWORD style_;
    EditedDocument* document_ = nullptr;
    MdiChild* frame_ = nullptr;
};
