// Scroll bars that move a number field, or hold a position of their own.
//
// A bar carries its parameters as its window text, "min,max,flags,scale,page,step", so a dialog
// template can describe it completely. The flags are hexadecimal, and later fields may be missing.
#pragma once

#include <algorithm>

#include "dialogs/engine/dialog_slot.h"

enum class BarFlag : uint32_t {
    Draggable = 0x1,
    PostsSteps = 0x2,  // It does not move itself: see scroll_cross.h.
    PostsClicks = 0x4,
    Paired = 0x8,
};
DECLARE_FLAGS(BarFlag);

struct ScrollParams {
    int min = 0;
    int max = 999;
    Flags<BarFlag> flags = BarFlag::Draggable;
    double scale = 1;  // The value of one position.
    int page = 100;    // In positions.
    double step = 0;   // What an arrow adds to the value; 0 for one position.

    int PositionOf(double value) const;
    int Clamp(int64_t position) const {
        return static_cast<int>(std::max<int64_t>(std::min<int64_t>(position, max), min));
    }
    std::string Text() const;
};

ScrollParams ReadScrollParams(HWND bar);

// For values from `min` to `max` in steps of `scale`. Where that needs more positions than a bar
// has, the scale grows through the 1-2-5 series, and only the arrows keep the finer step.
ScrollParams ScaleScrollRange(double min, double max, double scale);

int DefaultPageStep(int min, int max);

// Sets a bar up as its text says.
void InitScrollControl(HWND bar);
void SetScrollControl(HWND bar, ScrollParams params);

// Handles WM_HSCROLL, WM_VSCROLL and WM_BAR_DRAGGED. True if there is a change to report.
bool OnDialogScroll(DialogSlot& slot, const DialogMessage& message);
