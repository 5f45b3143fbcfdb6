// How each style of text looks. Every character takes one cell, whatever its font.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/gui/edit_messages.h"
#include "platform/gui/painting.h"

struct Look {
    std::string face = "Courier New";
    int points = 10;
    bool bold = false;
    COLORREF ink = RGB(0, 0, 0);
    COLORREF paper = RGB(255, 255, 255);
};

class StyleSheet {
public:
    static constexpr size_t kCount = static_cast<size_t>(TextStyle::Base) + 1;

    const Look& LookOf(TextStyle style) const { return looks_[static_cast<size_t>(style)]; }
    Look& Alter(TextStyle style);
    void CopyBaseToAll();

    // Made on first use.
    HFONT Font(TextStyle style) const;
    SIZE Cell() const;

private:
    std::array<Look, kCount> looks_;
    mutable std::array<GdiObject<HFONT>, kCount> fonts_;
    mutable std::optional<SIZE> cell_;
};
