// The option bits of ConfigFlags in the section [Settings] of Quodra.ini.
//
// Two of them are not options: the running system keeps state in them.
#pragma once

#include "base/flags.h"

#include <cstdint>

enum class Config : uint32_t {
    NewNamesFirst = 0x0001,  // a new local name or label goes to the head of its hash chain
    NoLongPathPrefix = 0x0010,
    SpeechState = 0x0020,    // kept by the speech output
    EmptyRun = 0x0100,       // set while a command string runs without a macro
    ResumeOnlyOnF5 = 0x8000  // Quodrex leaves a pause only while F5 is held
};
DECLARE_FLAGS(Config);

inline Flags<Config> g_ConfigFlags;
