// How a value is shown in the watch window, in a console and in the Data window.
//
// Users set these with switches such as \x, or all at once as a number.
#pragma once

#include <cstdint>

#include "base/flags.h"

enum class Display : uint32_t {
    Hex = 0x1,
    ClearData = 0x8,  // The Data window is emptied first.
    Report = 0x10,    // A report goes to the Data window.
    NoDropDown = 0x20,
    ShortReport = 0x40,  // " = value" instead of a header with the type.
    MemoryDump = 0x80,
    NoHeader = 0x100,
    Unquoted = 0x200,
    LineEnd = 0x400,  // Behind an unquoted text.
    MoreDigits = 0x1000,
    Elements = 0x2000,  // Of a byte string, and the limbs of an Hn number.
    WideDump = 0x4000,
    NoOutputBox = 0x8000,
    ShortHn = 0x10000,
    HnOption = 0x20000,
    NoWriteBack = 0x40000,  // The console does not write the result.
    KeepFocus = 0x80000,
    DataStaysBehind = 0x100000,
    KeepCutPosition = 0x20000000,
    LastResult = 0x40000000,  // Not the expression, but what the last function returned.
};
DECLARE_FLAGS(Display);

constexpr Flags<Display> kConsoleDisplay = Display::Report | Display::NoDropDown |
                                           Display::ShortReport | Display::NoOutputBox |
                                           Display::KeepFocus;

// The watch window's Hex box, which also holds while that window is closed.
inline bool g_HexDisplay = false;
