#include "dialogs/engine/scroll_drag.h"

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "dialogs/engine/relative_mouse.h"
#include "dialogs/engine/scroll_bars.h"
#include "dialogs/engine/scroll_cross.h"
#include "platform/gui/painting.h"
#include "platform/gui/subclass.h"

namespace {

// In pixels from either end of a bar: its arrow, and the middle of the thumb at its last position.
constexpr int kArrowWidth = 16;
constexpr int kTrackMargin = 24;

struct Drag {
    HWND bar = nullptr;
    bool relative = false;
    bool leftDown = false;
    bool rightDown = false;
    int shift = 0;  // In a relative drag, 2^shift pixels make one position.
};

Drag g_Drag;
bool g_DraggingOff = false;

int TrackWidth(HWND bar) { return Width(ClientRect(bar)) - 2 * kTrackMargin; }

int PositionAt(HWND bar, int x) {
    constexpr int kShortTrack = 70, kShortTrackDigits = 3, kLongTrackDigits = 4;
    const ScrollParams params = ReadScrollParams(bar);
    const int track = TrackWidth(bar);
    const int64_t position = params.min + (int64_t{params.max} - params.min) * (x - kTrackMargin) /
                                              std::max(track - 1, 1);
    const int digits = track > kShortTrack ? kLongTrackDigits : kShortTrackDigits;
    return params.Clamp(RoundToInt64(RoundToDigits(static_cast<double>(position), digits)));
}

POINT ThumbOnScreen(HWND bar, const ScrollParams& params, int position) {
    const int along = MulDiv(position - params.min, TrackWidth(bar), params.max - params.min);
    POINT thumb{kTrackMargin + along, Height(ClientRect(bar)) / 2};
    ClientToScreen(bar, &thumb);
    return thumb;
}

int ShiftForRange(int64_t range) {
    return range <= 500 ? 3 : range <= 1000 ? 2 : range <= 10000 ? 1 : 0;
}

void MoveThumb(HWND bar, int position) {
    if (position == GetScrollPos(bar, SB_CTL)) return;
    SetScrollPos(bar, SB_CTL, position, TRUE);
    PostMessageA(GetParent(bar), WM_BAR_DRAGGED, MAKEWPARAM(SB_THUMBTRACK, position),
                 reinterpret_cast<LPARAM>(bar));
}

void BeginDrag(HWND bar, bool relative) {
    if (g_Drag.bar != bar) HideCaret(bar);
    g_Drag.bar = bar;
    g_Drag.relative = relative;
    (relative ? g_Drag.rightDown : g_Drag.leftDown) = true;
    MouseCaptureProc(bar, relative ? WM_START_RELATIVE_MOUSE : WM_CAPTURE_MOUSE);
}

void EndDrag() {
    const HWND bar = std::exchange(g_Drag, {}).bar;
    MouseCaptureProc(bar, WM_RELEASE_MOUSE);
    ShowCaret(bar);
}

// These answer whether they have dealt with the message.

bool OnLeftButton(HWND bar, int x) {
    if (g_Drag.relative) return g_Drag.leftDown = true;
    SetFocus(bar);
    if (x < kArrowWidth || x >= Width(ClientRect(bar)) - kArrowWidth) return false;
    if (ReadScrollParams(bar).flags.Has(BarFlag::PostsClicks)) {
        PostCrossCommand(bar, CrossAction::Clicked);
    } else {
        BeginDrag(bar, false);
        MoveThumb(bar, PositionAt(bar, x));
    }
    return true;
}

bool OnRightButton(HWND bar) {
    SetFocus(bar);
    BeginDrag(bar, true);
    const ScrollParams params = ReadScrollParams(bar);
    if (params.flags.Has(BarFlag::PostsSteps)) {
        LimitMouseToCross(bar);
        PostCrossCommand(bar, CrossAction::DragStarts);
        return true;
    }
    g_Drag.shift = ShiftForRange(int64_t{params.max} - params.min);
    const int64_t pixels = int64_t{1} << g_Drag.shift;
    g_RelativeMouse.x.Limit(params.min * pixels, params.max * pixels);
    g_RelativeMouse.x.position = GetScrollPos(bar, SB_CTL) * pixels + pixels / 2;
    return true;
}

void FollowRelativeMouse(HWND bar) {
    if (!std::exchange(g_RelativeMouse.moved, false)) return;
    const ScrollParams params = ReadScrollParams(bar);
    if (params.flags.Has(BarFlag::PostsSteps)) return PostCrossCommand(bar, CrossAction::Moved);
    const int position = params.Clamp(g_RelativeMouse.x.position >> g_Drag.shift);
    g_RelativeMouse.returnPoint = ThumbOnScreen(bar, params, position);
    MoveThumb(bar, position);
}

bool HandleDuringDrag(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_Drag.relative) MouseCaptureProc(bar, message, lParam);
    switch (message) {
        case WM_MOUSEMOVE:
            g_Drag.relative ? FollowRelativeMouse(bar)
                            : MoveThumb(bar, PositionAt(bar, MousePoint(lParam).x));
            return true;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            (message == WM_LBUTTONUP ? g_Drag.leftDown : g_Drag.rightDown) = false;
            if (!g_Drag.leftDown && !g_Drag.rightDown) EndDrag();
            return true;
        case WM_KILLFOCUS:
            // While a button is held the drag goes on: the mouse is still captured.
            if (reinterpret_cast<HWND>(wParam) != bar && !g_Drag.leftDown && !g_Drag.rightDown) {
                EndDrag();
            }
            return false;
        case WM_CAPTURECHANGED:
            // Another window has the mouse now, so no button release would come here.
            if (reinterpret_cast<HWND>(lParam) == bar) return false;
            MouseCaptureProc(bar, message, lParam);
            EndDrag();
            return false;
        case WM_DESTROY: EndDrag(); return false;
        default: return false;
    }
}

bool HandleMessage(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (bar == g_Drag.bar && HandleDuringDrag(bar, message, wParam, lParam)) return true;
    switch (message) {
        case WM_KEYDOWN: NoteArrowKey(wParam); return false;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            NoteArrowKey(0);
            return !g_DraggingOff && OnLeftButton(bar, MousePoint(lParam).x);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: return !g_DraggingOff && OnRightButton(bar);
        case WM_MBUTTONDBLCLK: g_DraggingOff = !g_DraggingOff; return true;
        default: return false;
    }
}

LRESULT CALLBACK ScrollEditProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam);
constexpr Subclass kDraggableBar("Quodra.DraggableBar", ScrollEditProc);

LRESULT CALLBACK ScrollEditProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
    if (HandleMessage(bar, message, wParam, lParam)) return 0;
    return kDraggableBar.Forward(bar, message, wParam, lParam);
}

}  // namespace

void MakeBarDraggable(HWND bar) { kDraggableBar.Install(bar); }

bool IsRelativeDrag() { return g_Drag.relative; }
