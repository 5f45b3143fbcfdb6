/*
 * Chooses the brush and the text background when Windows asks how to paint a dialog or its
 * controls. AnswerColorMessage may ask the dialog's owner, which picks a colour through
 * SetDialogBrushColor; if the answer is 0, the colour from the settings is taken. The choice is
 * shared by all dialogs and stays in g_ChosenColor until the next one, so it has to be made before
 * the brush is fetched.
 */
#include "dialogs/engine/colors.h"

#include "interp/run/run_state.h"
#include "platform/config/settings.h"
#include "platform/gui/painting.h"
#include "platform/gui/window_text.h"

namespace {

constexpr int32_t kSystemColorsCode = -3;
constexpr int32_t kTransparentCode = -4;
constexpr int32_t kLowestButtonFaceCode = -235;

constexpr COLORREF kNoColor = 0;
constexpr COLORREF kHighByte = 0xFF000000;
constexpr COLORREF kStockBrush = 0xF2000000;  // With the number of the brush in the low byte.

COLORREF g_ChosenColor = kNoColor;
COLORREF g_BrushColor = kNoColor;
GdiObject<HBRUSH> g_DialogBrush;

COLORREF NearestColor(COLORREF color) { return GetNearestColor(ScreenDc().Get(), color); }

COLORREF ResolveColorCode(int32_t code) {
    constexpr COLORREF kNearestMark = 0x21000000;
    constexpr COLORREF kPaletteMarks = 0x81000000;
    constexpr COLORREF kPaletteIndex = 0x1F;
    // The special codes come before the tests of the high byte, because -1 as a colour is
    // 0xFFFFFFFF and would pass for one with the palette marks.
    if (code == 0 || code == kSystemColorsCode) return kNoColor;
    if (code == kBeigeColorCode) return NearestColor(kBuiltInDialogColor);
    if (code == kTransparentCode) return kStockBrush | HOLLOW_BRUSH;
    if (code < 0 && code >= kLowestButtonFaceCode) return GetSysColor(COLOR_BTNFACE);

    const COLORREF color = code;
    if ((color & kHighByte) == 0 || (color & kHighByte) == kNearestMark) return NearestColor(color);
    // Keeps the high byte and the low five bits: 0x81000025 becomes 0x81000005.
    return (color & kPaletteMarks) == kPaletteMarks ? color & (kHighByte | kPaletteIndex) : color;
}

HBRUSH ChosenBrush() {
    if ((g_ChosenColor & kHighByte) == kStockBrush) {
        return static_cast<HBRUSH>(GetStockObject(LOBYTE(g_ChosenColor)));
    }
    // The brush is made anew only when the colour differs from that of the last one. It has to
    // outlive the message, since Windows paints with it after the answer and does not delete it.
    if (std::exchange(g_BrushColor, g_ChosenColor) != g_ChosenColor) {
        g_DialogBrush.Reset(CreateSolidBrush(g_ChosenColor));
    }
    return g_DialogBrush.Get();
}

// Text output fills the space behind the letters itself, so without this the text could stand out
// from the brush around it.
void MatchTextBackground(HDC dc, HBRUSH brush) {
    LOGBRUSH description{};
    GetObjectA(brush, sizeof description, &description);
    if (description.lbStyle == BS_HOLLOW) {
        SetBkMode(dc, TRANSPARENT);
    } else {
        SetBkColor(dc, description.lbColor);
    }
}

HBRUSH GetDialogCtlBrush(HDC dc, HWND control, UINT message) {
    if (g_ChosenColor == kNoColor) return nullptr;
    switch (message) {
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: MatchTextBackground(dc, ChosenBrush()); return ChosenBrush();
        case WM_CTLCOLORDLG: return ChosenBrush();
        case WM_CTLCOLORLISTBOX: return IsOfClass(control, "ComboBox") ? ChosenBrush() : nullptr;
        default: return nullptr;
    }
}

}  // namespace

void SetDialogBrushColor(int32_t code) { g_ChosenColor = ResolveColorCode(code); }

bool IsColorMessage(UINT message) {
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

HBRUSH AnswerColorMessage(DialogSlot* slot, const DialogMessage& message) {
    const DialogMessage query{WM_COLOR_QUERY, message.wParam, message.lParam, Phase::Before,
                              message.message};
    const bool asksOwner = slot && slot->flags.Has(DialogFlag::OwnColors);
    const int answer = asksOwner ? DispatchDialogCallback(*slot, query) : 0;
    if (message.message == WM_CTLCOLOREDIT && answer != kControlColorChosen) return nullptr;
    // After any other answer the owner's choice must stand, so it is not overwritten here.
    if (answer == 0) SetDialogBrushColor(g_DialogColor);
    return GetDialogCtlBrush(reinterpret_cast<HDC>(message.wParam),
                             reinterpret_cast<HWND>(message.lParam), message.message);
}
