#include "dialogs/watch/combo_box.h"

#include <algorithm>

#include "base/ascii.h"
#include "platform/gui/window_text.h"

void SortEntries(ListEntries& entries) {
    constexpr size_t kMaxLength = 127;
    for (ListEntry& entry : entries) entry.text.resize(std::min(entry.text.size(), kMaxLength));

    const auto folded = [](char c) { return static_cast<uint8_t>(ToLower(c)); };
    const auto comesFirst = [&](const std::string& a, const std::string& b) {
        return std::ranges::lexicographical_compare(a, b, {}, folded, folded);
    };
    std::ranges::stable_sort(entries, comesFirst, &ListEntry::text);
    entries.erase(std::ranges::unique(entries, EqualsNoCase, &ListEntry::text).begin(),
                  entries.end());
}

ListEntries EntriesOf(std::span<const std::string> texts) {
    ListEntries entries;
    for (const std::string& text : texts) entries.push_back({text});
    return entries;
}

std::string ComboBox::Text() const { return WindowText(window_); }

void ComboBox::SetText(const std::string& text) const { SetWindowTextA(window_, text.c_str()); }

void ComboBox::Fill(const ListEntries& entries) const {
    Send(CB_SHOWDROPDOWN, FALSE);
    Send(CB_RESETCONTENT);
    for (const ListEntry& entry : entries) Send(CB_ADDSTRING, 0, entry.text.c_str());
}

void ComboBox::InsertAtTop(const std::string& text) const {
    Send(CB_INSERTSTRING, 0, text.c_str());
}

bool ComboBox::Lists(const std::string& text) const {
    const LRESULT index = Send(CB_FINDSTRINGEXACT, -1, text.c_str());
    if (index == CB_ERR) return false;
    std::string listed(Send(CB_GETLBTEXTLEN, index), '\0');
    listed.resize(Send(CB_GETLBTEXT, index, listed.data()));
    return listed == text;
}

std::optional<size_t> ComboBox::Selection() const {
    const LRESULT index = Send(CB_GETCURSEL);
    return index != CB_ERR ? std::optional<size_t>(index) : std::nullopt;
}

void ComboBox::Select(size_t index) const { Send(CB_SETCURSEL, index); }

void ComboBox::DropDown() const { Send(CB_SHOWDROPDOWN, TRUE); }

LRESULT ComboBox::Send(UINT message, WPARAM wParam, const void* data) const {
    return window_ ? SendMessageA(window_, message, wParam, reinterpret_cast<LPARAM>(data))
                   : CB_ERR;
}
