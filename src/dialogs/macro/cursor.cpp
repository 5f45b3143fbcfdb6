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
Error GrabCursor(Invocation& invocation) {
    constexpr int kGrabAndHide = 8, kLastGrabMode = 10;
    const int mode = invocation.Int(0);
    const HWND dialog = GetMacroDialogWindow();
    if (mode <= 0) ReleaseGrabbedCursor();
    if (dialog && mode >= kGrabAndHide && mode <= kLastGrabMode) g_Grabbed = true;
    if (dialog && mode == kGrabAndHide) MouseCaptureProc(dialog, WM_START_RELATIVE_MOUSE);
    return Error::None;
}

// PositCursor x, y
Error PositCursor(Invocation& invocation) {
    if (g_Grabbed) {
        g_RelativeMouse.x.movement = invocation.Int(0);
        g_RelativeMouse.y.movement = invocation.Int(1);
    } else {
        SetCursorPos(invocation.Int(0), invocation.Int(1));
    }
    return Error::None;
}

Error CursorX(Invocation& invocation) { return invocation.Return(CursorPosition().x); }

Error CursorY(Invocation& invocation) { return invocation.Return(CursorPosition().y); }

Error CursorTime(Invocation& invocation) {
    if (!GetMacroDialogWindow()) return invocation.Return(1);
    return invocation.Return(static_cast<int32_t>(GetTickCount() - g_RelativeMouse.lastMoveTick));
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
