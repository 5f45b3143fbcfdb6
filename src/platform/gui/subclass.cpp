#include "platform/gui/subclass.h"

namespace {

WNDPROC Procedure(HWND window) {
    const auto get = IsWindowUnicode(window) ? GetWindowLongPtrW : GetWindowLongPtrA;
    return reinterpret_cast<WNDPROC>(get(window, GWLP_WNDPROC));
}

WNDPROC ExchangeProcedure(HWND window, WNDPROC procedure) {
    const auto set = IsWindowUnicode(window) ? SetWindowLongPtrW : SetWindowLongPtrA;
    return reinterpret_cast<WNDPROC>(
        set(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

void Subclass::Install(HWND window) const {
    if (GetPropA(window, name_)) return;
    if (const WNDPROC former = ExchangeProcedure(window, procedure_)) {
        SetPropA(window, name_, reinterpret_cast<HANDLE>(former));
    }
}

void Subclass::Remove(HWND window) const {
    if (Procedure(window) != procedure_) return;
    ExchangeProcedure(window, reinterpret_cast<WNDPROC>(RemovePropA(window, name_)));
}

LRESULT Subclass::Forward(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    // The procedure may have removed itself while it handled this very message.
    const auto saved = reinterpret_cast<WNDPROC>(GetPropA(window, name_));
    const WNDPROC former = saved ? saved : Procedure(window);
    if (!former || former == procedure_) return 0;
    if (message == WM_NCDESTROY) RemovePropA(window, name_);
    const auto call = IsWindowUnicode(window) ? CallWindowProcW : CallWindowProcA;
    return call(former, window, message, wParam, lParam);
}
