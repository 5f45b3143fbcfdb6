// Whole chains and trees of folders: making them, deleting them and looking through them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/flags.h"

// Makes a folder, named as a macro would, and the missing ones above it. True also if it was there.
bool CreatePath(std::string_view name);

// The same for the folder in which the named file is to lie.
bool CreatePathOfFile(std::string_view name);

enum class DeleteOption : uint32_t { Contents = 0x01, ReadOnlyToo = 0x02 };
DECLARE_FLAGS(DeleteOption);

enum class DeleteStatus {
    Refused = -2,
    NotSearched = -1,
    Removed = 0,
    FolderStays = 1,
    FileStays = 2,
};

// What DeleteDirectory would work on. Nothing unless the path is a full one with a drive letter,
// and names no root once its dots are resolved.
std::optional<std::wstring> DeletablePath(std::string_view path);

// A link is removed, never entered.
DeleteStatus DeleteDirectory(std::string_view path, Flags<DeleteOption> options);

enum class TreeDepth { Flat, Subfolders };

// The path of the first file or folder of this name.
std::optional<std::string> FindFileInTree(std::string_view name, std::string_view folder,
                                          TreeDepth depth);
