// Registry keys by their full path, such as "HKCU\Software\Quodra".
//
// A path begins with the name of a root, in either case; the three most used have short names as
// well. Every function answers a Windows error code, and ERROR_BADKEY for a root that is none.
#pragma once

#include <string>
#include <string_view>

#include "platform/handle.h"

enum class KeyUse { Read, Change, ChangeOrCreate };

LSTATUS OpenRegKey(KeyUse use, std::string_view path, RegistryKey& key);

struct RegistryValue {
    DWORD type = REG_NONE;
    std::string data;  // All its bytes: a text has its terminator, if it was stored with one.

    // The first four bytes, filled up with zeros.
    int32_t AsInteger() const;
};

// After a failure the value is empty.
LSTATUS ReadRegValue(std::string_view path, const std::string& name, RegistryValue& value);

// Both take a complete file name, which may hold wide escapes. The privileges that they need are
// switched on for just that long. A save that fails leaves an older file as it was.
LSTATUS SaveRegKey(HKEY key, const std::string& file);
LSTATUS RestoreRegKey(HKEY key, const std::string& file);
