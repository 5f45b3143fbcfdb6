#include "ide/framework/bars.h"

#include <algorithm>

#include "ide/framework/command_ids.h"
#include "ide/framework/prompts.h"
#include "platform/gui/key_state.h"
#include "platform/gui/painting.h"

namespace {

constexpr struct {
    int key;
    const char* label;
} kLockPanes[] = {{VK_CAPITAL, "CAP"}, {VK_NUMLOCK, "NUM"}, {VK_SCROLL, "SCRL"}};

constexpr int kLockPaneCount = std::size(kLockPanes);
constexpr int kLockPaneWidth = 42;

HWND CreateBar(const char* windowClass, DWORD style, const Window& frame, UINT_PTR id) {
    const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    return CreateWindowExA(0, windowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0,
                           0, 0, 0, frame.Handle(), reinterpret_cast<HMENU>(id), nullptr, nullptr);
}

HIMAGELIST LoadPictures(UINT bitmapId, int count) {
    const GdiObject<HBITMAP> strip(
        LoadBitmapA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(bitmapId)));
    BITMAP size{};
    if (count == 0 || !GetObjectA(strip.Get(), sizeof size, &size)) return nullptr;
    const HIMAGELIST pictures =
        ImageList_Create(size.bmWidth / count, size.bmHeight, ILC_COLOR24 | ILC_MASK, count, 0);
    ImageList_AddMasked(pictures, strip.Get(), Toolbar::kTransparent);
    return pictures;
}

}  // namespace

bool FrameBar::IsShown() const { return GetWindowLongA(Handle(), GWL_STYLE) & WS_VISIBLE; }

void FrameBar::Toggle() const { ShowWindow(Handle(), IsShown() ? SW_HIDE : SW_SHOWNA); }

int FrameBar::Arrange() const {
    if (!IsShown()) return 0;
    Send(WM_SIZE);
    RECT outer{};
    GetWindowRect(Handle(), &outer);
    return Height(outer);
}

bool Toolbar::Create(const Window& frame, UINT bitmapId, std::span<const UINT> commands) {
    if (!Attach(CreateBar(TOOLBARCLASSNAMEA, TBSTYLE_FLAT | TBSTYLE_TOOLTIPS, frame,
                          IDM_VIEW_TOOLBAR))) {
        return false;
    }
    std::vector<TBBUTTON> buttons;
    commands_.clear();
    for (const UINT command : commands) {
        if (command == kSeparator) {
            buttons.push_back({.fsStyle = BTNS_SEP});
            continue;
        }
        buttons.push_back({.iBitmap = static_cast<int>(commands_.size()),
                           .idCommand = static_cast<int>(command),
                           .fsState = TBSTATE_ENABLED,
                           .iString = -1});
        commands_.push_back(command);
    }
    pictures_.Reset(LoadPictures(bitmapId, static_cast<int>(commands_.size())));
    Send(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON));
    Send(TB_SETIMAGELIST, 0, pictures_.Get());
    return pictures_ && Send(TB_ADDBUTTONSA, buttons.size(), buttons.data());
}

void Toolbar::Update(CommandTarget& target) const {
    if (!IsShown()) return;
    for (const UINT command : commands_) {
        const CommandState wanted = target.StateOf(command);
        const LRESULT shown = Send(TB_GETSTATE, command);
        const LRESULT state = (shown & ~(TBSTATE_ENABLED | TBSTATE_CHECKED)) |
                              (wanted.enabled ? TBSTATE_ENABLED : 0) |
                              (wanted.checked ? TBSTATE_CHECKED : 0);
        if (state != shown) Send(TB_SETSTATE, command, state);
    }
}

StatusBar::StatusBar() { Map(this).Message(WM_SIZE, &StatusBar::OnSize); }

bool StatusBar::Create(const Window& frame) {
    if (!Attach(CreateBar(STATUSCLASSNAMEA, SBARS_SIZEGRIP, frame, IDM_VIEW_STATUS_BAR)))
        return false;
    Arrange();
    SetPrompt(kIdlePrompt);
    return true;
}

void StatusBar::UpdateLockPanes() const {
    int pane = 0;
    for (const auto& [key, label] : kLockPanes)
        SetPane(++pane, GetKeyState(key) & kKeyToggledOn ? label : "");
}

// Setting a pane repaints it even when it says the same as before.
void StatusBar::SetPane(int pane, const std::string& text) const {
    if (!Handle()) return;
    std::string shown(LOWORD(Send(SB_GETTEXTLENGTHA, pane)), '\0');
    Send(SB_GETTEXTA, pane, shown.data());
    if (shown != text) Send(SB_SETTEXTA, pane == 0 ? SBT_NOBORDERS : pane, text.c_str());
}

void StatusBar::OnSize(const WindowMessage& message) {
    Default(message);
    const int gripStart = ClientRect(Handle()).right - GetSystemMetrics(SM_CXVSCROLL);
    int rightEdges[1 + kLockPaneCount];
    for (int pane = 0; pane <= kLockPaneCount; ++pane) {
        rightEdges[pane] = std::max(gripStart - (kLockPaneCount - pane) * kLockPaneWidth, 0);
    }
    Send(SB_SETPARTS, std::size(rightEdges), rightEdges);
}
