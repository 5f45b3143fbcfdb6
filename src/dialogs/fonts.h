// The fonts that macros ask for, and the size of texts in them.
//
// Fonts are held in nine slots until the run ends, so a macro never has to delete one.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32.h"

constexpr int kAnyFontSlot = 0;
constexpr int kDialogFontSlot = 8;  // The font of the macro dialog that is being defined.

// The numbers are those of the built-in GetFont.
struct FontRequest {
    std::string_view name;
    int size = 0;
    int style = 0;
    int width = 0;
    int slot = kAnyFontSlot;
};

// Null if there is no such font. A name that is a number means a stock font or a slot.
HFONT GetFont(const FontRequest& request);

HFONT FontInSlot(int slot);
void DeleteFontInSlot(int slot);
void DeleteFonts();

// In pixels. Without a font, in that of kDialogFontSlot, or else in the system font.
SIZE GetTextExtent(std::string_view text, HFONT font = nullptr);
SIZE GetTextExtent(std::wstring_view text, HFONT font = nullptr);

// Fonts are compared by the size of this text.
constexpr std::string_view kTenDigits = "0123456789";
