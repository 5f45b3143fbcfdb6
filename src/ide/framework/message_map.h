// Which function answers which message or command. An object fills its map in its constructor:
//
//   Map(this)
//       .Message(WM_CHAR, &EditWindow::OnChar)
//       .Command(IDM_EDIT_CUT, [this] { Send(WM_CUT); })
//       .Update(IDM_EDIT_CUT, [this](CommandState& item) { item.enabled = HasSelection(); });
//
// A handler is a member function or a lambda, and may leave out its argument. A later entry
// replaces an earlier one, so a derived class overrides its base.
#pragma once

#include <functional>
#include <map>
#include <type_traits>

#include "platform/win32.h"

struct WindowMessage {
    UINT id;
    WPARAM wParam;
    LPARAM lParam;
};

// How a command is shown in menus and on the toolbar.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

struct MessageMap {
    std::map<UINT, std::function<LRESULT(const WindowMessage&)>> messages;
    std::map<std::pair<UINT, UINT>, std::function<void(UINT)>> commands;  // by id and code
    std::map<UINT, std::function<void(CommandState&)>> updates;
    std::map<UINT, std::function<void(UINT)>> reflected;
};

template <typename Owner>
class MessageMapBuilder {
public:
    MessageMapBuilder(MessageMap& map, Owner* owner) : map_(map), owner_(owner) {}

    // The handler gets the WindowMessage. If it returns nothing, the answer is 0.
    auto& Message(UINT id, auto handler) {
        map_.messages[id] =
            [call = Bind<const WindowMessage&>(handler)](const WindowMessage& message) {
                if constexpr (std::is_void_v<decltype(call(message))>) {
                    call(message);
                    return LRESULT{0};
                } else {
                    return call(message);
                }
            };
        return *this;
    }

    auto& Registered(const char* name, auto handler) {
        return Message(RegisterWindowMessageA(name), handler);
    }

    // From a menu, an accelerator or a button. The handler gets the id.
    auto& Command(UINT id, auto handler) { return Notification(id, 0, handler); }

    // From one of the window's controls, such as CBN_SELCHANGE.
    auto& Notification(UINT id, UINT code, auto handler) {
        map_.commands[{id, code}] = Bind<UINT>(handler);
        return *this;
    }

    // Without such an entry a command is enabled wherever it has a handler.
    auto& Update(UINT id, auto handler) {
        map_.updates[id] = Bind<CommandState&>(handler);
        return *this;
    }

    // What this window, being a control, tells its parent, such as EN_CHANGE.
    auto& Reflected(UINT code, auto handler) {
        map_.reflected[code] = Bind<UINT>(handler);
        return *this;
    }

private:
    template <typename Argument, typename Handler>
    auto Bind(Handler handler) const {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            return Bind<Argument>(std::bind_front(handler, owner_));
        } else if constexpr (std::is_invocable_v<Handler, Argument>) {
            return handler;
        } else {
            return [handler](Argument) { return handler(); };
        }
    }

    MessageMap& map_;
    Owner* owner_;
};
