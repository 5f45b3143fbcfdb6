// The option bits of ConfigFlags in the section [Settings] of Quodra.ini.
//
// One of them is not an option: the running system keeps state in it.
#pragma once

#include "base/flags.h"

#include <cstdint>

enum class Config : uint32_t {
    NewNamesFirst = 0x0001,  // a new local name or label goes to the head of its hash chain
    NoLongPathPrefix = 0x0010,
    SpeechState = 0x0020,    // kept by the speech output
    ResumeOnlyOnF5 = 0x8000  // Quodrex leaves a pause only while F5 is held
};
DECLARE_FLAGS(Config);

inline Flags<Config> g_ConfigFlags;
