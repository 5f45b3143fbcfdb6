#include "ide/framework/mdi_child.h"

#include <algorithm>

#include "ide/framework/application.h"
#include "ide/framework/command_ids.h"
#include "ide/framework/documents/view.h"
#include "ide/framework/mdi_frame.h"
#include "platform/gui/painting.h"

namespace {

void UpdateMainTitle() {
    if (MdiFrame* main = Application::Instance().MainFrame()) main->OnUpdateFrameTitle();
}

}  // namespace

MdiChild::MdiChild() {
    Map(this)
        .Message(WM_CLOSE, &MdiChild::OnClose)
        .Message(WM_SIZE, &MdiChild::OnSize)
        .Message(WM_SETFOCUS, &MdiChild::OnSetFocus)
        .Message(WM_MDIACTIVATE, &MdiChild::OnActivate)
        .Command(IDM_WINDOW_NEW, &MdiChild::OnNewWindow);
}

// The frame stays hidden until its document has been loaded.
bool MdiChild::Create() {
    const MdiFrame& main = *Application::Instance().MainFrame();
    const MDICREATESTRUCTA child{
        .szClass = RegisterFrameClass("QuodraChildFrame", DefMDIChildProcA, main.ResourceId()),
        .szTitle = "",
        .hOwner = GetModuleHandleA(nullptr),
        .x = CW_USEDEFAULT,
        .y = CW_USEDEFAULT,
        .cx = CW_USEDEFAULT,
        .cy = CW_USEDEFAULT,
        .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN};
    return AttachAndOwnSelf(reinterpret_cast<HWND>(
        SendMessageA(main.MdiClient(), WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&child))));
}

void MdiChild::Destroy() {
    if (!Handle()) return;
    SendMessageA(GetParent(Handle()), WM_MDIDESTROY, reinterpret_cast<WPARAM>(Handle()), 0);
}

void MdiChild::PostNcDestroy() { UpdateMainTitle(); }

EditedDocument* MdiChild::GetActiveDocument() const {
    return view_ ? view_->GetDocument() : nullptr;
}

void MdiChild::MDIActivate() const {
    SendMessageA(GetParent(Handle()), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
}

void MdiChild::ActivateFrame() {
    if (!Handle()) return;
    const MdiChild* const active = Application::Instance().MainFrame()->MDIGetActive();
    const bool maximised = active && IsZoomed(active->Handle());
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    MDIActivate();
    if (maximised && !IsZoomed(Handle())) ShowWindow(Handle(), SW_MAXIMIZE);
    OnUpdateFrameTitle();
}

std::string MdiChild::DocumentTitle() const {
    const EditedDocument* const document = GetActiveDocument();
    if (!document) return {};
    const auto& views = document->Views();
    if (views.size() < 2) return document->GetTitle();
    const auto number = std::ranges::find(views, view_) - views.begin() + 1;
    return document->GetTitle() + ':' + std::to_string(number);
}

void MdiChild::OnUpdateFrameTitle() {
    UpdateMainTitle();
    if (!view_) return;
    const std::string title = FrameTitle();
    if (title != Text()) SetText(title);
}

bool MdiChild::OnCmdMsg(const RoutedCommand& command) {
    return (view_ && view_->OnCmdMsg(command)) || Window::OnCmdMsg(command);
}

void MdiChild::FitView() const {
    const RECT area = ClientRect(Handle());
    if (view_ && !IsIconic(Handle()))
        MoveWindow(view_->Handle(), 0, 0, area.right, area.bottom, TRUE);
}

void MdiChild::OnClose() {
    EditedDocument* const document = GetActiveDocument();
    if (!document || document->Views().size() > 1 || document->SaveModified()) Destroy();
}

void MdiChild::OnSize(const WindowMessage& message) {
    Default(message);
    FitView();
    UpdateMainTitle();
}

void MdiChild::OnSetFocus(const WindowMessage& message) {
    Default(message);
    if (view_) SetFocus(view_->Handle());
}

void MdiChild::OnActivate(const WindowMessage& message) {
    Default(message);
    if (reinterpret_cast<HWND>(message.lParam) == Handle()) OnActivated();
    OnUpdateFrameTitle();
}

void MdiChild::OnNewWindow() {
    if (EditedDocument* document = GetActiveDocument())
        Application::Instance().DocTemplate().OpenWindow(*document);
}
