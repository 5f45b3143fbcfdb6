#include "ide/framework/window.h"

#include <exception>
#include <unordered_map>
#include <utility>

#include "ide/framework/application.h"
#include "platform/native/exception_guard.h"

namespace {

// Never destroyed, because static window objects leave it when the program ends.
std::unordered_map<HWND, Window*>& Windows() {
    static auto& windows = *new std::unordered_map<HWND, Window*>;
    return windows;
}

WNDPROC ExchangeProcedure(HWND window, WNDPROC procedure) {
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure)));
}

}  // namespace

// The derived object is gone, so its handlers must not hear the window's last messages.
Window::~Window() {
    if (window_) DestroyWindow(Detach());
}

Window* Window::FromHandle(HWND window) {
    const auto found = Windows().find(window);
    return found == Windows().end() ? nullptr : found->second;
}

bool Window::SubclassDlgItem(int id, const Window& parent) {
    return Attach(GetDlgItem(parent.Handle(), id));
}

void Window::Destroy() {
    if (window_) DestroyWindow(window_);
}

LRESULT Window::Send(UINT message, MessageParameter wParam, MessageParameter lParam) const {
    return SendMessageA(window_, message, wParam.value, lParam.value);
}

bool Window::SetText(const std::string& text) const { return Send(WM_SETTEXT, 0, text.c_str()); }

bool Window::Attach(HWND window) {
    if (!window) return false;
    window_ = window;
    Windows()[window] = this;
    ownProcedure_ = ExchangeProcedure(window, Procedure);
    if (OnCreate()) return true;
    Destroy();
    return false;
}

bool Window::AttachAndOwnSelf(HWND window) {
    ownsItself_ = true;
    if (window) return Attach(window);
    PostNcDestroy();
    Retire();
    return false;
}

HWND Window::Detach() {
    ExchangeProcedure(window_, ownProcedure_);
    Windows().erase(window_);
    return std::exchange(window_, nullptr);
}

LRESULT Window::Default(const WindowMessage& message) {
    if (!window_) return 0;
    return CallWindowProcA(ownProcedure_, window_, message.id, message.wParam, message.lParam);
}

LRESULT CALLBACK Window::Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    Window* const self = FromHandle(window);
    if (!self) return DefWindowProcA(window, id, wParam, lParam);
    LRESULT result = 0;
    const auto fault = RunGuarded([&] {
        try {
            result = self->Dispatch({id, wParam, lParam});
        } catch (const std::exception& exception) {
            Application::Instance().ProcessWndProcException(exception);
        }
    });
    if (fault) Application::Instance().ProcessFault();
    return result;
}

LRESULT Window::Dispatch(const WindowMessage& message) {
    if (message.id == WM_NCDESTROY) {
        Default(message);
        Detach();
        PostNcDestroy();
        if (ownsItself_) Retire();
        return 0;
    }
    if (message.id == WM_COMMAND && OnCommand(message)) return 0;
    const auto handler = Handlers().messages.find(message.id);
    return handler == Handlers().messages.end() ? Default(message) : handler->second(message);
}

bool Window::OnCommand(const WindowMessage& message) {
    const auto control = reinterpret_cast<HWND>(message.lParam);
    const UINT id = LOWORD(message.wParam);
    const UINT code = control ? HIWORD(message.wParam) : 0;
    if (const Window* sender = FromHandle(control)) {
        const auto handler = sender->Handlers().reflected.find(code);
        if (handler != sender->Handlers().reflected.end()) {
            handler->second(code);
            return true;
        }
    }
    // A hotkey or a posted message can name a command that its menu would show as disabled.
    return (code != 0 || StateOf(id).enabled) && OnCmdMsg({id, code});
}
