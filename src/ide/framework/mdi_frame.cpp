#include "ide/framework/mdi_frame.h"

#include <algorithm>

#include "ide/framework/application.h"
#include "ide/framework/command_ids.h"
#include "ide/framework/documents/view.h"
#include "ide/framework/mdi_child.h"
#include "ide/framework/prompts.h"
#include "platform/gui/painting.h"

namespace {

constexpr WORD kMenuClosed = 0xFFFF;
constexpr UINT_PTR kBarTimer = 1;

// The popup that arranges the windows also lists them.
HMENU FindWindowMenu(HMENU bar) {
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        const HMENU popup = GetSubMenu(bar, i);
        if (popup && GetMenuState(popup, IDM_WINDOW_CASCADE, MF_BYCOMMAND) != UINT_MAX)
            return popup;
    }
    return nullptr;
}

// Separators, popups, the system menus and the window list are Windows' own business.
bool IsRouted(UINT id) { return id != 0 && id < SC_SIZE; }

}  // namespace

const char* RegisterFrameClass(const char* name, WNDPROC procedure, UINT iconId) {
    const HINSTANCE program = GetModuleHandleA(nullptr);
    const WNDCLASSA windowClass{.lpfnWndProc = procedure,
                                .hInstance = program,
                                .hIcon = LoadIconA(program, MAKEINTRESOURCEA(iconId)),
                                .hCursor = LoadCursorA(nullptr, IDC_ARROW),
                                .hbrBackground = GetSysColorBrush(COLOR_BTNFACE),
                                .lpszClassName = name};
    RegisterClassA(&windowClass);
    return name;
}

MdiFrame::MdiFrame() {
    Map(this)
        .Message(WM_CLOSE, &MdiFrame::OnClose)
        .Message(WM_QUERYENDSESSION,
                 [] { return Application::Instance().DocTemplate().SaveAllModified(); })
        .Message(WM_TIMER, &MdiFrame::OnTimer)
        .Message(WM_SIZE, &MdiFrame::RecalcLayout)
        .Message(WM_INITMENUPOPUP, &MdiFrame::OnInitMenuPopup)
        .Message(WM_MENUSELECT, &MdiFrame::OnMenuSelect)
        .Message(WM_NOTIFY, &MdiFrame::OnNotify);
    MapBar(IDM_VIEW_TOOLBAR, toolBar_);
    MapBar(IDM_VIEW_STATUS_BAR, statusBar_);
    MapArrangement(IDM_WINDOW_ARRANGE, WM_MDIICONARRANGE, 0);
    MapArrangement(IDM_WINDOW_CASCADE, WM_MDICASCADE, 0);
    MapArrangement(IDM_WINDOW_TILE, WM_MDITILE, MDITILE_HORIZONTAL);
}

void MdiFrame::MapBar(UINT command, FrameBar& bar) {
    const auto toggle = [this, &bar] {
        bar.Toggle();
        RecalcLayout();
    };
    Map(this).Command(command, toggle).Update(command, [&bar](CommandState& item) {
        item.checked = bar.IsShown();
    });
}

void MdiFrame::MapArrangement(UINT command, UINT message, WPARAM how) {
    Map(this)
        .Command(command, [=, this] { SendMessageA(client_, message, how, 0); })
        .Update(command, [this](CommandState& item) { item.enabled = MDIGetActive() != nullptr; });
}

bool MdiFrame::LoadFrame(UINT resourceId) {
    resourceId_ = resourceId;
    title_ = shownTitle_ = ResourceField(resourceId, 0);
    const HINSTANCE program = GetModuleHandleA(nullptr);
    accelerators_ = LoadAcceleratorsA(program, MAKEINTRESOURCEA(resourceId));
    Application::Instance().mainFrame_ = this;
    const HWND window = CreateWindowExA(
        0, RegisterFrameClass("QuodraMainFrame", DefWindowProcA, resourceId), title_.c_str(),
        WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, nullptr, LoadMenuA(program, MAKEINTRESOURCEA(resourceId)), program, nullptr);
    if (!AttachAndOwnSelf(window)) return false;
    RecalcLayout();
    return true;
}

bool MdiFrame::OnCreate() {
    CLIENTCREATESTRUCT children{FindWindowMenu(GetMenu(Handle())), IDM_FIRST_CHILD};
    constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS |
                             WS_HSCROLL | WS_VSCROLL | MDIS_ALLCHILDSTYLES;
    client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", "", kStyle, 0, 0, 0, 0, Handle(),
                              nullptr, nullptr, &children);
    return client_ != nullptr;
}

void MdiFrame::OnClose() {
    DocumentTemplate& documents = Application::Instance().DocTemplate();
    if (!documents.SaveAllModified()) return;
    OnClosing();
    ShowWindow(Handle(), SW_HIDE);
    documents.CloseAllDocuments();
    Destroy();
    PostQuitMessage(EXIT_SUCCESS);
}

void MdiFrame::PostNcDestroy() {
    client_ = nullptr;
    Application::Instance().mainFrame_ = nullptr;
}

LRESULT MdiFrame::Default(const WindowMessage& message) {
    return DefFrameProcA(Handle(), client_, message.id, message.wParam, message.lParam);
}

MdiChild* MdiFrame::MDIGetActive() const {
    const auto active = reinterpret_cast<HWND>(SendMessageA(client_, WM_MDIGETACTIVE, 0, 0));
    return dynamic_cast<MdiChild*>(FromHandle(active));
}

bool MdiFrame::OnCmdMsg(const RoutedCommand& command) {
    MdiChild* const child = MDIGetActive();
    return (child && child->OnCmdMsg(command)) || Window::OnCmdMsg(command) ||
           Application::Instance().OnCmdMsg(command);
}

// Behind a modal dialog the frame is disabled, and so are its keys.
bool MdiFrame::PreTranslateMessage(MSG& message) {
    if (!IsKeyMessage(message) || !IsWindowEnabled(Handle())) return false;
    return TranslateAcceleratorA(Handle(), accelerators_, &message) ||
           (GetActiveWindow() == Handle() && TranslateMDISysAccel(client_, &message));
}

void MdiFrame::SetTitle(std::string title) {
    title_ = std::move(title);
    OnUpdateFrameTitle();
}

// Windows itself adds the title of a maximised child.
void MdiFrame::OnUpdateFrameTitle() {
    const MdiChild* const child = MDIGetActive();
    const std::string document = child && !IsZoomed(child->Handle()) ? child->DocumentTitle() : "";
    const std::string title = document.empty() ? title_ : title_ + " - " + document;
    if (title != std::exchange(shownTitle_, title)) SetText(title);
}

void MdiFrame::UpdateBars() {
    toolBar_.Update(*this);
    statusBar_.UpdateLockPanes();
}

void MdiFrame::UpdateBarsSoon() {
    constexpr UINT kDelayMs = 100;
    if (!std::exchange(barsAreStale_, true)) SetTimer(Handle(), kBarTimer, kDelayMs, nullptr);
}

void MdiFrame::OnTimer(const WindowMessage& message) {
    if (message.wParam != kBarTimer) return;
    KillTimer(Handle(), kBarTimer);
    barsAreStale_ = false;
    UpdateBars();
}

void MdiFrame::RecalcLayout() {
    if (IsIconic(Handle())) return;
    const RECT area = ClientRect(Handle());
    const int top = toolBar_.Arrange();
    const int bottom = area.bottom - statusBar_.Arrange();
    MoveWindow(client_, 0, top, area.right, std::max(bottom - top, 0), TRUE);
}

void MdiFrame::OnInitMenuPopup(const WindowMessage& message) {
    const auto menu = reinterpret_cast<HMENU>(message.wParam);
    Application::Instance().Recent().FillMenu(menu);
    // The list of windows does not follow their titles by itself.
    if (menu == FindWindowMenu(GetMenu(Handle()))) SendMessageA(client_, WM_MDIREFRESHMENU, 0, 0);
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (!IsRouted(id)) continue;
        const CommandState state = StateOf(id);
        EnableMenuItem(menu, i, MF_BYPOSITION | (state.enabled ? MF_ENABLED : MF_GRAYED));
        CheckMenuItem(menu, i, MF_BYPOSITION | (state.checked ? MF_CHECKED : MF_UNCHECKED));
    }
}

void MdiFrame::OnMenuSelect(const WindowMessage& message) {
    const WORD flags = HIWORD(message.wParam);
    if (flags == kMenuClosed) return statusBar_.SetPrompt(kIdlePrompt);
    statusBar_.SetPrompt(flags & MF_POPUP ? "" : PromptOf(LOWORD(message.wParam)));
}

LRESULT MdiFrame::OnNotify(const WindowMessage& message) {
    const UINT code = reinterpret_cast<const NMHDR*>(message.lParam)->code;
    if (code == TBN_GETINFOTIPA) {
        const auto& request = *reinterpret_cast<const NMTBGETINFOTIPA*>(message.lParam);
        lstrcpynA(request.pszText, TipOf(request.iItem).c_str(), request.cchTextMax);
    } else if (code == TBN_HOTITEMCHANGE) {
        const auto& hot = *reinterpret_cast<const NMTBHOTITEM*>(message.lParam);
        statusBar_.SetPrompt(hot.dwFlags & HICF_LEAVING ? kIdlePrompt : PromptOf(hot.idNew));
    }
    return Default(message);
}
