#include "ide/framework/mdi_child.h"

#include <algorithm>

#include "ide/framework/application.h"
#include "ide/framework/command_ids.h"
#include "ide/framework/documents/view.h"
#include "ide/framework/mdi_frame.h"
#include "platform/gui/painting.h"

namespace {

void UpdateMainTitle() {
    if (CMDIFrameWnd* main = CWinApp::Instance().MainFrame()) main->OnUpdateFrameTitle();
}

}  // namespace

CMDIChildWnd::CMDIChildWnd() {
    Map(this)
        .Message(WM_CLOSE, &CMDIChildWnd::OnClose)
        .Message(WM_SIZE, &CMDIChildWnd::OnSize)
        .Message(WM_SETFOCUS, &CMDIChildWnd::OnSetFocus)
        .Message(WM_MDIACTIVATE, &CMDIChildWnd::OnActivate)
        .Command(IDM_WINDOW_NEW, &CMDIChildWnd::OnNewWindow);
}

// The frame stays hidden until its document has been loaded.
bool CMDIChildWnd::Create() {
    const CMDIFrameWnd& main = *CWinApp::Instance().MainFrame();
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

void CMDIChildWnd::Destroy() {
    if (!Handle()) return;
    SendMessageA(GetParent(Handle()), WM_MDIDESTROY, reinterpret_cast<WPARAM>(Handle()), 0);
}

void CMDIChildWnd::PostNcDestroy() { UpdateMainTitle(); }

CDocument* CMDIChildWnd::GetActiveDocument() const {
    return view_ ? view_->GetDocument() : nullptr;
}

void CMDIChildWnd::MDIActivate() const {
    SendMessageA(GetParent(Handle()), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
}

void CMDIChildWnd::ActivateFrame() {
    if (!Handle()) return;
    const CMDIChildWnd* const active = CWinApp::Instance().MainFrame()->MDIGetActive();
    const bool maximised = active && IsZoomed(active->Handle());
    ShowWindow(Handle(), IsIconic(Handle()) ? SW_RESTORE : SW_SHOW);
    MDIActivate();
    if (maximised && !IsZoomed(Handle())) ShowWindow(Handle(), SW_MAXIMIZE);
    OnUpdateFrameTitle();
}

std::string CMDIChildWnd::DocumentTitle() const {
    const CDocument* const document = GetActiveDocument();
    if (!document) return {};
    const auto& views = document->Views();
    if (views.size() < 2) return document->GetTitle();
    const auto number = std::ranges::find(views, view_) - views.begin() + 1;
    return document->GetTitle() + ':' + std::to_string(number);
}

void CMDIChildWnd::OnUpdateFrameTitle() {
    UpdateMainTitle();
    if (!view_) return;
    const std::string title = FrameTitle();
    if (title != Text()) SetText(title);
}

bool CMDIChildWnd::OnCmdMsg(const RoutedCommand& command) {
    return (view_ && view_->OnCmdMsg(command)) || CWnd::OnCmdMsg(command);
}

void CMDIChildWnd::FitView() const {
    const RECT area = ClientRect(Handle());
    if (view_ && !IsIconic(Handle()))
        MoveWindow(view_->Handle(), 0, 0, area.right, area.bottom, TRUE);
}

void CMDIChildWnd::OnClose() {
    CDocument* const document = GetActiveDocument();
    if (!document || document->Views().size() > 1 || document->SaveModified()) Destroy();
}

void CMDIChildWnd::OnSize(const WindowMessage& message) {
    Default(message);
    FitView();
    UpdateMainTitle();
}

void CMDIChildWnd::OnSetFocus(const WindowMessage& message) {
    Default(message);
    if (view_) SetFocus(view_->Handle());
}

void CMDIChildWnd::OnActivate(const WindowMessage& message) {
    Default(message);
    if (reinterpret_cast<HWND>(message.lParam) == Handle()) OnActivated();
    OnUpdateFrameTitle();
}

void CMDIChildWnd::OnNewWindow() {
    if (CDocument* document = GetActiveDocument())
        CWinApp::Instance().DocTemplate().OpenWindow(*document);
}
