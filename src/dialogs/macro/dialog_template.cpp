#include "dialogs/macro/dialog_template.h"

#include <algorithm>
#include <cstring>

#include "dialogs/fonts.h"
#include "platform/gui/rich_edit.h"
#include "platform/wide_text.h"

namespace {

// Enough for an item with an empty text.
constexpr size_t kItemRoom = 64;

constexpr int16_t kLowestCoordinate = -1024;
constexpr int16_t kHighestCoordinate = 2048;

int16_t Limited(int16_t value, int16_t lowest) {
    return std::clamp(value, lowest, kHighestCoordinate);
}

int16_t PointSize(int size) {
    constexpr int kDefaultSize = 10;
    return static_cast<int16_t>(size == 0 ? kDefaultSize : size > 0 ? LOBYTE(size) : size);
}

int AverageCharacterWidth() {
    if (!FontInSlot(kDialogFontSlot)) return LOWORD(GetDialogBaseUnits());
    const int count = static_cast<int>(kTenDigits.size());
    return std::max<int>((GetTextExtent(kTenDigits).cx + count / 2) / count, 1);
}

// The box of a check box keeps its pixels, so it takes more dialog units in a smaller font.
int BoxCorrection(int characterWidth) {
    constexpr int kNarrowest = 3, kWidest = 12;
    constexpr int kCorrections[] = {10, 6, 4, 2, 1, 0, 0, -1, -1, -2};
    return kCorrections[std::clamp(characterWidth, kNarrowest, kWidest) - kNarrowest];
}

}  // namespace

DialogTemplate::DialogTemplate(const TemplateHeader& header) : wide_(header.style & kWideStyle) {
    DWORD style = header.style;
    if (HIWORD(style) == 0) style |= WS_POPUP | WS_CAPTION;
    if (!header.fontName.empty()) style |= DS_SETFONT;
    const std::string_view face =
        header.fontName.empty() ? "System" : header.fontName.substr(0, LF_FACESIZE - 1);

    const Place& place = header.place;
    Append(DLGTEMPLATE{style, 0, 0, Limited(place.x, kLowestCoordinate),
                       Limited(place.y, kLowestCoordinate), Limited(place.cx, 0),
                       Limited(place.cy, 0)});
    Append(L'\0');  // No menu,
    Append(L'\0');  // and the standard class.
    AppendTemplateString(Widen(header.title), sizeof(WORD) + LF_FACESIZE * sizeof(wchar_t));
    if (style & DS_SETFONT) {
        Append(PointSize(header.fontSize));
        AppendTemplateString(Widen(face), 0);
        GetFont({.name = face, .size = PointSize(header.fontSize), .slot = kDialogFontSlot});
    } else {
        DeleteFontInSlot(kDialogFontSlot);
    }
    AlignToItem();
}

void DialogTemplate::AddTemplateItem(const TemplateItem& item) {
    constexpr WORD kClassByNumber = 0xFFFF;
    constexpr WORD kNoCreationData = 0;
    if (used_ > kBlockSize - kItemRoom) return;

    const auto [x, y, cx, cy] = item.place;
    Append(DLGITEMTEMPLATE{item.style ^ static_cast<DWORD>(WS_CHILD | WS_VISIBLE), 0, x, y, cx, cy,
                           static_cast<WORD>(item.id)});
    if (item.controlClass == ControlClass::RichEdit) {
        LoadRichEditLibrary();
        Append(L"RICHEDIT");
    } else {
        Append(kClassByNumber);
        Append(item.controlClass);
    }
    AppendTemplateString(Widen(item.text), sizeof kNoCreationData);
    Append(kNoCreationData);
    AlignToItem();
    ++Start()->cdit;
}

int16_t DialogTemplate::TextWidthToDlgUnits(std::string_view text, int extra) const {
    constexpr int kUnitsPerCharacter = 4;
    const int characterWidth = AverageCharacterWidth();
    const int width = kUnitsPerCharacter * (GetTextExtent(Widen(text)).cx + 1) / characterWidth;
    const int beside = extra != 0 ? extra + BoxCorrection(characterWidth) : 0;
    return static_cast<int16_t>(std::min(width + beside, INT16_MAX));
}

std::wstring DialogTemplate::Widen(std::string_view text) const {
    return wide_ && g_Utf8Mode && HasWideEscape(text) ? EscapedToWide(text) : AnsiToWide(text);
}

template <typename T>
void DialogTemplate::Append(const T& value) {
    std::memcpy(&block_[used_], &value, sizeof value);
    used_ += sizeof value;
}

void DialogTemplate::AppendTemplateString(std::wstring_view text, size_t bytesToFollow) {
    const size_t room = (kBlockSize - used_ - bytesToFollow) / sizeof(wchar_t) - 1;
    for (const wchar_t unit : text.substr(0, room)) Append(unit);
    Append(L'\0');
}

void DialogTemplate::AlignToItem() { used_ += used_ % sizeof(DWORD); }
