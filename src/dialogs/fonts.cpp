#include "dialogs/fonts.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/numbers/number_text.h"
#include "base/text.h"
#include "platform/gui/painting.h"
#include "platform/wide_text.h"

namespace {

constexpr int kBold = 0x01, kItalic = 0x02, kUnderline = 0x04, kStrikeOut = 0x08;
constexpr int kQuarterTurnsShift = 4, kDegreesShift = 6;
constexpr int kCellHeightMark = 0x4000;

struct FontSlot {
    LOGFONTA description{};
    GdiObject<HFONT> font;

    bool Holds(const LOGFONTA& wanted) const {
        return font && std::memcmp(&description, &wanted, sizeof wanted) == 0;
    }
};

std::array<FontSlot, kDialogFontSlot + 1> g_FontSlots;

constexpr bool IsNumberedSlot(int slot) { return slot >= 1 && slot <= kDialogFontSlot; }

constexpr int PointsToPixels(int points) {
    constexpr int kPixelsPerInch = 96, kPointsPerInch = 72;
    return (points * kPixelsPerInch + kPointsPerInch / 2) / kPointsPerInch;
}

LOGFONTA Describe(const FontRequest& request) {
    constexpr int kTenthsPerDegree = 10, kTenthsPerQuarterTurn = 900;
    LOGFONTA font{.lfHeight = request.size, .lfWidth = request.width};
    if (request.size >= 0 && (request.size & kCellHeightMark)) {
        font.lfHeight = request.size & (kCellHeightMark - 1);
    } else if (request.size >= 0) {
        font.lfHeight = -PointsToPixels(request.size);
        font.lfWidth = PointsToPixels(request.width);
    }
    font.lfOrientation = (request.style >> kQuarterTurnsShift & 3) * kTenthsPerQuarterTurn;
    font.lfEscapement = font.lfOrientation + (request.style >> kDegreesShift) * kTenthsPerDegree;
    font.lfWeight = request.style & kBold ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (request.style & kItalic) != 0;
    font.lfUnderline = (request.style & kUnderline) != 0;
    font.lfStrikeOut = (request.style & kStrikeOut) != 0;
    font.lfCharSet = DEFAULT_CHARSET;
    CopyStrSafe(font.lfFaceName, request.name);
    return font;
}

// The slot that has the font, or else the first empty one, or else the last.
FontSlot& ChooseSlot(const LOGFONTA& wanted) {
    const auto first = g_FontSlots.begin(), end = first + kDialogFontSlot;
    const auto found = std::find_if(first, end, [&](auto& slot) { return slot.Holds(wanted); });
    if (found != end) return *found;
    return *std::find_if(first, end - 1, [](auto& slot) { return !slot.font; });
}

}  // namespace

HFONT GetFont(const FontRequest& request) {
    if (const auto [number, length] = ParseDecimalInt(request.name);
        length == request.name.size()) {
        if (IsNumberedSlot(number)) return FontInSlot(number);
        if (number >= OEM_FIXED_FONT && number <= DEFAULT_GUI_FONT) {
            const int stockFont = number == DEFAULT_PALETTE ? SYSTEM_FIXED_FONT : number;
            return static_cast<HFONT>(GetStockObject(stockFont));
        }
    }
    const LOGFONTA wanted = Describe(request);
    FontSlot& slot = IsNumberedSlot(request.slot) ? g_FontSlots[request.slot] : ChooseSlot(wanted);
    if (!slot.Holds(wanted)) slot = {wanted, GdiObject<HFONT>(CreateFontIndirectA(&wanted))};
    return slot.font.Get();
}

HFONT FontInSlot(int slot) { return g_FontSlots[slot].font.Get(); }

void DeleteFontInSlot(int slot) { g_FontSlots[slot] = {}; }

void DeleteFonts() { g_FontSlots = {}; }

SIZE GetTextExtent(std::string_view text, HFONT font) {
    return GetTextExtent(AnsiToWide(text), font);
}

SIZE GetTextExtent(std::wstring_view text, HFONT font) {
    if (!font) font = FontInSlot(kDialogFontSlot);
    const ScreenDc screen;
    const ScopedSelect selected(screen.Get(), font ? font : GetStockObject(SYSTEM_FONT));
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), text.data(), static_cast<int>(text.size()), &size);
    return size;
}
