// The section [Settings] of Quodra.ini, which the interpreter reads once when it starts.
#pragma once

#include "platform/config/config_flags.h"

#include <cstdint>

constexpr uint32_t kBuiltInDialogColor = 0xD8E9EC;  // A light beige.
constexpr int32_t kBeigeColorCode = -2;             // Stands for it where a colour is asked for.

struct Settings {
    int callStackSize;     // one more than the number of calls that can be open
    uint32_t dialogColor;  // the background of macro dialogs, 0x00BBGGRR
    Flags<Config> configFlags;
};

Settings ReadSettings();
