// What Windows tells about a key.
//
// A key is down while the answer is negative. The low bit means something else for each question:
// for GetKeyState that a key such as Caps Lock is on, for GetAsyncKeyState that the key went down
// since the last time any program asked.
#pragma once

#include "platform/win32.h"

constexpr SHORT kKeyToggledOn = 0x0001;
constexpr SHORT kKeyPressedSince = 0x0001;
