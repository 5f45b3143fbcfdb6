#include "dialogs/engine/scroll_cross.h"

#include <utility>

#include "base/numbers/convert.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/relative_mouse.h"
#include "dialogs/engine/scroll_bars.h"

namespace {

constexpr WORD kBothAxes = 0x100;

std::optional<CrossAction> g_ArrowKeyAxis;

constexpr int XBarId(int id) { return id & ~1; }
constexpr int YBarId(int id) { return id | 1; }

int64_t PixelsPerUnit(HWND bar) { return std::max(TruncToInt(ReadScrollParams(bar).scale), 1); }

bool Update(int& position, int64_t wanted) {
    const int former = std::exchange(position, static_cast<int>(wanted));
    return position != former;
}

}  // namespace

void PostCrossCommand(HWND bar, CrossAction action, int step) {
    const bool paired = ReadScrollParams(bar).flags.Has(BarFlag::Paired);
    const bool isOwnStep = !paired && action == CrossAction::StepX;
    const int id = GetDlgCtrlID(bar);
    PostMessageA(GetParent(bar), WM_COMMAND, isOwnStep ? id : XBarId(id),
                 MAKELPARAM(static_cast<WORD>(action) | (paired ? kBothAxes : 0), step));
}

void PostCrossStep(HWND bar, int step) {
    const int id = GetDlgCtrlID(bar);
    const CrossAction ownAxis = id == XBarId(id) ? CrossAction::StepX : CrossAction::StepY;
    const bool paired = ReadScrollParams(bar).flags.Has(BarFlag::Paired);
    PostCrossCommand(bar, paired ? g_ArrowKeyAxis.value_or(ownAxis) : CrossAction::StepX, step);
}

void NoteArrowKey(WPARAM key) {
    g_ArrowKeyAxis.reset();
    if (key == VK_LEFT || key == VK_RIGHT) g_ArrowKeyAxis = CrossAction::StepX;
    if (key == VK_UP || key == VK_DOWN) g_ArrowKeyAxis = CrossAction::StepY;
}

void LimitMouseToCross(HWND bar) {
    const int id = GetDlgCtrlID(bar);
    const bool paired = ReadScrollParams(bar).flags.Has(BarFlag::Paired);
    const HWND xBar = paired ? GetDlgItem(GetParent(bar), XBarId(id)) : bar;
    const ScrollParams x = ReadScrollParams(xBar);
    const ScrollParams y = ReadScrollParams(paired ? GetDlgItem(GetParent(bar), YBarId(id)) : bar);
    const int64_t scale = PixelsPerUnit(xBar);
    g_RelativeMouse.x.Limit(x.min * scale, x.max * scale);
    g_RelativeMouse.y.Limit(y.min * scale, y.max * scale);
}

bool OnScrollCrossCommand(DialogSlot& slot, const DialogMessage& command) {
    std::vector<int>& pairs = slot.values.pairs;
    const int xId = XBarId(command.Id());
    const int x = kPlainBars.IndexOf(xId);
    const int y = x + 1;
    const bool hasY = y < std::ssize(pairs);
    const int64_t scale = PixelsPerUnit(slot.Control(xId));

    switch (const CrossAction action{LOBYTE(command.lParam)}) {
        case CrossAction::Moved: {
            const bool movedX = Update(pairs[x], g_RelativeMouse.x.position / scale);
            const bool followsY = hasY && (command.lParam & kBothAxes);
            return (followsY && Update(pairs[y], g_RelativeMouse.y.position / scale)) || movedX;
        }
        case CrossAction::DragStarts:
            g_RelativeMouse.x.position = pairs[x] * scale;
            if (hasY) g_RelativeMouse.y.position = pairs[y] * scale;
            return true;
        case CrossAction::StepX:
        case CrossAction::StepY: {
            const int axis = action == CrossAction::StepY ? y : x;
            const int64_t step = static_cast<short>(HIWORD(command.lParam));
            if (step == 0 || axis >= std::ssize(pairs)) return false;
            pairs[axis] =
                ReadScrollParams(slot.Control(kPlainBars[axis])).Clamp(pairs[axis] + step);
            return true;
        }
        default: return true;
    }
}
