// The watch window's output box, as the value display sees it: a line of text above a list.
#pragma once

#include <span>
#include <string>

#include "interp/run/display_flags.h"

class OutputBox {
public:
    virtual ~OutputBox() = default;

    // What the window's options ask for at the moment.
    virtual Flags<Display> CurrentFlags() const = 0;

    // A console has set its switches. The Hex box follows Display::Hex, and the Clear box the lack
    // of Display::ShortReport.
    virtual void FollowSwitches(Flags<Display> flags) = 0;

    virtual void SetText(const std::string& text) = 0;

    // Both replace the list. Display::NoDropDown and Display::KeepFocus say what happens then.
    virtual void ShowItems(std::span<const std::string> items, Flags<Display> flags) = 0;
    virtual void ShowMembers(double object, std::span<const std::string> members,
                             Flags<Display> flags) = 0;
};

// Set while the watch window is open.
inline OutputBox* g_WatchOutput = nullptr;
