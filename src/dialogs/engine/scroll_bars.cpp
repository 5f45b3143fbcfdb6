#include "dialogs/engine/scroll_bars.h"

#include <cmath>

#include "base/numbers/convert.h"
#include "base/numbers/number_text.h"
#include "dialogs/engine/bound_values.h"
#include "dialogs/engine/control_ids.h"
#include "dialogs/engine/scroll_cross.h"
#include "dialogs/engine/scroll_drag.h"
#include "platform/gui/window_text.h"

namespace {

// Takes the next field off the text. False, and the value stays, if there is none.
template <typename T, typename Parser>
bool ReadField(std::string_view& text, T& value, Parser parse) {
    const auto field = parse(text);
    if (field.length == 0) return false;
    value = field.value;
    text.remove_prefix(std::min(field.length + 1, text.size()));
    return true;
}

struct Move {
    int64_t target;
    int lineStep = 0;
};

// A bar that the system drags has not moved yet. One that is dragged here has, and its track
// position is not kept up to date then.
int ThumbPosition(HWND bar, UINT message) {
    if (message == WM_BAR_DRAGGED) return GetScrollPos(bar, SB_CTL);
    SCROLLINFO info{sizeof info, SIF_TRACKPOS};
    GetScrollInfo(bar, SB_CTL, &info);
    return info.nTrackPos;
}

Move MoveFor(const DialogMessage& message, int64_t position, HWND bar, const ScrollParams& params) {
    switch (LOWORD(message.wParam)) {
        case SB_LINEUP: return {position - 1, -1};
        case SB_LINEDOWN: return {position + 1, 1};
        case SB_PAGEUP: return {position - params.page};
        case SB_PAGEDOWN: return {position + params.page};
        case SB_TOP: return {params.min};
        case SB_BOTTOM: return {params.max};
        case SB_THUMBTRACK: {
            const int thumb = ThumbPosition(bar, message.message);
            const bool creeps = IsRelativeDrag() && std::abs(thumb - position) == 1;
            return {thumb, creeps ? static_cast<int>(thumb - position) : 0};
        }
        default: return {position};
    }
}

void MoveField(NumberField field, const ScrollParams& params, int position, int lineStep) {
    const bool stepsFinely = lineStep != 0 && params.step != 0 && params.step != params.scale;
    const double value =
        stepsFinely ? field.Value() + lineStep * params.step : position * params.scale;
    field.Store(field.IsInteger() ? RoundToInt(value) : value);
    field.ShowInEdit();
    SetScrollPos(field.Bar(), SB_CTL, position, TRUE);
}

}  // namespace

int ScrollParams::PositionOf(double value) const { return RoundSaturated<int>(value / scale); }

std::string ScrollParams::Text() const {
    return Format("%d,%d,%x,%g,%d,%g", min, max, flags.Bits(), scale, page, step);
}

ScrollParams ReadScrollParams(HWND bar) {
    const std::string text = WindowText(bar);
    const auto parseHex = [](std::string_view field) { return ParseUnsigned(field, 16); };
    std::string_view rest = text;
    ScrollParams params;
    uint32_t flags = params.flags.Bits();
    (void)(ReadField(rest, params.min, ParseDecimalInt) &&
           ReadField(rest, params.max, ParseDecimalInt) && ReadField(rest, flags, parseHex) &&
           ReadField(rest, params.scale, ParseDecimalDouble) &&
           ReadField(rest, params.page, ParseDecimalInt) &&
           ReadField(rest, params.step, ParseDecimalDouble));
    params.flags = Flags<BarFlag>::FromBits(flags);
    if (params.scale == 0) params.scale = 1;
    return params;
}

ScrollParams ScaleScrollRange(double min, double max, double scale) {
    constexpr double kFactors[] = {2, 2.5, 2};
    ScrollParams params{.scale = scale != 0 ? scale : 1, .step = scale};
    const double reach = std::max(std::abs(min), std::abs(max));
    for (size_t k = 0; reach / std::abs(params.scale) > INT16_MAX; ++k) {
        params.scale *= kFactors[k % std::size(kFactors)];
    }
    params.min = params.PositionOf(min);
    params.max = params.PositionOf(max);
    params.page = DefaultPageStep(params.min, params.max);
    return params;
}

int DefaultPageStep(int min, int max) {
    constexpr int kShortRange = 1000, kShortPage = 10, kLongPage = 100;
    return int64_t{max} - min > kShortRange ? kLongPage : kShortPage;
}

void InitScrollControl(HWND bar) {
    const ScrollParams params = ReadScrollParams(bar);
    SetScrollRange(bar, SB_CTL, params.min, params.max, FALSE);
    if (params.flags.Has(BarFlag::Draggable)) MakeBarDraggable(bar);
}

void SetScrollControl(HWND bar, ScrollParams params) {
    if (params.min == params.max) params.max = params.min + 2;
    SetWindowTextA(bar, params.Text().c_str());
    InitScrollControl(bar);
}

bool OnDialogScroll(DialogSlot& slot, const DialogMessage& message) {
    const auto bar = reinterpret_cast<HWND>(message.lParam);
    const int id = GetDlgCtrlID(bar);
    const auto field = NumberField::OfBar(slot, id);
    const auto ownPosition = kPlainBars.Has(id) ? GetDialogValue(slot, id) : std::nullopt;
    if (slot.flags.Has(DialogFlag::Initialising) || (!field && !ownPosition)) return false;

    const ScrollParams params = ReadScrollParams(bar);
    const int position = field ? params.PositionOf(field->Value()) : TruncToInt(*ownPosition);
    const int code = LOWORD(message.wParam);
    const Move move = MoveFor(message, position, bar, params);
    if (!field && params.flags.Has(BarFlag::PostsSteps)) {
        PostCrossStep(bar, code == SB_THUMBTRACK ? 0 : move.lineStep);
        return false;
    }

    slot.values.change = {field ? field->EditId() : id};
    const int reached = params.Clamp(move.target);
    const bool hitEnd = reached != move.target;
    if (reached == position && !hitEnd) return code == SB_ENDSCROLL;
    if (field) {
        MoveField(*field, params, reached, hitEnd ? 0 : move.lineStep);
    } else {
        SetDialogValue(slot, id, reached);
    }
    return true;
}
