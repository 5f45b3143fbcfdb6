// A window inside the main frame. One view fills it.
#pragma once

#include "ide/framework/window.h"

class DocumentView;
class EditedDocument;

class MdiChild : public Window {
public:
    MdiChild();

    // Both are null while the frame is being created, and after it has been closed.
    DocumentView* GetActiveView() const { return view_; }
    EditedDocument* GetActiveDocument() const;

    // Brings the frame to the front.
    void MDIActivate() const;

    // The same, and shows it first if it is hidden or minimised.
    void ActivateFrame();

    // The document's title, with ":n" behind it when the document has several windows.
    std::string DocumentTitle() const;

    // Gives this frame and the main frame their titles.
    void OnUpdateFrameTitle();

    bool OnCmdMsg(const RoutedCommand& command) override;
    void Destroy() override;

protected:
    virtual std::string FrameTitle() const { return DocumentTitle(); }
    virtual void OnActivated() {}
    void PostNcDestroy() override;

private:
    friend class DocumentView;
    friend class DocumentTemplate;

    bool Create();
    void FitView() const;
    void OnClose();
    void OnSize(const WindowMessage& message);
    void OnSetFocus(const WindowMessage& message);
    void OnActivate(const WindowMessage& message);
    void OnNewWindow();

    DocumentView* view_ = nullptr;
};
