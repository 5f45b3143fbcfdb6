// What shows a document inside a child frame. The view is itself a control, such as an EDIT.
#pragma once

#include "ide/framework/window.h"

class CDocument;
class CMDIChildWnd;

class CCtrlView : public CWnd {
public:
    CCtrlView(const char* windowClass, DWORD style) : windowClass_(windowClass), style_(style) {}

    // Both are set before OnCreate, and are null once the view has been closed.
    CDocument* GetDocument() const { return document_; }
    CMDIChildWnd* GetParentFrame() const { return frame_; }

    bool OnCmdMsg(const RoutedCommand& command) override;

protected:
    // The document is ready and the frame about to be shown. Runs for New Window too.
    virtual void OnInitialUpdate() {}

    // Leaves the frame and the document. A derived view must call it.
    void PostNcDestroy() override;

private:
    friend class CMultiDocTemplate;

    bool Create(CMDIChildWnd& frame, CDocument& document);

    const char* windowClass_;
    DWORD style_;
    CDocument* document_ = nullptr;
    CMDIChildWnd* frame_ = nullptr;
};
