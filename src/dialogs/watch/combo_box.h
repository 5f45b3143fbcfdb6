// The two boxes of the watch window: each a line of text with a list that drops down.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win32.h"

struct ListEntry {
    std::string text;
    int line = 0;  // Of the source that the entry stands for, from 0.

    friend bool operator==(const ListEntry&, const ListEntry&) = default;
};

using ListEntries = std::vector<ListEntry>;

// Puts texts into alphabetical order without regard to case. They are cut to 127 characters, and of
// equal ones the first stays.
void SortEntries(ListEntries& entries);

ListEntries EntriesOf(std::span<const std::string> texts);

class ComboBox {
public:
    explicit ComboBox(HWND window) : window_(window) {}

    HWND Window() const { return window_; }
    std::string Text() const;
    void SetText(const std::string& text) const;

    // Also empties the line of text.
    void Fill(const ListEntries& entries) const;

    void InsertAtTop(const std::string& text) const;

    // Whether the first entry that equals the text in any case equals it exactly.
    bool Lists(const std::string& text) const;

    std::optional<size_t> Selection() const;
    void Select(size_t index) const;
    void DropDown() const;

private:
    LRESULT Send(UINT message, WPARAM wParam = 0, const void* data = nullptr) const;

    HWND window_;
};
