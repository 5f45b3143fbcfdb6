// A window as an object with a message map.
//
// Every window, whatever its class, is created first and subclassed then. So no handler runs
// before OnCreate, and a message without a handler reaches the window's own procedure.
#pragma once

#include <string>

#include "ide/framework/command_target.h"
#include "platform/gui/window_text.h"

// A number or a pointer, as the parameter of a message.
struct MessageParameter {
    MessageParameter(std::integral auto number) : value(static_cast<LPARAM>(number)) {}
    MessageParameter(const void* pointer) : value(reinterpret_cast<LPARAM>(pointer)) {}

    template <typename Enum>
    requires std::is_enum_v<Enum> MessageParameter(Enum number)
        : value(static_cast<LPARAM>(number)) {}

    LPARAM value;
};

constexpr bool IsKeyMessage(const MSG& message) {
    return message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST;
}

class Window : public CommandTarget {
public:
    ~Window() override;

    static Window* FromHandle(HWND window);  // null for a window that is not ours

    HWND Handle() const { return window_; }  // null before and after the window's life
    bool SubclassDlgItem(int id, const Window& parent);
    virtual void Destroy();

    LRESULT Send(UINT message, MessageParameter wParam = 0, MessageParameter lParam = 0) const;
    std::string Text() const { return WindowText(window_); }
    bool SetText(const std::string& text) const;

    // Sees the queued messages of this window and of those inside it. True swallows one.
    virtual bool PreTranslateMessage(MSG&) { return false; }

protected:
    // Takes over a window and calls OnCreate. False for a null handle, and when OnCreate refuses.
    bool Attach(HWND window);

    // The same for an object that owns itself: it retires with its window, or if it gets none.
    bool AttachAndOwnSelf(HWND window);

    // False destroys the window again.
    virtual bool OnCreate() { return true; }

    // The window is gone. This, not the destructor, is the place to leave tables and lists.
    virtual void PostNcDestroy() {}

    // What the window would do without a handler.
    virtual LRESULT Default(const WindowMessage& message);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam);
    LRESULT Dispatch(const WindowMessage& message);
    bool OnCommand(const WindowMessage& message);
    HWND Detach();

    HWND window_ = nullptr;
    WNDPROC ownProcedure_ = nullptr;
    bool ownsItself_ = false;
};
