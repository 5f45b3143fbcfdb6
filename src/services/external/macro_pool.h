// The pool: the folders in which the files of classes and functions are looked for.
//
// Every run starts with an empty one. Its first use puts in the folder of the setting Pool, or
// without that the folder of the running macro.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/error.h"
#include "base/flags.h"

enum class PoolOption : uint32_t {
    NoSubfolders = 0x01,
    AtEnd = 0x02,
    FromProgramFolder = 0x04,  // A relative folder starts there, not at the running macro's.
    ClearFirst = 0x08,
    ReplaceSetting = 0x10,  // Takes out what the setting has put in.
    UseSetting = 0x20,      // The given folder only stands in for it.
    OnlyRemove = 0x40,
    KeepLoadedTexts = 0x80,
    ChangeNothing = 0x1000,  // Where the setting is used.
};
DECLARE_FLAGS(PoolOption);

// A folder that is there already only changes its place. Fails for too long a name.
Error AddPool(std::string_view folder, Flags<PoolOption> options);
void ClearPool();

// The path of the first file of this name.
std::optional<std::string> FindInPool(const std::string& fileName);

// Empty if the setting names no folder.
std::string PoolSetting();
