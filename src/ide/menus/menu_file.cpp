#include "ide/menus/menu_file.h"

#include <algorithm>

#include "base/numbers/number_text.h"
#include "ide/resource_ids.h"
#include "interp/run/source/line_reader.h"
#include "platform/handle.h"
#include "platform/text_case.h"

namespace {

using Kind = UserCommand::Kind;

constexpr size_t kMaxCommands = 1000;
constexpr size_t kMaxBindings = 50;

struct ItemLine {
    enum class Mode { Menu, Button, Delete };

    std::string name;
    std::string command;
    Mode mode = Mode::Menu;
    std::optional<Kind> kind;
    std::optional<int> position;
    std::optional<std::string> key;
};

// Takes what stands before the separator off the text, and the separator too.
std::string_view TakeField(std::string_view& text, char separator) {
    const std::string_view field = text.substr(0, text.find(separator));
    text = TrimBlanks(text.substr(std::min(field.size() + 1, text.size())));
    return field;
}

void ApplySwitch(ItemLine& item, std::string_view option) {
    if (option.starts_with('*')) item.key = option.substr(1);
    if (option.starts_with('*') || option.size() < 2) return;
    switch (ToLower(option[1])) {
        case 'p': item.position = ParseDecimalInt(option.substr(2)).value; break;
        case 'a': item.key = option.substr(2); break;
        case 'b': item.mode = ItemLine::Mode::Button; break;
        case 'd': item.mode = ItemLine::Mode::Delete; break;
        case 'm': item.mode = ItemLine::Mode::Menu; break;
        case 'c': item.kind = Kind::CallMacro; break;
        case 's': item.kind = Kind::SeparateProcess; break;
        case 'e': item.kind = Kind::CommandString; break;
        case 'w': item.kind = Kind::OpenFile; break;
        case 'v': item.kind = Kind::CallCommon; break;
    }
}

ItemLine ParseItemLine(std::string_view line) {
    const size_t equals = std::min(line.find('=', 1), line.size());
    ItemLine item{.name = std::string(TrimBlanks(line.substr(0, equals)))};
    std::string_view value = TrimBlanks(line.substr(std::min(equals + 1, line.size())));
    while (value.starts_with('*') || value.starts_with('/')) {
        ApplySwitch(item, TakeField(value, ','));
    }
    item.command = value;
    return item;
}

// Without '&' and '.', and with one blank for each gap.
std::string Comparable(std::string_view text) {
    std::string result;
    for (const char c : text) {
        if (IsBlank(c) || c == '\b') {
            if (!result.ends_with(' ')) result += ' ';
        } else if (c != '&' && c != '.') {
            result += c;
        }
    }
    return result;
}

// The first item that begins with the name.
std::optional<int> FindMenuItem(HMENU menu, std::string_view name) {
    const std::string wanted = Comparable(TrimBlanks(name));
    for (int position = 0; position < GetMenuItemCount(menu); ++position) {
        char text[MAX_PATH] = "";
        GetMenuStringA(menu, position, text, sizeof text, MF_BYPOSITION);
        if (CompareNoCase(Comparable(text), wanted, wanted.size()) == 0) return position;
    }
    return std::nullopt;
}

HMENU FindPopup(HMENU menu, std::string_view name) {
    const auto position = FindMenuItem(menu, name);
    return position ? GetSubMenu(menu, *position) : nullptr;
}

HMENU AddPopupMenu(HMENU menu, const std::string& name, int position) {
    const HMENU popup = CreatePopupMenu();
    InsertMenuA(menu, position, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                name.c_str());
    return popup;
}

class MenuBuilder {
public:
    explicit MenuBuilder(HMENU bar) : bar_(bar), menu_(bar) {}

    void ReadLine(std::string_view line) {
        if (line.starts_with('[')) return EnterSection(line.substr(1, line.find(']') - 1));
        const ItemLine item = ParseItemLine(line);
        ChangeMenu(item);
        if (item.key && !BindKey(item)) result.faultyLines.emplace_back(line);
    }

    UserMenus result;

private:
    void EnterSection(std::string_view path) {
        for (menu_ = bar_; !path.empty();) {
            const std::string name(TakeField(path, ':'));
            if (menu_ == bar_ && EqualsNoCase(name, "Main")) continue;
            const bool isButtons = menu_ == bar_ && EqualsNoCase(name, "Button");
            menu_ = isButtons ? buttons_.Get() : FindPopup(menu_, name);
            if (!menu_) {
                menu_ = AddPopupMenu(bar_, name, GetMenuItemCount(bar_));
                return;
            }
        }
    }

    // Window and Help stay at the end of the bar.
    int PositionOf(const ItemLine& item) const {
        constexpr int kLastPopups = 2;
        const int count = GetMenuItemCount(menu_);
        if (menu_ == bar_ && count > kLastPopups + 1) return count - kLastPopups;
        return item.position >= 0 ? std::min(*item.position, count) : count;
    }

    void ChangeMenu(const ItemLine& item) {
        if (item.mode == ItemLine::Mode::Delete) {
            if (const auto at = FindMenuItem(menu_, item.name))
                DeleteMenu(menu_, *at, MF_BYPOSITION);
        } else if (!item.command.empty()) {
            AddCommand(item);
        } else if (item.key || item.mode == ItemLine::Mode::Button) {
            return;
        } else if (EqualsNoCase(item.name, "SEPARATOR")) {
            InsertMenuA(menu_, PositionOf(item), MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
        } else if (!FindPopup(menu_, item.name)) {
            AddPopupMenu(menu_, item.name, PositionOf(item));
        }
    }

    void AddCommand(const ItemLine& item) {
        if (result.commands.size() >= kMaxCommands) return;
        InsertMenuA(menu_, PositionOf(item), MF_BYPOSITION, IDM_USER_FIRST + result.commands.size(),
                    item.name.c_str());
        const Kind implied = item.command.starts_with('[') ? Kind::CommandString : Kind::StartMacro;
        result.commands.push_back({item.kind.value_or(implied), item.command});
    }

    // An item that the line itself has made is meant even if an earlier one begins alike.
    std::optional<UINT> CommandOf(const ItemLine& item) const {
        if (!item.command.empty() && item.mode != ItemLine::Mode::Delete) {
            return IDM_USER_FIRST + result.commands.size() - 1;
        }
        const auto position = FindMenuItem(menu_, item.name);
        if (!position || GetSubMenu(menu_, *position)) return std::nullopt;
        return GetMenuItemID(menu_, *position);
    }

    bool BindKey(const ItemLine& item) {
        const auto hotkey = ParseHotkey(*item.key);
        const auto command = CommandOf(item);
        if (!hotkey || !command) return false;
        if (result.bindings.size() < kMaxBindings) result.bindings.push_back({*hotkey, *command});
        return true;
    }

    const HMENU bar_;
    HMENU menu_;

    // Never shown: it holds the commands that have a key and no item.
    const MenuHandle buttons_{CreateMenu()};
};

}  // namespace

UserMenus LoadUserMenus(const std::string& text, HMENU menuBar) {
    MenuBuilder builder(menuBar);
    for (auto line = ScanStatementExtent(text.c_str()); !line.empty();
         line = ScanStatementExtent(line.data() + line.size())) {
        builder.ReadLine(line);
    }
    return std::move(builder.result);
}
