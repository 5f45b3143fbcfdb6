// Files and folders whose place the user can choose.
//
// A key of the section [Path] in Quodra.ini comes first. Then come the registry values of that name
// under SOFTWARE\Quodra, the user's before the machine's, and last a default name in the program's
// folder and in the start-up folder. A setting that names nothing is passed over.
#pragma once

#include <optional>
#include <string>

#include "base/flags.h"

enum class PathSearch {
    StartFolderFirst = 0x1,
    Prefer64BitDll = 0x2,  // x64.dll stands in for x.dll where it exists.
};
DECLARE_FLAGS(PathSearch);

std::optional<std::string> GetPathSetting(const std::string& key, const std::string& defaultName,
                                          Flags<PathSearch> search = {});

// The name with "64" before its ".dll", or else at its end. Nothing if "64" is there already.
std::optional<std::string> NameOf64BitDll(std::string name);
