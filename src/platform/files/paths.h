// From the name that a macro, a menu or the command line gives to the path that Windows gets.
//
// This is work on text alone: nothing here looks at the disk or at the current folder.
#pragma once

#include "base/flags.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The longest path that a base folder and a relative name may add up to.
constexpr size_t kMaxJoinedPath = 523;

// The longest name of a macro or of an embedded file.
constexpr size_t kMaxSplitName = 59;

enum class PathOption : uint32_t {
    KeepEmpty = 0x01,       // an empty name stays empty instead of meaning the base folder
    ForceExtension = 0x02,  // replace the extension that the name has
    Folder = 0x10,          // folders need the long-path prefix sooner than files
};
DECLARE_FLAGS(PathOption);

// Completes a name: a relative one against the base folder (each leading ".." goes up one
// folder), a rooted one with the base's drive. A name without extension gets the given one (written
// without a dot), and a long result gets the prefix \\?\ unless Config::NoLongPathPrefix is set.
// A leading '|' turns all of this off. Fails only for a relative name that makes too long a path,
// and says so through GetLastError.
std::optional<std::string> MakeFullPath(std::string_view base, std::string_view name,
                                        std::string_view extension = {},
                                        Flags<PathOption> options = {});

struct PathParts {
    std::string folder;  // up to and including the last '\' or ':'
    std::string name;    // the rest, cut to kMaxSplitName
};

PathParts SplitPath(std::string_view path);

// Together they make up the whole path.
struct FileNameParts {
    std::string drive;   // with its ':'
    std::string folder;  // with its last separator
    std::string stem;
    std::string extension;  // with its dot
};

FileNameParts SplitFileName(const std::string& path);

constexpr bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// A folder's path with a separator at its end, ready to have a name appended.
std::string WithTrailingSeparator(std::string_view folder);
