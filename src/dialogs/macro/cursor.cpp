#include "dialogs/macro/cursor.h"

#include "dialogs/builtins.h"
#include "dialogs/engine/relative_mouse.h"
#include "dialogs/macro/macro_dialog.h"
#include "interp/dispatch.h"
#include "interp/hooks.h"

namespace {

bool g_Grabbed = false;

POINT CursorPosition() {
    POINT position{g_RelativeMouse.x.movement, g_RelativeMouse.y.movement};
    if (!g_Grabbed) GetCursorPos(&position);
    return position;
}

// GrabCursor mode
Error GrabCursor(Call& call) {
    constexpr int kGrabAndHide = 8, kLastGrabMode = 10;
    const int mode = call.Int(0);
    const HWND dialog = GetMacroDialogWindow();
    if (mode <= 0) ReleaseGrabbedCursor();
    if (dialog && mode >= kGrabAndHide && mode <= kLastGrabMode) g_Grabbed = true;
    if (dialog && mode == kGrabAndHide) MouseCaptureProc(dialog, WM_START_RELATIVE_MOUSE);
    return Error::None;
}

// PositCursor x, y
Error PositCursor(Call& call) {
    if (g_Grabbed) {
        g_RelativeMouse.x.movement = call.Int(0);
        g_RelativeMouse.y.movement = call.Int(1);
    } else {
        SetCursorPos(call.Int(0), call.Int(1));
    }
    return Error::None;
}

Error CursorX(Call& call) { return call.Return(CursorPosition().x); }

Error CursorY(Call& call) { return call.Return(CursorPosition().y); }

Error CursorTime(Call& call) {
    if (!GetMacroDialogWindow()) return call.Return(1);
    return call.Return(static_cast<int32_t>(GetTickCount() - g_RelativeMouse.lastMoveTick));
}

constexpr Builtin kCursorBuiltins[] = {
    {Command::GrabCursor, GrabCursor},
    {Command::PositCursor, PositCursor},
};

constexpr SystemVariable kCursorVariables[] = {
    {SysVar::CursorTime, CursorTime},
    {SysVar::CursorX, CursorX},
    {SysVar::CursorY, CursorY},
};

}  // namespace

void TrackCursor(HWND dialog, const DialogMessage& message) {
    if (g_Grabbed && g_RelativeMouse.active) {
        MouseCaptureProc(dialog, message.message, message.lParam);
    }
    if (message.message == WM_MOUSEMOVE && !g_RelativeMouse.captured) {
        g_RelativeMouse.lastMoveTick = GetTickCount();
    }
}

void ReleaseGrabbedCursor() {
    g_Grabbed = false;
    MouseCaptureProc(nullptr, WM_RELEASE_MOUSE);
}

void RegisterCursorBuiltins() {
    RegisterBuiltins(kCursorBuiltins);
    RegisterSystemVariables(kCursorVariables);
    g_Lifecycle.runEnded.Add(ReleaseGrabbedCursor);
}
