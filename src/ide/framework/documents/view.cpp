#include "ide/framework/documents/view.h"

#include <utility>

#include "ide/framework/documents/document.h"
#include "ide/framework/mdi_child.h"

bool DocumentView::Create(MdiChild& frame, EditedDocument& document) {
    frame_ = &frame;
    document_ = &document;
    frame.view_ = this;
    document.views_.push_back(this);
    const HWND control = CreateWindowExA(0, windowClass_, "", style_ | WS_CHILD | WS_VISIBLE, 0, 0,
                                         0, 0, frame.Handle(), nullptr, nullptr, nullptr);
    if (!AttachAndOwnSelf(control)) return false;
    frame.FitView();
    return true;
}

void DocumentView::PostNcDestroy() {
    std::exchange(frame_, nullptr)->view_ = nullptr;
    std::exchange(document_, nullptr)->RemoveView(*this);
}

bool DocumentView::OnCmdMsg(const RoutedCommand& command) {
    return Window::OnCmdMsg(command) || (document_ && document_->OnCmdMsg(command));
}
